// Swept triggers: fast trigger spheres (bullets) kept out of Bullet and swept each step against
// a ground grid of targets, and continuous movers swept through the world for what they passed.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using namespace physics_internal;

namespace {

// Every collider a continuous collider passed through during the step.
struct PassSweep final : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        PhysicsBody* body;
        btVector3 point;
        btVector3 normal;
    };
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsBody* body = BodyOf(proxy);
        return body != nullptr && body != self && Pairable(*self, *body, *masks);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        PhysicsBody* body = BodyOf(r.m_hitCollisionObject);
        if (body == nullptr)
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({body, r.m_hitPointLocal, normal});
        return m_closestHitFraction;  // keep 1: collect everything along the path
    }
    PhysicsBody* self = nullptr;
    const LayerMasks* masks = nullptr;
    std::vector<Hit> hits;
};

// Colliders are made of spheres, capsules and boxes only; anything else is no target.
bool DescribeTarget(PhysicsBody& body, SweepTarget& out) {
    const btTransform& pose = body.object->getWorldTransform();
    const btCollisionShape& shape = *body.shape;
    out.body = &body;
    out.a = ToGlm(pose.getOrigin());
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = SweepTarget::Kind::Sphere;
            out.radius = static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const glm::vec3 half = ToGlm(CapsuleHalfAxis(capsule, pose));
            out.kind = SweepTarget::Kind::Capsule;
            out.b = out.a + half;
            out.a -= half;
            out.radius = capsule.getRadius();
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            out.kind = SweepTarget::Kind::Box;
            out.halfExtents = ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            const btMatrix3x3& basis = pose.getBasis();
            for (int i = 0; i < 3; ++i)
                out.axes[i] = ToGlm(basis.getColumn(i));
            break;
        }
        default:
            return false;
    }
    btVector3 min;
    btVector3 max;
    shape.getAabb(pose, min, max);
    out.min = ToGlm(min);
    out.max = ToGlm(max);
    out.travel = glm::vec3(0.0f);
    if (!body.dynamic && !body.swept && body.continuous && body.hasPreviousStepPose) {
        out.travel = ToGlm(pose.getOrigin() - body.previousStepPose.getOrigin());
        out.min = glm::min(out.min, out.min - out.travel);
        out.max = glm::max(out.max, out.max - out.travel);
    }
    return true;
}

// Whether a sphere of `radius` moved along from-to touches the target as it is now.
bool SegmentMeets(const glm::vec3& from, const glm::vec3& to, float radius, const SweepTarget& target) {
    switch (target.kind) {
        case SweepTarget::Kind::Sphere: {
            const float reach = radius + target.radius;
            return SegmentPointDistance2(from, to, target.a) <= reach * reach;
        }
        case SweepTarget::Kind::Capsule: {
            const float reach = radius + target.radius;
            return SegmentSegmentDistance2(from, to, target.a, target.b) <= reach * reach;
        }
        case SweepTarget::Kind::Box: {
            // Into the box's frame: its axes are orthonormal, so the inverse is the transpose.
            const glm::mat3 toLocal = glm::transpose(target.axes);
            return SegmentBoxDistance2(toLocal * (from - target.a), toLocal * (to - target.a),
                                       target.halfExtents) <= radius * radius;
        }
    }
    return false;
}

}  // namespace

void PhysicsWorld::SweepContinuous(PhysicsBody& body, FoundPairs& out) {
    const btTransform& now = body.object->getWorldTransform();
    if ((now.getOrigin() - body.previousStepPose.getOrigin()).length2() < 1e-10f)
        return;
    auto* convex = dynamic_cast<btConvexShape*>(body.shape.get());
    if (convex == nullptr)
        return;
    PassSweep sweep;
    sweep.self = &body;
    sweep.masks = &m_layerMasks;
    m_impl->world.convexSweepTest(convex, body.previousStepPose, now, sweep);
    for (const auto& hit : sweep.hits) {
        PairState& pair = NewPair(out, body, *hit.body);
        if (!pair.trigger) {
            ContactPoint cp;
            cp.point = ToGlm(hit.point);
            // The sweep's normal points from the hit collider towards the mover.
            cp.normal = pair.a.Id() == body.collider->Id() ? ToGlm(hit.normal) : -ToGlm(hit.normal);
            out.contacts.push_back(cp);
            ++pair.contactCount;
        }
    }
}

// Swept triggers are spheres, so each one's step is a segment with a radius: it meets a shape when
// the segment comes within that radius of it. A continuous mover among the targets also sweeps
// towards the trigger's pose now, as its own sweep against Bullet's world cannot see the trigger.
void PhysicsWorld::SweepTriggers(FoundPairs& out) {
    Impl& impl = *m_impl;
    if (impl.swept.empty())
        return;
    std::uint32_t meets = 0;
    for (const PhysicsBody* body : impl.swept)
        meets |= m_layerMasks[static_cast<std::size_t>(body->layer)];
    impl.grid.Clear();
    impl.targets.clear();
    for (auto& owned : m_bodies) {
        PhysicsBody& body = *owned;
        if (body.object == nullptr || ((meets >> body.layer) & 1u) == 0)
            continue;
        SweepTarget target;
        if (!DescribeTarget(body, target))
            continue;
        impl.grid.Add(static_cast<std::uint32_t>(impl.targets.size()), target.min, target.max);
        impl.targets.push_back(target);
    }
    impl.grid.Build();
    for (PhysicsBody* self : impl.swept) {
        const glm::vec3 from = ToGlm(self->previousStepPose.getOrigin());
        const glm::vec3 to = ToGlm(self->object->getWorldTransform().getOrigin());
        const float radius = static_cast<const btSphereShape*>(self->shape.get())->getRadius();
        const glm::vec3 min = glm::min(from, to) - glm::vec3(radius);
        const glm::vec3 max = glm::max(from, to) + glm::vec3(radius);
        impl.grid.Query(min, max, [&](std::uint32_t id) {
            const SweepTarget& target = impl.targets[id];
            if (target.body == self || !Pairable(*self, *target.body, m_layerMasks))
                return;
            if (SegmentMeets(from, to, radius, target) ||
                (target.travel != glm::vec3(0.0f) && SegmentMeets(to + target.travel, to, radius, target)))
                NewPair(out, *self, *target.body);
        });
    }
}

}  // namespace engine
