#pragma once
// FlameThrowerAttackRadius: a trigger volume that keeps the list of hittable objects inside it and
// reports arrivals and departures.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/core/LayerMask.h"

namespace game {

struct FlameThrowerAttackRadiusConfig {
    LayerMask HittableLayers;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(FlameThrowerAttackRadiusConfig, HittableLayers)
};

class FlameThrowerAttackRadius : public engine::Component, public FlameThrowerAttackRadiusConfig {
public:
    using Config = FlameThrowerAttackRadiusConfig;

    std::vector<engine::Ref<engine::Transform>> EnemiesInRadius;
    engine::Signal<engine::Transform*> OnEnemyEnter;
    engine::Signal<engine::Transform*> OnEnemyExit;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;
};

}  // namespace game
