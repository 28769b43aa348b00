/*
 * Owns the life of the Bullet world: it wires up filtering and collision algorithms, keeps the
 * list of bodies and Rigidbodies, and drives the fixed step. Changes to layers or membership
 * mostly just set a body's `dirty` flag, and the next sync does the rebuilding. A step runs in a
 * strict order: sync poses into Bullet, simulate, write back, gather touching pairs from manifolds
 * and then from sweeps, record the poses for the next step, and finally dispatch events. Each
 * stage reads what the one before it left in the bodies or in the shared `found` scratch.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using namespace physics_internal;

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    m_layerMasks.fill(kAllLayers);
    // The filter holds a pointer to the matrix, so later edits reach it without registering again.
    m_impl->filter.masks = &m_layerMasks;
    m_impl->world.getPairCache()->setOverlapFilterCallback(&m_impl->filter);
    m_impl->world.setGravity(ToBt(m_gravity));
    m_impl->dispatcher.setNearCallback(&Dispatcher::NearCallback);
    // Bullet picks an algorithm by the ordered pair of shape types, so each mixed pair is
    // registered both ways round, the second with a creator built with `true`. Capsule against
    // capsule needs only one entry.
    m_impl->dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                   &m_impl->capsuleBox);
    m_impl->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                                   &m_impl->boxCapsule);
    m_impl->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                   &m_impl->sphereBox);
    m_impl->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                   &m_impl->boxSphere);
    m_impl->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                                   &m_impl->sphereCapsule);
    m_impl->dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                   &m_impl->capsuleSphere);
    m_impl->dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                                   &m_impl->capsuleCapsule);
    // Sleeping bodies (neither simulated nor moved) keep their boxes.
    m_impl->world.setForceUpdateAllAabbs(false);
    // New overlaps are searched for when the broadphase computes its pairs, not each time a single
    // box changes.
    m_impl->broadphase.m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects must leave the world before they are deleted.
    for (auto& body : m_bodies) {
        DestroyBulletObject(*body);
        // Colliders and Rigidbodies can outlive the world, so their back pointers are cleared
        // before the bodies are freed.
        body->collider->m_world = nullptr;
        body->collider->m_body = nullptr;
    }
    for (Rigidbody* rb : m_rigidbodies) {
        rb->m_world = nullptr;
        rb->m_primary = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::Current();
    if (auto* world = engine.GetSubsystem<PhysicsWorld>())
        return *world;
    return engine.AddSubsystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    m_gravity = g;
    m_impl->world.setGravity(ToBt(g));
}

// ----- layer matrix -----

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::Warning("IgnoreLayerCollision: layers {} and {} must be 0..31", a, b);
        return;
    }
    auto set = [&](int x, int y) {
        auto& m = m_layerMasks[static_cast<std::size_t>(x)];
        // Ignoring layers 3 and 5 in a full matrix clears bit 5 of row 3 (0xFFFFFFDF) and bit 3 of
        // row 5 (0xFFFFFFF7). Both rows must change to keep the matrix symmetric.
        m = ignore ? (m & ~(1u << y)) : (m | (1u << y));
    };
    set(a, b);
    set(b, a);
    // Existing pairs were admitted under the old matrix: re-enter every collider.
    for (auto& body : m_bodies)
        body->dirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return !LayersMeet(m_layerMasks, a, b);
}

std::uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31)
        return 0;
    return m_layerMasks[static_cast<std::size_t>(layer)];
}

void PhysicsWorld::ResetLayerCollisions() {
    m_layerMasks.fill(kAllLayers);
    for (auto& body : m_bodies)
        body->dirty = true;
}

// ----- membership -----

void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_body != nullptr)
        return;
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->owner = &collider.gameObject();
    collider.m_body = body.get();
    collider.m_world = this;
    body->index = m_bodies.size();
    // No Bullet object exists yet, so the body waits in the list that every query walks.
    File(*body, kUnbuiltList);
    m_bodies.push_back(std::move(body));
    // A new solid collider may become the body of a Rigidbody that had none.
    if (collider.GetComponent<Rigidbody>() != nullptr)
        MarkObjectDirty(collider.gameObject());
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
    PhysicsBody* body = collider.m_body;
    if (body == nullptr)
        return;
    DestroyBulletObject(*body);
    Unfile(*body);
    // The Rigidbody must drop its pointer before the body is freed at the end of this function.
    if (body->rigidbody != nullptr && body->rigidbody->m_primary == body) {
        body->rigidbody->m_primary = nullptr;
        MarkObjectDirty(collider.gameObject());
    }
    // The last body takes the leaver's place: many leaving at once would otherwise shift the list
    // once for each.
    std::unique_ptr<PhysicsBody> owned = std::move(m_bodies[body->index]);
    // With five bodies, removing index 1 moves the body at index 4 into slot 1 and renumbers it.
    // When the leaver is itself last, there is nothing to move.
    if (body->index + 1 != m_bodies.size()) {
        m_bodies[body->index] = std::move(m_bodies.back());
        m_bodies[body->index]->index = body->index;
    }
    m_bodies.pop_back();
    collider.m_body = nullptr;
    collider.m_world = nullptr;
    // Runs last, when the collider is already unlinked and the list is whole again, because exits
    // may run component code.
    EndPairsOf(collider, notify);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    rb.m_world = this;
    if (std::find(m_rigidbodies.begin(), m_rigidbodies.end(), &rb) == m_rigidbodies.end())
        m_rigidbodies.push_back(&rb);
    MarkObjectDirty(rb.gameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (rb.m_primary != nullptr) {
        // Copies the simulated velocities back while the link still exists, so the Rigidbody keeps
        // its last motion after leaving.
        if (btRigidBody* r = rb.m_primary->rigid()) {
            rb.m_velocity = ToGlm(r->getLinearVelocity());
            rb.m_angularVelocity = ToGlm(r->getAngularVelocity());
        }
        rb.m_primary->rigidbody = nullptr;
        rb.m_primary->dirty = true;
        rb.m_primary = nullptr;
    }
    m_rigidbodies.erase(std::remove(m_rigidbodies.begin(), m_rigidbodies.end(), &rb), m_rigidbodies.end());
    rb.m_world = nullptr;
    MarkObjectDirty(rb.gameObject());
}

void PhysicsWorld::MarkObjectDirty(const GameObject& object) {
    // The object's own hierarchy is a handful of objects; the world may hold thousands of bodies.
    for (const auto& component : object.Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        // Colliders that are not in this world are skipped, but the walk still goes on into their
        // children.
        if (collider != nullptr && collider->m_world == this && collider->m_body != nullptr)
            collider->m_body->dirty = true;
    }
    for (const Transform* child : object.transform().children())
        MarkObjectDirty(child->gameObject());
}

// ----- the step -----

void PhysicsWorld::FixedStep(float fixedDelta) {
    if (fixedDelta <= 0)
        return;
    m_lastDelta = fixedDelta;
    SyncForStep();
    for (auto& body : m_bodies) {
        // Boxes of sleeping objects are not refreshed, so a static or kinematic body that moved
        // must be made active for this step. `moved` is set by the sync above.
        if (body->object != nullptr && !body->dynamic)
            body->object->forceActivationState(body->moved ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    // With zero substeps Bullet advances by the whole delta in one step, with no leftover time
    // carried over.
    m_impl->world.stepSimulation(fixedDelta, 0, fixedDelta);
    WriteBack();

    FoundPairs& current = m_impl->found;
    current.Clear();
    CollectPairs(current);
    for (auto& body : m_bodies) {
        // The sweep needs a start pose, so a body's first step is left out. Bodies flagged `swept`
        // are left to SweepTriggers.
        if (body->object != nullptr && !body->dynamic && !body->swept && body->continuous &&
            body->hasPreviousStepPose) {
            SweepContinuous(*body, current);
        }
    }
    SweepTriggers(current);
    for (auto& body : m_bodies) {
        if (body->object == nullptr)
            continue;  // never had a usable pose
        const btTransform& now = body->object->getWorldTransform();
        // Must run before the previous pose is overwritten below. A platform that moved 0.1 m in a
        // 0.02 s step gets 5 m/s.
        if (!body->dynamic && body->hasPreviousStepPose) {
            body->pointVelocity = ToGlm(now.getOrigin() - body->previousStepPose.getOrigin()) / fixedDelta;
        }
        body->previousStepPose = now;
        body->hasPreviousStepPose = true;
        body->moved = false;
    }
    ++m_stepCount;
    // Events go out after the loops over the bodies, so a callback that adds or removes colliders
    // cannot disturb them.
    Dispatch(current);
}

}  // namespace engine
