/*
 * Runs a repeating drain on the soldier while he is inside the trigger. Entering starts the
 * routine, leaving stops it, and m_drain holds the one that is running. Other colliders are
 * ignored.
 */
#include "game/combat/DangerArea.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"

namespace game {

namespace {
bool IsSoldier(const engine::Collider& other) {
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    return soldier != nullptr && &other.gameObject() == &soldier->gameObject();
}
}  // namespace

void DangerArea::OnTriggerEnter(engine::Collider& other) {
    if (!IsSoldier(other))
        return;
    // A second entry without an exit would otherwise leave two drains running, with a handle to
    // only one of them.
    if (m_drain)
        StopRoutine(m_drain);
    m_drain = StartRoutine(Drain());
}

void DangerArea::OnTriggerExit(engine::Collider& other) {
    if (!IsSoldier(other) || !m_drain)
        return;
    StopRoutine(m_drain);
    m_drain = {};
}

void DangerArea::KillPlayer() {
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    if (soldier == nullptr || soldier->m_health.Get() == nullptr)
        return;
    Health* health = soldier->m_health.Get();
    // The share is taken from what is left, so the requests shrink: at 0.5 and no defence, 100
    // health loses 50, then 25.
    health->TakeDamage(dangerLevel * health->CurrentHealth(), &gameObject());
}

engine::Routine DangerArea::Drain() {
    while (true) {
        KillPlayer();
        co_await engine::Wait(kTickSeconds);
    }
}

}  // namespace game
