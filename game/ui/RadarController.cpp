/*
 * Each frame the player object is looked up, its forward direction is turned into an angle, and
 * the negated angle becomes the cone's local rotation about z. The object found is cached, and
 * searched for anew once it is gone or inactive.
 */
#include "game/ui/RadarController.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace game {

float RadarController::Heading(const glm::vec3& forward) {
    // Facing +x gives 90, so the cone turns by -90, clockwise to the right.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

engine::GameObject* RadarController::Player() {
    if (!m_player || !m_player->activeInHierarchy()) {
        m_player = nullptr;
        // Looked for again twice a second at most while there is none (a level still loading).
        const std::uint64_t frame = engine::GameTime().frameCount();
        if (frame < m_nextSearch)
            return nullptr;
        m_nextSearch = frame + kSearchFrames;
        for (engine::Transform* t : engine::Scenes().FindObjectsOfType<engine::Transform>()) {
            // Only a root object counts; a tagged child is passed over.
            if (t->parent() == nullptr && t->gameObject().CompareTag("Player")) {
                m_player = &t->gameObject();
                break;
            }
        }
    }
    return m_player.Get();
}

void RadarController::Update() {
    engine::GameObject* player = Player();
    if (player == nullptr)
        return;
    m_coneAngle = -Heading(player->transform().forward());
    if (engine::RectTransform* cone = PlayerVisionRadar.Get())
        cone->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(m_coneAngle), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace game
