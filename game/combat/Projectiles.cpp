/*
 * Moves the pooled projectiles and turns their trigger contacts into damage. A projectile listens
 * to OnShoot only while it is enabled; the shot calls its OnLaunch, which resets speed and damage
 * from the values the gun supplied. Bullets, plasma bolts and charges then move in Update, while a
 * rocket is moved by its Flight routine. OnTriggerEnter filters the contact, deals the damage and
 * shows an impact effect, and hiding the object ends the flight. Because the same object flies
 * again later, per-flight state has to be reset on enable, launch or disable.
 */
#include "game/combat/Projectiles.h"

#include <cmath>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Conductable.h"
#include "game/combat/DamageArea.h"
#include "game/combat/Damageable.h"
#include "game/enemies/PoolManager.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

float Dt() {
    return engine::GameTime().deltaTime();
}

}  // namespace

// Returns null when no effect is set, no pool exists or the pool hands nothing back, so an impact
// without an effect is a normal case. The object is placed first and activated afterwards.
engine::GameObject* SpawnPooledEffect(const engine::TemplateRef& effect, const glm::vec3& position,
                                      const glm::quat& rotation) {
    PoolManager* pool = PoolManager::instance();
    if (!effect || pool == nullptr)
        return nullptr;
    engine::GameObject* fx = pool->ReuseObject(effect, position, rotation);
    if (fx != nullptr)
        fx->SetActive(true);
    return fx;
}

// ----- ProjectileStandard -----

void ProjectileStandard::Awake() {
    AreaOfDamage = GetComponent<DamageArea>();
}

void ProjectileStandard::OnEnable() {
    OnShoot.Add(this, &ProjectileStandard::OnLaunch);
}

void ProjectileStandard::OnDisable() {
    OnShoot.Remove(this, &ProjectileStandard::OnLaunch);
    // Update moves the bullet whenever it is active, launched or not. Without this reset a reused
    // bullet would drift with its last velocity between being shown and being launched.
    m_Velocity = glm::vec3(0.0f);
}

void ProjectileStandard::OnLaunch(engine::Transform* /*target*/) {
    Speed = InitialSpeed;
    Damage = initialDamage;
    m_Velocity = transform().forward() * Speed;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFxSound(m_Sound);
    // The life of a bullet counts from the launch; rockets and charges start their timer as soon
    // as they are enabled.
    StartRoutine(LifeTimer());
}

engine::Routine ProjectileStandard::LifeTimer() {
    co_await engine::Wait(MaxLifeTime);
    gameObject().SetActive(false);
}

void ProjectileStandard::Update() {
    transform().SetPosition(transform().position() + m_Velocity * Dt());
}

void ProjectileStandard::OnTriggerEnter(engine::Collider& other) {
    // One physics step can report several contacts. Once the first has hidden the bullet, the
    // later ones stop here, so it hits once.
    if (!gameObject().activeInHierarchy() || !HittableLayers.Contains(other.gameObject().layer()))
        return;
    const glm::vec3 point = transform().position();
    // The trigger event carries only the other collider, with no contact point or surface normal,
    // so the bullet's own position and the reverse of its heading stand in for them.
    const glm::vec3 normal = -transform().forward();
    auto* damageable = other.gameObject().GetComponent<Damageable>();
    if (damageable == nullptr) {
        Hit(point, normal, nullptr);
        return;
    }
    // Hidden before the damage is dealt, so a contact raised while the damage is being handled is
    // ignored by the check at the top.
    gameObject().SetActive(false);
    if (!damageable->enabled())
        return;  // a dead target absorbs the bullet
    // The damage can end with the target destroyed, so it is held by a Ref and tested again before
    // the push.
    engine::Ref<Damageable> target(damageable);
    Hit(point, normal, damageable);
    if (knockBack && target) {
        if (auto* body = target->gameObject().GetComponent<engine::Rigidbody>()) {
            glm::vec3 away = target->transform().position() - point;
            // Dropping the height keeps the push horizontal and independent of where the body was
            // struck. With the target at (3, 2, 4) and the bullet at (0, 1, 0), the direction is
            // (0.6, 0, 0.8), and a force of 10 gives an impulse of (6, 0, 8).
            away.y = 0;
            body->AddForce(engine::math::SafeNormalize(away) * knockbackForce, engine::ForceMode::Impulse);
        }
    }
}

