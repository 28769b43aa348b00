#pragma once
// The fast zombie: its locomotion plays at movingSpeed and switches to a crawl once the soldier is
// within distanceAccel; it hurts what it touches by a share of the victim's maximum health.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "game/core/LayerMask.h"
#include "game/enemies/ZombieAI.h"

namespace game {

struct AIAccelerationZombieConfig {
    LayerMask _damageLayer;
    // Percent of the victim's maximum health per contact.
    float damagePercentage = 0.0f;
    engine::TemplateRef DeathVfx;
    engine::SceneRef<engine::Transform> DeathVfxSpawnPoint;
    // Metres of horizontal distance to the soldier at which it crawls.
    float distanceAccel = 0.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AIAccelerationZombieConfig, _damageLayer, damagePercentage,
                                                DeathVfx, DeathVfxSpawnPoint, distanceAccel)
};

class AIAccelerationZombie : public ZombieAI, public AIAccelerationZombieConfig {
public:
    using Config = AIAccelerationZombieConfig;
    enum class AIState { Invade = 0, Die = 1 };
    AIState aiState = AIState::Invade;

    void OnTriggerEnter(engine::Collider& other) override;
    void Init() override;
    void UpdateState() override;
    void Move(engine::Transform* target) override;
    void Die() override;

protected:
    void OnDeath() override;
};

}  // namespace game
