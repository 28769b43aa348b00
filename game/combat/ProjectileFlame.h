#pragma once
// ProjectileFlame: the flamethrower's flame volume, shown while firing. What enters it starts
// burning at BurningDPS; what leaves it burns on for BurnDuration seconds. The stop is a routine of
// this volume: hiding the volume first cancels it, and the target then burns until it is itself
// deactivated (as dead zombies are).
#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "game/core/LayerMask.h"
#include "game/combat/ProjectileBase.h"

namespace game {

struct ProjectileFlameConfig {
    LayerMask HittableLayers;
    float BurningDPS = 5;    // damage per second; replaced by the gun's damage at launch
    float BurnDuration = 2;  // seconds a target burns on after leaving the flame
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ProjectileFlameConfig, HittableLayers, BurningDPS,
                                                BurnDuration)
};

class ProjectileFlame : public ProjectileBase, public ProjectileFlameConfig {
public:
    using Config = ProjectileFlameConfig;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void OnLaunch(engine::Transform* target);
};

}  // namespace game