// An explosion replaces the direct hit, so the struck target gets no separate damage when a
// DamageArea is present. The damageable is null for scenery, which still sets off the explosion
// and the effect.
void ProjectileStandard::Hit(const glm::vec3& point, const glm::vec3& normal, Damageable* damageable) {
    if (AreaOfDamage)
        AreaOfDamage->InflictDamageInArea(Damage, point, damageLayer,
                                          engine::QueryTriggerInteraction::Collide, Owner());
    else if (damageable != nullptr)
        damageable->InflictDamage(Damage, false, Owner());
    SpawnPooledEffect(ImpactVfx, point + normal * ImpactVfxSpawnOffset, glm::quat(1, 0, 0, 0));
    gameObject().SetActive(false);
}

// ----- ProjectileRocket -----

void ProjectileRocket::Awake() {
    AreaOfDamage = GetComponent<DamageArea>();
}

void ProjectileRocket::OnEnable() {
    OnShoot.Add(this, &ProjectileRocket::OnLaunch);
    StartRoutine(LifeTimer());
}

void ProjectileRocket::OnDisable() {
    OnShoot.Remove(this, &ProjectileRocket::OnLaunch);
}

engine::Routine ProjectileRocket::LifeTimer() {
    co_await engine::Wait(MaxLifeTime);
    gameObject().SetActive(false);
}

void ProjectileRocket::OnLaunch(engine::Transform* target) {
    m_Gravity = InitialSpeed;
    Damage = initialDamage;
    m_InitialAngle = kLaunchAngle;
    // Flight reads the target at once, so it is started only with one. Without a target the rocket
    // stays in place until it touches something or its timer ends.
    if (target != nullptr)
        StartRoutine(Flight(target));
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFxSound(m_Sound);
}

// Plans the whole arc from the target's position at launch, then follows it frame by frame. A
// target that moves meanwhile does not bend the arc; its new position counts only at the final
// snap.
engine::Routine ProjectileRocket::Flight(engine::Ref<engine::Transform> target) {
    const float g = m_Gravity;
    const float theta = glm::radians(m_InitialAngle);
    const glm::vec3 p = transform().position();
    const glm::vec3 t = target->position();
    const float R = glm::length(glm::vec2(t.x - p.x, t.z - p.z));
    // The range formula R = v² · sin(2θ) / g solved for v². For R = 10, g = 20 and 60 degrees it
    // gives about 231, so v is about 15.2, of which 13.2 points up and 7.6 along the ground.
    const float V = R / (std::sin(2 * theta) / g);  // the square of the launch speed
    const float v = std::sqrt(std::max(V, 0.0f));
    const float Vy = v * std::sin(theta);
    const float h = v * std::cos(theta);
    const glm::vec3 dir = engine::math::SafeNormalize(t - p);
    // Only the ratio of z to x matters here, so the height still contained in dir does not disturb
    // the heading.
    const float phi = std::atan2(dir.z, dir.x);
    const float Vx = h * std::cos(phi);
    const float Vz = h * std::sin(phi);
    const float horizontal = std::sqrt(Vx * Vx + Vz * Vz);
    const float F = (horizontal > 0 ? R / horizontal : 0.0f) +
                    (Vy + std::sqrt(std::max(Vy * Vy + 2 * g * (p.y - t.y), 0.0f))) / g;
    // R / V equals sin(2θ) / g, so the smoothing time does not depend on the range: with g = 20
    // and a factor of 1 it is about 0.043 s. A target straight above or below gives V = 0, and the
    // division is skipped.
    const float S = V > 0 ? R / (V * smoothTimeFactor) : 0.0f;
    float elapsed = 0;
    glm::vec3 smoothing(0.0f);
    while (elapsed < F) {
        const float dt = Dt();
        const glm::vec3 here = transform().position();
        // The point one frame ahead on the arc: horizontal speed stays constant while the vertical
        // speed loses g per second.
        const glm::vec3 aim(here.x + Vx * dt, here.y + (Vy - g * elapsed) * dt, here.z + Vz * dt);
        const glm::vec3 next = engine::math::SmoothDamp(here, aim, smoothing, S, INFINITY, dt);
        transform().SetPosition(next);
        // When the smoothed position has caught up with the aim there is no direction left to
        // face, so the rotation is kept.
        if (glm::length(aim - next) > 0)
            transform().SetRotation(engine::math::RotateTowards(
                transform().rotation(), engine::math::LookRotation(aim - next), dt * V));
        elapsed += dt;
        co_await engine::NextFrame();
    }
    // The target may have been destroyed during the flight; the rocket then stays where the arc
    // ended.
    if (target)
        transform().SetPosition(target->position());
}

