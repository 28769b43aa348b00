#pragma once
// Internal to the physics layer: contact points between a capsule and a box, worked out directly
// instead of by Bullet's general convex search. Zombies are capsules standing on box floors, so
// this pair is the bulk of every step's narrowphase.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine {

// Makes the capsule-box algorithm for a dispatcher; `swapped` for pairs that list the box first.
struct CapsuleBoxCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit CapsuleBoxCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

}  // namespace engine
