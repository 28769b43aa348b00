/*
 * Turns a raw hit into the amount that Health receives. Plain hits and percentage hits are
 * separate entries that share the Health found in Awake and the blink; the percentage entry is
 * also held back by a cooldown. Update counts down both the cooldown and the blink. Registration
 * follows the enabled state, which IsDead reads too, so disabling the component both hides the
 * target from searches and makes it count as dead.
 */
#include "game/combat/Damageable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/enemies/HittableRegistry.h"
#include "game/sound/VibrationManager.h"

namespace game {

Health* Damageable::GetHealth() const {
    return m_health.Get();
}

void Damageable::Awake() {
    m_health = gameObject().GetComponentInParent<Health>();
}

void Damageable::OnEnable() {
    HittableRegistry::Add(*this);
}

void Damageable::OnDisable() {
    HittableRegistry::Remove(*this);
}

void Damageable::InflictDamage(float damage, bool isExplosionDamage, engine::GameObject* damageSource) {
    Health* health = m_health.Get();
    if (health == nullptr)
        return;
    // A hit of 10 with multiplier 2 becomes 20, and 10 if the target hurt itself at factor 0.5.
    // The same hit as an explosion stays 10, or 5 when self-inflicted.
    if (!isExplosionDamage)
        damage *= DamageMultiplier;
    // Compared with the object that holds the Health, not the collider's own, so a hit on a child
    // collider still counts as self-damage.
    if (damageSource != nullptr && damageSource == &health->gameObject())
        damage *= SensibilityToSelfdamage;
    health->TakeDamage(damage, damageSource);
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    if (damageSource != nullptr && soldier != nullptr && damageSource == &soldier->gameObject()) {
        if (VibrationManager* vibration = VibrationManager::instance())
            vibration->VibratePop();
    }
    StartBlink();
}

bool Damageable::IsDead() const {
    const Health* health = m_health.Get();
    return !isActiveAndEnabled() || health == nullptr || health->IsDead();
}

engine::Signal<>& Damageable::OnDeath() {
    Health* health = m_health.Get();
    return health ? health->OnDie : m_noHealthDeath;
}

void Damageable::InflictPercentHealthDamage(float percentage, bool isExplosionDamage,
                                            engine::GameObject* damageSource) {
    Health* health = m_health.Get();
    // A hit during the cooldown is dropped, not stored for later.
    if (health == nullptr || delayTimeToNextDamage > 0)
        return;
    // Based on the maximum, so the amount does not shrink as health falls: 0.1 of 200 is 20 at
    // every hit, before the multiplier.
    float damage = health->maxHealth * percentage;
    if (!isExplosionDamage)
        damage *= DamageMultiplier;
    health->TakeDamage(damage, damageSource);
    delayTimeToNextDamage = delayEachDamage;
    StartBlink();
}

void Damageable::StartBlink() {
    // A hit during a running blink neither restarts nor extends it.
    if (!isBlink || immunedTime > 0)
        return;
    immunedTime = immuned;
    SetRenderersEnabled(false);
    blinkTime = blink;
}

void Damageable::Update() {
    const float dt = engine::GameTime().deltaTime();
    if (delayTimeToNextDamage > 0)
        delayTimeToNextDamage -= dt;
    if (isBlink && immunedTime > 0) {
        immunedTime -= dt;
        blinkTime -= dt;
        if (blinkTime <= 0) {
            for (auto& r : modelRenderer) {
                if (r)
                    r->SetEnabled(!r->enabled());
            }
            // The overshoot is dropped, so flips fall on frame boundaries and come slightly later
            // than the set interval.
            blinkTime = blink;
        }
        // The last flip may have left the model hidden, so the end of the blink shows it whatever
        // the phase.
        if (immunedTime <= 0)
            SetRenderersEnabled(true);
    }
}

void Damageable::SetRenderersEnabled(bool enabled) {
    for (auto& r : modelRenderer) {
        if (r)
            r->SetEnabled(enabled);
    }
}

}  // namespace game
