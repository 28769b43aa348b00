// Queries: sphere overlaps, ray and sphere casts, and the solid sweeps of character
// controllers, over Bullet's world and the swept triggers it does not hold.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using namespace physics_internal;

namespace {

// A Bullet ray or sweep callback that asks our layer and trigger filter first.
template <class Base>
struct Filtered : Base {
    // Bullet's callback bases fix the path here, and its closest fraction starts at 1, the full
    // length of that path.
    Filtered(const btVector3& from, const btVector3& to, QueryFilter f) : Base(from, to), filter(f) {}
    // Bullet asks this before it tests a shape, so a refused body can never shorten the closest
    // hit. The override replaces Bullet's own group and mask test, so the masks that decide which
    // bodies pair up do not hide anything from a query.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    QueryFilter filter;
};
using ClosestSweep = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

// A filtered ray callback that also takes the hits of the swept triggers, which Bullet's world
// does not hold.
template <class Base>
struct FilteredRay final : Filtered<Base> {
    using Filtered<Base>::Filtered;
    // By Bullet's own rule for its bodies: only hits short of the callback's closest fraction count
    // (1 for all-hits callbacks), so a trigger touching the very end of the ray is missed by both
    // kinds of cast alike.
    void AddSwept(btCollisionWorld::LocalRayResult& result) {
        // Ties keep the hit Bullet found first. For the closest-hit callback, each accepted
        // trigger lowers the fraction, so the order in which the triggers come does not matter.
        if (result.m_hitFraction < this->m_closestHitFraction)
            this->addSingleResult(result, true);
    }
};
using ClosestRay = FilteredRay<btCollisionWorld::ClosestRayResultCallback>;
using AllRays = FilteredRay<btCollisionWorld::AllHitsRayResultCallback>;

// Gathers the colliders a probe touches, each once however many contact points it has.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports pairs that are merely close, with a positive distance. Zero is
        // touching and negative is overlapping, and both count, in line with the <= of the swept
        // test in OverlapSphere.
        if (cp.getDistance() > 0)
            return 0;
        // Either side of the contact may be the probe, so both are looked at and the one without a
        // body is skipped.
        for (const btCollisionObjectWrapper* w : {w0, w1}) {
            PhysicsBody* body = BodyOf(w->getCollisionObject());
            if (body == nullptr)
                continue;  // the query's own sphere
            if (std::find(found.begin(), found.end(), body->collider) == found.end())
                found.push_back(body->collider);
        }
        return 0;
    }
    QueryFilter filter;
    std::vector<Collider*> found;
};

// Solid hits of a character's sweep: its own object, triggers and unmet layers are ignored.
struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback {
    SolidSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    // The refusals come before the box branch, so a box that gets listed has already passed every
    // filter and SweepSolid can cast it without asking again.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsBody* body = BodyOf(proxy);
        if (body == nullptr || body->isTrigger)
            return false;
        // Compared by game object, not by collider: other colliders on the character's own object
        // do not block it either.
        if (&body->collider->gameObject() == self)
            return false;
        if (!LayersMeet(*masks, layer, body->layer))
            return false;
        if (boxes != nullptr && body->shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Refusing the box after listing it keeps Bullet from casting it as well. The list is
            // reached through a pointer, which is what lets this const method fill it.
            boxes->push_back(body);  // cast directly afterwards
            return false;
        }
        return true;
    }
    // A surface the shape is leaving, or grazing within a few degrees (already touching it within
    // the cast's tolerance), does not stop the move.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The test below compares directions, so a normal given in the hit object's own frame is
        // first turned into world space.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 move = m_convexToWorld - m_convexFromWorld;
        const btScalar length = move.length() * normal.length();
        // With both lengths divided out this is the cosine between normal and move. Moving along
        // +x, a wall facing -x gives -1 and stops the move, while a floor facing +y gives 0 and is
        // passed over. The limit of -0.1 lies about 6 degrees from parallel. A zero move or zero
        // normal has no direction and is ignored too. Returning the unchanged fraction leaves the
        // sweep open for later hits.
        if (length <= 0 || normal.dot(move) > -0.1f * length)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const GameObject* self = nullptr;
    // Must be set before the sweep starts, as needsCollision dereferences it unchecked.
    const LayerMasks* masks = nullptr;
    int layer = 0;
    // When set, boxes the sweep meets are listed here instead of cast by Bullet.
    std::vector<PhysicsBody*>* boxes = nullptr;
};

