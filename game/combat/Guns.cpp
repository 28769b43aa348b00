/*
 * Turns trigger pulls into projectiles, flames or a ray. The guns that launch projectiles compare
 * the game clock with m_LastTimeShot, replay their effect and pass pose, target and speed to
 * Launch; the multi-muzzle gun does this from one delayed routine per muzzle. The flame and ray
 * guns launch nothing here: Attack switches a lasting object on, so they burn until StopAttack.
 * Start has to run before the first Attack, since projectile damage, muzzle delay and ray settings
 * are prepared there.
 */
#include "game/combat/Guns.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/combat/ProjectileBase.h"
#include "game/combat/ProjectileFlame.h"
#include "game/combat/ProjectileLaser.h"

namespace game {

namespace {

double Now() {
    return engine::GameTime().time();
}

// Clear drops particles left from the previous shot, so quick fire restarts the effect each time.
// Null is accepted, so a gun without an effect still shoots.
void Replay(engine::ParticleEffect* effect) {
    if (effect == nullptr)
        return;
    effect->Clear();
    effect->Play();
}

}  // namespace

// ----- NormalGun -----

void NormalGun::Attack(engine::Transform* target) {
    if (!(Now() > m_LastTimeShot + delayBetweenShots))
        return;
    engine::Transform* muzzle = Muzzle ? Muzzle.Get() : &transform();
    Replay(shootVFX.Get());
    Launch(bulletPrefab, muzzle->position(), muzzle->forward(), target, bulletSpeed);
    m_LastTimeShot = Now();
}

// ----- ShotGun -----

void ShotGun::Attack(engine::Transform* /*target*/) {
    if (!(Now() > m_LastTimeShot + delayBetweenShots))
        return;
    engine::Transform* aim = aimDirection ? aimDirection.Get() : &transform();
    auto& random = engine::GameRandom();
    // The test also keeps negative values away from the cast. With 0.9 no pellet leaves, yet the
    // interval below is still used up.
    const int pellets = bulletsPerShot >= 1 ? static_cast<int>(std::floor(bulletsPerShot)) : 0;
    for (int i = 1; i <= pellets; ++i) {
        float speed = bulletSpeed;
        // A lone pellet of a one-bullet gun keeps the exact speed; with several and a bulletSpeed
        // of 30, each gets between 22 and 38.
        if (bulletsPerShot > 1)
            speed += random.Range(-kSpeedSpread, kSpeedSpread);
        // A random direction is at most 180 degrees off the aim, so going bulletSpreadAngle / 180
        // of the way bounds the deviation: 10 gives a fraction of about 0.056, at most 10 degrees.
        const glm::vec3 direction =
            engine::math::Slerp(aim->forward(), random.InsideUnitSphere(), bulletSpreadAngle / 180.0f);
        Replay(shootVFX.Get());
        Launch(bulletPrefab, aim->position(), direction, nullptr, speed);
    }
    m_LastTimeShot = Now();
}

// ----- MultipleMuzzlesGun -----

void MultipleMuzzlesGun::Start() {
    // An interval of 0.3 with three muzzles gives 0.1, so shots leave at 0, 0.1 and 0.2. The empty
    // check avoids dividing by zero.
    timeDelayCountinuous =
        weaponMuzzles.empty() ? 0.0f : delayBetweenShots / static_cast<float>(weaponMuzzles.size());
    ComputeProjectileDamage();
}

void MultipleMuzzlesGun::Attack(engine::Transform* target) {
    if (!(Now() > m_LastTimeShot + delayBetweenShots))
        return;
    // Handles of salvos already fired are dropped, so a long burst keeps the list short.
    auto& routines = engine::Engine::Current().routines();
    std::erase_if(m_pending, [&](engine::RoutineHandle h) { return !routines.IsRunning(h); });
    for (std::size_t k = 0; k < weaponMuzzles.size(); ++k) {
        engine::RoutineHandle handle =
            StartRoutine(FireMuzzle(k, timeDelayCountinuous * static_cast<float>(k), target));
        if (handle)
            m_pending.push_back(handle);
    }
    m_LastTimeShot = Now();
}

// The target is a Ref because it may be destroyed during the wait. Muzzle position and direction
// are read after the wait, so a late shot leaves from where the gun points by then.
engine::Routine MultipleMuzzlesGun::FireMuzzle(std::size_t index, float delay,
                                               engine::Ref<engine::Transform> target) {
    if (delay > 0)
        co_await engine::Wait(delay);
    engine::Transform* muzzle = weaponMuzzles[index].Get();
    if (muzzle == nullptr)
        co_return;
    if (index < shootVFX.size())
        Replay(shootVFX[index].Get());
    Launch(bulletPrefab, muzzle->position(), muzzle->forward(), target.Get(), bulletSpeed);
}

// m_LastTimeShot stays as it is, so letting go and pulling again does not get round the interval.
void MultipleMuzzlesGun::StopAttack() {
    for (engine::RoutineHandle handle : m_pending)
        StopRoutine(handle);
    m_pending.clear();
}

// ----- FlamethrowerGun -----

void FlamethrowerGun::Start() {
    if (shootingVFX) {
        shootingVFX->Clear();
        shootingVFX->Stop();
    }
    ComputeProjectileDamage();
}

void FlamethrowerGun::OnDisable() {
    m_bursting = false;
    if (shootingVFX) {
        shootingVFX->Clear();
        shootingVFX->Stop();
    }
}

void FlamethrowerGun::Attack(engine::Transform* /*target*/) {
    // Attack may come every frame of a burst; starting only an idle effect keeps it from
    // restarting each time.
    if (shootingVFX && !shootingVFX->isPlaying())
        shootingVFX->Play();
    if (!projectileBase)
        return;
    projectileBase->gameObject().SetActive(true);
    if (!m_bursting)
        engine::log::InfoText("攻击");
    m_bursting = true;
    projectileBase->Shoot(*this, nullptr, 0);
}

void FlamethrowerGun::StopAttack() {
    m_bursting = false;
    if (shootingVFX && shootingVFX->isPlaying()) {
        shootingVFX->Clear();
        shootingVFX->Stop();
    }
    if (!projectileBase)
        return;
    projectileBase->gameObject().SetActive(false);
    projectileBase->Shoot(*this, nullptr, 0);
}

// ----- LazerGun -----

void LazerGun::Start() {
    // These settings are copied once. Attack renews only the damage, so later changes to layers,
    // delay or length do not reach the ray.
    if (!m_LaserLine)
        return;
    m_LaserLine->_hittableLayer = _hittableLayer;
    m_LaserLine->_damageLayer = _damageLayer;
    m_LaserLine->_damage = RayDamage();
    m_LaserLine->_timeDelayDamage = _timeDelayDamage;
    m_LaserLine->_maxLength = _maxLength;
}

void LazerGun::Attack(engine::Transform* /*target*/) {
    if (!m_LaserLine)
        return;
    // Refreshed every pull: the wielder's attack may have changed since the ray was set up.
    m_LaserLine->_damage = RayDamage();
    m_LaserLine->FireLaser();
}

void LazerGun::StopAttack() {
    if (m_LaserLine)
        m_LaserLine->DisablePrepare();
}

}  // namespace game
