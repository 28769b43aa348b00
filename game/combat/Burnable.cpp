/*
 * Deals repeated damage to the Health found on Awake. InflictStartBurning starts Burn, which hits
 * at once and then after each wait while isBurning holds; StopBurning waits BurnDuration and ends
 * it. Both routines share isBurning and m_burn, which OnDisable resets.
 */
#include "game/combat/Burnable.h"

#include "engine/core/GameObject.h"
#include "game/combat/Health.h"

namespace game {

void Burnable::Awake() {
    m_health = gameObject().GetComponentInParent<Health>();
}

void Burnable::OnDisable() {
    if (OnFire) {
        OnFire->Clear();
        OnFire->Stop();
    }
    StopAllRoutines();
    m_burn = {};
    isBurning = false;
}

void Burnable::InflictStartBurning(float damagePerSecond, engine::GameObject* damageSource) {
    if (!m_health || !isActiveAndEnabled())
        return;
    isBurning = true;
    // A new ignition replaces the running routine, so two never tick side by side.
    if (m_burn)
        StopRoutine(m_burn);
    m_burn = StartRoutine(Burn(damagePerSecond, damageSource));
}

engine::Routine Burnable::Burn(float damagePerSecond, engine::Ref<engine::GameObject> damageSource) {
    if (m_health)
        m_health->TakeDamage(damagePerSecond, damageSource.Get());
    if (OnFire && OnFire->isStopped()) {
        OnFire->Clear();
        OnFire->Play();
    }
    while (isBurning) {
        co_await engine::Wait(kTickSeconds);
        // The fire may have been put out or the Health lost during the wait, so both are tested
        // again before the hit.
        if (!isBurning || !m_health)
            break;
        m_health->TakeDamage(damagePerSecond, damageSource.Get());
    }
}

engine::Routine Burnable::StopBurning() {
    // Captured now: a later re-ignition with another duration does not move this stop.
    engine::Ref<Burnable> self(this);
    const float duration = BurnDuration;
    co_await engine::Wait(duration);
    // The component may be gone after the wait, so from here on it is reached only through the
    // ref.
    Burnable* burnable = self.Get();
    if (burnable == nullptr)
        co_return;
    burnable->isBurning = false;
    if (burnable->m_burn) {
        if (burnable->OnFire && burnable->OnFire->isPlaying()) {
            burnable->OnFire->Clear();
            burnable->OnFire->Stop();
        }
        burnable->StopRoutine(burnable->m_burn);
        burnable->m_burn = {};
    }
}

}  // namespace game
