// Body sync: each collider's Bullet object built, filed by layer and kept up to date with its
// transform and Rigidbody, and dynamic bodies written back after the step.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using namespace physics_internal;

namespace {

// Bullet's pose is that of the collider's centre, not of the transform's origin. The pose holds no
// scale, which belongs to the shape instead.
btTransform PoseOf(const Collider& c) {
    const Transform& t = c.transform();
    btTransform pose;
    if (t.parent() == nullptr) {
        // Root objects (nearly every moving one): no need to build the world matrix.
        const glm::quat q = t.localRotation();
        // Scale first, then rotation, then position: an unrotated object at (10, 0, 0) with scale
        // 2 and centre (0, 1, 0) gives (10, 2, 0).
        pose.setOrigin(ToBt(t.localPosition() + q * (c.settings().center * t.localScale())));
        pose.setRotation(ToBt(q));
        return pose;
    }
    pose.setOrigin(ToBt(t.TransformPoint(c.settings().center)));
    pose.setRotation(ToBt(glm::normalize(t.rotation())));
    return pose;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// For a root object the local values are the world values, so the check avoids the world matrix
// just as PoseOf does.
bool PoseIsFinite(const Transform& t) {
    if (t.parent() == nullptr)
        return Finite(t.localPosition()) && Finite(t.localRotation()) && Finite(t.localScale());
    return Finite(t.position()) && Finite(t.rotation()) && Finite(t.lossyScale());
}

// Bullet does not survive NaN boxes: a collider whose transform went non-finite keeps its last
// good pose until the transform is fixed, and says so once.
bool HasUsablePose(PhysicsBody& body) {
    const Transform& t = body.collider->transform();
    // The version is not stored on failure, so the check repeats at each sync until the transform
    // is finite again. An unchanged version needs no check.
    if (t.Version() != body.transformVersion && !PoseIsFinite(t)) {
        if (!body.reportedBadPose) {
            log::Error(
                "Collider on '{}' has a non-finite position, rotation or scale; it keeps its last pose",
                body.collider->gameObject().Name());
            body.reportedBadPose = true;
        }
        return false;
    }
    body.reportedBadPose = false;
    return true;
}

float Damping(float drag) {
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

}  // namespace

// ----- Bullet objects -----

void PhysicsWorld::DestroyBulletObject(PhysicsBody& body) {
    // The object leaves the world or the swept list before it is freed, and it is freed before the
    // shape it points to. The removal relies on body.swept and body.layer still holding the values
    // it was entered with, so they must not be changed beforehand.
    if (body.object != nullptr) {
        if (body.swept) {
            auto& swept = m_impl->swept;
            auto it = std::find(swept.begin(), swept.end(), &body);
            if (it != swept.end()) {
                *it = swept.back();
                swept.pop_back();
                const auto layer = static_cast<std::size_t>(body.layer);
                // The layer's bit stays set while any swept trigger remains on it: with two on
                // layer 3, the first removal leaves a count of 1, and the second reaches 0 and
                // clears bit 8.
                if (--m_impl->sweptPerLayer[layer] == 0)
                    m_impl->sweptLayers &= ~(1u << layer);
            }
        } else {
            m_impl->world.removeCollisionObject(body.object.get());
        }
        body.object.reset();
    }
    body.swept = false;
    body.shape.reset();
    body.dirty = true;
}

// Builds the Bullet object anew from the collider's present state. The collider must have a usable
// pose, which both sync methods check before calling this.
void PhysicsWorld::Rebuild(PhysicsBody& body) {
    Collider& c = *body.collider;
    btVector3 keepVelocity(0, 0, 0);
    btVector3 keepAngular(0, 0, 0);
    const bool wasDynamic = body.rigid() != nullptr;
    // Read before the old object is destroyed, so that a rebuild, for example after a change of
    // scale, does not stop a moving body.
    if (wasDynamic) {
        keepVelocity = body.rigid()->getLinearVelocity();
        keepAngular = body.rigid()->getAngularVelocity();
    }
    DestroyBulletObject(body);

    body.shape.reset(c.CreateShape());
    // This and the following fields are a snapshot of what the object was built from. The sync
    // methods compare the collider with it to decide whether a new object is needed.
    body.key = c.CurrentShapeKey();
    body.layer = c.gameObject().layer();
    body.isTrigger = c.IsTrigger();
    body.continuous = c.IsContinuous();
    body.excludeLayers = c.settings().excludeLayers.value;
    Rigidbody* attached = c.attachedRigidbody();
    body.reportedBody = attached;
    const bool attachedLive = attached != nullptr && attached->isActiveAndEnabled();
    // Kept as an id and not a pointer, and left empty when the Rigidbody is missing or inactive.
    body.attachedBody = attachedLive ? attached->Id() : ObjectId{};
    body.movable = attachedLive || c.IsCharacterController();

    Rigidbody* own = c.GetComponent<Rigidbody>();
    const bool ownLive = own != nullptr && own->isActiveAndEnabled();
    body.ownBody = ownLive ? own->Id() : ObjectId{};
    // Gives up this body's claim on its Rigidbody. If the body is no longer dynamic after this
    // rebuild, another collider can then become the primary.
    if (body.rigidbody != nullptr && body.rigidbody->m_primary == &body)
        body.rigidbody->m_primary = nullptr;
    body.rigidbody = nullptr;
    // A Rigidbody is simulated through one collider only, its primary. The first body built claims
    // it below, and further colliders on the same object become kinematic ones.
    body.dynamic = ownLive && !own->isKinematic && !c.IsTrigger() && !c.IsCharacterController() &&
                   (own->m_primary == nullptr || own->m_primary == &body);

    const btTransform pose = PoseOf(c);
    if (body.dynamic) {
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(own->mass, inertia);
        // No motion state is passed: poses are set by the sync methods and read back in WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(own->mass, nullptr, body.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto rigid = std::make_unique<btRigidBody>(info);
        // Without this flag addRigidBody would put the world's gravity over the one
        // ApplyBodySettings has set, and useGravity would have no effect.
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setLinearVelocity(wasDynamic ? keepVelocity : ToBt(own->m_velocity));
        rigid->setAngularVelocity(wasDynamic ? keepAngular : ToBt(own->m_angularVelocity));
        if (c.IsContinuous()) {
            btVector3 sphereCenter;
            btScalar sphereRadius = 0;
            body.shape->getBoundingSphere(sphereCenter, sphereRadius);
            // Bullet's continuous test starts once a step moves the body farther than this. With a
            // bounding radius of 1 that is 0.5, and the sphere it sweeps is also 0.5, smaller than
            // the body's bounds.
            rigid->setCcdMotionThreshold(sphereRadius * 0.5f);
            rigid->setCcdSweptSphereRadius(sphereRadius * 0.5f);
        }
        own->m_primary = &body;
        body.rigidbody = own;
        body.object = std::move(rigid);
    } else {
        body.object = std::make_unique<btCollisionObject>();
        body.object->setCollisionShape(body.shape.get());
        body.object->setWorldTransform(pose);
        // Everything not simulated is kinematic to Bullet: it is placed from its transform and
        // never pushed. For triggers the extra flag keeps contacts from being resolved.
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.IsTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.object->setCollisionFlags(flags);
    }
    // The way back from a Bullet object to its body. The body must keep its address while the
    // object lives, as the swept list and the layer lists point to it too.
    body.object->setUserPointer(&body);
    // Simulated bodies never sleep; the others sleep in the steps they do not move (see FixedStep).
    body.object->forceActivationState(body.dynamic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.swept = !body.dynamic && body.isTrigger && body.continuous &&
                 body.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    // What the pair filter refuses on the proxies alone: the layers this body may meet. Any
    // change to those (layer matrix, layer, excluded layers) re-enters the body.
    const int group = static_cast<int>(1u << body.layer);
    const int mask =
        static_cast<int>(m_layerMasks[static_cast<std::size_t>(body.layer)] & ~body.excludeLayers);
    if (body.dynamic) {
        // The settings read the Rigidbody through body.rigidbody, so this must follow the
        // assignment above.
        ApplyBodySettings(body);
        m_impl->world.addRigidBody(body.rigid(), group, mask);
    } else if (body.swept) {
        m_impl->swept.push_back(&body);
        ++m_impl->sweptPerLayer[static_cast<std::size_t>(body.layer)];
        m_impl->sweptLayers |= 1u << body.layer;
    } else {
        m_impl->world.addCollisionObject(body.object.get(), group, mask);
    }
    body.moved = true;
    body.transformVersion = c.transform().Version();
    // A rebuilt body keeps its earlier step pose, so a sweep still covers the whole path since
    // then. A new one starts with no path behind it.
    if (!body.hasPreviousStepPose)
        body.previousStepPose = pose;
    body.dirty = false;
    // Comes last because the list follows from the layer and trigger flag just read. It may take
    // the body out of the list that SyncList is walking.
    File(body, ListOf(body));
}

// Two lists per layer, solid then trigger: layer 3 uses 6 and 7. Sync counts on the same
// numbering.
int PhysicsWorld::ListOf(const PhysicsBody& body) {
    return body.layer * 2 + (body.isTrigger ? 1 : 0);
}

void PhysicsWorld::File(PhysicsBody& body, int list) {
    if (body.list == list)
        return;
    Unfile(body);
    auto& into = m_lists[static_cast<std::size_t>(list)];
    body.list = list;
    body.listedAt = into.size();
    into.push_back(&body);
}

// Removes in constant time by moving the last body into the gap: taking A out of [A, B, C] leaves
// [C, B], with C's index set to 0. When the body is itself the last one, the assignments change
// nothing. The order of a list therefore means nothing.
void PhysicsWorld::Unfile(PhysicsBody& body) {
    if (body.list < 0)
        return;
    auto& from = m_lists[static_cast<std::size_t>(body.list)];
    from[body.listedAt] = from.back();
    from[body.listedAt]->listedAt = body.listedAt;
    from.pop_back();
    body.list = -1;
}

// Runs at every build and before every step, so changed Rigidbody fields take effect with the next
// step. Only for dynamic bodies, which have both a Bullet rigid body and a Rigidbody.
void PhysicsWorld::ApplyBodySettings(PhysicsBody& body) {
    btRigidBody* r = body.rigid();
    Rigidbody& rb = *body.rigidbody;
    // Bullet takes a mass of zero to mean an immovable body. The replacement is written into the
    // component itself.
    if (rb.mass <= 0)
        rb.mass = 1.0f;
    // Inverse mass times mass is 1 while both agree, give or take rounding. Raising the mass from
    // 2 to 4 gives 0.5 * 4 = 2, and only then is the inertia worked out again.
    if (r->getInvMass() * rb.mass < 0.9999f || r->getInvMass() * rb.mass > 1.0001f) {
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(rb.mass, inertia);
        r->setMassProps(rb.mass, inertia);
        r->updateInertiaTensor();
    }
    r->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
    const btVector3 linear(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1,
                           rb.freezePositionZ ? 0 : 1);
    const btVector3 angular(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1,
                            rb.freezeRotationZ ? 0 : 1);
    // The factors only scale what forces and contacts add; velocity already on a frozen axis goes too.
    r->setLinearFactor(linear);
    r->setAngularFactor(angular);
    r->setLinearVelocity(r->getLinearVelocity() * linear);
    r->setAngularVelocity(r->getAngularVelocity() * angular);
    r->setGravity(rb.useGravity ? ToBt(m_gravity) : btVector3(0, 0, 0));
}

// ----- sync -----

void PhysicsWorld::SyncForStep() {
    for (std::size_t i = 0; i < m_bodies.size(); ++i)
        SyncBodyForStep(*m_bodies[i]);
}

// The light form of the sync: it follows the transform and the shape, but leaves requested moves
// and forces for SyncBodyForStep to use up.
void PhysicsWorld::SyncBodyForQuery(PhysicsBody& body) {
    if (!HasUsablePose(body))
        return;
    if (body.dirty) {
        Rebuild(body);
        return;
    }
    Collider& c = *body.collider;
    Transform& t = c.transform();
    if (t.Version() == body.transformVersion)
        return;
    if (c.CurrentShapeKey() != body.key) {
        Rebuild(body);  // scaled
        return;
    }
    body.object->setWorldTransform(PoseOf(c));
    // Casts find bodies by their boxes in Bullet's world, so a moved body must have its box
    // refreshed before the query. Swept triggers are not in that world and have none.
    if (!body.swept)
        m_impl->world.updateSingleAabb(body.object.get());
    body.moved = true;
    body.transformVersion = t.Version();
}

void PhysicsWorld::SyncBodyForStep(PhysicsBody& body) {
    if (!HasUsablePose(body))
        return;
    Collider& c = *body.collider;
    Transform& t = c.transform();
    if (!body.dirty) {
        // Changes that need a new Bullet object.
        if (c.IsTrigger() != body.isTrigger || c.IsContinuous() != body.continuous ||
            c.gameObject().layer() != body.layer || c.settings().excludeLayers.value != body.excludeLayers)
            body.dirty = true;
        // The Rigidbody is looked up by id each time, as it may have been destroyed since the
        // build.
        if (body.ownBody) {
            auto* own = static_cast<Rigidbody*>(Object::Resolve(body.ownBody));
            if (own == nullptr) {
                body.dirty = true;
            } else if (body.dynamic == own->isKinematic &&
                       (own->m_primary == nullptr || own->m_primary == &body)) {
                body.dirty = true;
            } else if (!body.dynamic && own->isKinematic &&
                       (own->m_hasMovePosition || own->m_hasMoveRotation)) {
                // A kinematic move is written to the transform. That changes its version, and the
                // pose is then copied to Bullet at the end of this method like any other move.
                if (own->m_hasMovePosition)
                    t.SetPosition(own->m_movePosition);
                if (own->m_hasMoveRotation)
                    t.SetRotation(own->m_moveRotation);
                own->m_hasMovePosition = own->m_hasMoveRotation = false;
            }
        }
        // Checked after the moves above and skipped when a rebuild is already due.
        if (!body.dirty && c.CurrentShapeKey() != body.key)
            body.dirty = true;
    }
    if (body.dirty) {
        Rebuild(body);
        return;
    }
    if (body.dynamic) {
        btRigidBody* r = body.rigid();
        Rigidbody& rb = *body.rigidbody;
        // A requested move takes precedence over a transform that code has also changed since the
        // last step.
        if (rb.m_hasMovePosition || rb.m_hasMoveRotation) {
            btTransform pose = r->getWorldTransform();
            if (rb.m_hasMovePosition) {
                const glm::vec3 offset =
                    ToGlm(pose.getBasis() * ToBt(c.settings().center * glm::abs(t.lossyScale())));
                pose.setOrigin(ToBt(rb.m_movePosition + offset));
            }
            if (rb.m_hasMoveRotation)
                pose.setRotation(ToBt(rb.m_moveRotation));
            r->setWorldTransform(pose);
            rb.m_hasMovePosition = rb.m_hasMoveRotation = false;
        } else if (t.Version() != body.transformVersion) {
            r->setWorldTransform(PoseOf(c));  // moved by code since the last step: teleport
        }
        ApplyBodySettings(body);
        // Bullet divides by the mass, so an acceleration is multiplied by it first: 3 on a mass of
        // 2 becomes a force of 6.
        const btVector3 force = ToBt(rb.m_force + rb.m_acceleration * rb.mass);
        if (!force.fuzzyZero())
            r->applyCentralForce(force);
        // Cleared once handed over, so a force acts for one step unless it is added again.
        rb.m_force = rb.m_acceleration = glm::vec3(0.0f);
        body.transformVersion = t.Version();
        return;
    }
    if (t.Version() != body.transformVersion) {
        // The step itself refreshes the boxes of what moved.
        body.object->setWorldTransform(PoseOf(c));
        body.moved = true;
        body.transformVersion = t.Version();
    }
}

void PhysicsWorld::Sync(std::uint32_t layers, bool triggers) {
    // A body still to be built has no layer or trigger flag of its own yet.
    SyncList(m_lists[kUnbuiltList]);
    // Visits the set bits from the lowest up, clearing one each time: 0b1010 syncs layer 1, then
    // layer 3, and stops. Layers outside the mask keep their old poses.
    for (std::uint32_t rest = layers; rest != 0; rest &= rest - 1) {
        const auto layer = static_cast<std::size_t>(std::countr_zero(rest));
        SyncList(m_lists[layer * 2]);
        if (triggers)
            SyncList(m_lists[layer * 2 + 1]);
    }
}

void PhysicsWorld::SyncList(std::vector<PhysicsBody*>& list) {
    for (std::size_t i = 0; i < list.size();) {
        PhysicsBody* body = list[i];
        SyncBodyForQuery(*body);
        // Syncing may rebuild the body and file it in another list, in which case the same index
        // now holds a body not yet visited.
        if (i < list.size() && list[i] == body)
            ++i;  // else it was filed elsewhere and the last body took its place
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& body : m_bodies) {
        // Only simulated bodies are moved by Bullet. For the rest the transform is the source, and
        // writing to it would turn the flow round.
        if (!body->dynamic || body->rigidbody == nullptr)
            continue;
        Collider& c = *body->collider;
        Transform& t = c.transform();
        const btTransform& pose = body->rigid()->getWorldTransform();
        const glm::quat rotation = ToGlm(pose.getRotation());
        // Takes the collider's scaled and rotated centre off again: a pose at (10, 2, 0) with
        // centre (0, 1, 0), scale 2 and no rotation puts the transform at (10, 0, 0).
        const glm::vec3 offset = rotation * (c.settings().center * glm::abs(t.lossyScale()));
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()) - offset, rotation);
        // Read back at once: the version kept must be one whose pose was read, so that a move of
        // an ancestor before the next step still reaches this transform (see Transform::Version).
        t.localToWorldMatrix();
        // Storing the version after the write keeps the next sync from taking this write for a
        // move by code and teleporting the body.
        body->transformVersion = t.Version();
        body->pointVelocity = ToGlm(body->rigid()->getLinearVelocity());
    }
}

}  // namespace engine