// Calls visit(body, fraction, normal, point) for each swept trigger the filter accepts that a
// sphere of `reach` moved from-to runs into: the fraction of the way, the trigger's surface normal
// and point there. A ray (reach 0) starting inside one reports nothing, as Bullet's rays do; a
// sphere cast starting in touch hits at once.
template <class Visit>
void SweptAlong(const std::vector<PhysicsBody*>& swept, const QueryFilter& filter, const glm::vec3& from,
                const glm::vec3& to, float reach, Visit&& visit) {
    // The whole move is d, not a unit direction, so the solution t of |m + d * t| = r is directly
    // the fraction of the way, from 0 to 1.
    const glm::vec3 d = to - from;
    const float length2 = glm::dot(d, d);
    if (length2 <= 0)
        return;
    for (PhysicsBody* body : swept) {
        // Only the layer is tested here. Whether the query wants swept triggers at all is for the
        // caller to settle first, through QuerySeesSwept.
        if (((filter.layerMask >> body->layer) & 1u) == 0)
            continue;
        const glm::vec3 centre = ToGlm(body->object->getWorldTransform().getOrigin());
        const float radius = static_cast<const btSphereShape*>(body->shape.get())->getRadius();
        // A sphere moving against a sphere is the same as a point moving against one grown by the
        // mover's radius.
        const float r = radius + reach;
        const glm::vec3 m = from - centre;
        // Half the linear term of the quadratic. Example: a ray from x = 0 to x = 10 and a trigger
        // of radius 1 at x = 5 give b = -50, c = 24 and length2 = 100, so disc = 100 and t = (50 -
        // 10) / 100 = 0.4, the near side at x = 4.
        const float b = glm::dot(m, d);
        const float c = glm::dot(m, m) - r * r;
        float t = 0;
        glm::vec3 normal;
        // The start is already inside or touching, so t stays 0.
        if (c <= 0) {
            if (reach <= 0)
                continue;
            // The normal points from the trigger's centre to the start. When the two coincide
            // there is no such direction and normalizing would give NaN, so the normal opposes the
            // move instead.
            normal = glm::dot(m, m) > 0 ? glm::normalize(m) : -glm::normalize(d);
        } else {
            const float disc = b * b - length2 * c;
            // From outside, b > 0 means moving away from the centre, and a negative disc means the
            // line misses the sphere altogether.
            if (b > 0 || disc < 0)
                continue;
            t = (-b - std::sqrt(disc)) / length2;
            // The line does meet the sphere, but only beyond the end of the move.
            if (t > 1)
                continue;
            normal = glm::normalize(m + d * t);
        }
        // The point uses the trigger's own radius, not the grown one, so it lies on the trigger's
        // surface and not at the caster's centre.
        visit(*body, t, ToBt(normal), ToBt(centre + normal * radius));
    }
}

// What a query found on `object` at `fraction` of the ray or sweep; none when the object is not
// one of the world's bodies.
std::optional<RaycastHit> HitOn(const btCollisionObject* object, const btVector3& point,
                                const btVector3& normal, btScalar fraction, float maxDistance) {
    PhysicsBody* body = BodyOf(object);
    if (body == nullptr)
        return std::nullopt;
    // Callers end their path exactly maxDistance from the start, so a fraction of 0.4 on a cast of
    // 10 is a distance of 4.
    return RaycastHit{ToGlm(point), glm::normalize(ToGlm(normal)), fraction * maxDistance, body->collider};
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    const QueryFilter seen{layerMask, triggers, queriesHitTriggers};
    // Must come before any test, so that moved or newly created colliders are found where they are
    // now. Only the layers the query can see are brought up to date.
    Sync(seen.layerMask, seen.SeesTriggers());
    // A zero or negative radius becomes a tiny sphere, so the query then works as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world and carries no user pointer, which is how the
    // collector tells it from a real body.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(ToBt(center));
    probe.setWorldTransform(pose);
    OverlapCollector collector(seen);
    m_impl->world.contactTest(&probe, collector);
    if (m_impl->QuerySeesSwept(collector.filter)) {
        const float reach = std::max(radius, 1e-4f);
        for (PhysicsBody* body : m_impl->swept) {
            if (((layerMask >> body->layer) & 1u) == 0)
                continue;
            const glm::vec3 gap = ToGlm(body->object->getWorldTransform().getOrigin()) - center;
            const float r = reach + static_cast<const btSphereShape*>(body->shape.get())->getRadius();
            // Squared distances save a root: radii 1 and 0.5 touch at a gap of 1.5, as 2.25 <=
            // 2.25. No search for duplicates is needed, as Bullet's world does not hold these
            // bodies and cannot have reported them.
            if (glm::dot(gap, gap) <= r * r)
                collector.found.push_back(body->collider);
        }
    }
    return collector.found;
}

