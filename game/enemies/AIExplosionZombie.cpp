/*
 * Runs the zombie's single explosion. Touch and death both lead to Die, where m_HasExploded lets
 * the first call through; that call drops the loot, makes the zombie inert and starts
 * SelfExplosion, which deals the damage and finally deactivates the object. Init clears the flag
 * and shows the body again for the next life.
 */
#include "game/enemies/AIExplosionZombie.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void AIExplosionZombie::Init() {
    if (BodyTransform)
        BodyTransform->gameObject().SetActive(true);
    if (m_Animator)
        m_Animator->SetBool("Idle", false);
    m_HasExploded = false;
    aiState = AIState::Invade;
}

void AIExplosionZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIExplosionZombie::OnTriggerEnter(engine::Collider& other) {
    if (aiState != AIState::Invade || !DamageLayer.Contains(other.gameObject().layer()))
        return;
    // Set before Die, because SelfExplosion sets Explosion and a later write here could replace
    // that state.
    aiState = AIState::Die;
    Die();
}

void AIExplosionZombie::OnDeath() {
    Die();
    // A blast already under way keeps its state.
    if (aiState != AIState::Explosion)
        aiState = AIState::Die;
}

void AIExplosionZombie::Die() {
    if (m_HasExploded)
        return;
    // Raised before the other steps, so a repeated call made during them returns at once.
    m_HasExploded = true;
    DropLoot();
    if (m_Animator)
        m_Animator->SetBool("Idle", true);
    GoInert();
    // An inactive object starts no routine, so its loot still drops but there is no blast.
    if (gameObject().activeInHierarchy())
        StartRoutine(SelfExplosion());
}

engine::Routine AIExplosionZombie::SelfExplosion() {
    aiState = AIState::Explosion;
    game::DamageArea* area = DamageArea ? DamageArea.Get() : GetComponent<game::DamageArea>();
    if (area != nullptr)
        area->InflictDamageInArea(DamageExplosion, transform().position(), DamageLayer,
                                  engine::QueryTriggerInteraction::Collide, &gameObject());
    if (BodyTransform)
        BodyTransform->gameObject().SetActive(false);
    // Stays 0 without an effect, and the object is then switched off with no pause.
    float wait = 0;
    if (engine::ParticleEffect* vfx = ImpactVFX.Get()) {
        vfx->Clear();
        vfx->Play();
        wait = vfx->duration;
    }
    if (wait > 0)
        co_await engine::Wait(wait);
    gameObject().SetActive(false);
}

}  // namespace game
