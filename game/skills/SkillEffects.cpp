/*
 * Runs three area effects: a lightning strike, a tornado that pulls and damages, and a freeze.
 * Each starts in OnEnable and is put away by deactivating its object, not destroying it, so the
 * same object can be shown again and state from one use must not reach the next. Trigger callbacks
 * first filter by damageLayer; lightning and freeze act on entry, while the tornado keeps lists of
 * what is inside for its Update and damage routine to work on.
 */
#include "game/skills/SkillEffects.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/combat/Damageable.h"
#include "game/combat/Frozenable.h"

namespace game {

namespace {

// Clearing and stopping first makes a reused effect start afresh, without particles left from its
// last showing.
void Replay(engine::ParticleEffect* particles) {
    if (particles == nullptr)
        return;
    particles->Clear();
    particles->Stop();
    particles->Play();
}

// Erases one match, not all: an object that entered with two colliders is listed twice, and when
// one collider leaves, the other entry keeps it inside.
template <class T>
void RemoveOne(std::vector<engine::Ref<T>>& list, const T* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == item; });
    if (it != list.end())
        list.erase(it);
}

}  // namespace

// ----- Lightning -----

void Lightning::OnEnable() {
    m_struck.clear();
    Replay(particles.Get());
    // With a lifeTime of zero or less no timer starts, and the bolt stays until something else
    // hides it.
    if (lifeTime > 0)
        StartRoutine(PutAwayLater());
}

void Lightning::OnDisable() {
    m_struck.clear();
}

engine::Routine Lightning::PutAwayLater() {
    co_await engine::Wait(lifeTime);
    gameObject().SetActive(false);
}

void Lightning::OnTriggerEnter(engine::Collider& other) {
    if (!damageLayer.Contains(other.gameObject().layer()))
        return;
    Damageable* target = other.gameObject().GetComponent<Damageable>();
    if (target == nullptr)
        return;
    // A target can enter more than once, through several colliders or by coming back; it is hurt
    // once per showing.
    for (const auto& struck : m_struck) {
        if (struck.Get() == target)
            return;
    }
    m_struck.emplace_back(target);
    target->InflictDamage(damageAmount, false, nullptr);
}

// ----- Tornado -----

void Tornado::OnEnable() {
    timer = 0;
    StartRoutine(DamageTicks());
}

void Tornado::OnDisable() {
    suctionObj.clear();
    damageables.clear();
}

engine::Routine Tornado::DamageTicks() {
    // Targets already hit in this tick, since one listed twice must take the damage once.
    std::vector<Damageable*> ticked;
    while (true) {
        ticked.clear();
        // Copied first: a hit may kill a zombie, whose leaving changes the list.
        std::vector<engine::Ref<Damageable>> inside = damageables;
        for (const auto& ref : inside) {
            Damageable* d = ref.Get();
            if (d == nullptr || !d->gameObject().activeInHierarchy() ||
                std::find(ticked.begin(), ticked.end(), d) != ticked.end())
                continue;
            ticked.push_back(d);
            d->InflictDamage(damage, false, &gameObject());
        }
        // Both branches give up control for a while; without that, a zero interval would keep this
        // endless loop from ever returning to the game. The loop has no exit of its own and relies
        // on the tornado being put away.
        if (damageInterval > 0)
            co_await engine::Wait(damageInterval);
        else
            co_await engine::NextFrame();
    }
}

void Tornado::Update() {
    timer += engine::GameTime().deltaTime();
    if (timer >= timeExist) {
        gameObject().SetActive(false);
        return;
    }
    const glm::vec3 centre = transform().position();
    // Bodies already pulled this frame: several colliders can share one Rigidbody, which would
    // otherwise get the force once for each.
    std::vector<engine::Rigidbody*> pulled;
    for (const auto& ref : suctionObj) {
        engine::Rigidbody* body = ref.Get();
        if (body == nullptr || !body->gameObject().activeInHierarchy() ||
            std::find(pulled.begin(), pulled.end(), body) != pulled.end())
            continue;
        pulled.push_back(body);
        // Only the direction is kept, so a body 6 m away is pulled as hard as one 3 m away.
        const glm::vec3 toCentre = engine::math::SafeNormalize(centre - body->transform().position());
        body->AddForce(toCentre * suctionForce, engine::ForceMode::Force);
    }
}

void Tornado::OnTriggerEnter(engine::Collider& other) {
    if (!damageLayer.Contains(other.gameObject().layer()))
        return;
    // The body and the Damageable are looked up separately, so a target with just one of them is
    // still pulled or still hurt.
    if (engine::Rigidbody* body = other.attachedRigidbody())
        suctionObj.emplace_back(body);
    if (Damageable* d = other.gameObject().GetComponent<Damageable>())
        damageables.emplace_back(d);
}

// Mirrors OnTriggerEnter: the filter and lookups must stay the same, or entries would be left
// behind for objects that are gone.
void Tornado::OnTriggerExit(engine::Collider& other) {
    if (!damageLayer.Contains(other.gameObject().layer()))
        return;
    if (engine::Rigidbody* body = other.attachedRigidbody())
        RemoveOne(suctionObj, static_cast<const engine::Rigidbody*>(body));
    if (Damageable* d = other.gameObject().GetComponent<Damageable>())
        RemoveOne(damageables, static_cast<const Damageable*>(d));
}

// ----- FreezeController -----

void FreezeController::OnEnable() {
    Replay(particles.Get());
    if (lifeTime > 0)
        StartRoutine(PutAwayLater());
}

engine::Routine FreezeController::PutAwayLater() {
    co_await engine::Wait(lifeTime);
    gameObject().SetActive(false);
}

void FreezeController::OnTriggerEnter(engine::Collider& other) {
    if (!damageLayer.Contains(other.gameObject().layer()))
        return;
    // No list of targets is kept here, so each entry asks for a freeze again; objects without a
    // Frozenable are passed over.
    if (Frozenable* frozen = other.gameObject().GetComponent<Frozenable>())
        frozen->InflictStartFrozening(damageAmount, kFrozenSeconds, nullptr);
}

}  // namespace game
