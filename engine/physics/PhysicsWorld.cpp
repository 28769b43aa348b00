#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/DirectCollision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepGrid.h"

namespace engine {

namespace {

using LayerMasks = std::array<std::uint32_t, 32>;

PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}
PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

bool LayersMeet(const LayerMasks& masks, int a, int b) {
    return ((masks[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

// Whether two colliders may form a pair at all (simulation and events).
bool Pairable(const PhysicsBody& a, const PhysicsBody& b, const LayerMasks& masks) {
    if (a.owner == b.owner)
        return false;
    if (a.attachedBody && a.attachedBody == b.attachedBody)
        return false;
    if (!LayersMeet(masks, a.layer, b.layer) || ((a.excludeLayers >> b.layer) & 1u) != 0 ||
        ((b.excludeLayers >> a.layer) & 1u) != 0)
        return false;
    return a.isTrigger || b.isTrigger || a.movable || b.movable;
}

bool QueryAccepts(const PhysicsBody& body, std::uint32_t layerMask, QueryTriggerInteraction triggers,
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

// A Bullet ray or sweep callback that asks our layer and trigger filter first.
template <class Base>
struct Filtered final : Base {
    Filtered(const btVector3& from, const btVector3& to, QueryFilter f) : Base(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    QueryFilter filter;
};
using ClosestRay = Filtered<btCollisionWorld::ClosestRayResultCallback>;
using AllRays = Filtered<btCollisionWorld::AllHitsRayResultCallback>;
using ClosestSweep = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsBody* body = BodyOf(proxy);
        if (body == nullptr || body->isTrigger)
            return false;
        if (&body->collider->gameObject() == self)
            return false;
        if (!LayersMeet(*masks, layer, body->layer))
            return false;
        if (boxes != nullptr && body->shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            boxes->push_back(body);  // cast directly afterwards
            return false;
        }
        return true;
    }
    // A surface the shape is leaving, or grazing within a few degrees (already touching it within
    // the cast's tolerance), does not stop the move.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 move = m_convexToWorld - m_convexFromWorld;
        const btScalar length = move.length() * normal.length();
        if (length <= 0 || normal.dot(move) > -0.1f * length)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const GameObject* self = nullptr;
    const LayerMasks* masks = nullptr;
    int layer = 0;
    // When set, boxes the sweep meets are listed here instead of cast by Bullet.
    std::vector<PhysicsBody*>* boxes = nullptr;
};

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

btTransform PoseOf(const Collider& c) {
    const Transform& t = c.transform();
    btTransform pose;
    if (t.parent() == nullptr) {
        // Root objects (nearly every moving one): no need to build the world matrix.
        const glm::quat q = t.localRotation();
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

bool PoseIsFinite(const Transform& t) {
    if (t.parent() == nullptr)
        return Finite(t.localPosition()) && Finite(t.localRotation()) && Finite(t.localScale());
    return Finite(t.position()) && Finite(t.rotation()) && Finite(t.lossyScale());
}

float Damping(float drag) {
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

// The component callback each kind of report goes to: enter, stay, exit.
constexpr std::uint16_t kTriggerCallbacks[] = {kCallsTriggerEnter, kCallsTriggerStay, kCallsTriggerExit};
constexpr std::uint16_t kCollisionCallbacks[] = {kCallsCollisionEnter, kCallsCollisionStay,
                                                 kCallsCollisionExit};

bool Hears(const GameObject& object, int kind, bool trigger) {
    return object.Hears(trigger ? kTriggerCallbacks[kind] : kCollisionCallbacks[kind]);
}

void DeliverTo(GameObject& object, int kind, bool trigger, Collider& other, const Collision* collision) {
    static const char* const kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static const char* const kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    // An object on its way out (deactivated mid-walk) hears nothing, whatever its component order.
    if (!object.activeInHierarchy() || !Hears(object, kind, trigger))
        return;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c == nullptr || !c->isActiveAndEnabled())
            continue;
        const char* what = trigger ? kTriggerNames[kind] : kCollisionNames[kind];
        try {
            if (trigger) {
                if (kind == 0)
                    c->OnTriggerEnter(other);
                if (kind == 1)
                    c->OnTriggerStay(other);
                if (kind == 2)
                    c->OnTriggerExit(other);
            } else {
                if (kind == 0)
                    c->OnCollisionEnter(*collision);
                if (kind == 1)
                    c->OnCollisionStay(*collision);
                if (kind == 2)
                    c->OnCollisionExit(*collision);
            }
        } catch (const std::exception& e) {
            ReportCallbackException(*c, what, &e);
        } catch (...) {
            ReportCallbackException(*c, what, nullptr);
        }
    }
}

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

// Calls visit(body, fraction, normal, point) for each swept trigger the filter accepts that a
// sphere of `reach` moved from-to runs into: the fraction of the way, the trigger's surface normal
// and point there. A ray (reach 0) starting inside one reports nothing, as Bullet's rays do; a
// sphere cast starting in touch hits at once.
template <class Visit>
void SweptAlong(const std::vector<PhysicsBody*>& swept, const QueryFilter& filter, const glm::vec3& from,
                const glm::vec3& to, float reach, Visit&& visit) {
    const glm::vec3 d = to - from;
    const float length2 = glm::dot(d, d);
    if (length2 <= 0)
        return;
    for (PhysicsBody* body : swept) {
        if (((filter.layerMask >> body->layer) & 1u) == 0)
            continue;
        const glm::vec3 centre = ToGlm(body->object->getWorldTransform().getOrigin());
        const float radius = static_cast<const btSphereShape*>(body->shape.get())->getRadius();
        const float r = radius + reach;
        const glm::vec3 m = from - centre;
        const float b = glm::dot(m, d);
        const float c = glm::dot(m, m) - r * r;
        float t = 0;
        glm::vec3 normal;
        if (c <= 0) {
            if (reach <= 0)
                continue;
            normal = glm::dot(m, m) > 0 ? glm::normalize(m) : -glm::normalize(d);
        } else {
            const float disc = b * b - length2 * c;
            if (b > 0 || disc < 0)
                continue;
            t = (-b - std::sqrt(disc)) / length2;
            if (t > 1)
                continue;
            normal = glm::normalize(m + d * t);
        }
        visit(*body, t, ToBt(normal), ToBt(centre + normal * radius));
    }
}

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

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    CapsuleBoxCreateFunc capsuleBox{false};
    CapsuleBoxCreateFunc boxCapsule{true};
    SphereBoxCreateFunc sphereBox{false};
    SphereBoxCreateFunc boxSphere{true};
    SphereCapsuleCreateFunc sphereCapsule{false};
    SphereCapsuleCreateFunc capsuleSphere{true};
    CapsuleCapsuleCreateFunc capsuleCapsule;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::vector<PhysicsBody*> swept;  // bodies kept out of `world`, in no particular order
    std::array<std::uint32_t, 32> sweptPerLayer{};
    std::uint32_t sweptLayers = 0;  // bit i set while some swept body is on layer i
    // Whether a query can see any swept body at all.
    bool QuerySeesSwept(const QueryFilter& filter) const {
        return (filter.layerMask & sweptLayers) != 0 && filter.SeesTriggers();
    }
    std::vector<SweepTarget> targets;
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

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    m_layerMasks.fill(kAllLayers);
    m_impl->filter.masks = &m_layerMasks;
    m_impl->world.getPairCache()->setOverlapFilterCallback(&m_impl->filter);
    m_impl->world.setGravity(ToBt(m_gravity));
    m_impl->dispatcher.setNearCallback(&Dispatcher::NearCallback);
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
    m_impl->broadphase.m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects must leave the world before they are deleted.
    for (auto& body : m_bodies) {
        DestroyBulletObject(*body);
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
    if (body->rigidbody != nullptr && body->rigidbody->m_primary == body) {
        body->rigidbody->m_primary = nullptr;
        MarkObjectDirty(collider.gameObject());
    }
    // The last body takes the leaver's place: many leaving at once would otherwise shift the list
    // once for each.
    std::unique_ptr<PhysicsBody> owned = std::move(m_bodies[body->index]);
    if (body->index + 1 != m_bodies.size()) {
        m_bodies[body->index] = std::move(m_bodies.back());
        m_bodies[body->index]->index = body->index;
    }
    m_bodies.pop_back();
    collider.m_body = nullptr;
    collider.m_world = nullptr;
    EndPairsOf(collider, notify);
}

void PhysicsWorld::EndPairsOf(Collider& collider, bool notify) {
    auto involved = [&](const PairState& pair) {
        return pair.a.Id() == collider.Id() || pair.b.Id() == collider.Id();
    };
    std::vector<PairState> ended;  // by key, as m_pairs is
    for (const PairState& pair : m_pairs) {
        if (involved(pair))
            ended.push_back(pair);
    }
    if (ended.empty())
        return;
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(), involved), m_pairs.end());
    if (!notify)
        return;
    for (const PairState& pair : ended) {
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        if (a == nullptr || b == nullptr)
            continue;
        if (pair.trigger) {
            DeliverTo(a->gameObject(), 2, true, *b, nullptr);
            DeliverTo(b->gameObject(), 2, true, *a, nullptr);
        } else {
            Collision toA{b, a, b->attachedRigidbody(), {}, {}, {}};
            Collision toB{a, b, a->attachedRigidbody(), {}, {}, {}};
            DeliverTo(a->gameObject(), 2, false, *b, &toA);
            DeliverTo(b->gameObject(), 2, false, *a, &toB);
        }
    }
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    rb.m_world = this;
    if (std::find(m_rigidbodies.begin(), m_rigidbodies.end(), &rb) == m_rigidbodies.end())
        m_rigidbodies.push_back(&rb);
    MarkObjectDirty(rb.gameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (rb.m_primary != nullptr) {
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
        if (collider != nullptr && collider->m_world == this && collider->m_body != nullptr)
            collider->m_body->dirty = true;
    }
    for (const Transform* child : object.transform().children())
        MarkObjectDirty(child->gameObject());
}

// ----- Bullet objects -----

void PhysicsWorld::DestroyBulletObject(PhysicsBody& body) {
    if (body.object != nullptr) {
        if (body.swept) {
            auto& swept = m_impl->swept;
            auto it = std::find(swept.begin(), swept.end(), &body);
            if (it != swept.end()) {
                *it = swept.back();
                swept.pop_back();
                const auto layer = static_cast<std::size_t>(body.layer);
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

void PhysicsWorld::Rebuild(PhysicsBody& body) {
    Collider& c = *body.collider;
    btVector3 keepVelocity(0, 0, 0);
    btVector3 keepAngular(0, 0, 0);
    const bool wasDynamic = body.rigid() != nullptr;
    if (wasDynamic) {
        keepVelocity = body.rigid()->getLinearVelocity();
        keepAngular = body.rigid()->getAngularVelocity();
    }
    DestroyBulletObject(body);

    body.shape.reset(c.CreateShape());
    body.key = c.CurrentShapeKey();
    body.layer = c.gameObject().layer();
    body.isTrigger = c.IsTrigger();
    body.continuous = c.IsContinuous();
    body.excludeLayers = c.settings().excludeLayers.value;
    Rigidbody* attached = c.attachedRigidbody();
    body.reportedBody = attached;
    const bool attachedLive = attached != nullptr && attached->isActiveAndEnabled();
    body.attachedBody = attachedLive ? attached->Id() : ObjectId{};
    body.movable = attachedLive || c.IsCharacterController();

    Rigidbody* own = c.GetComponent<Rigidbody>();
    const bool ownLive = own != nullptr && own->isActiveAndEnabled();
    body.ownBody = ownLive ? own->Id() : ObjectId{};
    if (body.rigidbody != nullptr && body.rigidbody->m_primary == &body)
        body.rigidbody->m_primary = nullptr;
    body.rigidbody = nullptr;
    body.dynamic = ownLive && !own->isKinematic && !c.IsTrigger() && !c.IsCharacterController() &&
                   (own->m_primary == nullptr || own->m_primary == &body);

    const btTransform pose = PoseOf(c);
    if (body.dynamic) {
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(own->mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(own->mass, nullptr, body.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setLinearVelocity(wasDynamic ? keepVelocity : ToBt(own->m_velocity));
        rigid->setAngularVelocity(wasDynamic ? keepAngular : ToBt(own->m_angularVelocity));
        if (c.IsContinuous()) {
            btVector3 sphereCenter;
            btScalar sphereRadius = 0;
            body.shape->getBoundingSphere(sphereCenter, sphereRadius);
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
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.IsTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.object->setCollisionFlags(flags);
    }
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
    if (!body.hasPreviousStepPose)
        body.previousStepPose = pose;
    body.dirty = false;
    File(body, ListOf(body));
}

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

void PhysicsWorld::Unfile(PhysicsBody& body) {
    if (body.list < 0)
        return;
    auto& from = m_lists[static_cast<std::size_t>(body.list)];
    from[body.listedAt] = from.back();
    from[body.listedAt]->listedAt = body.listedAt;
    from.pop_back();
    body.list = -1;
}

void PhysicsWorld::ApplyBodySettings(PhysicsBody& body) {
    btRigidBody* r = body.rigid();
    Rigidbody& rb = *body.rigidbody;
    if (rb.mass <= 0)
        rb.mass = 1.0f;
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

// ----- the step -----

void PhysicsWorld::SyncBody(PhysicsBody& body) {
    Collider& c = *body.collider;
    Transform& t = c.transform();
    if (t.Version() != body.transformVersion && !PoseIsFinite(t)) {
        // Bullet does not survive NaN boxes: keep the last good pose until the transform is fixed.
        if (!body.reportedBadPose) {
            log::Error(
                "Collider on '{}' has a non-finite position, rotation or scale; it keeps its last pose",
                c.gameObject().Name());
            body.reportedBadPose = true;
        }
        return;
    }
    body.reportedBadPose = false;
    if (!m_syncingForStep && !body.dirty) {
        // Queries see poses moved by code at once; shape and setting edits wait for the step.
        if (t.Version() == body.transformVersion)
            return;
        if (c.CurrentShapeKey() != body.key) {
            Rebuild(body);  // scaled
            return;
        }
        body.object->setWorldTransform(PoseOf(c));
        if (!body.swept)
            m_impl->world.updateSingleAabb(body.object.get());
        body.moved = true;
        body.transformVersion = t.Version();
        return;
    }
    if (!body.dirty) {
        // Changes that need a new Bullet object.
        if (c.IsTrigger() != body.isTrigger || c.IsContinuous() != body.continuous ||
            c.gameObject().layer() != body.layer || c.settings().excludeLayers.value != body.excludeLayers)
            body.dirty = true;
        if (body.ownBody) {
            auto* own = static_cast<Rigidbody*>(Object::Resolve(body.ownBody));
            if (own == nullptr) {
                body.dirty = true;
            } else if (body.dynamic == own->isKinematic &&
                       (own->m_primary == nullptr || own->m_primary == &body)) {
                body.dirty = true;
            } else if (!body.dynamic && own->isKinematic &&
                       (own->m_hasMovePosition || own->m_hasMoveRotation)) {
                if (own->m_hasMovePosition)
                    t.SetPosition(own->m_movePosition);
                if (own->m_hasMoveRotation)
                    t.SetRotation(own->m_moveRotation);
                own->m_hasMovePosition = own->m_hasMoveRotation = false;
            }
        }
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
        const btVector3 force = ToBt(rb.m_force + rb.m_acceleration * rb.mass);
        if (!force.fuzzyZero())
            r->applyCentralForce(force);
        rb.m_force = rb.m_acceleration = glm::vec3(0.0f);
        body.transformVersion = t.Version();
        return;
    }
    if (t.Version() != body.transformVersion) {
        body.object->setWorldTransform(PoseOf(c));
        // The step refreshes the boxes of what moved itself; queries need it now.
        if (!m_syncingForStep && !body.swept)
            m_impl->world.updateSingleAabb(body.object.get());
        body.moved = true;
        body.transformVersion = t.Version();
    }
}

void PhysicsWorld::Sync(std::uint32_t layers, bool triggers) {
    if (m_syncingForStep) {
        // The step brings every body up to date, in the order they joined.
        for (std::size_t i = 0; i < m_bodies.size(); ++i)
            SyncBody(*m_bodies[i]);
        return;
    }
    // A body still to be built has no layer or trigger flag of its own yet.
    SyncList(m_lists[kUnbuiltList]);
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
        SyncBody(*body);
        if (i < list.size() && list[i] == body)
            ++i;  // else it was filed elsewhere and the last body took its place
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& body : m_bodies) {
        if (!body->dynamic || body->rigidbody == nullptr)
            continue;
        Collider& c = *body->collider;
        Transform& t = c.transform();
        const btTransform& pose = body->rigid()->getWorldTransform();
        const glm::quat rotation = ToGlm(pose.getRotation());
        const glm::vec3 offset = rotation * (c.settings().center * glm::abs(t.lossyScale()));
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()) - offset, rotation);
        // Read back at once: the version kept must be one whose pose was read, so that a move of
        // an ancestor before the next step still reaches this transform (see Transform::Version).
        t.localToWorldMatrix();
        body->transformVersion = t.Version();
        body->pointVelocity = ToGlm(body->rigid()->getLinearVelocity());
    }
}

PhysicsWorld::PairId PhysicsWorld::PairKey(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.InstanceId();
    const std::uint64_t y = b.InstanceId();
    return x < y ? PairId{x, y} : PairId{y, x};
}

void PhysicsWorld::CollectPairs(FoundPairs& out) {
    btCollisionDispatcher& dispatcher = m_impl->dispatcher;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        PhysicsBody* b0 = BodyOf(m->getBody0());
        PhysicsBody* b1 = BodyOf(m->getBody1());
        if (b0 == nullptr || b1 == nullptr)
            continue;
        bool touching = false;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            if (m->getContactPoint(p).getDistance() <= 0)
                touching = true;
        }
        if (!touching)
            continue;
        // Most of a crowd's contacts have no listener on either side (body against body, body
        // against floor). They are counted, not followed: nothing would be told of their start,
        // stay or end. An object that starts listening meets such a pair as new at its next step.
        const std::uint16_t any = b0->isTrigger || b1->isTrigger ? kCallsAnyTrigger : kCallsAnyCollision;
        if (!b0->owner->Hears(any) && !b1->owner->Hears(any)) {
            ++out.unheard;
            continue;
        }
        PairState& pair = NewPair(out, *b0, *b1);
        if (pair.trigger)
            continue;
        const bool zeroIsA = pair.a.Id() == b0->collider->Id();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > 0)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            ContactPoint cp;
            cp.separation = pt.getDistance();
            if (zeroIsA) {
                cp.point = ToGlm(pt.getPositionWorldOnB());
                cp.normal = ToGlm(pt.m_normalWorldOnB);
            } else {
                cp.point = ToGlm(pt.getPositionWorldOnA());
                cp.normal = -ToGlm(pt.m_normalWorldOnB);
            }
            out.contacts.push_back(cp);
            ++pair.contactCount;
        }
    }
    out.fromManifolds = out.pairs.size();
}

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

PhysicsWorld::PairState& PhysicsWorld::NewPair(FoundPairs& out, const PhysicsBody& x, const PhysicsBody& y) {
    Collider* cx = x.collider;
    Collider* cy = y.collider;
    PairState& pair = out.pairs.emplace_back();
    const bool xIsA = cx->InstanceId() < cy->InstanceId();
    pair.key = PairKey(*cx, *cy);
    pair.a = xIsA ? cx : cy;
    pair.b = xIsA ? cy : cx;
    pair.trigger = x.isTrigger || y.isTrigger;
    pair.firstContact = static_cast<std::uint32_t>(out.contacts.size());
    pair.contactCount = 0;
    return pair;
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

void PhysicsWorld::FixedStep(float fixedDelta) {
    if (fixedDelta <= 0)
        return;
    m_lastDelta = fixedDelta;
    m_syncingForStep = true;
    Sync();
    m_syncingForStep = false;
    for (auto& body : m_bodies) {
        if (body->object != nullptr && !body->dynamic)
            body->object->forceActivationState(body->moved ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    m_impl->world.stepSimulation(fixedDelta, 0, fixedDelta);
    WriteBack();

    FoundPairs& current = m_impl->found;
    current.Clear();
    CollectPairs(current);
    for (auto& body : m_bodies) {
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
        if (!body->dynamic && body->hasPreviousStepPose) {
            body->pointVelocity = ToGlm(now.getOrigin() - body->previousStepPose.getOrigin()) / fixedDelta;
        }
        body->previousStepPose = now;
        body->hasPreviousStepPose = true;
        body->moved = false;
    }
    ++m_stepCount;
    Dispatch(current);
}

void PhysicsWorld::Dispatch(FoundPairs& found) {
    Impl& impl = *m_impl;
    // This step's pairs by key, each once.
    impl.order.resize(found.pairs.size());
    for (std::uint32_t i = 0; i < impl.order.size(); ++i)
        impl.order[i] = i;
    std::sort(impl.order.begin(), impl.order.end(), [&](std::uint32_t x, std::uint32_t y) {
        const PairId& kx = found.pairs[x].key;
        const PairId& ky = found.pairs[y].key;
        return kx != ky ? kx < ky : x < y;
    });
    std::vector<PairState>& current = impl.current;
    current.clear();
    for (std::uint32_t i : impl.order) {
        const PairState& pair = found.pairs[i];
        if (current.empty() || current.back().key != pair.key) {
            current.push_back(pair);
            continue;
        }
        // Two manifolds of one pair pool their points; a sweep adds nothing to what was found.
        if (i < found.fromManifolds && pair.contactCount > 0) {
            PairState& kept = current.back();
            const auto first = static_cast<std::uint32_t>(found.contacts.size());
            found.contacts.reserve(first + kept.contactCount + pair.contactCount);
            for (std::uint32_t k = 0; k < kept.contactCount; ++k)
                found.contacts.push_back(found.contacts[kept.firstContact + k]);
            for (std::uint32_t k = 0; k < pair.contactCount; ++k)
                found.contacts.push_back(found.contacts[pair.firstContact + k]);
            kept.firstContact = first;
            kept.contactCount += pair.contactCount;
        }
    }

    // Against the last step's pairs (both sorted by key): which end, which go on.
    impl.ended.clear();
    impl.stays.assign(current.size(), 0);
    std::size_t j = 0;
    for (const PairState& old : m_pairs) {
        while (j < current.size() && current[j].key < old.key)
            ++j;
        if (j < current.size() && current[j].key == old.key) {
            impl.stays[j] = 1;
        } else {
            impl.ended.push_back(old);
        }
    }
    m_pairs.assign(current.begin(), current.end());
    m_unheardPairs = found.unheard;

    // Exits first, then stays, then enters, each by key.
    for (const PairState& pair : impl.ended)
        Deliver(pair, 2, nullptr);
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (impl.stays[i])
            Deliver(current[i], 1, &found);
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!impl.stays[i])
            Deliver(current[i], 0, &found);
    }
}

bool PhysicsWorld::HasPair(const PairId& key) const {
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                               [](const PairState& pair, const PairId& k) { return pair.key < k; });
    return it != m_pairs.end() && it->key == key;
}

void PhysicsWorld::Deliver(const PairState& pair, int kind, const FoundPairs* found) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (a == nullptr || b == nullptr)
        return;
    // A handler may have taken one side out of the world (its exit was sent then).
    if (kind != 2 && !HasPair(pair.key))
        return;
    auto stillOn = [&] {
        return (kind == 2 || HasPair(pair.key)) && pair.a.Get() != nullptr && pair.b.Get() != nullptr;
    };
    // In a crowd most pairs have no one listening on either side.
    const bool aHears = Hears(a->gameObject(), kind, pair.trigger);
    const bool bHears = Hears(b->gameObject(), kind, pair.trigger);
    if (!aHears && !bHears)
        return;
    if (pair.trigger) {
        DeliverTo(a->gameObject(), kind, true, *b, nullptr);
        if (stillOn())
            DeliverTo(b->gameObject(), kind, true, *a, nullptr);
        return;
    }
    const glm::vec3 va = a->m_body ? a->m_body->pointVelocity : glm::vec3(0.0f);
    const glm::vec3 vb = b->m_body ? b->m_body->pointVelocity : glm::vec3(0.0f);
    // Reused from pair to pair, so their point lists keep their room.
    Collision& toA = m_impl->toA;
    Collision& toB = m_impl->toB;
    // What `self` is told about `other`.
    auto address = [](Collision& report, Collider* self, Collider* other, glm::vec3 relativeVelocity) {
        report.collider = other;
        report.thisCollider = self;
        report.rigidbody =
            other->m_body != nullptr ? other->m_body->reportedBody.Get() : other->attachedRigidbody();
        report.relativeVelocity = relativeVelocity;
        report.normal = glm::vec3(0.0f);
        report.contacts.clear();
    };
    address(toA, a, b, vb - va);
    address(toB, b, a, va - vb);
    if (kind != 2 && found != nullptr) {
        const auto first = found->contacts.begin() + pair.firstContact;
        toA.contacts.assign(first, first + pair.contactCount);
        toB.contacts.assign(first, first + pair.contactCount);
        glm::vec3 sum(0.0f);
        for (auto& cp : toB.contacts) {
            // Seen from b: the point lies on a's surface and the normal points towards b.
            cp.point += cp.normal * cp.separation;
            cp.normal = -cp.normal;
            sum += cp.normal;
        }
        if (glm::length(sum) > 0)
            toB.normal = glm::normalize(sum);
        toA.normal = -toB.normal;
    }
    DeliverTo(a->gameObject(), kind, false, *b, &toA);
    if (stillOn())
        DeliverTo(b->gameObject(), kind, false, *a, &toB);
}

// ----- queries -----

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    const QueryFilter seen{layerMask, triggers, queriesHitTriggers};
    Sync(seen.layerMask, seen.SeesTriggers());
    btSphereShape sphere(std::max(radius, 1e-4f));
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
            if (glm::dot(gap, gap) <= r * r)
                collector.found.push_back(body->collider);
        }
    }
    return collector.found;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    if (glm::length(direction) <= 0 || maxDistance <= 0)
        return std::nullopt;
    const QueryFilter seen{layerMask, triggers, queriesHitTriggers};
    Sync(seen.layerMask, seen.SeesTriggers());
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    ClosestRay ray(from, to, seen);
    m_impl->world.rayTest(from, to, ray);
    if (m_impl->QuerySeesSwept(ray.filter)) {
        SweptAlong(m_impl->swept, ray.filter, origin, ToGlm(to), 0.0f,
                   [&](PhysicsBody& body, float fraction, const btVector3& normal, const btVector3&) {
                       if (fraction >= ray.m_closestHitFraction)
                           return;
                       btCollisionWorld::LocalRayResult result(body.object.get(), nullptr, normal, fraction);
                       ray.addSingleResult(result, true);
                   });
    }
    if (!ray.hasHit())
        return std::nullopt;
    PhysicsBody* body = BodyOf(ray.m_collisionObject);
    if (body == nullptr)
        return std::nullopt;
    return RaycastHit{ToGlm(ray.m_hitPointWorld), glm::normalize(ToGlm(ray.m_hitNormalWorld)),
                      ray.m_closestHitFraction * maxDistance, body->collider};
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (glm::length(direction) <= 0 || maxDistance <= 0)
        return hits;
    const QueryFilter seen{layerMask, triggers, queriesHitTriggers};
    Sync(seen.layerMask, seen.SeesTriggers());
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    AllRays ray(from, to, seen);
    m_impl->world.rayTest(from, to, ray);
    if (m_impl->QuerySeesSwept(ray.filter)) {
        SweptAlong(m_impl->swept, ray.filter, origin, ToGlm(to), 0.0f,
                   [&](PhysicsBody& body, float fraction, const btVector3& normal, const btVector3&) {
                       btCollisionWorld::LocalRayResult result(body.object.get(), nullptr, normal, fraction);
                       ray.addSingleResult(result, true);
                   });
    }
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        PhysicsBody* body = BodyOf(ray.m_collisionObjects[i]);
        if (body == nullptr)
            continue;
        RaycastHit hit{ToGlm(ray.m_hitPointWorld[i]), glm::normalize(ToGlm(ray.m_hitNormalWorld[i])),
                       ray.m_hitFractions[i] * maxDistance, body->collider};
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
        SweptAlong(m_impl->swept, sweep.filter, origin, ToGlm(to.getOrigin()), sphere.getRadius(),
                   [&](PhysicsBody& body, float fraction, const btVector3& normal, const btVector3& point) {
                       if (fraction >= sweep.m_closestHitFraction)
                           return;
                       btCollisionWorld::LocalConvexResult result(body.object.get(), nullptr, normal, point,
                                                                  fraction);
                       sweep.addSingleResult(result, true);
                   });
    }
    if (!sweep.hasHit())
        return std::nullopt;
    PhysicsBody* body = BodyOf(sweep.m_hitCollisionObject);
    if (body == nullptr)
        return std::nullopt;
    return RaycastHit{ToGlm(sweep.m_hitPointWorld), glm::normalize(ToGlm(sweep.m_hitNormalWorld)),
                      sweep.m_closestHitFraction * maxDistance, body->collider};
}

std::optional<RaycastHit> PhysicsWorld::SweepSolid(const Collider& self, int layer,
                                                   const btConvexShape& shape, const btTransform& from,
                                                   const btTransform& to) {
    SolidSweep sweep(from.getOrigin(), to.getOrigin());
    sweep.self = &self.gameObject();
    sweep.masks = &m_layerMasks;
    sweep.layer = layer;
    // Capsules and spheres (a capsule without a middle) meet boxes by the direct cast.
    float halfHeight = -1;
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
    std::vector<PhysicsBody*>& boxes = m_impl->castBoxes;
    boxes.clear();
    if (halfHeight >= 0)
        sweep.boxes = &boxes;
    m_impl->world.convexSweepTest(&shape, from, to, sweep);
    if (!boxes.empty()) {
        const glm::vec3 half = ToGlm(from.getBasis().getColumn(upAxis)) * halfHeight;
        const glm::vec3 origin = ToGlm(from.getOrigin());
        const glm::vec3 motion = ToGlm(to.getOrigin() - from.getOrigin());
        for (PhysicsBody* body : boxes) {
            const auto* box = static_cast<const btBoxShape*>(body->shape.get());
            auto hit =
                CapsuleBoxCast(origin - half, origin + half, radius, motion,
                               body->object->getWorldTransform(), ToGlm(box->getHalfExtentsWithMargin()));
            if (!hit || hit->fraction >= sweep.m_closestHitFraction)
                continue;
            btCollisionWorld::LocalConvexResult result(body->object.get(), nullptr, ToBt(hit->normal),
                                                       ToBt(hit->point), hit->fraction);
            sweep.addSingleResult(result, true);
        }
    }
    if (!sweep.hasHit())
        return std::nullopt;
    PhysicsBody* body = BodyOf(sweep.m_hitCollisionObject);
    if (body == nullptr)
        return std::nullopt;
    const float length = (to.getOrigin() - from.getOrigin()).length();
    return RaycastHit{ToGlm(sweep.m_hitPointWorld), glm::normalize(ToGlm(sweep.m_hitNormalWorld)),
                      sweep.m_closestHitFraction * length, body->collider};
}

}  // namespace engine
