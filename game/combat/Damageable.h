#pragma once
// Damageable: the entry of every weapon, skill and zombie hit, on the hit collider's object. It
// applies the target's damage multiplier, halves self-inflicted damage, vibrates the phone when the
// soldier lands a hit and blinks the model. A disabled Damageable means its owner is dead.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "game/enemies/IHittable.h"

namespace game {

class Health;

struct DamageableConfig {
    float DamageMultiplier = 1;            // applies to every hit but explosions
    float SensibilityToSelfdamage = 0.5f;  // factor on damage whose source is the target itself
    bool isBlink = false;
    float blink = 0.1f;    // seconds between two flips of the model's renderers
    float immuned = 0.5f;  // seconds the blink lasts (visual only, hits are not blocked)
    std::vector<engine::SceneRef<engine::Renderer>> modelRenderer;
    float delayEachDamage = 0.5f;  // minimum seconds between two percentage hits
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DamageableConfig, DamageMultiplier, SensibilityToSelfdamage,
                                                isBlink, blink, immuned, modelRenderer, delayEachDamage)
};

// Also what the enemy side sees of a hurtable object (IHittable): dead, death signal, percentage hits.
class Damageable : public engine::Component, public DamageableConfig, public IHittable {
public:
    using Config = DamageableConfig;

    // ----- IHittable -----
    // A disabled damage receiver counts as dead, as does one without a Health.
    bool IsDead() const override;
    engine::Signal<>& OnDeath() override;

    // The Health on this object or its nearest parent, found on wake.
    Health* GetHealth() const;

    void Awake() override;
    // Enabled, it can be found by target searches (HittableRegistry); disabled, it cannot.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void InflictDamage(float damage, bool isExplosionDamage, engine::GameObject* damageSource);
    // Damage as a fraction of the target's maxHealth, at most once per delayEachDamage.
    void InflictPercentHealthDamage(float percentage, bool isExplosionDamage,
                                    engine::GameObject* damageSource) override;

    float blinkTime = 0.1f;
    float immunedTime = 0;
    float delayTimeToNextDamage = 0;

private:
    void StartBlink();
    void SetRenderersEnabled(bool enabled);
    engine::Ref<Health> m_health;
    engine::Signal<> m_noHealthDeath;  // never raised: stands in when there is no Health
};

}  // namespace game
