#include "engine/physics/DirectCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SweepGrid.h"

namespace engine {

namespace {

// The axis of the face of the box |x| <= extents nearest to `p`, a point inside it; `depth` gets
// how far inside it lies.
int NearestFace(const glm::vec3& p, const glm::vec3& extents, float& depth) {
    int axis = 0;
    depth = extents[0] - std::abs(p[0]);
    for (int i = 1; i < 3; ++i) {
        const float d = extents[i] - std::abs(p[i]);
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    return axis;
}

// What the direct algorithms share: one manifold that lists the shape the algorithm is named after
// first (the capsule of capsule-box, the sphere of the others) whatever the pair's order, so its
// normals point from the other shape towards it; no time of impact. The manifold is made only when
// the shapes first come within the contact distance: in a crowd most pairs of neighbouring boxes
// never touch, and an empty manifold would still be walked by every step's island building,
// solver set-up and contact report.
class DirectAlgorithm : public btActivatingCollisionAlgorithm {
public:
    DirectAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                    const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(info, body0, body1),
          m_first((swapped ? body1 : body0)->getCollisionObject()),
          m_second((swapped ? body0 : body1)->getCollisionObject()),
          m_swapped(swapped) {
        // The distance at which the manifold would keep its points, as the dispatcher sets it.
        m_reach = gContactBreakingThreshold;
        const auto* dispatcher = static_cast<const btCollisionDispatcher*>(m_dispatcher);
        if ((dispatcher->getDispatcherFlags() &
             btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD) != 0) {
            m_reach =
                btMin(m_first->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                      m_second->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
        }
    }
    ~DirectAlgorithm() override {
        if (m_manifold != nullptr)
            m_dispatcher->releaseManifold(m_manifold);
    }
    DirectAlgorithm(const DirectAlgorithm&) = delete;
    DirectAlgorithm& operator=(const DirectAlgorithm&) = delete;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_manifold != nullptr)
            manifolds.push_back(m_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) final {
        if (m_manifold != nullptr)
            result->setPersistentManifold(m_manifold);
        Collide(m_swapped ? *body1 : *body0, m_swapped ? *body0 : *body1, *result);
        if (m_manifold != nullptr && m_manifold->getNumContacts() > 0)
            result->refreshContactPoints();
    }

protected:
    // Adds the pair's contacts; `first` is the shape the algorithm is named after.
    virtual void Collide(const btCollisionObjectWrapper& first, const btCollisionObjectWrapper& second,
                         btManifoldResult& result) = 0;

    // How far apart the shapes may be and still keep a contact.
    btScalar Reach() const { return m_reach; }

    // One contact: the normal points from the second shape towards the first, the point lies on
    // the second, and the distance is negative while they overlap.
    void AddContact(btManifoldResult& result, const btVector3& normal, const btVector3& point,
                    btScalar distance) {
        if (distance > m_reach)
            return;  // the manifold would drop it at once
        if (m_manifold == nullptr) {
            m_manifold = m_dispatcher->getNewManifold(m_first, m_second);
            result.setPersistentManifold(m_manifold);
        }
        result.addContactPoint(normal, point, distance);
    }

    // Adds the contact of a sphere at `centre` (box frame) with the box; returns its signed
    // distance (negative while they overlap).
    float AddSphere(const glm::vec3& centre, float radius, const glm::vec3& extents,
                    const btTransform& boxPose, btManifoldResult& result) {
        glm::vec3 surface = glm::clamp(centre, -extents, extents);
        const glm::vec3 gap = centre - surface;
        const float gap2 = glm::dot(gap, gap);
        glm::vec3 normal(0.0f);
        float distance = 0;
        if (gap2 > 0) {
            const float length = std::sqrt(gap2);
            normal = gap / length;
            distance = length - radius;
        } else {
            // The centre is inside the box: it leaves through the nearest face.
            float inside = 0;
            const int axis = NearestFace(centre, extents, inside);
            const float side = centre[axis] < 0 ? -1.0f : 1.0f;
            normal[axis] = side;
            surface = centre;
            surface[axis] = side * extents[axis];
            distance = -inside - radius;
        }
        AddContact(result, boxPose.getBasis() * ToBt(normal), boxPose * ToBt(surface), distance);
        return distance;
    }

private:
    const btCollisionObject* m_first = nullptr;
    const btCollisionObject* m_second = nullptr;
    btPersistentManifold* m_manifold = nullptr;
    btScalar m_reach = 0;
    bool m_swapped = false;
};

// The capsule is its segment grown by its radius, so each contact is that of a sphere on the
// segment against the box: at both ends (a capsule lying on a face rests on two points) and where
// the segment comes closest when that lies between them (a capsule across an edge).
class CapsuleBoxAlgorithm final : public DirectAlgorithm {
public:
    using DirectAlgorithm::DirectAlgorithm;

private:
    void Collide(const btCollisionObjectWrapper& capsuleWrap, const btCollisionObjectWrapper& boxWrap,
                 btManifoldResult& result) override {
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap.getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap.getCollisionShape());

        const btTransform& boxPose = boxWrap.getWorldTransform();
        const btTransform& capsulePose = capsuleWrap.getWorldTransform();
        const btVector3 half = CapsuleHalfAxis(*capsule, capsulePose);
        const glm::vec3 a = ToGlm(boxPose.invXform(capsulePose.getOrigin() - half));
        const glm::vec3 b = ToGlm(boxPose.invXform(capsulePose.getOrigin() + half));
        const glm::vec3 extents = ToGlm(box->getHalfExtentsWithMargin());
        const float radius = capsule->getRadius();
        const float reach = radius + Reach();

        float closest = 0;
        const float distance2 = SegmentBoxDistance2(a, b, extents, &closest);
        if (distance2 <= reach * reach) {
            const float endA = AddSphere(a, radius, extents, boxPose, result);
            const float endB = AddSphere(b, radius, extents, boxPose, result);
            // Only a point clearly closer than both ends adds anything: along a face the ends do.
            constexpr float kClearlyCloser = 1e-3f;
            if (closest > 0 && closest < 1 &&
                std::sqrt(distance2) - radius < std::min(endA, endB) - kClearlyCloser)
                AddSphere(a + (b - a) * closest, radius, extents, boxPose, result);
        }
    }
};

// A sphere against a box is one sphere of the capsule-box test.
class SphereBoxAlgorithm final : public DirectAlgorithm {
public:
    using DirectAlgorithm::DirectAlgorithm;

private:
    void Collide(const btCollisionObjectWrapper& sphereWrap, const btCollisionObjectWrapper& boxWrap,
                 btManifoldResult& result) override {
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap.getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap.getCollisionShape());
        const btTransform& boxPose = boxWrap.getWorldTransform();
        const glm::vec3 centre = ToGlm(boxPose.invXform(sphereWrap.getWorldTransform().getOrigin()));
        const glm::vec3 extents = ToGlm(box->getHalfExtentsWithMargin());
        const float reach = sphere->getRadius() + Reach();
        const glm::vec3 gap = centre - glm::clamp(centre, -extents, extents);
        if (glm::dot(gap, gap) <= reach * reach)
            AddSphere(centre, sphere->getRadius(), extents, boxPose, result);
    }
};

// A sphere against a capsule is a point against a segment: one contact, along the line from the
// segment's closest point to the sphere's centre.
class SphereCapsuleAlgorithm final : public DirectAlgorithm {
public:
    using DirectAlgorithm::DirectAlgorithm;

private:
    void Collide(const btCollisionObjectWrapper& sphereWrap, const btCollisionObjectWrapper& capsuleWrap,
                 btManifoldResult& result) override {
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap.getCollisionShape());
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap.getCollisionShape());

