#include "game/enemies/DetectionModule.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/IHittable.h"

namespace game {

engine::Component* FindHittable(const engine::GameObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<IHittable*>(c.get()) != nullptr)
            return c.get();
    }
    return nullptr;
}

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
    const auto overlaps =
        engine::PhysicsWorld::Get().OverlapSphere(transform().position(), DetectionRange, HittableLayer.value,
                                                  engine::QueryTriggerInteraction::Collide);
    std::vector<engine::Component*> present;
    for (engine::Collider* collider : overlaps) {
        const engine::GameObject& object = collider->gameObject();
        if (&object == &gameObject() || !HittableLayer.Contains(object.layer()))
            continue;
        if (engine::Component* hittable = FindHittable(object))
            present.push_back(hittable);
    }
    // Those that left the sphere go; newcomers join at the end, in overlap order.
    std::erase_if(actorInRange, [&](const engine::Ref<engine::Component>& r) {
        return std::find(present.begin(), present.end(), r.Get()) == present.end();
    });
    for (engine::Component* hittable : present) {
        if (!IsAlive(hittable))
            continue;
        if (std::find(actorInRange.begin(), actorInRange.end(), engine::Ref<engine::Component>(hittable)) ==
            actorInRange.end())
            actorInRange.emplace_back(hittable);
    }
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
