#pragma once
// The flying projectile kinds: straight bullets (optionally explosive, optionally pushing),
// ballistic rockets, piercing plasma bolts and homing electric charges. All are pooled: taken from
// the pool and shown by a gun, launched through ProjectileBase::Shoot, hidden on a hit or when
// their life timer ends (hiding ends their timers). Rockets and plasma bolts need a target at
// launch; a charge without one stays where it appeared until its life ends.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/physics/Collider.h"
#include "game/combat/ProjectileBase.h"
#include "game/core/LayerMask.h"

namespace game {

class DamageArea;
class Damageable;

struct ProjectileStandardConfig {
    float MaxLifeTime = 5;  // seconds
    engine::TemplateRef ImpactVfx;
    float ImpactVfxSpawnOffset = 0.1f;  // metres along the hit normal
    LayerMask HittableLayers;
    LayerMask damageLayer;
    bool knockBack = false;
    float knockbackForce = 0;  // N·s, horizontal impulse on a target with a body
    std::string m_Sound;       // clip played as the bullet leaves the gun ("" = silent)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ProjectileStandardConfig, MaxLifeTime, ImpactVfx,
                                                ImpactVfxSpawnOffset, HittableLayers, damageLayer, knockBack,
                                                knockbackForce, m_Sound)
};

// A straight bullet; with a DamageArea on its object it explodes on impact instead of hitting.
class ProjectileStandard : public ProjectileBase, public ProjectileStandardConfig {
public:
    using Config = ProjectileStandardConfig;

    float Speed = 0;
    glm::vec3 m_Velocity{0.0f};
    float Damage = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnLaunch(engine::Transform* target);
    void Hit(const glm::vec3& point, const glm::vec3& normal, Damageable* damageable);
    engine::Routine LifeTimer();

    engine::Ref<DamageArea> AreaOfDamage;
};

struct ProjectileRocketConfig {
    float MaxLifeTime = 5;
    engine::TemplateRef ImpactVfx;
    float ImpactVfxLifetime = 5;
    float ImpactVfxSpawnOffset = 0.1f;
    LayerMask HittableLayers;
    LayerMask damageLayers;
    float smoothTimeFactor = 1;
    std::string m_Sound;  // clip played at launch ("" = silent)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ProjectileRocketConfig, MaxLifeTime, ImpactVfx,
                                                ImpactVfxLifetime, ImpactVfxSpawnOffset, HittableLayers,
                                                damageLayers, smoothTimeFactor, m_Sound)
};

// A rocket on a ballistic arc toward its target; the gun's bullet speed acts as the arc's gravity.
class ProjectileRocket : public ProjectileBase, public ProjectileRocketConfig {
public:
    using Config = ProjectileRocketConfig;

    static constexpr float kLaunchAngle = 60.0f;  // degrees above the horizon
    static constexpr float kImpactVfxSeconds = 1.5f;

    float m_Gravity = 9.81f;
    float Damage = 0;
    float m_InitialAngle = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnLaunch(engine::Transform* target);
    engine::Routine Flight(engine::Ref<engine::Transform> target);
    engine::Routine LifeTimer();

    engine::Ref<DamageArea> AreaOfDamage;
};

struct ProjectilePlasmaConfig {
    float Radius = 0.01f;
    engine::SceneRef<engine::Transform> Root;
    engine::SceneRef<engine::Transform> Tip;
    float MaxLifeTime = 5;  // not used: a bolt flies until it has pierced enough
    engine::TemplateRef ImpactVfx;
    float ImpactVfxLifetime = 5;
    float ImpactVfxSpawnOffset = 0.1f;
    LayerMask HittableLayers;
    int throughNumber = 2;  // damaged targets before the bolt stops; full again at every launch
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ProjectilePlasmaConfig, Radius, Root, Tip, MaxLifeTime,
                                                ImpactVfx, ImpactVfxLifetime, ImpactVfxSpawnOffset,
                                                HittableLayers, throughNumber)
};

// A bolt that flies straight along its spawn direction and passes through targets.
class ProjectilePlasma : public ProjectileBase, public ProjectilePlasmaConfig {
public:
    using Config = ProjectilePlasmaConfig;

    float Speed = 0;
    float Damage = 0;
    glm::vec3 m_Velocity{0.0f};
    glm::vec3 m_LastRootPosition{0.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnLaunch(engine::Transform* target);
    engine::Transform& RootTransform() { return Root ? *Root.Get() : transform(); }

    std::vector<engine::Ref<engine::Collider>> m_IgnoredColliders;
    bool m_launched = false;
    int m_configuredThroughNumber = 0;  // the template's count, read when the bolt is made
};

struct ProjectileConductiveBeamConfig {
    engine::TemplateRef ImpactVfx;
    float ImpactVfxLifetime = 5;        // not used
    float ImpactVfxSpawnOffset = 0.1f;  // not used
    LayerMask HittableLayers;           // not used
    float MaxLifeTime = 5;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ProjectileConductiveBeamConfig, ImpactVfx, ImpactVfxLifetime,
                                                ImpactVfxSpawnOffset, HittableLayers, MaxLifeTime)
};

// A homing electric charge that starts a chain of kChainLength on the first enemy it touches.
class ProjectileConductiveBeam : public ProjectileBase, public ProjectileConductiveBeamConfig {
public:
    using Config = ProjectileConductiveBeamConfig;

    static constexpr int kChainLength = 5;
    static constexpr float kImpactVfxSeconds = 1.5f;

    float Speed = 0;
    float Damage = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnLaunch(engine::Transform* target);
    engine::Routine LifeTimer();

    engine::Ref<engine::Transform> m_Target;
};

// Shared by the projectile kinds: a pooled impact effect, shown at `position`.
engine::GameObject* SpawnPooledEffect(const engine::TemplateRef& effect, const glm::vec3& position,
                                      const glm::quat& rotation);

}  // namespace game
