/*
 * Runs a damage routine beside the walking state. Activation restarts the effect and the routine,
 * deactivation ends both, and each pulse queries the physics world around the zombie. Death ends
 * the walk through aiState but leaves the routine alone.
 */
#include "game/enemies/AIPoisonZombie.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Damageable.h"

namespace game {

void AIPoisonZombie::Init() {
    aiState = AIState::Invade;
}

void AIPoisonZombie::OnActivated() {
    if (engine::ParticleEffect* vfx = poisonVFX.Get()) {
        vfx->Clear();
        vfx->Play();
    }
    // An older routine is stopped first, or two would pulse side by side and double the damage.
    StopRoutine(m_poisonRoutine);
    m_poisonRoutine = StartRoutine(RepeatPoison());
}

void AIPoisonZombie::OnDeactivated() {
    if (engine::ParticleEffect* vfx = poisonVFX.Get()) {
        vfx->Clear();
        vfx->Stop();
    }
    // Deactivation ends the repetition; the handle only has to be forgotten.
    m_poisonRoutine = {};
}

engine::Routine AIPoisonZombie::RepeatPoison() {
    while (true) {
        // Discharging before the wait puts the first pulse at activation; with a period of 0.5 s
        // the pulses come at about 0, 0.5 and 1 s.
        DischargePoison();
        co_await engine::Wait(kPoisonPeriod);
    }
}

void AIPoisonZombie::DischargePoison() {
    const auto overlaps = engine::PhysicsWorld::Get().OverlapSphere(
        transform().position(), range, damageLayer.value, engine::QueryTriggerInteraction::Collide);
    for (engine::Collider* collider : overlaps) {
        if (!damageLayer.Contains(collider->gameObject().layer()))
            continue;
        if (auto* victim = collider->gameObject().GetComponent<Damageable>())
            victim->InflictDamage(damage, false, &gameObject());
    }
}

void AIPoisonZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIPoisonZombie::OnDeath() {
    Die();
    aiState = AIState::Die;
}

}  // namespace game
