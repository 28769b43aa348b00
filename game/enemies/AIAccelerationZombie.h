#pragma once
// The fast zombie: its locomotion plays at movingSpeed and switches to a crawl once the soldier is
// within distanceAccel; it hurts what it touches by a share of the victim's maximum health.
#include <nlohmann/json.hpp>

#include "game/enemies/ZombieAI.h"

namespace game {

struct AIAccelerationZombieConfig : ContactZombieConfig {
    // Metres of horizontal distance to the soldier at which it crawls.
    float distanceAccel = 0.0f;
    ENGINE_DEFINE_DERIVED_CONFIG(AIAccelerationZombieConfig, ContactZombieConfig, distanceAccel)
};

class AIAccelerationZombie : public ContactZombieAI<AIAccelerationZombieConfig> {
public:
    enum class AIState { Invade = 0, Die = 1 };
    AIState aiState = AIState::Invade;

    void Init() override;
    void UpdateState() override;
    void Move(engine::Transform* target) override;

protected:
    void OnDeath() override;
};

}  // namespace game
