#include "game/enemies/AIStupidZombie.h"

#include "engine/core/GameObject.h"

namespace game {

void AIStupidZombie::Init() {
    aiState = AIState::Invade;
}

void AIStupidZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIStupidZombie::OnTriggerEnter(engine::Collider& other) {
    ContactDamage(other, _damageLayer, damagePercentage);
}

void AIStupidZombie::OnDeath() {
    Die();
    aiState = AIState::Die;
}

void AIStupidZombie::Die() {
    DropLoot();
    GoInert();
    if (gameObject().activeInHierarchy())
        StartRoutine(PlayDeathAnimation(DeathVfx, DeathVfxSpawnPoint.Get()));
}

}  // namespace game
