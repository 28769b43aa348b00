#pragma once
// The giant: a slow, tough zombie that hurts what it touches by a share of the victim's maximum
// health and heals amountRegenHealthPerSecond every second it is hurt and alive (the first heal
// can come 1 s after it became active).
#include <nlohmann/json.hpp>

#include "game/enemies/ZombieAI.h"

namespace game {

struct AIGiantZombieConfig : ContactZombieConfig {
    // Health points per second, while below maximum.
    float amountRegenHealthPerSecond = 0.0f;
    ENGINE_DEFINE_DERIVED_CONFIG(AIGiantZombieConfig, ContactZombieConfig, amountRegenHealthPerSecond)
};

class AIGiantZombie : public ContactZombieAI<AIGiantZombieConfig> {
public:
    enum class AIState { Invade = 0, Die = 1 };
    AIState aiState = AIState::Invade;
    engine::RoutineHandle healthRegenCoroutine;

    void Init() override;
    void UpdateState() override;
    void StartHealthRegenCoroutine();
    void StopHealthRegenCoroutine();

protected:
    void OnDeath() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine HealthRegenCoroutine();
};

}  // namespace game
