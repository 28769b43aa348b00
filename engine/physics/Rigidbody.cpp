/*
 * Bridges the component's motion state and a Bullet body that may not exist. Velocity calls use
 * the live body while m_primary has one and otherwise fall back on the stored members. Continuous
 * forces and move requests are recorded here for the next step, while impulses change the velocity
 * at once. Enabling joins the physics world; disabling or destruction leaves it through m_world.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (m_world != nullptr)
        m_world->RemoveRigidbody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (m_primary != nullptr && m_primary->rigid() != nullptr)
        return ToGlm(m_primary->rigid()->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    m_velocity = v;
    if (m_primary != nullptr && m_primary->rigid() != nullptr) {
        m_primary->rigid()->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so without this the new value
        // could sit unused.
        m_primary->rigid()->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (m_primary != nullptr && m_primary->rigid() != nullptr)
        return ToGlm(m_primary->rigid()->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    m_angularVelocity = w;
    if (m_primary != nullptr && m_primary->rigid() != nullptr)
        m_primary->rigid()->setAngularVelocity(ToBt(w));
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The mass may not have passed through OnEnable yet, so the division guards itself: an impulse
    // of 10 adds 5 m/s at 2 kg, and 10 m/s at mass 0.
    const float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            m_force += force;
            break;
        case ForceMode::Acceleration:
            m_acceleration += force;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    m_movePosition = position;
    // The flag tells a request from the zero default; a later call simply replaces the target.
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    m_moveRotation = rotation;
    m_hasMoveRotation = true;
}

void Rigidbody::OnEnable() {
    if (mass <= 0) {
        log::Warning("Rigidbody on '{}' has mass {}; using 1 kg", gameObject().Name(), mass);
        mass = 1.0f;
    }
    if (!Engine::HasCurrent())
        return;
    PhysicsWorld::Get().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (m_world != nullptr)
        m_world->RemoveRigidbody(*this);
}

}  // namespace engine