void ProjectileRocket::OnTriggerEnter(engine::Collider& other) {
    if (!gameObject().activeInHierarchy() || !HittableLayers.Contains(other.gameObject().layer()))
        return;
    const glm::vec3 point = transform().position();
    const glm::vec3 normal = -transform().forward();
    if (AreaOfDamage) {
        AreaOfDamage->InflictDamageInArea(Damage, point, damageLayers,
                                          engine::QueryTriggerInteraction::Collide, Owner());
    } else if (auto* damageable = other.gameObject().GetComponent<Damageable>()) {
        damageable->InflictDamage(Damage, false, Owner());
    }
    SpawnPooledEffect(ImpactVfx, point + normal * ImpactVfxSpawnOffset, glm::quat(1, 0, 0, 0));
    gameObject().SetActive(false);
}

// ----- ProjectilePlasma -----

void ProjectilePlasma::Awake() {
    m_configuredThroughNumber = throughNumber;
}

void ProjectilePlasma::OnEnable() {
    OnShoot.Add(this, &ProjectilePlasma::OnLaunch);
    // The velocity of the last flight is still stored, so this flag is what holds a reused bolt
    // still until it is launched.
    m_launched = false;
}

void ProjectilePlasma::OnDisable() {
    OnShoot.Remove(this, &ProjectilePlasma::OnLaunch);
}

void ProjectilePlasma::OnLaunch(engine::Transform* target) {
    m_LastRootPosition = RootTransform().position();
    Speed = InitialSpeed;
    Damage = initialDamage;
    // Taken before the turn toward the target below, so that turn does not change the path; Update
    // faces the bolt along this velocity again.
    m_Velocity = transform().forward() * Speed;
    // A pooled bolt pierces as many targets on every flight, not only on its first.
    throughNumber = m_configuredThroughNumber;
    // Targets struck on the last flight must be open to damage again on this one.
    m_IgnoredColliders.clear();
    const float dt = Dt();
    transform().SetPosition(transform().position() + InheritedMuzzleVelocity * dt);
    if (target != nullptr) {
        const glm::vec3 wanted = target->position() - transform().position() + glm::vec3(0, 2, 0);
        // The turn is limited to one full circle per second, which is 7.2 degrees for a frame of
        // 0.02 s. The bolt looks at a point 2 units above the target's origin.
        if (glm::length(wanted) > 0)
            transform().SetRotation(engine::math::RotateTowards(transform().rotation(),
                                                                engine::math::LookRotation(wanted),
                                                                glm::degrees(2 * glm::pi<float>() * dt)));
    }
    m_launched = true;
}

void ProjectilePlasma::Update() {
    if (!m_launched)
        return;
    m_LastRootPosition = RootTransform().position();
    transform().SetPosition(transform().position() + m_Velocity * Dt());
    // A zero vector has no direction, and normalizing it would put NaN into the rotation.
    if (glm::length(m_Velocity) > 0)
        transform().SetForward(glm::normalize(m_Velocity));
}

