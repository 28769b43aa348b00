/*
 * Swings a marker back and forth with an endless tween and turns its position into a multiplier.
 * OnEnable starts the swing, StopRunning freezes it, and GetValue reads the marker wherever it
 * stands, moving or not.
 */
#include "game/ui/ForceBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSubsystem.h"

namespace game {

void ForceBar::OnEnable() {
    engine::RectTransform* marker = handle.Get();
    if (marker == nullptr)
        return;
    marker->anchoredPosition.x = MinPosition;
    engine::Ref<engine::RectTransform> ref = marker;
    handleAnimation = engine::Tweens()
                          .To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                              [ref](float x) {
                                  if (ref)
                                      ref->anchoredPosition.x = x;
                              },
                              MaxPosition, swingSeconds)
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetLink(engine::Ref<engine::Object>(&gameObject()));
}

void ForceBar::OnDisable() {
    handleAnimation.Kill();
}

void ForceBar::StopRunning() {
    handleAnimation.Pause();
}

int ForceBar::GetValue() const {
    // An empty list would give the clamp below an upper bound of -1.
    if (values.empty()) {
        engine::log::Error("ForceBar: no multipliers configured; paying x1");
        return 1;
    }
    const float fifth = (MaxPosition - MinPosition) / 5.0f;
    const float x = handle ? handle->anchoredPosition.x : MinPosition;
    // With the default bar of 0 to 800 a fifth is 160 wide: x = 500 gives floor(3.125) = 3, so
    // values[3] = 4 is paid.
    int index = fifth > 0 ? static_cast<int>(std::floor(x / fifth)) : 0;
    // The right end itself, 800 / 160 = 5, belongs to the last fifth.
    if (index == 5)
        index = 4;
    // A marker outside the bar (bad data) pays the nearest end.
    index = std::clamp(index, 0, static_cast<int>(values.size()) - 1);
    return values[static_cast<std::size_t>(index)];
}

}  // namespace game
