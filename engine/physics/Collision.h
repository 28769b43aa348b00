#pragma once
// Plain result types of the physics layer: contacts, ray hits and query options.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

// Whether a query also reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How Rigidbody::AddForce applies its vector.
enum class ForceMode {
    Force,           // newtons, over the next fixed step
    Acceleration,    // m/s², over the next fixed step, mass ignored
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, mass ignored
};

struct ContactPoint {
    glm::vec3 point{0.0f};   // world space, on the other collider's surface
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0;    // metres; negative while penetrating
};

// What OnCollisionEnter/Stay/Exit receive: seen from the receiving object, `collider` is the other
// side. Exit events carry no contact points.
struct Collision {
    Collider* collider = nullptr;
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body, if any
    std::vector<ContactPoint> contacts;
    glm::vec3 normal{0.0f};            // average contact normal, towards this object
    glm::vec3 relativeVelocity{0.0f};  // other minus this, m/s
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;  // metres from the origin (for casts: distance travelled by the shape)
    Collider* collider = nullptr;
};

}  // namespace engine
