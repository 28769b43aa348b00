#include "game/enemies/DetectionModule.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/enemies/HittableRegistry.h"
#include "game/enemies/IHittable.h"

namespace game {

namespace {

// A hittable that can still be aimed at: its object is active, the component enabled, not dead.
bool IsAlive(engine::Component* hittable) {
    if (hittable == nullptr || !hittable->gameObject().activeInHierarchy() || !hittable->enabled())
        return false;
    return !dynamic_cast<IHittable*>(hittable)->IsDead();
}

}  // namespace

void DetectionModule::Start() {
    sqrDetectionRange = DetectionRange * DetectionRange;
}

void DetectionModule::RefreshActorsInRange() {
    const glm::vec3 origin = transform().position();
    const float rangeSqr = DetectionRange * DetectionRange;
    HittableRegistry::ForEachOnLayers(HittableLayer.value, [&](engine::Component& hittable) {
        if (&hittable.gameObject() == &gameObject() || !HittableLayer.Contains(hittable.gameObject().layer()))
            return;
        if (glm::distance2(hittable.transform().position(), origin) < rangeSqr)
            m_present.push_back(&hittable);
    });
    // Newcomers join at the end, in registry order; then those that left the range go. Membership
    // is looked up in sorted lists, so a crowd in range costs n log n rather than n squared.
    for (const auto& r : actorInRange)
        m_known.push_back(r.Get());
    std::sort(m_known.begin(), m_known.end());
    for (engine::Component* hittable : m_present) {
        if (IsAlive(hittable) && !std::binary_search(m_known.begin(), m_known.end(), hittable))
            actorInRange.emplace_back(hittable);
    }
    std::sort(m_present.begin(), m_present.end());
    std::erase_if(actorInRange, [&](const engine::Ref<engine::Component>& r) {
        return !std::binary_search(m_present.begin(), m_present.end(), r.Get());
    });
    m_present.clear();
    m_known.clear();
}

void DetectionModule::FindClosestOtherActor() {
    IsSeeingTarget = false;
    std::erase_if(actorInRange, [](const engine::Ref<engine::Component>& r) { return !IsAlive(r.Get()); });
    const glm::vec3 origin = transform().position();
    engine::Component* closest = nullptr;
    float closestSqr = sqrDetectionRange;
    for (const auto& entry : actorInRange) {
        const float sqr = glm::distance2(entry->transform().position(), origin);
        // Strictly nearer only, so the earlier of two at the same distance stays.
        if (sqr < closestSqr) {
            closestSqr = sqr;
            closest = entry.Get();
        }
    }
    if (closest != nullptr) {
        IsSeeingTarget = true;
        KnownDetectedTarget = &closest->gameObject();
        TimeLastSeenTarget = static_cast<float>(engine::GameTime().time());
    } else {
        KnownDetectedTarget.Reset();
    }
}

void DetectionModule::HandleTargetDetection() {
    RefreshActorsInRange();
    FindClosestOtherActor();
    engine::GameObject* target = KnownDetectedTarget.Get();
    IsTargetInAttackRange = target != nullptr && glm::distance(target->transform().position(),
                                                               transform().position()) <= AttackRange;
    if (!HadKnownTarget) {
        if (target != nullptr)
            OnDetect();
    } else if (target == nullptr) {
        OnLostTarget();
    } else if (IsTargetInAttackRange) {
        OnAttack();
    }
    HadKnownTarget = target != nullptr;
}

void DetectionModule::OnLostTarget() {
    onLostTarget.Emit();
}

void DetectionModule::OnDetect() {
    onDetectedTarget.Emit();
}

void DetectionModule::OnAttack() {
    onAttack.Emit();
}

}  // namespace game
