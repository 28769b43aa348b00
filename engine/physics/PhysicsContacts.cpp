// Contacts: the pairs a step found (Bullet's manifolds, then the sweeps) sorted into enters,
// stays and exits, and each delivered to the listening components of both objects.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using namespace physics_internal;

namespace {

// The component callback each kind of report goes to: enter, stay, exit.
constexpr std::uint16_t kTriggerCallbacks[] = {kCallsTriggerEnter, kCallsTriggerStay, kCallsTriggerExit};
constexpr std::uint16_t kCollisionCallbacks[] = {kCallsCollisionEnter, kCallsCollisionStay,
                                                 kCallsCollisionExit};

using Phase = PhysicsWorld::ContactPhase;

std::size_t IndexOf(Phase phase) {
    return static_cast<std::size_t>(phase);
}

bool Hears(const GameObject& object, Phase phase, bool trigger) {
    return object.Hears(trigger ? kTriggerCallbacks[IndexOf(phase)] : kCollisionCallbacks[IndexOf(phase)]);
}

void DeliverTo(GameObject& object, Phase phase, bool trigger, Collider& other, const Collision* collision) {
    static const char* const kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static const char* const kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    // An object on its way out (deactivated mid-walk) hears nothing, whatever its component order.
    if (!object.activeInHierarchy() || !Hears(object, phase, trigger))
        return;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c == nullptr || !c->isActiveAndEnabled())
            continue;
        const char* what = trigger ? kTriggerNames[IndexOf(phase)] : kCollisionNames[IndexOf(phase)];
        try {
            if (trigger) {
                switch (phase) {
                    case Phase::Enter:
                        c->OnTriggerEnter(other);
                        break;
                    case Phase::Stay:
                        c->OnTriggerStay(other);
                        break;
                    case Phase::Exit:
                        c->OnTriggerExit(other);
                        break;
                }
            } else {
                switch (phase) {
                    case Phase::Enter:
                        c->OnCollisionEnter(*collision);
                        break;
                    case Phase::Stay:
                        c->OnCollisionStay(*collision);
                        break;
                    case Phase::Exit:
                        c->OnCollisionExit(*collision);
                        break;
                }
            }
        } catch (const std::exception& e) {
            ReportCallbackException(*c, what, &e);
        } catch (...) {
            ReportCallbackException(*c, what, nullptr);
        }
    }
}

}  // namespace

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
            DeliverTo(a->gameObject(), Phase::Exit, true, *b, nullptr);
            DeliverTo(b->gameObject(), Phase::Exit, true, *a, nullptr);
        } else {
            Collision toA{b, a, b->attachedRigidbody(), {}, {}, {}};
            Collision toB{a, b, a->attachedRigidbody(), {}, {}, {}};
            DeliverTo(a->gameObject(), Phase::Exit, false, *b, &toA);
            DeliverTo(b->gameObject(), Phase::Exit, false, *a, &toB);
        }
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
        Deliver(pair, Phase::Exit, nullptr);
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (impl.stays[i])
            Deliver(current[i], Phase::Stay, &found);
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!impl.stays[i])
            Deliver(current[i], Phase::Enter, &found);
    }
}

bool PhysicsWorld::HasPair(const PairId& key) const {
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                               [](const PairState& pair, const PairId& k) { return pair.key < k; });
    return it != m_pairs.end() && it->key == key;
}

void PhysicsWorld::Deliver(const PairState& pair, ContactPhase phase, const FoundPairs* found) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (a == nullptr || b == nullptr)
        return;
    // A handler may have taken one side out of the world (its exit was sent then).
    if (phase != ContactPhase::Exit && !HasPair(pair.key))
        return;
    auto stillOn = [&] {
        return (phase == ContactPhase::Exit || HasPair(pair.key)) && pair.a.Get() != nullptr &&
               pair.b.Get() != nullptr;
    };
    // In a crowd most pairs have no one listening on either side.
    const bool aHears = Hears(a->gameObject(), phase, pair.trigger);
    const bool bHears = Hears(b->gameObject(), phase, pair.trigger);
    if (!aHears && !bHears)
        return;
    if (pair.trigger) {
        DeliverTo(a->gameObject(), phase, true, *b, nullptr);
        if (stillOn())
            DeliverTo(b->gameObject(), phase, true, *a, nullptr);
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
    if (phase != ContactPhase::Exit && found != nullptr) {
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
    DeliverTo(a->gameObject(), phase, false, *b, &toA);
    if (stillOn())
        DeliverTo(b->gameObject(), phase, false, *a, &toB);
}

}  // namespace engine
