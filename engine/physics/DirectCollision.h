#pragma once
// Internal to the physics layer: contact points for the pairs every step is full of, worked out
// directly instead of by Bullet's general convex search: capsules standing on box floors and
// against each other, and trigger spheres around capsules and over floors.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <optional>

namespace engine {

// Makes the capsule-box algorithm for a dispatcher; `swapped` for pairs that list the box first.
struct CapsuleBoxCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit CapsuleBoxCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// Makes the sphere-box algorithm (Bullet's own sphere-box is left out of its default set, so
// these pairs would go through the general search); `swapped` for pairs that list the box first.
struct SphereBoxCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit SphereBoxCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// Makes the sphere-capsule algorithm; `swapped` for pairs that list the capsule first.
struct SphereCapsuleCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit SphereCapsuleCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// Makes the capsule-capsule algorithm (bodies in a crowd).
struct CapsuleCapsuleCreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// Where a capsule (its segment a-b in world space, grown by `radius`) moved by `motion` without
// turning first touches a box: the fraction of the move, the box's normal there (towards the
// capsule) and the point on the box, all in world space. A capsule already touching at the
// start touches at 0. Nothing when it passes clear. The character controller sweeps its capsule
// against floors and walls several times a frame; this replaces Bullet's general cast for them.
struct CastHit {
    float fraction = 0;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};
std::optional<CastHit> CapsuleBoxCast(const glm::vec3& a, const glm::vec3& b, float radius,
                                      const glm::vec3& motion, const btTransform& boxPose,
                                      const glm::vec3& halfExtents);

}  // namespace engine
