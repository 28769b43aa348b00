/*
 * Plays a floating text from two curves over the time since it was enabled. OnEnable restarts the
 * clock and takes the current position as the start, so the object must be placed before it is
 * enabled.
 */
#include "game/ui/UnafforadablePopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/FloatingText.h"

namespace game {

void UnafforadablePopUp::Awake() {
    tmp = ShownText(gameObject());
}

void UnafforadablePopUp::OnEnable() {
    // The colour is taken once, because Apply paints the text black and a later reading would
    // return that.
    if (!m_created) {
        if (!tmp)
            tmp = ShownText(gameObject());
        originColor = tmp ? tmp->color : glm::vec4(1.0f);
        m_created = true;
    }
    if (engine::Text* text = tmp.Get())
        text->color = originColor;
    originPosition = transform().position();
    origin = originPosition;
    time = 0;
    Apply();
}

void UnafforadablePopUp::Update() {
    time += engine::GameTime().deltaTime();
    Apply();
}

void UnafforadablePopUp::Apply() {
    if (engine::Text* text = tmp.Get())
        text->color = glm::vec4(0.0f, 0.0f, 0.0f, opacityCurve.Evaluate(time));
    transform().SetPosition(origin + glm::vec3(0.0f, 1.0f + heightCurve.Evaluate(time), 0.0f));
}

}  // namespace game
