#pragma once
// The physics world of an engine (a Subsystem): one Bullet dynamics world holding every enabled
// collider but continuous trigger spheres (bullets), which the world sweeps itself, exactly and
// far more cheaply, for their pairs and query hits. Each fixed step it syncs kinematic and static
// colliders from their transforms, steps the simulation, writes dynamic bodies back to their
// transforms, and then dispatches trigger and contact enter / stay / exit to the enabled
// components of both objects, exactly once per change. A pair counts only while the shapes really touch
// (contact distance <= 0). A collider that leaves the world (disabled, object deactivated or destroyed) ends
// its pairs at once, with exits sent while both sides still exist.
//
// Pairs need at least one side to be a trigger, a Rigidbody (dynamic or kinematic) or a character
// controller; two plain static solids never pair. The layer-collision matrix decides which layers
// meet at all, both for simulation and events; queries filter by their own layer mask.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class btConvexShape;
class btTransform;

namespace engine {

class Rigidbody;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, added on first use.
    static PhysicsWorld& Get();

    // ----- configuration -----
    glm::vec3 gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& g);
    // What queries with QueryTriggerInteraction::UseGlobal do about triggers.
    bool queriesHitTriggers = true;

    // Layer-collision matrix (symmetric; all layers meet by default).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Bit i set when `layer` meets layer i.
    std::uint32_t GetLayerCollisionMask(int layer) const;
    void ResetLayerCollisions();

    // ----- the fixed step (driven by Engine::Frame) -----
    void FixedStep(float fixedDelta) override;

    // ----- queries (see the current poses of all colliders) -----
    // Colliders whose shape overlaps the sphere (distance <= 0).
    std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The closest hit along the ray within maxDistance metres; `direction` need not be unit.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = 1000.0f, std::uint32_t layerMask = kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, nearest first (one hit per collider).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = 1000.0f, std::uint32_t layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept along the ray; distance is how far its centre travelled.
    std::optional<RaycastHit> SphereCast(
        const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance = 1000.0f,
        std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ----- introspection -----
    std::size_t ColliderCount() const { return m_bodies.size(); }
    // Pairs in touch after the last step, those nobody listens to included.
    std::size_t PairCount() const { return m_pairs.size() + m_unheardPairs; }
    std::uint64_t StepCount() const { return m_stepCount; }

    // ----- used by colliders, bodies and controllers -----
    void Add(Collider& collider);
    // Ends the collider's pairs; `notify` sends their exits (not while it is being destroyed).
    void Remove(Collider& collider, bool notify = true);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    // Closest solid hit of `shape` swept from `from` to `to`, ignoring `self`'s object and
    // layers that `layer` does not meet. Distance is along the sweep.
    std::optional<RaycastHit> SweepSolid(const Collider& self, int layer, const btConvexShape& shape,
                                         const btTransform& from, const btTransform& to);
    // Brings colliders up to date with their transforms before a query: only what it can see
    // (bodies on `layers`, and triggers only when `triggers`), so a solid sweep through the crowd
    // does not re-pose every bullet in flight. The step syncs every collider itself.
    void Sync(std::uint32_t layers = kAllLayers, bool triggers = true);

    // Which report of a pair is sent: the step it starts touching, each step it stays, the step it
    // ends (or one side leaves the world).
    enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

private:
    struct Impl;
    // What Raycast and RaycastAll share: an empty ray finds nothing (`Result{}`); otherwise what the
    // query can see is synced and the ray, `maxDistance` along the unit direction, is cast through
    // Bullet's world and the swept triggers into a `Collector` (a filtered Bullet ray callback),
    // which `read(collector)` turns into the result.
    template <class Collector, class Result, class Read>
    Result CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   std::uint32_t layerMask, QueryTriggerInteraction triggers, Read&& read);
    // Two colliders named by their creation order (instance ids), lower first. Slot indexes would
    // do as names but are reused most-recent first, so a second game in the same process would
    // meet its pairs, and send their events, in another order.
    struct PairId {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        auto operator<=>(const PairId&) const = default;
    };
    // Two colliders in touch; `a` was created first.
    struct PairState {
        PairId key;
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        // Its points (on b's surface, normals towards a) among the step's FoundPairs::contacts.
        std::uint32_t firstContact = 0;
        std::uint32_t contactCount = 0;
    };
    // What one step found, in the order found: Bullet's manifolds first, then the sweeps. A pair
    // may come up more than once: the first time counts, though two manifolds pool their points.
    struct FoundPairs {
        std::vector<PairState> pairs;
        std::vector<ContactPoint> contacts;
        std::size_t fromManifolds = 0;  // pairs[0, fromManifolds) came from manifolds
        std::size_t unheard = 0;        // manifold pairs in touch that nobody listens to
        void Clear() {
            pairs.clear();
            contacts.clear();
            fromManifolds = 0;
            unheard = 0;
        }
    };

    void Rebuild(PhysicsBody& body);
    // Query lists: a body is filed by the layer and trigger flag it was built with, so a query
    // walks only the bodies it can see (an overlap on one layer does not walk a crowd on another); bodies
    // still to be built wait in their own list, which every query walks.
    static constexpr int kUnbuiltList = 64;
    static int ListOf(const PhysicsBody& body);
    void File(PhysicsBody& body, int list);
    void Unfile(PhysicsBody& body);
    // Syncs every body of the list; a rebuild may file one elsewhere while it is walked.
    void SyncList(std::vector<PhysicsBody*>& list);
    void DestroyBulletObject(PhysicsBody& body);
    // Before a step: every body, in the order they joined.
    void SyncForStep();
    // The step's sync of one body: settings changed since the last step rebuild it, Rigidbody
    // moves, forces and teleports reach Bullet, moved static and kinematic bodies are re-posed.
    void SyncBodyForStep(PhysicsBody& body);
    // A query's sync of one body: only poses moved by code, seen at once (boxes refreshed); shape
    // and setting edits wait for the step unless the body is to be rebuilt anyway.
    void SyncBodyForQuery(PhysicsBody& body);
    void ApplyBodySettings(PhysicsBody& body);
    void WriteBack();
    void CollectPairs(FoundPairs& out);
    void SweepContinuous(PhysicsBody& body, FoundPairs& out);
    void SweepTriggers(FoundPairs& out);
    // Adds the pair of x and y to `out`; its points go to the end of out.contacts.
    static PairState& NewPair(FoundPairs& out, const PhysicsBody& x, const PhysicsBody& y);
    // Sorts what the step found into this step's pairs and sends the exits, stays and enters.
    void Dispatch(FoundPairs& found);
    void Deliver(const PairState& pair, ContactPhase phase, const FoundPairs* found);
    bool HasPair(const PairId& key) const;
    static PairId PairKey(const Collider& a, const Collider& b);
    void EndPairsOf(Collider& collider, bool notify);
    void MarkObjectDirty(const GameObject& object);

    std::unique_ptr<Impl> m_impl;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> m_layerMasks{};
    std::vector<std::unique_ptr<PhysicsBody>> m_bodies;
    std::array<std::vector<PhysicsBody*>, kUnbuiltList + 1> m_lists;
    std::vector<Rigidbody*> m_rigidbodies;  // enabled ones, unlinked when this world goes
    std::vector<PairState> m_pairs;         // in touch after the last step and heard, by key
    std::size_t m_unheardPairs = 0;         // in touch after the last step, heard by nobody
    std::uint64_t m_stepCount = 0;
    float m_lastDelta = 0.02f;
};

// Registers the physics components with the component registry (called at start-up).
void RegisterPhysicsComponents();

}  // namespace engine
