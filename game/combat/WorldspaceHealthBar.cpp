/*
 * Eases a bar's fill toward the watched health ratio, tints it from the gradient and turns it to
 * the camera.
 */
#include "game/combat/WorldspaceHealthBar.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/combat/Health.h"

namespace game {

void WorldspaceHealthBar::ActiveHealthBar(bool value) {
    if (healthBarParent)
        healthBarParent->SetActive(value);
}

glm::vec4 WorldspaceHealthBar::Evaluate(float ratio) const {
    if (gradient.empty())
        return glm::vec4(1.0f);
    if (ratio <= gradient.front().time)
        return gradient.front().color;
    for (std::size_t i = 1; i < gradient.size(); ++i) {
        const GradientKey& a = gradient[i - 1];
        const GradientKey& b = gradient[i];
        if (ratio <= b.time) {
            // Position between the two keys: with keys at 0.2 and 0.6, a ratio of 0.3 gives t =
            // 0.25, a quarter of the way to the later colour.
            const float t = b.time > a.time ? (ratio - a.time) / (b.time - a.time) : 1.0f;
            return glm::mix(a.color, b.color, t);
        }
    }
    return gradient.back().color;
}

void WorldspaceHealthBar::LateUpdate() {
    if (!health || !HealthBarImage)
        return;
    const float ratio = health->GetRatio();
    if (!gradient.empty())
        HealthBarImage->color = Evaluate(ratio);
    // Starting from the current fill makes the bar slow down as it nears the ratio: at 60 frames
    // per second a step closes 1/12 of the gap, so 1.0 heading for 0.4 becomes 0.95.
    HealthBarImage->fillAmount =
        engine::math::Lerp(HealthBarImage->fillAmount, ratio, engine::GameTime().deltaTime() * kFillSpeed);
    if (HealthBarPivot) {
        HealthBarPivot->SetForward(cameraTransform ? cameraTransform->forward() : cameraForward);
        if (HideFullHealthBar)
            HealthBarPivot->gameObject().SetActive(HealthBarImage->fillAmount != 1.0f);
    }
}

}  // namespace game
