#pragma once
// Shared by the physics world's files (world and membership, body sync, contacts, queries, swept
// triggers) and nothing else: the Bullet-side helpers more than one of them uses, and the world's
// Bullet objects and scratch.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/DirectCollision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepGrid.h"

namespace engine {
namespace physics_internal {

using LayerMasks = std::array<std::uint32_t, 32>;

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}
inline PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

inline bool LayersMeet(const LayerMasks& masks, int a, int b) {
    return ((masks[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

// Whether two colliders may form a pair at all (simulation and events).
inline bool Pairable(const PhysicsBody& a, const PhysicsBody& b, const LayerMasks& masks) {
    if (a.owner == b.owner)
        return false;
    if (a.attachedBody && a.attachedBody == b.attachedBody)
        return false;
    if (!LayersMeet(masks, a.layer, b.layer) || ((a.excludeLayers >> b.layer) & 1u) != 0 ||
        ((b.excludeLayers >> a.layer) & 1u) != 0)
        return false;
    return a.isTrigger || b.isTrigger || a.movable || b.movable;
}

inline bool QueryAccepts(const PhysicsBody& body, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                         bool hitTriggersByDefault) {
    if (((layerMask >> body.layer) & 1u) == 0)
        return false;
    if (!body.isTrigger)
        return true;
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return hitTriggersByDefault;
}

struct PairFilter final : btOverlapFilterCallback {
    const LayerMasks* masks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The proxies carry each body's layer bit and the layers it may meet (see Rebuild), so
        // layer refusals are decided here, before reaching the two bodies.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        PhysicsBody* a = BodyOf(p0);
        PhysicsBody* b = BodyOf(p1);
        return a != nullptr && b != nullptr && Pairable(*a, *b, *masks);
    }
};

// Query filtering is done here, on our own terms, so Bullet's two-way group/mask test never
// silently drops a hit.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    bool hitTriggers = true;
    bool Accepts(btBroadphaseProxy* proxy) const {
        PhysicsBody* body = BodyOf(proxy);
        return body != nullptr && QueryAccepts(*body, layerMask, triggers, hitTriggers);
    }
    bool SeesTriggers() const {
        return triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && hitTriggers);
    }
};

// A persistent manifold only refreshes its old points along their old normals, so a shape that
// passes deep into a trigger keeps a "touching" point long after it has left. Pairs the solver
// does not need (a trigger, or nothing dynamic) start with fresh points whenever they are tested
// again; pairs of two sleepers are not tested, and their points stay true as nothing moved.
struct Dispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    btManifoldArray scratch;

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base,
                             const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(base);
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Told from the Bullet objects' flags, which the test below reads anyway: in a crowd
        // most pairs are two simulated bodies, and fetching our entries for them cost a cache
        // miss each. A trigger is built without contact response; only simulated bodies are
        // neither static nor kinematic.
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        const bool nothingSimulated = o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject();
        if (pair.m_algorithm != nullptr && (trigger || nothingSimulated) && self.needsCollision(o0, o1)) {
            self.scratch.resize(0);
            pair.m_algorithm->getAllContactManifolds(self.scratch);
            for (int i = 0; i < self.scratch.size(); ++i)
                self.scratch[i]->clearManifold();
        }
        defaultNearCallback(pair, base, info);
    }
};

// What a swept trigger may meet this step, in plain numbers.
struct SweepTarget {
    enum class Kind { Sphere, Capsule, Box };
    PhysicsBody* body = nullptr;
    Kind kind = Kind::Sphere;
    glm::vec3 a{0.0f};  // sphere: centre; capsule: one end of its segment; box: centre
    glm::vec3 b{0.0f};  // capsule: the other end
    float radius = 0;
    glm::mat3 axes{1.0f};  // box: its local axes as columns
    glm::vec3 halfExtents{0.0f};
    // A continuous mover's own path this step, from where it was to where it is (else zero).
    glm::vec3 travel{0.0f};
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

}  // namespace physics_internal

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    CapsuleBoxCreateFunc capsuleBox{false};
    CapsuleBoxCreateFunc boxCapsule{true};
    SphereBoxCreateFunc sphereBox{false};
    SphereBoxCreateFunc boxSphere{true};
    SphereCapsuleCreateFunc sphereCapsule{false};
    SphereCapsuleCreateFunc capsuleSphere{true};
    CapsuleCapsuleCreateFunc capsuleCapsule;
    physics_internal::Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_internal::PairFilter filter;
    std::vector<PhysicsBody*> swept;  // bodies kept out of `world`, in no particular order
    std::array<std::uint32_t, 32> sweptPerLayer{};
    std::uint32_t sweptLayers = 0;  // bit i set while some swept body is on layer i
    // Whether a query can see any swept body at all.
    bool QuerySeesSwept(const physics_internal::QueryFilter& filter) const {
        return (filter.layerMask & sweptLayers) != 0 && filter.SeesTriggers();
    }
    std::vector<physics_internal::SweepTarget> targets;
    std::vector<PhysicsBody*> castBoxes;  // scratch of SweepSolid
    SweepGrid grid;
    // Scratch of each step's dispatch, kept for its room.
    FoundPairs found;
    std::vector<std::uint32_t> order;
    std::vector<PairState> current;
    std::vector<PairState> ended;
    std::vector<char> stays;
    Collision toA;
    Collision toB;
};

}  // namespace engine
