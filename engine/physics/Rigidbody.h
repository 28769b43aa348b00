#pragma once
// Rigidbody: puts its object under physics. A dynamic body is simulated (gravity, forces,
// contacts) and writes its pose back to the transform after every fixed step; a kinematic body
// follows its transform (or MovePosition) and pushes dynamic ones without being pushed itself.
// The body's shape is the first enabled solid collider on the same object.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

struct RigidbodyConfig {
    float mass = 1.0f;          // kg, > 0
    float drag = 0.0f;          // 1/s: linear velocity decays as exp(-drag * t)
    float angularDrag = 0.05f;  // 1/s, same rule for angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RigidbodyConfig, mass, drag, angularDrag, useGravity,
                                                isKinematic, freezePositionX, freezePositionY,
                                                freezePositionZ, freezeRotationX, freezeRotationY,
                                                freezeRotationZ)
};

class Rigidbody final : public Component, public RigidbodyConfig {
public:
    using Config = RigidbodyConfig;
    ~Rigidbody() override;

    // m/s and rad/s, world space.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // Force and Acceleration act over the next fixed step; Impulse and VelocityChange at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position (and rotation) at the next fixed step. Kinematic
    // continuous colliders sweep from where they were to there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    void FreezeRotation(bool freeze) { freezeRotationX = freezeRotationY = freezeRotationZ = freeze; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    PhysicsBody* m_primary = nullptr;  // the simulated body while one exists (owned by the world)
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    glm::vec3 m_force{0.0f};         // N, accumulated for the next step
    glm::vec3 m_acceleration{0.0f};  // m/s², accumulated for the next step
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    glm::vec3 m_movePosition{0.0f};
    glm::quat m_moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
