#pragma once
// Internal to the physics layer: contact points for the pairs every step is full of, worked out
// directly instead of by Bullet's general convex search. Zombies are capsules standing on box
// floors, and every trigger sphere (the soldier's sight, the zombies' contact volumes) meets
// capsules.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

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

}  // namespace engine