        const btTransform& capsulePose = capsuleWrap.getWorldTransform();
        const btVector3 axis = capsulePose.getBasis().getColumn(capsule->getUpAxis());
        const btVector3 a = capsulePose.getOrigin() - axis * capsule->getHalfHeight();
        const btVector3 ab = axis * (2 * capsule->getHalfHeight());
        const btVector3 centre = sphereWrap.getWorldTransform().getOrigin();
        const btScalar length2 = ab.length2();
        const btScalar t =
            length2 > 0 ? btClamped((centre - a).dot(ab) / length2, btScalar(0), btScalar(1)) : 0;
        const btVector3 onAxis = a + ab * t;
        const btVector3 gap = centre - onAxis;
        const btScalar radii = sphere->getRadius() + capsule->getRadius();
        const btScalar reach = radii + Reach();
        const btScalar gap2 = gap.length2();
        if (gap2 <= reach * reach) {
            const btScalar distance = std::sqrt(gap2);
            btVector3 normal(0, 0, 0);
            if (distance > SIMD_EPSILON) {
                normal = gap / distance;
            } else {
                // A centre on the axis itself leaves sideways, across the capsule.
                btVector3 across;
                btPlaneSpace1(axis, normal, across);
            }
            AddContact(result, normal, onAxis + normal * capsule->getRadius(), distance - radii);
        }
    }
};

