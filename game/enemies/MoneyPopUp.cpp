#include "game/enemies/MoneyPopUp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

engine::Text* LabelOf(engine::GameObject& object) {
    if (auto* own = object.GetComponent<engine::Text>())
        return own;
    if (object.transform().childCount() > 0)
        return object.transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    return nullptr;
}

const std::string kNothing;

}  // namespace

void MoneyPopUp::SetUp(const std::string& text, int /*index*/) {
    if (engine::Text* label = LabelOf(gameObject()))
        label->SetText(text);
}

const std::string& MoneyPopUp::Shown() const {
    engine::Text* label = LabelOf(gameObject());
    return label != nullptr ? label->text : kNothing;
}

void MoneyPopUp::OnEnable() {
    // The first activation fixes the size to grow from; a reused copy starts from it again.
    if (!m_haveBaseScale) {
        m_baseScale = transform().localScale();
        m_haveBaseScale = true;
    }
    transform().SetLocalScale(m_baseScale);
    m_start = transform().position();
    m_elapsed = 0;
}

void MoneyPopUp::Update() {
    m_elapsed += engine::GameTime().deltaTime();
    const float t = duration > 0 ? std::min(m_elapsed / duration, 1.0f) : 1.0f;
    transform().SetPosition(m_start + glm::vec3(0, height * t, 0));
    transform().SetLocalScale(m_baseScale * (1.0f + (kEndScale - 1.0f) * t));
    if (t >= 1.0f)
        gameObject().SetActive(false);
}

}  // namespace game
