#include "game/ui/DamagePopUpAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/ui/FloatingText.h"

namespace game {

void DamagePopUpAnimation::Awake() {
    tmp = ShownText(gameObject());
}

void DamagePopUpAnimation::OnEnable() {
    // What it looked like when first made is what every showing starts from; a pooled copy is
    // placed anew each time, so its position is taken at each showing.
    if (!m_created) {
        if (!tmp)
            tmp = ShownText(gameObject());
        originColor = tmp ? tmp->color : glm::vec4(1.0f);
        originScale = transform().localScale();
        m_created = true;
    }
    if (engine::Text* text = tmp.Get())
        text->color = originColor;
    transform().SetLocalScale(originScale);
    originPosition = transform().position();
    origin = StartFrom(originPosition);
    time = 0;
    Apply();
}

glm::vec3 DamagePopUpAnimation::StartFrom(const glm::vec3& placed) const {
    engine::Random& random = engine::GameRandom();
    const int dx = random.Range(-2, 2);
    const int dz = random.Range(-2, 2);
    return placed + glm::vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz));
}

void DamagePopUpAnimation::Update() {
    time += engine::GameTime().deltaTime();
    Apply();
}

void DamagePopUpAnimation::Apply() {
    if (engine::Text* text = tmp.Get())
        text->color = glm::vec4(kColor, opacityCurve.Evaluate(time));
    transform().SetLocalScale(originScale * scaleCurve.Evaluate(time));
    transform().SetPosition(origin + glm::vec3(0.0f, 1.0f + heightCurve.Evaluate(time), 0.0f));
}

}  // namespace game
