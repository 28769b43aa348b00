#pragma once
// Health: the hit points of everything that can be hurt (the soldier, zombies, allied objects),
// on the root object. Damage arrives through Damageable (or directly from burning, freezing and
// hazard volumes) and ends in TakeDamage, which applies defence as a per-mille reduction and
// reports death once per life.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game {

struct HealthConfig {
    float maxHealth = 10;
    // Per mille: 100 removes 10 % of every hit. No floor or cap: 1000 and above turn hits into zero
    // or negative damage (negative damage raises health up to maxHealth).
    float bonusDefense = 0;
    bool canPopUp = false;
    // Configuration flags that no behaviour reads.
    bool canInvincible = false;
    bool canRevive = false;
    // Floating damage number, taken from the object pool; its first child carries the Text.
    engine::TemplateRef DamagePopupPrefab;
    float popUpTime = 1.0f;  // seconds a damage number stays visible
    // Where damage numbers appear (this object when empty).
    engine::SceneRef<engine::Transform> popUpPosition;
    // Shown while invincible.
    engine::SceneRef<engine::GameObject> InvincibleFX;
    float InvincibleTime = 3.0f;  // seconds of invincibility after a revive
    // Spawned at the owner on revive and destroyed 1 s later.
    engine::TemplateRef ReviveFX;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(HealthConfig, maxHealth, bonusDefense, canPopUp,
                                                canInvincible, canRevive, DamagePopupPrefab, popUpTime,
                                                popUpPosition, InvincibleFX, InvincibleTime, ReviveFX)
};

class Health : public engine::Component, public HealthConfig {
public:
    using Config = HealthConfig;

    // Seconds the revive effect lives.
    static constexpr float kReviveFxSeconds = 1.0f;

    float CurrentHealth() const { return currentHealth; }
    float MaxHealth() const { return maxHealth; }
    float Defense() const { return bonusDefense; }
    bool Invincible = false;
    bool IsDead() const { return m_IsDead; }

    // Listeners, called in order of subscription. The source is the object that dealt the hit
    // (null for Kill).
    engine::Signal<float, engine::GameObject*> OnDamaged;
    engine::Signal<float> OnHealed;
    engine::Signal<> OnDie;

    void OnEnable() override;
    // Deactivation ends the invincibility routine, so it ends the invincibility with it.
    void OnDisable() override;
    void Init();

    void TakeDamage(float damage, engine::GameObject* damageSource);
    // Adds and clamps to [0, maxHealth]; a dead object stays dead.
    void Heal(float healAmount);
    void Kill();
    void HandleDeath();
    void HandleRevive();
    // Invincible for `seconds`; two overlapping runs are not merged (the first to end ends it).
    engine::Routine IEInvincibleTime(float seconds);
    float GetRatio() const { return maxHealth != 0 ? currentHealth / maxHealth : 0.0f; }
    bool CanPickup() const { return currentHealth <= maxHealth; }
    void CreatePopUp(const glm::vec3& position, float value);

private:
    engine::Routine HidePopUpLater(engine::Ref<engine::GameObject> popup, float seconds);

    float currentHealth = 0;
    bool m_IsDead = false;
};

}  // namespace game
