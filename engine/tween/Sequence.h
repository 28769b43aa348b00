#pragma once
// A sequence: a timeline of tweens, intervals and callbacks that plays as one tween.
//
// Nested tweens are driven by the sequence (never by the manager directly) and follow its time,
// pause, loops and kill. Fill a sequence before it first advances and before nesting it in another;
// content added later is refused with a warning.
//
//   Sequence s = tweens.CreateSequence();
//   s.Append(fadeIn).Join(scaleUp).AppendInterval(1.0f).AppendCallback(onShown).Append(fadeOut);
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;

    // ---- Building (all positions in seconds on the sequence's timeline) ----

    // Places the tween at the current end of the timeline.
    Sequence& Append(const Tween& tween);
    // Places the tween at the start of the previous Append, Insert or AppendCallback, so both run together.
    Sequence& Join(const Tween& tween);
    // Places the tween at a fixed time; the timeline grows if the tween ends after it.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Adds an empty stretch at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    // Calls back when the timeline reaches its current end.
    Sequence& AppendCallback(std::function<void()> callback);
    // Calls back when the timeline reaches atSeconds.
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The same sequence through the common handle (to nest it in another sequence, or to store it).
    operator Tween() const;  // NOLINT(google-explicit-constructor): a sequence is a tween everywhere

private:
    Sequence(TweenManager* manager, TweenHandleId id) : BasicTween(manager, id) {}
    friend class TweenManager;
};

extern template class BasicTween<Sequence>;

}  // namespace engine