void ProjectilePlasma::OnTriggerEnter(engine::Collider& other) {
    if (!gameObject().activeInHierarchy() || !HittableLayers.Contains(other.gameObject().layer()))
        return;
    auto* damageable = other.gameObject().GetComponent<Damageable>();
    // Trigger volumes that cannot be damaged are passed without an effect and are not remembered.
    if (other.IsTrigger() && damageable == nullptr)
        return;
    // A zombie has a body and a touch sphere: the bolt spends one pierce per target, not per collider.
    for (const auto& ignored : m_IgnoredColliders) {
        // Entries whose collider has been destroyed since are empty and are skipped.
        if (ignored && &ignored->gameObject() == &other.gameObject())
            return;
    }
    m_IgnoredColliders.emplace_back(&other);
    const glm::vec3 point = RootTransform().position();
    const glm::vec3 normal = -transform().forward();
    if (damageable != nullptr) {
        damageable->InflictDamage(Damage, false, Owner());
        // Only damageable targets use up a pierce; scenery shows the effect and lets the bolt fly
        // on. With a count of 2 the first target leaves 1, and the second leaves 0 and hides the
        // bolt.
        --throughNumber;
    }
    if (ImpactVfx) {
        if (auto tmpl = ImpactVfx.Get()) {
            engine::GameObject* fx = engine::Assets().Instantiate(
                *tmpl, point + normal * ImpactVfxSpawnOffset, engine::math::LookRotation(normal));
            // These effects are instantiated, not pooled, so they need a timed destroy; with a
            // lifetime of 0 or less none is scheduled.
            if (fx != nullptr && ImpactVfxLifetime > 0)
                engine::Destroy(fx, ImpactVfxLifetime);
        }
    }
    if (throughNumber <= 0)
        gameObject().SetActive(false);
}

// ----- ProjectileConductiveBeam -----

void ProjectileConductiveBeam::OnEnable() {
    OnShoot.Add(this, &ProjectileConductiveBeam::OnLaunch);
    StartRoutine(LifeTimer());
}

void ProjectileConductiveBeam::OnDisable() {
    OnShoot.Remove(this, &ProjectileConductiveBeam::OnLaunch);
    // Update homes on whatever is stored here, so a reused charge would otherwise chase its last
    // target before the next launch.
    m_Target.Reset();
}

engine::Routine ProjectileConductiveBeam::LifeTimer() {
    co_await engine::Wait(MaxLifeTime);
    gameObject().SetActive(false);
}

void ProjectileConductiveBeam::OnLaunch(engine::Transform* target) {
    Speed = InitialSpeed;
    m_Target = target;
    Damage = initialDamage;
}

void ProjectileConductiveBeam::Update() {
    engine::Transform* target = m_Target.Get();
    if (target == nullptr)
        return;
    glm::vec3 facing = target->position() - transform().position();
    facing.y = 0;
    if (glm::length(facing) > 0)
        transform().SetRotation(engine::math::LookRotation(facing));
    // Each frame covers a share of the remaining way, so the charge slows as it closes in: speed 5
    // at 0.02 s covers a tenth. It aims 2 units above the target's origin.
    transform().SetPosition(
        engine::math::Slerp(transform().position(), target->position() + glm::vec3(0, 2, 0), Speed * Dt()));
}

// Any enemy with a Conductable that the charge meets on its way sets off the chain, not just the
// one it was aimed at.
void ProjectileConductiveBeam::OnTriggerEnter(engine::Collider& other) {
    if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Enemy"))
        return;
    auto* conductable = other.gameObject().GetComponent<Conductable>();
    if (conductable == nullptr)
        return;
    // Read before the damage, which may move or remove the enemy.
    const glm::vec3 at = other.transform().position();
    conductable->InflictElectricDamage(Damage, kChainLength, Owner());
    SpawnPooledEffect(ImpactVfx, at, glm::quat(1, 0, 0, 0));
    gameObject().SetActive(false);
}

}  // namespace game
