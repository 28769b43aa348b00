/*
 * Freezes an object for a set time. The entry call deals the damage and starts a routine that
 * saves the velocity and animator state, clears them, waits and puts them back. IsFrozenig marks
 * that span and turns further freezes away. OnDisable cuts the span short.
 */
#include "game/combat/Frozenable.h"

#include "engine/core/GameObject.h"
#include "game/combat/Health.h"

namespace game {

void Frozenable::Awake() {
    m_health = gameObject().GetComponentInParent<Health>();
    m_rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    m_animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void Frozenable::OnDisable() {
    if (OnFrozen)
        OnFrozen->Stop();
    // The stopped routine never reaches its own restoring lines, so the animator is restored here,
    // before the flag that tells whether the saved value applies is cleared.
    StopAllRoutines();
    // A pooled zombie put away while frozen must come back able to animate.
    if (IsFrozenig && m_animator)
        m_animator->SetEnabled(m_savedAnimatorEnabled);
    IsFrozenig = false;
}

void Frozenable::InflictStartFrozening(float damage, float frozenTime, engine::GameObject* damageSource) {
    if (IsFrozenig || !isActiveAndEnabled())
        return;
    if (m_health)
        m_health->TakeDamage(damage, damageSource);
    StartRoutine(Freeze(frozenTime));
}

engine::Routine Frozenable::Freeze(float frozenTime) {
    IsFrozenig = true;
    m_savedVelocity = glm::vec3(0.0f);
    if (m_rigidbody) {
        m_savedVelocity = m_rigidbody->velocity();
        m_rigidbody->SetVelocity(glm::vec3(0.0f));
    }
    m_savedAnimatorEnabled = true;
    if (m_animator) {
        // Saved rather than assumed, so an animator that was already off stays off after the
        // freeze.
        m_savedAnimatorEnabled = m_animator->enabled();
        m_animator->SetEnabled(false);
    }
    if (OnFrozen) {
        OnFrozen->startLifetime = frozenTime;
        OnFrozen->Play();
    }
    co_await engine::Wait(frozenTime);
    if (OnFrozen)
        OnFrozen->Stop();
    // This overwrites any velocity the body picked up during the freeze.
    if (m_rigidbody)
        m_rigidbody->SetVelocity(m_savedVelocity);
    if (m_animator)
        m_animator->SetEnabled(m_savedAnimatorEnabled);
    IsFrozenig = false;
}

}  // namespace game
