#pragma once
// Burnable: damage over time from flames. The first tick lands at once, then one per second while
// burning; a flame that the target leaves ends the burn BurnDuration seconds later. Burn damage
// goes to Health directly (defence applies; no multiplier, blink or vibration).
#include <nlohmann/json.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

class Health;

struct BurnableConfig {
    engine::SceneRef<engine::ParticleEffect> OnFire;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BurnableConfig, OnFire)
};

class Burnable : public engine::Component, public BurnableConfig {
public:
    using Config = BurnableConfig;

    // Seconds between two burn ticks after the first.
    static constexpr float kTickSeconds = 1.0f;

    bool isBurning = false;
    // Seconds the burn goes on after the flame is left; set by the flame that ignites it.
    float BurnDuration = 0;

    void Awake() override;
    void OnDisable() override;

    void InflictStartBurning(float damagePerSecond, engine::GameObject* damageSource);
    // Run as a routine of the flame: ends the burn BurnDuration seconds after it starts.
    engine::Routine StopBurning();

private:
    engine::Routine Burn(float damagePerSecond, engine::Ref<engine::GameObject> damageSource);

    engine::Ref<Health> m_health;
    engine::RoutineHandle m_burn;
};

}  // namespace game
