/*
 * Creates tweens and sequences as heap nodes in numbered slots, steps them once a frame and frees
 * them later. Creation calls wrap a getter and setter in a type-erased track, give it a node and
 * return a handle of slot index and generation, which Find turns back into a node. Advance steps
 * the nodes in m_topLevel that have no parent; a nested node is left to its sequence. Game code
 * can run in the middle of a step, so killing only marks a node, and Purge frees the marked ones
 * once m_busy is back to 0.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenNode.h"

namespace engine {

namespace {

// Where a relative end value lands: added to the start, or for rotations applied after it.
template <class T>
T Offset(const T& start, const T& by) {
    return start + by;
}
// Operand order matters: start * by turns about the start rotation's own axes, while by * start
// would turn about the outer ones.
glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    return start * by;
}

struct Lerp {
    template <class T>
    T operator()(const T& start, const T& end, float eased) const {
        // Eased is not clamped, so an overshooting ease passes the end: 10 to 20 at 1.1 gives 21.
        return start + (end - start) * eased;
    }
};

struct RoundedLerp {
    int operator()(int start, int end, float eased) const {
        // In double so the span of two large counters cannot overflow.
        const double value = start + (static_cast<double>(end) - start) * eased;
        // Rounding rather than truncating: 0 to 5 at 0.5 is 2.5 and gives 3, where a plain cast
        // would give 2.
        return static_cast<int>(std::lround(value));
    }
};

struct Slerp {
    glm::quat operator()(const glm::quat& start, const glm::quat& end, float eased) const {
        return glm::slerp(start, end, eased);
    }
};

// A straight move with `jumps` parabolic hops on Y, each `power` above the straight path at its top.
struct JumpPath {
    float power = 0.0f;
    int jumps = 1;
    glm::vec3 operator()(const glm::vec3& start, const glm::vec3& end, float eased) const {
        glm::vec3 position = start + (end - start) * eased;
        // With 2 jumps and power 3, eased 0.25 gives hops 0.5 and phase 0.5, so Y is lifted by 3 *
        // 4 * 0.5 * 0.5 = 3, the top of the first hop. At eased 0.5 and 1 hops is whole, phase is
        // 0 and the position is back on the straight path.
        const float hops = eased * static_cast<float>(jumps);
        const float phase = hops - std::floor(hops);  // 0 → 1 across each hop
        position.y += power * 4.0f * phase * (1.0f - phase);
        return position;
    }
};

// Holds one animated value and its two ends. Until Capture or MakeFrom has run, m_start is only a
// copy of the given end, so Apply before that would write the end value whatever the progress.
template <class T, class Mix>
class ValueTrack final : public detail::TweenTrack {
public:
    ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T end, Mix mix)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_start(end), m_end(end), m_mix(mix) {}

    void Capture(bool relative) override {
        m_start = m_getter();
        // The end is an offset until this line makes it absolute: start 5 with offset 3 gives end
        // 8. A second relative call would take that 8 for an offset and add it again, so a track
        // must be captured relatively only once.
        if (relative)
            m_end = Offset(m_start, m_end);
    }
    void MakeFrom(bool relative) override {
        const T current = m_getter();
        // The start must be worked out before m_end is overwritten, as it is built from the given
        // value. With current 5 and given 3, the tween runs from 3 to 5, or from 8 to 5 if
        // relative.
        m_start = relative ? Offset(current, m_end) : m_end;
        m_end = current;
        m_setter(m_start);
    }
    void Apply(float eased) override { m_setter(m_mix(m_start, m_end, eased)); }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_start;
    T m_end;
    Mix m_mix;
};

template <class T, class Mix>
std::unique_ptr<detail::TweenTrack> MakeTrack(std::function<T()>& getter, std::function<void(T)>& setter,
                                              const T& end, Mix mix) {
    // An empty std::function throws when called, so it is refused here, before a node exists.
    // AdoptTrack turns the null result into an empty handle.
    if (!getter || !setter) {
        log::Error("Tween: To() needs both a getter and a setter; no tween was made");
        return nullptr;
    }
    return std::make_unique<ValueTrack<T, Mix>>(std::move(getter), std::move(setter), end, mix);
}

}  // namespace

// Slot 0 is created but never handed out, so Find can treat index 0 as no tween; the first node
// gets slot 1.
TweenManager::TweenManager() : m_slots(1) {}

// Defined here because destroying the slots needs the full TweenNode type, which the header only
// forward-declares.
TweenManager::~TweenManager() = default;

// ---- Creation ----

detail::TweenNode& TweenManager::NewNode(float duration) {
    // NaN needs its own test, since it compares false with everything and would slip past the
    // check for negatives.
    if (std::isnan(duration) || duration < 0.0f) {
        log::Warning("Tween: duration {} is not a number of seconds >= 0; using 0", duration);
        duration = 0.0f;
    }
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    // Taken only after the vector may have grown, which moves the slots. The nodes live on the
    // heap, so the raw pointers in m_topLevel survive that growth.
    Slot& slot = m_slots[index];
    slot.node = std::make_unique<detail::TweenNode>();
    detail::TweenNode& node = *slot.node;
    node.id = TweenHandleId{index, slot.generation};
    node.duration = duration;
    m_topLevel.push_back(&node);
    ++m_live;
    return node;
}

Tween TweenManager::AdoptTrack(std::unique_ptr<detail::TweenTrack> track, float duration) {
    if (!track)
        return {};
    detail::TweenNode& node = NewNode(duration);
    node.track = std::move(track);
    return Tween(this, node.id);
}

Tween TweenManager::CreateValue(std::function<float()> getter, std::function<void(float)> setter, float end,
                                float duration) {
    return AdoptTrack(MakeTrack(getter, setter, end, Lerp{}), duration);
}

Tween TweenManager::CreateValue(std::function<int()> getter, std::function<void(int)> setter, int end,
                                float duration) {
    return AdoptTrack(MakeTrack(getter, setter, end, RoundedLerp{}), duration);
}

Tween TweenManager::CreateValue(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                                glm::vec2 end, float duration) {
    return AdoptTrack(MakeTrack(getter, setter, end, Lerp{}), duration);
}

Tween TweenManager::CreateValue(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                                glm::vec3 end, float duration) {
    return AdoptTrack(MakeTrack(getter, setter, end, Lerp{}), duration);
}

Tween TweenManager::CreateValue(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                                glm::vec4 end, float duration) {
    return AdoptTrack(MakeTrack(getter, setter, end, Lerp{}), duration);
}

Tween TweenManager::CreateValue(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                                glm::quat end, float duration) {
    return AdoptTrack(MakeTrack(getter, setter, end, Slerp{}), duration);
}

Tween TweenManager::Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         glm::vec3 end, float jumpPower, int numJumps, float duration) {
    // Zero or negative counts become 1; with 0 jumps the phase would stay 0 and there would be no
    // hop.
    return AdoptTrack(MakeTrack(getter, setter, end, JumpPath{jumpPower, std::max(1, numJumps)}), duration);
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback) {
    // An empty timeline of that length: nothing to write, only the completion to fire.
    detail::TweenNode& node = NewNode(seconds);
    node.isSequence = true;
    node.ease = Ease::Linear;
    node.onComplete = std::move(callback);
    return Tween(this, node.id);
}

Sequence TweenManager::CreateSequence() {
    // The timeline starts with length 0 and grows as entries are placed on it.
    detail::TweenNode& node = NewNode(0.0f);
    node.isSequence = true;
    node.ease = Ease::Linear;
    return Sequence(this, node.id);
}

// ---- Frame ----

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    if (m_busy > 0) {
        log::Warning(
            "TweenManager::Advance called from a tween callback is ignored; the frame loop advances "
            "tweens once per frame");
        return;
    }
    {
        // The inner scope ends this guard before Purge is called; Purge returns at once while
        // m_busy is above 0.
        Busy busy(*this);
        // Tweens created by callbacks during this pass are appended past `count` and first move next frame.
        const std::size_t count = m_topLevel.size();
        // Walks by index because callbacks may append to m_topLevel and reallocate it. Nothing is
        // erased from it during the walk, as Purge is held off.
        for (std::size_t i = 0; i < count; ++i) {
            detail::TweenNode& node = *m_topLevel[i];
            if (node.killed || node.parent != nullptr)
                continue;
            // Tested before the playing flag, so a paused tween whose linked object is gone is
            // removed too.
            if (DropIfLinkLost(node))
                continue;
            if (!node.playing)
                continue;
            const double delta = node.unscaled ? unscaledDelta : scaledDelta;
            // Written as a negation so that a NaN delta is skipped along with zero and negative
            // ones.
            if (!(delta > 0.0))
                continue;
            GoTo(node, node.time + delta);
        }
    }
    Purge();
}

// ---- Killing ----

template <class Match>
int TweenManager::KillMatching(Match match, bool complete) {
    int killed = 0;
    {
        Busy busy(*this);
        // Collect first: completion callbacks may create or kill tweens while we go.
        std::vector<TweenHandleId> ids;
        for (const detail::TweenNode* node : m_topLevel) {
            if (!node->killed && !node->dropped && node->parent == nullptr && match(*node))
                ids.push_back(node->id);
        }
        for (const TweenHandleId& id : ids) {
            // Looked up again by id, because an earlier tween's callback may have killed this one.
            // Such a tween is not counted: if completing A kills B, the result is 1.
            if (detail::TweenNode* node = Find(id)) {
                Kill(*node, complete);
                ++killed;
            }
        }
    }
    Purge();
    return killed;
}

int TweenManager::Kill(int id, bool complete) {
    // A tween without an int id holds an empty optional, which equals no int, so it never matches.
    return KillMatching([id](const detail::TweenNode& node) { return node.intId == id; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    // Nodes without a text id hold an empty string, so an empty id would otherwise match all of
    // them.
    if (id.empty())
        return 0;
    return KillMatching([id](const detail::TweenNode& node) { return node.textId == id; }, complete);
}

int TweenManager::KillLinked(Ref<Object> target, bool complete) {
    if (!target.IsSet())
        return 0;
    return KillMatching(
        [&target](const detail::TweenNode& node) { return node.linked && node.link.Id() == target.Id(); },
        complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const detail::TweenNode&) { return true; }, complete);
}

int TweenManager::Count() const {
    // Falls as soon as a tween is marked killed or dropped, even though its memory is freed later.
    return m_live;
}

// ---- Lookup and lifetime ----

detail::TweenNode* TweenManager::Find(TweenHandleId id) const {
    if (id.index == 0 || id.index >= m_slots.size())
        return nullptr;
    const Slot& slot = m_slots[id.index];
    // Freeing a node raises its slot's generation, so a handle to slot 5, generation 1 finds
    // nothing once the slot is reused as generation 2.
    if (slot.generation != id.generation || !slot.node)
        return nullptr;
    detail::TweenNode* node = slot.node.get();
    return node->killed || node->dropped ? nullptr : node;
}

// Retires a node and everything nested in it, leaving the memory for Purge. The new epoch tells a
// walk in progress to stop.
void TweenManager::MarkKilled(detail::TweenNode& node) {
    if (node.killed)
        return;
    // A dropped node has already left the count. A sequence with three children counts 4; dropping
    // one child leaves 3, and killing the sequence then takes off 3, not 4.
    if (!node.dropped)
        --m_live;
    node.killed = true;
    node.playing = false;
    ++node.epoch;
    m_killed.push_back(&node);
    for (detail::SequenceEntry& entry : node.entries) {
        if (entry.node != nullptr)
            MarkKilled(*entry.node);
    }
}

// Retires a nested node without queuing it for freeing, since its sequence's entries still point
// to it. It is queued when MarkKilled reaches it through that sequence.
void TweenManager::Drop(detail::TweenNode& node) {
    if (node.dropped || node.killed)
        return;
    node.dropped = true;
    ++node.epoch;
    --m_live;
    for (detail::SequenceEntry& entry : node.entries) {
        if (entry.node != nullptr)
            Drop(*entry.node);
    }
}

bool TweenManager::DropIfLinkLost(detail::TweenNode& node) {
    if (!node.linked || node.link.Get() != nullptr)
        return false;
    // A nested tween stays in its sequence's memory until the sequence goes, but is never touched again.
    if (node.parent != nullptr) {
        Drop(node);
    } else {
        MarkKilled(node);
    }
    return true;
}

void TweenManager::Purge() {
    if (m_busy > 0)
        return;
    // Keeps kills made by destroyed captures from entering Purge again; they land in m_killed and
    // the loop picks them up.
    Busy busy(*this);
    // Freeing a node destroys its callbacks, whose captures may in turn kill tweens: loop until calm.
    while (!m_killed.empty()) {
        // Must come before the freeing, as the list holds raw pointers and the test reads the
        // nodes.
        std::erase_if(m_topLevel, [](const detail::TweenNode* node) { return node->killed || node->parent; });
        std::vector<detail::TweenNode*> batch;
        batch.swap(m_killed);
        for (detail::TweenNode* node : batch) {
            const std::uint32_t index = node->id.index;
            Slot& slot = m_slots[index];
            // The slot is emptied, its generation raised and its index released before the node is
            // destroyed. Captures destroyed with it may look up handles or create tweens, which
            // can reuse this slot or move the slot vector, so the slot reference must not be used
            // after the reset.
            std::unique_ptr<detail::TweenNode> doomed = std::move(slot.node);
            ++slot.generation;
            m_freeSlots.push_back(index);
            doomed.reset();
        }
    }
    // Nested nodes leave the list even when nothing was killed; their slots still own them.
    std::erase_if(m_topLevel, [](const detail::TweenNode* node) { return node->parent != nullptr; });
}

// ---- Controls behind the handles ----

bool TweenManager::RefuseNested(const detail::TweenNode& node, const char* operation) const {
    if (node.parent == nullptr)
        return false;
    log::Warning("Tween: {} on a tween inside a sequence is ignored; control the sequence instead",
                 operation);
    return true;
}

void TweenManager::Restart(detail::TweenNode& node, bool play) {
    // Keeps the node's memory valid if game code run by the reset kills it, so the flags below can
    // still be read.
    Busy busy(*this);
    ResetToStart(node);
    if (!node.killed && !node.dropped)
        node.playing = play;
}

void TweenManager::Complete(detail::TweenNode& node) {
    if (node.complete)
        return;
    Busy busy(*this);
    // A zero duration is left out to avoid dividing by it; FullDuration is then just the delay.
    if (node.loopLimit < 0 && node.duration > 0.0) {
        // An endless tween ends with the loop it is in.
        const double played = std::max(0.0, node.time - node.delay);
        // With loops of 1 second and 2.5 played, the limit becomes 2 + 1 = 3. During the delay
        // played is 0 and the limit is 1. The cap keeps the conversion within int.
        node.loopLimit = static_cast<int>(std::min(std::floor(played / node.duration), 1e9)) + 1;
    }
    GoTo(node, detail::FullDuration(node));
}

void TweenManager::Kill(detail::TweenNode& node, bool complete) {
    Busy busy(*this);
    if (complete && !node.complete)
        Complete(node);
    // Completion callbacks may already have killed this node; the guard kept it allocated, and
    // marking it again does nothing.
    MarkKilled(node);
}

bool TweenManager::CanEdit(const detail::TweenNode& sequence) const {
    if (sequence.started) {
        log::Warning(
            "Sequence: content added after the sequence started is ignored; fill it before it first "
            "advances");
        return false;
    }
    // The outer sequence took this one's length into its own when it was nested, so later growth
    // would not reach it.
    if (sequence.parent != nullptr) {
        log::Warning("Sequence: content added to a nested sequence is ignored; fill it before nesting it");
        return false;
    }
    return true;
}

void TweenManager::AddToSequence(detail::TweenNode& sequence, const Tween& tween, double start, bool join) {
    if (!CanEdit(sequence))
        return;
    // Ids are unique only within one manager, so a foreign handle could otherwise name an
    // unrelated tween here.
    detail::TweenNode* child = tween.m_manager == this ? Find(tween.m_id) : nullptr;
    if (child == nullptr) {
        log::Warning("Sequence: cannot add a killed or finished tween, or one from another manager");
        return;
    }
    // Longer cycles cannot arise: an outer sequence could only be added to one nested in it, and
    // CanEdit refuses any sequence that has a parent.
    if (child == &sequence) {
        log::Warning("Sequence: a sequence cannot contain itself");
        return;
    }
    if (child->parent != nullptr) {
        log::Warning("Sequence: the tween is already in a sequence; make a new tween for this one");
        return;
    }
    if (child->started) {
        log::Warning("Sequence: the tween has already started; add tweens on the frame they are made");
        return;
    }
    // An endless child would make the sequence's own length infinite.
    if (child->loops < 0) {
        log::Warning("Sequence: a tween inside a sequence cannot loop forever; it plays once");
        child->loops = 1;
        child->loopLimit = 1;
    }
    if (join)
        start = sequence.lastPlacedAt;
    // From here Advance skips the child, though it stays in m_topLevel until the next Purge. The
    // next line also undoes a pause set before it was added.
    child->parent = &sequence;
    child->playing = true;

    detail::SequenceEntry entry;
    entry.start = std::max(0.0, start);
    entry.node = child;
    // upper_bound places the entry after those with an equal start, which keeps them in insertion
    // order.
    auto at = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), entry.start,
                               [](double value, const detail::SequenceEntry& e) { return value < e.start; });
    sequence.entries.insert(at, std::move(entry));
    sequence.lastPlacedAt = std::max(0.0, start);
    // The child's delay and loops count as they are now: placed at 1 with delay 0.5 and three
    // loops of 2 seconds, it ends at 7.5.
    sequence.duration = std::max(sequence.duration, std::max(0.0, start) + detail::FullDuration(*child));
}

void TweenManager::AddCallbackToSequence(detail::TweenNode& sequence, std::function<void()> callback,
                                         double start) {
    if (!CanEdit(sequence))
        return;
    detail::SequenceEntry entry;
    entry.start = std::max(0.0, start);
    entry.callback = std::move(callback);
    auto at = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), entry.start,
                               [](double value, const detail::SequenceEntry& e) { return value < e.start; });
    // Callbacks move the join point too, so a tween joined next starts at the callback's time.
    sequence.lastPlacedAt = entry.start;
    sequence.duration = std::max(sequence.duration, entry.start);
    sequence.entries.insert(at, std::move(entry));
}

}  // namespace engine