// The common path of Raycast and RaycastAll: Collector decides which hits are kept, and read turns
// the finished callback into the result.
template <class Collector, class Result, class Read>
Result PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::uint32_t layerMask, QueryTriggerInteraction triggers, Read&& read) {
    // A zero direction cannot be normalized. Such a cast returns an empty result without syncing
    // anything.
    if (glm::length(direction) <= 0 || maxDistance <= 0)
        return Result{};
    const QueryFilter seen{layerMask, triggers, queriesHitTriggers};
    Sync(seen.layerMask, seen.SeesTriggers());
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    Collector ray(from, to, seen);
    // Bullet goes first, so the closest fraction is already set when AddSwept compares the
    // triggers with it.
    m_impl->world.rayTest(from, to, ray);
    if (m_impl->QuerySeesSwept(ray.filter)) {
        SweptAlong(m_impl->swept, ray.filter, origin, ToGlm(to), 0.0f,
                   [&](PhysicsBody& body, float fraction, const btVector3& normal, const btVector3&) {
                       btCollisionWorld::LocalRayResult result(body.object.get(), nullptr, normal, fraction);
                       ray.AddSwept(result);
                   });
    }
    return read(ray);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    return CastRay<ClosestRay, std::optional<RaycastHit>>(
        origin, direction, maxDistance, layerMask, triggers,
        [&](const ClosestRay& ray) -> std::optional<RaycastHit> {
            if (!ray.hasHit())
                return std::nullopt;
            return HitOn(ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld,
                         ray.m_closestHitFraction, maxDistance);
        });
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    return CastRay<AllRays, std::vector<RaycastHit>>(
        origin, direction, maxDistance, layerMask, triggers, [&](const AllRays& ray) {
            std::vector<RaycastHit> hits;
            for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
                const std::optional<RaycastHit> found =
                    HitOn(ray.m_collisionObjects[i], ray.m_hitPointWorld[i], ray.m_hitNormalWorld[i],
                          ray.m_hitFractions[i], maxDistance);
                if (!found)
                    continue;
                const RaycastHit& hit = *found;
                // One collider may be reported more than once along a ray. It keeps a single
                // entry, the nearest, so hits at 3 and 7 on the same collider leave only the one
                // at 3.
                auto same = std::find_if(hits.begin(), hits.end(),
                                         [&](const RaycastHit& h) { return h.collider == hit.collider; });
                if (same == hits.end()) {
                    hits.push_back(hit);
                } else if (hit.distance < same->distance) {
                    *same = hit;
                }
            }
            // Bullet reports all-hits in no particular order.
            std::sort(hits.begin(), hits.end(),
                      [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
            return hits;
        });
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (glm::length(direction) <= 0 || maxDistance <= 0)
        return std::nullopt;
    const QueryFilter seen{layerMask, triggers, queriesHitTriggers};
    Sync(seen.layerMask, seen.SeesTriggers());
    const glm::vec3 dir = glm::normalize(direction);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform from;
    from.setIdentity();
    from.setOrigin(ToBt(origin));
    btTransform to = from;
    to.setOrigin(ToBt(origin + dir * maxDistance));
    ClosestSweep sweep(from.getOrigin(), to.getOrigin(), seen);
    m_impl->world.convexSweepTest(&sphere, from, to, sweep);
    if (m_impl->QuerySeesSwept(sweep.filter)) {
        // Takes the radius from the shape, so the lower limit applied above holds here too. It is
        // above zero, which makes a start in touch with a trigger a hit at distance 0.
        SweptAlong(m_impl->swept, sweep.filter, origin, ToGlm(to.getOrigin()), sphere.getRadius(),
                   [&](PhysicsBody& body, float fraction, const btVector3& normal, const btVector3& point) {
                       // Bullet's closest callback stores whatever it is handed, so without this
                       // test a farther trigger would replace a nearer hit.
                       if (fraction >= sweep.m_closestHitFraction)
                           return;
                       btCollisionWorld::LocalConvexResult result(body.object.get(), nullptr, normal, point,
                                                                  fraction);
                       sweep.addSingleResult(result, true);
                   });
    }
    if (!sweep.hasHit())
        return std::nullopt;
    return HitOn(sweep.m_hitCollisionObject, sweep.m_hitPointWorld, sweep.m_hitNormalWorld,
                 sweep.m_closestHitFraction, maxDistance);
}

// Does not call Sync: the sweep meets bodies in the poses they were last given. Bullet casts the
// shape against everything but boxes, then the listed boxes are cast directly, and the nearest
// accepted hit of both wins.
std::optional<RaycastHit> PhysicsWorld::SweepSolid(const Collider& self, int layer,
                                                   const btConvexShape& shape, const btTransform& from,
                                                   const btTransform& to) {
    SolidSweep sweep(from.getOrigin(), to.getOrigin());
    sweep.self = &self.gameObject();
    sweep.masks = &m_layerMasks;
    sweep.layer = layer;
    // Capsules and spheres (a capsule without a middle) meet boxes by the direct cast.
    float halfHeight = -1;
    // These values matter only once halfHeight is 0 or more. For other shapes it stays -1, no list
    // is handed over, and Bullet casts the boxes as well.
    float radius = 0;
    int upAxis = 1;
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        halfHeight = capsule.getHalfHeight();
        radius = capsule.getRadius();
        upAxis = capsule.getUpAxis();
    } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        halfHeight = 0;
        radius = static_cast<const btSphereShape&>(shape).getRadius();
    }
    // A list owned by the world and reused between sweeps, so its memory is kept. It holds the
    // last sweep's boxes until cleared.
    std::vector<PhysicsBody*>& boxes = m_impl->castBoxes;
    boxes.clear();
    if (halfHeight >= 0)
        sweep.boxes = &boxes;
    m_impl->world.convexSweepTest(&shape, from, to, sweep);
    if (!boxes.empty()) {
        // The capsule's segment runs from origin - half to origin + half. Only the starting
        // rotation is used, so the direct cast treats the move as pure translation.
        const glm::vec3 half = ToGlm(from.getBasis().getColumn(upAxis)) * halfHeight;
        const glm::vec3 origin = ToGlm(from.getOrigin());
        const glm::vec3 motion = ToGlm(to.getOrigin() - from.getOrigin());
        for (PhysicsBody* body : boxes) {
            const auto* box = static_cast<const btBoxShape*>(body->shape.get());
            auto hit =
                CapsuleBoxCast(origin - half, origin + half, radius, motion,
                               body->object->getWorldTransform(), ToGlm(box->getHalfExtentsWithMargin()));
            // Bullet's hits and the earlier boxes have already lowered the fraction, and a box
            // that is no nearer cannot change the result.
            if (!hit || hit->fraction >= sweep.m_closestHitFraction)
                continue;
            btCollisionWorld::LocalConvexResult result(body->object.get(), nullptr, ToBt(hit->normal),
                                                       ToBt(hit->point), hit->fraction);
            // Goes through SolidSweep's own override, so a box the shape is leaving or grazing is
            // passed over just like any other surface.
            sweep.addSingleResult(result, true);
        }
    }
    if (!sweep.hasHit())
        return std::nullopt;
    PhysicsBody* body = BodyOf(sweep.m_hitCollisionObject);
    if (body == nullptr)
        return std::nullopt;
    // The fraction is of the whole move, so the distance comes from its length: 0.25 of a move of
    // 2 is 0.5.
    const float length = (to.getOrigin() - from.getOrigin()).length();
    return RaycastHit{ToGlm(sweep.m_hitPointWorld), glm::normalize(ToGlm(sweep.m_hitNormalWorld)),
                      sweep.m_closestHitFraction * length, body->collider};
}

}  // namespace engine
