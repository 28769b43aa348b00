/*
 * Deals one electric hit and passes it on by recursion. The public call damages this object, plays
 * its effects and looks for the next link, on which it makes the same call with a count one lower.
 * The whole chain therefore runs inside the first call, and the bolts are drawn as the calls
 * return, last link first. A routine hides each bolt later.
 */
#include "game/combat/Conductable.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Damageable.h"
#include "game/sound/SoundManager.h"

namespace game {

void Conductable::Awake() {
    m_Damageable = gameObject().GetComponent<Damageable>();
}

void Conductable::OnEnable() {
    if (m_LightningLine)
        m_LightningLine->SetEnabled(false);
}

void Conductable::InflictElectricDamage(float damage, int conductiveTime, engine::GameObject* owner) {
    // A missing or disabled Damageable only skips the damage; the effects and the jump still
    // follow.
    if (m_Damageable && m_Damageable->enabled())
        m_Damageable->InflictDamage(damage, false, owner);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFxSound(m_Sound);
    if (m_Partical) {
        m_Partical->Clear();
        m_Partical->Play();
    }
    ConductElectricDamage(damage, conductiveTime, owner);
}

void Conductable::ConductElectricDamage(float damage, int conductiveTime, engine::GameObject* owner) {
    // The count includes this target: 3 here calls the next link with 2, and that one calls with
    // 1, which stops, making three hits.
    if (conductiveTime - 1 <= 0)
        return;
    const int enemyLayer = engine::Layers::NameToLayer("Enemy");
    // A negative layer index must not reach the shift below, where it would be undefined.
    if (enemyLayer < 0)
        return;
    const glm::vec3 here = transform().position();
    Conductable* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::Collider* c :
         engine::PhysicsWorld::Get().OverlapSphere(here, kConductRadius, 1u << enemyLayer)) {
        engine::GameObject& other = c->gameObject();
        // This object lies at distance 0 and would otherwise always win the search.
        if (&other == &gameObject())
            continue;
        auto* next = other.GetComponent<Conductable>();
        if (next == nullptr || !next->isActiveAndEnabled())
            continue;
        const glm::vec3 d = other.transform().position() - here;
        // Squared distances order the same way as real ones, so no root is needed; on a tie the
        // first one found stays.
        const float sq = glm::dot(d, d);
        if (sq < best) {
            best = sq;
            nearest = next;
        }
    }
    if (nearest == nullptr || !nearest->gameObject().activeInHierarchy())
        return;
    engine::Ref<Conductable> self(this);
    // The position and a reference to this object are taken before the nested call, because the
    // charge may come back here and either object may be disabled or gone afterwards.
    const glm::vec3 target = nearest->transform().position();
    nearest->InflictElectricDamage(damage, conductiveTime - 1, owner);
    if (!self || !m_LightningLine || !isActiveAndEnabled())
        return;
    m_LightningLine->SetPositions({here, target});
    m_LightningLine->SetEnabled(true);
    // An earlier timer would cut the new bolt short: drawn at 0 s and again at 0.4 s, it must stay
    // until 0.9 s, not 0.5 s.
    if (m_hideLine)
        StopRoutine(m_hideLine);
    m_hideLine = StartRoutine(HideLightningLater());
}

engine::Routine Conductable::HideLightningLater() {
    co_await engine::Wait(kLightningShowSeconds);
    if (m_LightningLine)
        m_LightningLine->SetEnabled(false);
}

}  // namespace game
