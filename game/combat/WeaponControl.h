#pragma once
// WeaponControl: the base of every gun (the soldier's, the turrets', the gun-carrying zombie's).
// A gun decides when it may fire, takes projectiles from the object pool and hands them its damage:
// ProjectileDamage = WeaponDamage + the wielder's damage, fixed when the gun first becomes active.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

class ProjectileBase;

struct WeaponControlConfig {
    // Shot origin and direction for guns that use it.
    engine::SceneRef<engine::Transform> aimDirection;
    float WeaponDamage = 0;  // the gun's own damage, added to the wielder's
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WeaponControlConfig, aimDirection, WeaponDamage)
};

// Every gun's configuration struct derives from this one (and lists these fields in its reader).
class WeaponControl : public engine::Component {
public:
    // Damage contributed by the wielder (the soldier's total attack, a turret's own damage).
    float ownerDamage = 0;
    float OwnerDamage() const { return ownerDamage; }
    engine::GameObject* Owner() const { return m_owner.Get(); }
    void SetOwner(engine::GameObject* owner) { m_owner = owner; }
    float ProjectileDamage() const { return m_projectileDamage; }
    bool IsWeaponActive = false;
    // Never written by the game: guns do not move their bullets.
    glm::vec3 MuzzleWorldVelocity{0.0f};

    virtual float GetWeaponDamage() const = 0;
    virtual engine::Transform* AimDirection() const = 0;

    // Called every frame while the wielder wants to fire; each gun applies its own rate limit.
    virtual void Attack(engine::Transform* target) = 0;
    virtual void StopAttack() {}

    // The wielder's attack, as the soldier hands it over when he becomes active, when a level
    // starts and when his equipment changes: the next projectile already carries it, so gear put
    // on in the lobby counts in the level that is loaded under it.
    void SetOwnerDamage(float damage) {
        ownerDamage = damage;
        ComputeProjectileDamage();
    }

protected:
    // Also computed on the gun's first start after the scene was loaded.
    void ComputeProjectileDamage() { m_projectileDamage = GetWeaponDamage() + ownerDamage; }
    // Takes a projectile from the pool, shows it and launches it; null when the pool has none.
    ProjectileBase* Launch(const engine::TemplateRef& prefab, const glm::vec3& position,
                           const glm::vec3& direction, engine::Transform* target, float speed);

    engine::Ref<engine::GameObject> m_owner;
    float m_projectileDamage = 0;
};

// A gun class with its configuration: `class NormalGun : public ConfiguredWeapon<NormalGunConfig>`.
template <class C>
class ConfiguredWeapon : public WeaponControl, public C {
public:
    using Config = C;
    float GetWeaponDamage() const override { return C::WeaponDamage; }
    engine::Transform* AimDirection() const override { return C::aimDirection.Get(); }
};

}  // namespace game
