#pragma once
// Internal to the tween module: what the manager keeps for one tween or sequence. Game code uses the
// handles in Tween.h and Sequence.h instead.
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// The value a tween writes, type-erased: reads its start through the getter, writes through the setter.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // Reads the start value; relative: the end value is an offset from it.
    virtual void Capture(bool relative) = 0;
    // Turns the tween around: the current value becomes the end, the given end (or the current value
    // plus it, if relative) the start, and the start is written at once.
    virtual void MakeFrom(bool relative) = 0;
    // Writes the value at eased progress (0 = start, 1 = end; overshooting eases go beyond).
    virtual void Apply(float eased) = 0;
};

struct TweenNode;

// One item on a sequence's timeline: a nested tween or a callback.
struct SequenceEntry {
    double start = 0.0;         // seconds on the sequence's timeline
    TweenNode* node = nullptr;  // nullptr for a callback
    std::function<void()> callback;
    bool fired = false;  // callback: already called in this pass over the timeline
};

struct TweenNode {
    TweenHandleId id;

    // ---- Configuration ----
    double duration = 0.0;  // seconds of one loop (a sequence: its timeline length)
    double delay = 0.0;     // seconds before the first loop
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool linked = false;
    Ref<Object> link;
    std::optional<int> intId;
    std::string textId;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;

    // ---- Content: a value track, or a sequence's timeline ----
    std::unique_ptr<TweenTrack> track;
    bool isSequence = false;
    std::vector<SequenceEntry> entries;  // sorted by start, insertion order among equal starts
    double lastPlacedAt = 0.0;           // where the previous Append / Insert went, for Join

    // ---- Run-time state ----
    double time = 0.0;  // seconds since the tween began, delay included
    int loopLimit = 1;  // loops for this run; Complete() shortens an infinite one
    int completedLoops = 0;
    int renderedLoop = 0;     // sequence: loop its children were last driven in
    double timelineAt = 0.0;  // sequence: timeline position its children were last driven to
    bool playing = true;
    bool started = false;   // delay over, onStart fired
    bool captured = false;  // start value read (or set by From)
    bool complete = false;
    bool killed = false;          // gone for handles; the slot is freed after the frame's advance
    bool dropped = false;         // nested tween whose link died: skipped by its sequence from then on
    TweenNode* parent = nullptr;  // the sequence driving it
    // Bumped whenever the node is moved; a walk that sees it change after a callback stops, because the
    // callback already moved the node somewhere else (a restart from OnComplete, say).
    unsigned epoch = 0;
};

// Seconds from the tween's beginning to its end, delay included; infinite for endless loops.
inline double FullDuration(const TweenNode& node) {
    if (node.duration <= 0.0)
        return node.delay;
    if (node.loopLimit < 0)
        return std::numeric_limits<double>::infinity();
    return node.delay + node.duration * node.loopLimit;
}

// Runs game code (a callback, getter or setter): an exception is logged and swallowed, so one faulty
// callback never stops the other tweens.
template <class Fn>
void CallUser(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::Error("Tween {} threw: {}", what, e.what());
    } catch (...) {
        log::Error("Tween {} threw a non-standard exception", what);
    }
}

}  // namespace engine::detail
