#pragma once
// Tween handles: light, copyable names for a tween or sequence owned by a TweenManager.
//
// A handle is generation-checked: once its tween has completed (and auto-killed) or been killed, every
// setting and control on it does nothing and IsActive() is false. A handle must not outlive its manager.
//
// Settings chain: manager.To(get, set, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.5f).OnComplete(f);
// Times are in seconds throughout.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class Tween;
class Sequence;
namespace detail {
struct TweenNode;
}

// How a tween with several loops plays each one after the first.
enum class LoopType {
    Restart,  // every loop runs start → end again
    Yoyo,     // odd loops run end → start
};

// Slot index and generation in the manager's table; index 0 is never used, so a default id names nothing.
struct TweenHandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const TweenHandleId&) const = default;
};

// What Tween and Sequence share. Self is the handle type the chained settings return.
template <class Self>
class BasicTween {
public:
    // ---- Configuration (SetDelay only before the tween starts; a nested tween's delay and loops are fixed
    // once it is placed in its sequence) ----

    // Curve applied to progress. Tweens default to OutQuad, sequences to Linear (a sequence's ease warps
    // its whole timeline).
    Self& SetEase(Ease ease);
    // Seconds to wait before the first loop; negative counts as 0. Start values are read when it ends.
    Self& SetDelay(float seconds);
    // Number of times to play: -1 loops forever, 0 and 1 both play once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: driven by unscaled time, so it keeps going while the time scale is 0 (menus, pause screens).
    // Ignored on a tween inside a sequence, which follows its sequence.
    Self& SetUpdate(bool unscaled);
    // true (the default): the tween is killed when it completes. false: it stays, complete and stopped,
    // until Restart(), Rewind() or Kill().
    Self& SetAutoKill(bool autoKill);
    // Ties the tween to an object's lifetime: once the object is destroyed the tween is killed without
    // touching its target or firing any callback.
    Self& SetLink(Ref<Object> target);
    // Tags for TweenManager::Kill(id). A tween can carry one int and one text id.
    Self& SetId(int id);
    Self& SetId(std::string id);

    // Callbacks. An exception thrown by one is logged as an error and the tween goes on.
    Self& OnStart(std::function<void()> callback);         // once, when the delay has passed
    Self& OnUpdate(std::function<void()> callback);        // after every step that moved the target
    Self& OnStepComplete(std::function<void()> callback);  // at the end of each loop
    Self& OnComplete(std::function<void()> callback);      // once, at the end of the last loop

    // ---- Run-time state ----

    // False once the tween is killed, auto-killed after completing, or dropped because its link died.
    bool IsActive() const;
    // Active, not paused and not yet complete (a nested tween reports its sequence's state).
    bool IsPlaying() const;
    // Reached its end and was kept (auto-kill off). A killed tween reports false.
    bool IsComplete() const;
    // Seconds played since the delay ended, across loops.
    float Elapsed() const;
    // Seconds of one loop, delay excluded (a sequence: its timeline length).
    float Duration() const;
    // Loops finished so far.
    int CompletedLoops() const;

    // ---- Operations, in lifecycle order (refused on a tween inside a sequence: control the sequence) ----

    // Resumes a paused tween; does nothing once it is complete (use Restart).
    Self& Play();
    Self& Pause();
    // Back to the start values (delay included) and playing.
    void Restart();
    // Back to the start values (delay included) and paused.
    void Rewind();
    // Jumps to the end values and fires the completion callbacks (an infinite loop ends its current loop).
    void Complete();
    // Removes the tween; with complete = true it first jumps to its end as Complete() does.
    void Kill(bool complete = false);

    TweenHandleId HandleId() const { return m_id; }
    bool operator==(const BasicTween& other) const = default;

protected:
    BasicTween() = default;
    BasicTween(TweenManager* manager, TweenHandleId id) : m_manager(manager), m_id(id) {}

    Self& AsSelf() { return static_cast<Self&>(*this); }
    // The tween this handle names, or nullptr once it is gone.
    detail::TweenNode* Resolve() const;

    TweenManager* m_manager = nullptr;
    TweenHandleId m_id;
};

// A tween of one value, or any tween or sequence seen through the common handle.
class Tween : public BasicTween<Tween> {
public:
    Tween() = default;

    // The end value given to To() is added to the start value read when the tween starts
    // (rotations: applied after the start rotation). Must be set before the tween starts.
    Tween& SetRelative(bool relative = true);
    // Plays from the given value to the current one instead: reads the current value now, writes the
    // given value at once. relative: the given value is an offset from the current one.
    Tween& From(bool relative = false);

private:
    Tween(TweenManager* manager, TweenHandleId id) : BasicTween(manager, id) {}
    friend class TweenManager;
    friend class Sequence;
};

extern template class BasicTween<Tween>;

}  // namespace engine