// Two capsules are two segments grown by their radii: one contact, along the line between the
// segments' closest points. Upright bodies in a crowd are most of these pairs.
class CapsuleCapsuleAlgorithm final : public DirectAlgorithm {
public:
    using DirectAlgorithm::DirectAlgorithm;

private:
    struct Segment {
        glm::vec3 start;
        glm::vec3 end;
        float radius;
    };
    static Segment SegmentOf(const btCollisionObjectWrapper& wrap) {
        const auto* capsule = static_cast<const btCapsuleShape*>(wrap.getCollisionShape());
        const btTransform& pose = wrap.getWorldTransform();
        const glm::vec3 centre = ToGlm(pose.getOrigin());
        const glm::vec3 half = ToGlm(CapsuleHalfAxis(*capsule, pose));
        return {centre - half, centre + half, capsule->getRadius()};
    }

    void Collide(const btCollisionObjectWrapper& firstWrap, const btCollisionObjectWrapper& secondWrap,
                 btManifoldResult& result) override {
        const Segment a = SegmentOf(firstWrap);
        const Segment b = SegmentOf(secondWrap);
        float s = 0;
        float t = 0;
        const float gap2 = SegmentSegmentDistance2(a.start, a.end, b.start, b.end, &s, &t);
        const float reach = a.radius + b.radius + Reach();
        if (gap2 > reach * reach)
            return;
        const glm::vec3 onA = a.start + (a.end - a.start) * s;
        const glm::vec3 onB = b.start + (b.end - b.start) * t;
        const float distance = std::sqrt(gap2);
        btVector3 normal(0, 0, 0);
        if (distance > SIMD_EPSILON) {
            normal = ToBt((onA - onB) / distance);
        } else {
            // Axes that meet: apart across both of them, or across the second one's when they
            // lie along each other.
            const btVector3 alongA = ToBt(a.end - a.start);
            const btVector3 alongB = ToBt(b.end - b.start);
            const btVector3 both = alongA.cross(alongB);
            if (both.length2() > SIMD_EPSILON) {
                normal = both.normalized();
            } else {
                btVector3 across;
                const btScalar length2 = alongB.length2();
                btPlaneSpace1(length2 > 0 ? alongB / std::sqrt(length2) : btVector3(0, 1, 0), normal, across);
            }
        }
        AddContact(result, normal, ToBt(onB) + normal * b.radius, distance - a.radius - b.radius);
    }
};

}  // namespace

btCollisionAlgorithm* CapsuleBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, body0, body1, m_swapped);
}

btCollisionAlgorithm* SphereBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
    return new (memory) SphereBoxAlgorithm(info, body0, body1, m_swapped);
}

btCollisionAlgorithm* SphereCapsuleCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleAlgorithm));
    return new (memory) SphereCapsuleAlgorithm(info, body0, body1, m_swapped);
}

btCollisionAlgorithm* CapsuleCapsuleCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleCapsuleAlgorithm));
    return new (memory) CapsuleCapsuleAlgorithm(info, body0, body1, false);
}

std::optional<CastHit> CapsuleBoxCast(const glm::vec3& a, const glm::vec3& b, float radius,
                                      const glm::vec3& motion, const btTransform& boxPose,
                                      const glm::vec3& halfExtents) {
    // Conservative advancement: the capsule cannot cover more than its gap to the box before it
    // touches, so it moves by that gap until the gap closes or the move runs out. The box frame
    // keeps the distance an exact segment-box one.
    constexpr int kMaxSteps = 64;
    constexpr float kTouching = 1e-4f;
    const glm::vec3 la = ToGlm(boxPose.invXform(ToBt(a)));
    const glm::vec3 lb = ToGlm(boxPose.invXform(ToBt(b)));
    const glm::vec3 lm = ToGlm(boxPose.getBasis().transpose() * ToBt(motion));
    const float length = glm::length(lm);
    float t = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        const glm::vec3 pa = la + lm * t;
        const glm::vec3 pb = lb + lm * t;
        float along = 0;
        const float gap = std::sqrt(SegmentBoxDistance2(pa, pb, halfExtents, &along)) - radius;
        if (gap <= kTouching) {
            const glm::vec3 p = pa + (pb - pa) * along;
            glm::vec3 q = glm::clamp(p, -halfExtents, halfExtents);
            glm::vec3 normal = p - q;
            const float outside = glm::length(normal);
            if (outside > 1e-6f) {
                normal /= outside;
            } else {
                // The segment reaches into the box: out through the nearest face.
                float inside = 0;
                const int axis = NearestFace(p, halfExtents, inside);
                normal = glm::vec3(0.0f);
                normal[axis] = p[axis] < 0 ? -1.0f : 1.0f;
                q[axis] = normal[axis] * halfExtents[axis];
            }
            return CastHit{t, ToGlm(boxPose.getBasis() * ToBt(normal)), ToGlm(boxPose * ToBt(q))};
        }
        if (length <= 0)
            return std::nullopt;
        t += gap / length;
        if (t > 1)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace engine
