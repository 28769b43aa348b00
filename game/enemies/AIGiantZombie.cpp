/*
 * Chases the soldier and regains health every second. Regeneration starts on activation and stops
 * on death or deactivation, with healthRegenCoroutine holding the handle of the running routine.
 */
#include "game/enemies/AIGiantZombie.h"

#include "game/combat/Health.h"

namespace game {

void AIGiantZombie::Init() {
    aiState = AIState::Invade;
}

void AIGiantZombie::OnActivated() {
    StartHealthRegenCoroutine();
}

void AIGiantZombie::OnDeactivated() {
    StopAllRoutines();
    healthRegenCoroutine = {};
}

void AIGiantZombie::StartHealthRegenCoroutine() {
    // Stopping the earlier routine first keeps two loops from healing side by side at double the
    // rate.
    if (healthRegenCoroutine)
        StopRoutine(healthRegenCoroutine);
    healthRegenCoroutine = StartRoutine(HealthRegenCoroutine());
}

void AIGiantZombie::StopHealthRegenCoroutine() {
    if (healthRegenCoroutine)
        StopRoutine(healthRegenCoroutine);
    healthRegenCoroutine = {};
}

engine::Routine AIGiantZombie::HealthRegenCoroutine() {
    while (true) {
        // The wait comes first, so the first heal is due one second after the start. The loop has
        // no exit of its own and must be stopped from outside.
        co_await engine::Wait(1.0);
        if (Health* health = m_Health.Get(); health && health->CurrentHealth() < health->MaxHealth())
            health->Heal(amountRegenHealthPerSecond);
    }
}

void AIGiantZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIGiantZombie::OnDeath() {
    Die();
    aiState = AIState::Die;
    // Without this the loop would keep calling Heal on a dead zombie until deactivation.
    StopHealthRegenCoroutine();
}

}  // namespace game
