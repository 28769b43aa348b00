#pragma once
// Internal to the physics layer: the Bullet side of one collider.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

struct PhysicsBody {
    Collider* collider = nullptr;  // owner; the entry never outlives it
    std::size_t index = 0;         // place in the world's list, so leaving it is one swap
    // The collider's object, at hand for the pair filter; it outlives the collider, which
    // outlives this entry.
    const GameObject* owner = nullptr;
    Rigidbody* rigidbody = nullptr;  // Rigidbody on the collider's own object while this body simulates it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `dynamic`
    ObjectId attachedBody;  // Rigidbody of this object or an ancestor (same body: never paired)
    // What the collider's attachedRigidbody() gave at the last rebuild (enabled or not), for
    // contact reports: adding, enabling, disabling or removing a Rigidbody rebuilds the body.
    Ref<Rigidbody> reportedBody;
    ObjectId ownBody;  // Rigidbody on this very object
    Collider::ShapeKey key{};
    std::uint64_t transformVersion = 0;  // transform version the Bullet pose matches
    int layer = 0;
    std::uint32_t excludeLayers = 0;  // the collider's setting when this body was built
    bool dynamic = false;             // simulated (writes its pose back)
    bool movable = false;             // has a Rigidbody or moves itself: may pair with static solids
    bool dirty = true;                // rebuild before the next use
    bool isTrigger = false;
    bool continuous = false;  // the collider's setting when this body was built
    // A continuous trigger sphere (a bullet): kept out of Bullet's world, its pairs and query hits
    // come from the world's own sweep, which is far cheaper than Bullet's for hundreds of them.
    bool swept = false;
    // Its pose was set since the last step's pair search. Bodies that are neither simulated nor
    // moved sleep in Bullet: no box refit and no narrowphase against other sleepers.
    bool moved = true;
    bool reportedBadPose = false;  // a non-finite pose was logged (once until it is fixed)
    // Which of the world's query lists holds it (its built layer and trigger flag, or the bodies
    // still to be built) and where; -1 in none.
    int list = -1;
    std::size_t listedAt = 0;
    btTransform previousStepPose;  // pose at the end of the last step (continuous sweeps)
    bool hasPreviousStepPose = false;
    glm::vec3 pointVelocity{0.0f};  // m/s, from the last step's motion (kinematic) or the solver

    btRigidBody* rigid() const { return dynamic ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

// Half of a capsule's segment at `pose`: from its centre towards one end (the radius grows around
// the segment centre - half .. centre + half).
inline btVector3 CapsuleHalfAxis(const btCapsuleShape& capsule, const btTransform& pose) {
    return pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
}

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine
