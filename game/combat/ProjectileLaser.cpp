/*
 * Draws a laser beam and damages what it meets. Each FireLaser call switches the beam on, casts
 * one ray and sets the end point, hit effect and texture lengths from the result, while
 * DisablePrepare switches it all off. The canDamage flag, shared with the DamageCooldown routine,
 * spaces out the damage.
 */
#include "game/combat/ProjectileLaser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Damageable.h"

namespace game {

// A cooldown cancelled by hiding the object would leave canDamage false and the beam harmless, so
// it is set again here.
void ProjectileLaser::OnEnable() {
    canDamage = true;
}

void ProjectileLaser::Start() {
    // The beam shows only while firing.
    if (Laser)
        Laser->SetEnabled(false);
    for (auto& effect : Effects) {
        if (effect) {
            effect->Clear();
            effect->Stop();
        }
    }
}

// Reached up to twice per FireLaser call, so effects already playing are left alone.
void ProjectileLaser::PlayStoppedEffects() {
    for (auto& effect : Effects) {
        if (effect && !effect->isPlaying())
            effect->Play();
    }
}

void ProjectileLaser::EnablePrepare() {
    if (Laser)
        Laser->SetEnabled(true);
    UpdateSaver = false;
    PlayStoppedEffects();
}

void ProjectileLaser::DisablePrepare() {
    if (Laser)
        Laser->SetEnabled(false);
    UpdateSaver = true;
    for (auto& effect : Effects) {
        if (effect && effect->isPlaying())
            effect->Stop();
    }
}

void ProjectileLaser::FireLaser() {
    EnablePrepare();
    if (!Laser || UpdateSaver)
        return;
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().forward();
    Laser->SetPositionCount(2);
    Laser->SetPosition(0, origin);
    // Trigger colliders on the hittable layers stop the beam too.
    auto hit = engine::PhysicsWorld::Get().Raycast(origin, forward, _maxLength, _hittableLayer.value,
                                                   engine::QueryTriggerInteraction::Collide);
    if (hit) {
        Laser->SetPosition(1, hit->point);
        if (HitEffect)
            HitEffect->SetPosition(hit->point + hit->normal * HitOffset);
        PlayStoppedEffects();
        // Grows with the beam: with MainTextureLength 2, a hit 5 away gives 10 and one 10 away
        // gives 20.
        Length.x = MainTextureLength * hit->distance;
        Length.z = NoiseTextureLength * hit->distance;
        if (!_damageLayer.Empty() && canDamage && hit->collider != nullptr) {
            engine::GameObject& object = hit->collider->gameObject();
            targetObject = &object;
            auto* damageable = object.GetComponent<Damageable>();
            if (_damageLayer.Contains(object.layer()) && damageable != nullptr) {
                damageable->InflictDamage(_damage, false, Owner());
                // Only a hit that dealt damage starts the cooldown, so sweeping over walls costs
                // no delay.
                StartRoutine(DamageCooldown());
            }
        }
    } else {
        const glm::vec3 end = origin + forward * _maxLength;
        Laser->SetPosition(1, end);
        if (HitEffect)
            HitEffect->SetPosition(end);
        Length.x = MainTextureLength * _maxLength;
        Length.z = NoiseTextureLength * _maxLength;
    }
    if (!Laser->enabled() && !LaserSaver) {
        LaserSaver = true;
        Laser->SetEnabled(true);
    }
}

// With a delay of half a second, a beam held on a target hurts it about twice a second.
engine::Routine ProjectileLaser::DamageCooldown() {
    canDamage = false;
    co_await engine::Wait(_timeDelayDamage);
    canDamage = true;
}

}  // namespace game
