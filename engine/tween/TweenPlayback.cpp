// Playback: moving a tween or sequence to a point in its time, firing callbacks on the way.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {

namespace {
// A huge step over many tiny loops fires at most this many OnStepComplete calls.
constexpr int kMaxStepCallbacksPerStep = 8;

bool IsBackwardLoop(const detail::TweenNode& node, int loop) {
    return node.loopType == LoopType::Yoyo && loop % 2 == 1;
}

// Where on its timeline a sequence is at `position` seconds into `loop`: yoyo turns odd loops around and
// the sequence's ease warps the result.
double TimelinePosition(const detail::TweenNode& sequence, int loop, double position) {
    if (sequence.duration <= 0.0)
        return 0.0;
    double progress = position / sequence.duration;
    if (IsBackwardLoop(sequence, loop))
        progress = 1.0 - progress;
    // Linear (the default) stays in double so a tween inserted at t starts exactly there.
    if (sequence.ease == Ease::Linear)
        return sequence.duration * progress;
    return sequence.duration * EaseValue(sequence.ease, static_cast<float>(progress));
}
}  // namespace

bool TweenManager::Invoke(detail::TweenNode& node, std::function<void()> callback, const char* what,
                          unsigned epoch) {
    // `callback` is a copy: the call may replace or destroy the node's own one.
    if (callback)
        detail::CallUser(what, callback);
    return !node.killed && !node.dropped && node.epoch == epoch;
}

void TweenManager::GoTo(detail::TweenNode& node, double time) {
    if (DropIfLinkLost(node))
        return;
    const double full = detail::FullDuration(node);
    time = std::clamp(time, 0.0, full);
    const double previous = node.time;
    if (node.started && time == previous && (time < full || node.complete))
        return;
    const unsigned epoch = ++node.epoch;
    node.time = time;

    const double local = time - node.delay;  // seconds into the first loop
    if (local < 0.0) {
        node.complete = false;
        node.completedLoops = 0;
        // Sent back into its delay (a sequence playing backwards): show the start values again.
        if (node.started && time < previous)
            Render(node, 0, 0.0, epoch);
        return;
    }
    if (!node.started) {
        node.started = true;
        if (node.track && !node.captured) {
            node.captured = true;
            detail::CallUser("getter", [&node] { node.track->Capture(node.relative); });
        }
        if (!Invoke(node, node.onStart, "OnStart callback", epoch))
            return;
    }

    int loop = 0;
    double position = 0.0;  // seconds into `loop`
    bool atEnd = false;
    if (node.duration <= 0.0) {
        atEnd = true;
    } else {
        const double loopsDone = std::floor(local / node.duration);
        if (node.loopLimit >= 0 && loopsDone >= node.loopLimit) {
            loop = node.loopLimit - 1;
            position = node.duration;
            atEnd = true;
        } else {
            loop = static_cast<int>(std::min(loopsDone, static_cast<double>(INT_MAX - 1)));
            position = std::max(0.0, local - loopsDone * node.duration);
        }
    }

    if (!Render(node, loop, position, epoch))
        return;
    if (!Invoke(node, node.onUpdate, "OnUpdate callback", epoch))
        return;

    const int completed = atEnd ? std::max(1, node.loopLimit) : loop;
    if (time < previous) {
        node.completedLoops = std::min(node.completedLoops, completed);
    } else {
        node.completedLoops = std::max(node.completedLoops, completed - kMaxStepCallbacksPerStep);
        while (node.completedLoops < completed) {
            ++node.completedLoops;
            if (!Invoke(node, node.onStepComplete, "OnStepComplete callback", epoch))
                return;
        }
    }

    if (!atEnd) {
        node.complete = false;
        return;
    }
    if (node.complete)
        return;
    node.complete = true;
    node.playing = false;
    if (!Invoke(node, node.onComplete, "OnComplete callback", epoch))
        return;
    if (node.autoKill && node.parent == nullptr)
        MarkKilled(node);
}

bool TweenManager::Render(detail::TweenNode& node, int loop, double position, unsigned epoch) {
    if (node.isSequence)
        return RenderSequence(node, loop, position, epoch);
    if (!node.track)
        return true;
    double progress = node.duration > 0.0 ? position / node.duration : 1.0;
    if (IsBackwardLoop(node, loop))
        progress = 1.0 - progress;
    const float eased = EaseValue(node.ease, static_cast<float>(progress));
    detail::CallUser("setter", [&node, eased] { node.track->Apply(eased); });
    return !node.killed && !node.dropped && node.epoch == epoch;
}

