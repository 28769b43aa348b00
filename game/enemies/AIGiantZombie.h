#pragma once
// The giant: a slow, tough zombie that hurts what it touches by a share of the victim's maximum
// health and heals amountRegenHealthPerSecond every second it is hurt and alive (the first heal
// can come 1 s after it became active).
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "game/core/LayerMask.h"
#include "game/enemies/ZombieAI.h"

namespace game {

struct AIGiantZombieConfig {
    LayerMask _damageLayer;
    // Percent of the victim's maximum health per contact.
    float damagePercentage = 0.0f;
    engine::TemplateRef DeathVfx;
    engine::SceneRef<engine::Transform> DeathVfxSpawnPoint;
    // Health points per second, while below maximum.
    float amountRegenHealthPerSecond = 0.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AIGiantZombieConfig, _damageLayer, damagePercentage, DeathVfx,
                                                DeathVfxSpawnPoint, amountRegenHealthPerSecond)
};

class AIGiantZombie : public ZombieAI, public AIGiantZombieConfig {
public:
    using Config = AIGiantZombieConfig;
    enum class AIState { Invade = 0, Die = 1 };
    AIState aiState = AIState::Invade;
    engine::RoutineHandle healthRegenCoroutine;

    void OnTriggerEnter(engine::Collider& other) override;
    void Init() override;
    void UpdateState() override;
    void Die() override;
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
