/*
 * A routine adds up game time and sets the local scale from ScaleAt, which depends only on the
 * seconds elapsed and the two sizes recorded in Start.
 */
#include "game/ui/Scale.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace game {

void Scale::Start() {
    _originalScale = transform().localScale();
    _scaleTo = _originalScale * kGrowth;
    // The first OnEnable comes before Start; until this is set it does nothing, so no second
    // routine runs.
    m_started = true;
    StartRoutine(Pulse());
}

void Scale::OnEnable() {
    // Deactivation ends the routine; coming back picks the pulse up from the original size.
    if (!m_started)
        return;
    transform().SetLocalScale(_originalScale);
    StartRoutine(Pulse());
}

glm::vec3 Scale::ScaleAt(float seconds) const {
    const float period = 2.0f * kStepSeconds + kHoldSeconds;
    // At 6 s the 5 s period leaves t = 1, halfway through the growth: the ease gives 0.75 and the
    // scale is 1.375 times the original.
    const float t = std::fmod(std::max(seconds, 0.0f), period);
    if (t < kStepSeconds)
        return glm::mix(_originalScale, _scaleTo, engine::EaseValue(engine::Ease::OutQuad, t / kStepSeconds));
    if (t < kStepSeconds + kHoldSeconds)
        return _scaleTo;
    const float back = (t - kStepSeconds - kHoldSeconds) / kStepSeconds;
    return glm::mix(_scaleTo, _originalScale, engine::EaseValue(engine::Ease::OutQuad, back));
}

engine::Routine Scale::Pulse() {
    float elapsed = 0;
    for (;;) {
        transform().SetLocalScale(ScaleAt(elapsed));
        co_await engine::NextFrame();
        elapsed += engine::GameTime().deltaTime();
    }
}

}  // namespace game
