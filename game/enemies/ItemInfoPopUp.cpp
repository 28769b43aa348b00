#include "game/enemies/ItemInfoPopUp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void ItemInfoPopUp::OnEnable() {
    // The first activation fixes the size to grow from; a reused copy starts from it again.
    if (!m_haveBaseScale) {
        m_baseScale = transform().localScale();
        m_haveBaseScale = true;
    }
    transform().SetLocalScale(m_baseScale);
    m_start = transform().position();
    m_elapsed = 0;
}

void ItemInfoPopUp::Update() {
    m_elapsed += engine::GameTime().deltaTime();
    const float duration = RiseDuration();
    const float t = duration > 0 ? std::min(m_elapsed / duration, 1.0f) : 1.0f;
    transform().SetPosition(m_start + glm::vec3(0, RiseHeight() * t, 0));
    transform().SetLocalScale(m_baseScale * (1.0f + (kEndScale - 1.0f) * t));
    if (t >= 1.0f)
        gameObject().SetActive(false);
}

}  // namespace game
