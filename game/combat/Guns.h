#pragma once
// The gun kinds. Which kind, projectile, damage, interval and speed each weapon uses is the
// soldier's (or turret's) assembly data. Rate limits use the game clock, so a paused game fires
// nothing; the first shot leaves at once and a call exactly at the interval fires nothing.
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "game/combat/ProjectileFlame.h"
#include "game/combat/ProjectileLaser.h"
#include "game/combat/WeaponControl.h"
#include "game/core/LayerMask.h"

namespace game {

struct NormalGunConfig : WeaponControlConfig {
    float delayBetweenShots = 0.3f;  // seconds
    float bulletSpeed = 30;          // metres per second
    engine::SceneRef<engine::Transform> Muzzle;
    engine::TemplateRef bulletPrefab;
    engine::SceneRef<engine::ParticleEffect> shootVFX;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(NormalGunConfig, aimDirection, WeaponDamage,
                                                delayBetweenShots, bulletSpeed, Muzzle, bulletPrefab,
                                                shootVFX)
};

// One projectile per shot from the muzzle.
class NormalGun : public ConfiguredWeapon<NormalGunConfig> {
public:
    void Start() override { ComputeProjectileDamage(); }
    void Attack(engine::Transform* target) override;

    double m_LastTimeShot = -std::numeric_limits<double>::infinity();
};

struct ShotGunConfig : WeaponControlConfig {
    float bulletsPerShot = 5;      // cut down to a whole number; below 1 fires nothing
    float bulletSpreadAngle = 10;  // degrees of deviation at most
    float bulletSpeed = 30;        // metres per second, +-kSpeedSpread per pellet when several
    float delayBetweenShots = 0.8f;
    engine::TemplateRef bulletPrefab;
    engine::SceneRef<engine::ParticleEffect> shootVFX;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ShotGunConfig, aimDirection, WeaponDamage, bulletsPerShot,
                                                bulletSpreadAngle, bulletSpeed, delayBetweenShots,
                                                bulletPrefab, shootVFX)
};

// A spread of pellets from aimDirection.
class ShotGun : public ConfiguredWeapon<ShotGunConfig> {
public:
    static constexpr float kSpeedSpread = 8.0f;  // metres per second either way

    void Start() override { ComputeProjectileDamage(); }
    void Attack(engine::Transform* target) override;

    double m_LastTimeShot = -std::numeric_limits<double>::infinity();
};

struct MultipleMuzzlesGunConfig : WeaponControlConfig {
    float delayBetweenShots = 0.3f;
    float bulletSpeed = 30;
    engine::TemplateRef bulletPrefab;
    std::vector<engine::SceneRef<engine::Transform>> weaponMuzzles;
    std::vector<engine::SceneRef<engine::ParticleEffect>> shootVFX;  // one per muzzle
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MultipleMuzzlesGunConfig, aimDirection, WeaponDamage,
                                                delayBetweenShots, bulletSpeed, bulletPrefab, weaponMuzzles,
                                                shootVFX)
};

// One projectile per muzzle, the salvo spread evenly over one firing interval.
class MultipleMuzzlesGun : public ConfiguredWeapon<MultipleMuzzlesGunConfig> {
public:
    void Start() override;
    void Attack(engine::Transform* target) override;
    // Drops the shots of the salvo not yet fired.
    void StopAttack() override;

    double m_LastTimeShot = -std::numeric_limits<double>::infinity();
    float timeDelayCountinuous = 0;

private:
    engine::Routine FireMuzzle(std::size_t index, float delay, engine::Ref<engine::Transform> target);
    std::vector<engine::RoutineHandle> m_pending;
};

struct FlamethrowerGunConfig : WeaponControlConfig {
    engine::SceneRef<engine::ParticleEffect> shootingVFX;
    engine::SceneRef<ProjectileFlame> projectileBase;  // the flame volume, a child object
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(FlamethrowerGunConfig, aimDirection, WeaponDamage,
                                                shootingVFX, projectileBase)
};

// A continuous flame volume, shown while firing.
class FlamethrowerGun : public ConfiguredWeapon<FlamethrowerGunConfig> {
public:
    void Start() override;
    void OnDisable() override;
    void Attack(engine::Transform* target) override;
    void StopAttack() override;

private:
    // True from the first Attack of a burst until StopAttack (or the gun is put away), so the
    // burst is logged once, not on every frame it burns.
    bool m_bursting = false;
};

struct LazerGunConfig : WeaponControlConfig {
    float _damage = 5;              // the gun's own damage per hit of the ray
    float _timeDelayDamage = 0.2f;  // seconds between two hits of the ray
    float _maxLength = 20;          // metres
    engine::SceneRef<ProjectileLaser> m_LaserLine;
    LayerMask _hittableLayer;
    LayerMask _damageLayer;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LazerGunConfig, aimDirection, WeaponDamage, _damage,
                                                _timeDelayDamage, _maxLength, m_LaserLine, _hittableLayer,
                                                _damageLayer)
};

// A continuous ray that damages the first thing it meets, once per _timeDelayDamage. Each hit
// carries the gun's _damage plus the wielder's attack, so a better lazer gun hits harder as every
// other gun does.
class LazerGun : public ConfiguredWeapon<LazerGunConfig> {
public:
    void Start() override;
    void Attack(engine::Transform* target) override;
    void StopAttack() override;

    float RayDamage() const { return _damage + ownerDamage; }
};

// A gun slot with no behaviour of its own.
class TeslaCoilGun : public ConfiguredWeapon<WeaponControlConfig> {
public:
    void Attack(engine::Transform* /*target*/) override {}
};

}  // namespace game
