#pragma once
// TweenManager: owns every tween and sequence and advances them once per frame, after routines and
// before LateUpdate. Capacity grows as needed.
//
// Tweens write through a getter / setter pair, so any value can be animated; transform and UI
// shortcuts are thin wrappers over To() plus SetLink() on the owning object. Callbacks may create,
// kill or control any tween (their own included) while the manager advances: a tween created during
// Advance first moves on the next one, and killed tweens are freed once the advance is over.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
struct TweenNode;
class TweenTrack;

template <class T>
inline constexpr bool kIsTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;
}  // namespace detail

// The value type a getter returns: what To() animates.
template <class Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- Creation: every tween plays at once (Pause() it to hold it) ----

    // Animates the getter's value to `end` over `duration` seconds. The value type is the getter's return
    // type: float, glm::vec2 / vec3, glm::vec4 (colours), int (counters: the eased value rounded to
    // the nearest, halves away from zero) or glm::quat (slerp along the shorter arc). The start value is
    // read when the delay ends. A negative duration counts as 0 (the tween ends on its first step).
    template <class Getter, class Setter>
    Tween To(Getter&& getter, Setter&& setter, TweenValueOf<Getter> end, float duration);

    // Moves linearly to `end` while hopping `numJumps` times (at least 1) on Y, each hop peaking
    // `jumpPower` units above the straight path. The ease shapes the whole move, hops included.
    Tween Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
               float jumpPower, int numJumps, float duration);

    // Calls back after `seconds` (scaled time unless SetUpdate(true)).
    Tween DelayedCall(float seconds, std::function<void()> callback);

    // An empty sequence, playing; fill it before the next Advance.
    Sequence CreateSequence();

    // ---- Frame ----

    // Advances every playing tween by its time: scaledDelta (0 while the time scale is 0) or, for
    // unscaled ones, unscaledDelta. Seconds; deltas of 0 or less move nothing.
    void Advance(float scaledDelta, float unscaledDelta);

    // ---- Killing (tweens inside sequences are left to their sequence) ----

    // Kills the tweens tagged with the id; complete = true jumps each to its end first. Returns how many.
    int Kill(int id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    // Kills the tweens linked to the object with SetLink.
    int KillLinked(Ref<Object> target, bool complete = false);
    int KillAll(bool complete = false);

    // Live tweens and sequences, nested ones included.
    int Count() const;

private:
    template <class>
    friend class BasicTween;
    friend class Tween;
    friend class Sequence;

    struct Slot {
        std::unique_ptr<detail::TweenNode> node;
        std::uint32_t generation = 1;
    };

    // Counts callbacks in flight: nodes are freed only when nothing is.
    class Busy {
    public:
        explicit Busy(TweenManager& manager) : m_manager(manager) { ++m_manager.m_busy; }
        ~Busy() { --m_manager.m_busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& m_manager;
    };

    Tween CreateValue(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration);
    Tween CreateValue(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
    Tween CreateValue(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
                      float duration);
    Tween CreateValue(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
                      float duration);
    Tween CreateValue(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
                      float duration);
    Tween CreateValue(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat end,
                      float duration);
    Tween AdoptTrack(std::unique_ptr<detail::TweenTrack> track, float duration);
    detail::TweenNode& NewNode(float duration);

    // Lookup and lifetime.
    detail::TweenNode* Find(TweenHandleId id) const;
    void MarkKilled(detail::TweenNode& node);
    bool DropIfLinkLost(detail::TweenNode& node);
    void Drop(detail::TweenNode& node);
    void Purge();
    template <class Match>
    int KillMatching(Match match, bool complete);

    // Controls behind the handles.
    bool RefuseNested(const detail::TweenNode& node, const char* operation) const;
    void Restart(detail::TweenNode& node, bool play);
    void Complete(detail::TweenNode& node);
    void Kill(detail::TweenNode& node, bool complete);
    bool CanEdit(const detail::TweenNode& sequence) const;
    void AddToSequence(detail::TweenNode& sequence, const Tween& tween, double start, bool join);
    void AddCallbackToSequence(detail::TweenNode& sequence, std::function<void()> callback, double start);

    // Playback (TweenPlayback.cpp).
    void GoTo(detail::TweenNode& node, double time);
    bool Render(detail::TweenNode& node, int loop, double position, unsigned epoch);
    bool RenderSequence(detail::TweenNode& node, int loop, double position, unsigned epoch);
    bool FinishLoop(detail::TweenNode& sequence, int loop, unsigned epoch);
    bool DriveChildren(detail::TweenNode& sequence, double from, double to, unsigned epoch);
    bool DriveForwardTo(detail::TweenNode& sequence, double to, unsigned epoch);
    void ResetToStart(detail::TweenNode& node);
    bool Invoke(detail::TweenNode& node, std::function<void()> callback, const char* what, unsigned epoch);

    std::vector<Slot> m_slots;                   // index 0 unused
    std::vector<std::uint32_t> m_freeSlots;      // slot indices ready for reuse
    std::vector<detail::TweenNode*> m_topLevel;  // advance order: creation order
    std::vector<detail::TweenNode*> m_killed;    // freed by the next Purge
    int m_live = 0;
    int m_busy = 0;
};

template <class Getter, class Setter>
Tween TweenManager::To(Getter&& getter, Setter&& setter, TweenValueOf<Getter> end, float duration) {
    using Value = TweenValueOf<Getter>;
    static_assert(detail::kIsTweenable<Value>,
                  "To() animates float, int, glm::vec2, glm::vec3, glm::vec4 or glm::quat values");
    return CreateValue(std::function<Value()>(std::forward<Getter>(getter)),
                       std::function<void(Value)>(std::forward<Setter>(setter)), end, duration);
}

}  // namespace engine
