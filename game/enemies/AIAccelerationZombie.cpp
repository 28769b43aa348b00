/*
 * Chases the soldier while in Invade and sets the crawl animation from the distance left after
 * each move. Init returns the zombie to Invade, and OnDeath ends the chase by leaving that state.
 */
#include "game/enemies/AIAccelerationZombie.h"

#include "engine/core/Transform.h"

namespace game {

void AIAccelerationZombie::Init() {
    if (m_Animator) {
        m_Animator->speed = movingSpeed;
        m_Animator->SetBool("Crawling", false);
    }
    aiState = AIState::Invade;
}

void AIAccelerationZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIAccelerationZombie::Move(engine::Transform* target) {
    if (target == nullptr)
        return;
    ZombieAI::Move(target);
    glm::vec3 offset = target->position() - transform().position();
    offset.y = 0;
    // Both sides are squared, which saves a square root: offsets of 3 and 4 metres give 25, so a
    // distanceAccel of 5 just counts as near.
    if (m_Animator)
        m_Animator->SetBool("Crawling", glm::dot(offset, offset) <= distanceAccel * distanceAccel);
}

void AIAccelerationZombie::OnDeath() {
    Die();
    aiState = AIState::Die;
}

}  // namespace game
