/*
 * Walks towards the player while invading; death ends the walk and Init allows it again.
 */
#include "game/enemies/AIStupidZombie.h"

namespace game {

void AIStupidZombie::Init() {
    aiState = AIState::Invade;
}

void AIStupidZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIStupidZombie::OnDeath() {
    Die();
    aiState = AIState::Die;
}

}  // namespace game
