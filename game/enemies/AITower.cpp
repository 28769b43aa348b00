/*
 * Runs a two-state turret: Patrol sweeps the body and eases the gun back to rest, Attack turns the
 * body, tilts the gun and fires. The detection module's found and lost callbacks switch the state,
 * and the subscriptions last from OnEnable to OnDisable. The body supplies the yaw of the aim and
 * the gun its pitch. The module's attack callback is not used, so AttackRange has no say in when
 * the tower fires.
 */
#include "game/enemies/AITower.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace game {

namespace {
float Dt() {
    return engine::GameTime().deltaTime();
}
}  // namespace

engine::GameObject* AITower::KnownDetectedTarget() const {
    return m_DetectionModule ? m_DetectionModule->KnownDetectedTarget.Get() : nullptr;
}

// The direction must be normalized, since asin takes its y as the sine of the elevation. With
// maxAngle 20, a y of 0.5 gives -30, wraps to 330 and is clamped to 340, which is 20 degrees up; a
// y of -0.5 gives 30 and is clamped to 20 down.
float AITower::ClampedPitch(const glm::vec3& direction, float maxAngle) {
    // The pitch of a look along the direction: positive looks down, upward pitches wrap below 360.
    float pitch = -std::asin(engine::math::Clamp(direction.y, -1.0f, 1.0f)) * engine::math::kRad2Deg;
    if (pitch < 0)
        pitch += 360.0f;
    if (pitch <= 180.0f)
        return engine::math::Clamp(pitch, 0.0f, maxAngle);
    return engine::math::Clamp(pitch, 360.0f - maxAngle, 360.0f);
}

void AITower::Start() {
    if (m_CurrentWeapon) {
        m_CurrentWeapon->SetOwnerDamage(damage);
        m_CurrentWeapon->SetOwner(&gameObject());
    }
}

void AITower::OnEnable() {
    m_TimeStartedDetection = -std::numeric_limits<double>::infinity();
    if (m_CurrentWeapon)
        m_StartWeaponRotation = m_CurrentWeapon->transform().localRotation();
    if (m_DetectionModule) {
        m_DetectionModule->onDetectedTarget.Add(this, &AITower::OnDetectedTarget);
        m_DetectionModule->onLostTarget.Add(this, &AITower::OnLostTarget);
    }
    AiState = AIState::Patrol;
}

void AITower::OnDisable() {
    if (m_DetectionModule) {
        m_DetectionModule->onDetectedTarget.Remove(this, &AITower::OnDetectedTarget);
        m_DetectionModule->onLostTarget.Remove(this, &AITower::OnLostTarget);
    }
}

void AITower::Update() {
    // The state acts before this frame's detection, so a change takes effect next frame.
    UpdateCurrentAiState();
    if (m_DetectionModule)
        m_DetectionModule->HandleTargetDetection();
}

void AITower::OnDetectedTarget() {
    AiState = AIState::Attack;
    // Starts the firing delay. A switch of target without a gap brings no new callback, so the
    // delay is not served again.
    m_TimeStartedDetection = engine::GameTime().time();
}

void AITower::OnLostTarget() {
    AiState = AIState::Patrol;
    // Patrol does not touch the trigger, so the gun has to be told here to stop.
    if (m_CurrentWeapon)
        m_CurrentWeapon->StopAttack();
}

void AITower::UpdateCurrentAiState() {
    if (AiState == AIState::Attack) {
        RotateBodyForwardToTarget();
        engine::GameObject* target = KnownDetectedTarget();
        // For a target found at 10 s with a delay of 1, the gun tilts and fires from the first
        // frame later than 11 s; the body turns towards it before that.
        if (engine::GameTime().time() > m_TimeStartedDetection + DetectionFireDelay && target != nullptr) {
            OrientWeaponTowards(&target->transform());
            if (m_CurrentWeapon)
                m_CurrentWeapon->Attack(&target->transform());
            for (auto& anim : m_TurretAttackAnim) {
                if (anim && !anim->isPlaying())
                    anim->Play();
            }
        }
        return;
    }
    for (auto& anim : m_TurretAttackAnim) {
        if (anim)
            anim->Stop();
    }
    OrientWeaponToRoot();
    RotateBodyAroundToDetect();
}

void AITower::RotateBodyAroundToDetect() {
    if (!m_BodyDirection)
        return;
    engine::Transform& body = *m_BodyDirection.Get();
    // At the default 360 this is 72 degrees per second, a full sweep in 5 s; Dt() keeps the speed
    // independent of the frame rate.
    body.SetLocalRotation(body.localRotation() *
                          engine::math::AngleAxis(OrientationSpeed / 5.0f * Dt(), glm::vec3(0, 1, 0)));
}

void AITower::RotateBodyForwardToTarget() {
    engine::GameObject* target = KnownDetectedTarget();
    if (!m_BodyDirection || target == nullptr)
        return;
    engine::Transform& body = *m_BodyDirection.Get();
    glm::vec3 direction = target->transform().position() - body.position();
    // Dropping the height keeps the body from tilting; a target straight above or below then
    // leaves a zero vector, which cannot be normalized.
    direction.y = 0;
    if (glm::length(direction) <= 0)
        return;
    const glm::quat yaw = engine::math::LookRotation(glm::normalize(direction));
    // Covers a share of the remaining angle, a tenth in a 0.02 s frame, so the turn slows as it
    // closes in.
    body.SetLocalRotation(engine::math::Slerp(body.localRotation(), yaw, Dt() * 5.0f));
}

void AITower::OrientWeaponTowards(engine::Transform* target) {
    if (!m_CurrentWeapon || target == nullptr)
        return;
    engine::Transform& gun = m_CurrentWeapon->transform();
    const glm::vec3 delta = target->position() - gun.position();
    if (glm::length(delta) <= 0)
        return;
    const float pitch = ClampedPitch(glm::normalize(delta), weaponMaxRotateAngle);
    gun.SetLocalRotation(
        engine::math::Slerp(gun.localRotation(), engine::math::Euler(pitch, 0, 0), weaponRotateSpeed * Dt()));
}

void AITower::OrientWeaponToRoot() {
    if (!m_CurrentWeapon)
        return;
    engine::Transform& gun = m_CurrentWeapon->transform();
    if (gun.localRotation() != m_StartWeaponRotation)
        gun.SetLocalRotation(
            engine::math::Slerp(gun.localRotation(), m_StartWeaponRotation, weaponRotateSpeed / 5.0f * Dt()));
}

}  // namespace game