bool TweenManager::RenderSequence(detail::TweenNode& node, int loop, double position, unsigned epoch) {
    if (loop > node.renderedLoop) {
        // Finish the loop in progress so its remaining callbacks and completions fire. Loops stepped over
        // whole are not replayed, except one yoyo pass when needed to face the right way.
        if (!FinishLoop(node, node.renderedLoop, epoch))
            return false;
        const int next = node.renderedLoop + 1;
        if (node.loopType == LoopType::Yoyo && (loop - next) % 2 == 1) {
            if (!FinishLoop(node, next, epoch))
                return false;
        }
        node.renderedLoop = loop;
    } else if (loop < node.renderedLoop) {
        node.renderedLoop = loop;
    }
    return DriveChildren(node, node.timelineAt, TimelinePosition(node, loop, position), epoch);
}

bool TweenManager::FinishLoop(detail::TweenNode& sequence, int loop, unsigned epoch) {
    const double end = IsBackwardLoop(sequence, loop) ? 0.0 : sequence.duration;
    if (!DriveChildren(sequence, sequence.timelineAt, end, epoch))
        return false;
    if (sequence.loopType == LoopType::Restart) {
        // The next loop replays the timeline from its start values.
        for (auto it = sequence.entries.rbegin(); it != sequence.entries.rend(); ++it) {
            it->fired = false;
            if (it->node != nullptr && !it->node->dropped && !it->node->killed)
                ResetToStart(*it->node);
        }
        sequence.timelineAt = 0.0;
        if (sequence.killed || sequence.epoch != epoch)
            return false;
    }
    return true;
}

// One forward pass to `to`, in timeline order, so a later tween reads the values an earlier one left.
bool TweenManager::DriveForwardTo(detail::TweenNode& sequence, double to, unsigned epoch) {
    for (std::size_t i = 0; i < sequence.entries.size(); ++i) {
        detail::SequenceEntry& entry = sequence.entries[i];
        if (to < entry.start)
            break;
        if (entry.node == nullptr) {
            if (entry.fired)
                continue;
            entry.fired = true;
            if (!Invoke(sequence, entry.callback, "sequence callback", epoch))
                return false;
            continue;
        }
        detail::TweenNode& child = *entry.node;
        if (child.dropped || child.killed || (child.started && child.complete))
            continue;
        GoTo(child, to - entry.start);
        if (sequence.killed || sequence.dropped || sequence.epoch != epoch)
            return false;
    }
    return true;
}

bool TweenManager::DriveChildren(detail::TweenNode& sequence, double from, double to, unsigned epoch) {
    sequence.timelineAt = to;
    if (to >= from) {
        // Stop at every start and end inside the step, so that even one long step fires callbacks and
        // completions in timeline order (a tween ending at 1 s completes after a callback at 0.5 s).
        double at = from;
        bool first = true;
        for (;;) {
            double next = to;
            for (const detail::SequenceEntry& entry : sequence.entries) {
                const double start = entry.start;
                const double end = entry.node != nullptr ? start + detail::FullDuration(*entry.node) : start;
                for (double stop : {start, end}) {
                    if (stop < next && (stop > at || (first && stop == at)))
                        next = stop;
                }
            }
            if (!DriveForwardTo(sequence, next, epoch))
                return false;
            if (next >= to)
                return true;
            at = next;
            first = false;
        }
    }
    // Backward, in reverse order, so the earliest tween's start values are the ones left standing.
    for (std::size_t i = sequence.entries.size(); i-- > 0;) {
        detail::SequenceEntry& entry = sequence.entries[i];
        if (entry.node == nullptr) {
            if (to < entry.start || to <= 0.0)
                entry.fired = false;
            continue;
        }
        detail::TweenNode& child = *entry.node;
        if (child.dropped || child.killed || !child.started)
            continue;
        const double local = std::max(0.0, to - entry.start);
        if (child.time <= local)
            continue;
        GoTo(child, local);
        if (sequence.killed || sequence.dropped || sequence.epoch != epoch)
            return false;
    }
    return true;
}

void TweenManager::ResetToStart(detail::TweenNode& node) {
    if (DropIfLinkLost(node))
        return;
    ++node.epoch;
    if (node.started && node.track) {
        // Progress 0 is the start value under every ease.
        detail::CallUser("setter", [&node] { node.track->Apply(0.0f); });
    }
    for (auto it = node.entries.rbegin(); it != node.entries.rend(); ++it) {
        it->fired = false;
        if (it->node != nullptr && !it->node->dropped && !it->node->killed)
            ResetToStart(*it->node);
    }
    node.time = 0.0;
    node.complete = false;
    node.completedLoops = 0;
    node.renderedLoop = 0;
    node.timelineAt = 0.0;
    node.loopLimit = node.loops;
}

}  // namespace engine
