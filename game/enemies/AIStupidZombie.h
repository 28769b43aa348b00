#pragma once
// The plain zombie: it turns to face the soldier and walks in on its locomotion's root motion,
// hurts what it touches by a share of the victim's maximum health, and when killed drops its loot,
// goes inert, plays one of two death clips and leaves the pool's circulation at the clip's end
// (which is when it leaves the enemy registry, so a wave ends after the last death clip).
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "game/core/LayerMask.h"
#include "game/enemies/ZombieAI.h"

namespace game {

struct AIStupidZombieConfig {
    // Layers this zombie hurts on contact.
    LayerMask _damageLayer;
    // Percent of the victim's maximum health per contact.
    float damagePercentage = 0.0f;
    engine::TemplateRef DeathVfx;
    engine::SceneRef<engine::Transform> DeathVfxSpawnPoint;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AIStupidZombieConfig, _damageLayer, damagePercentage,
                                                DeathVfx, DeathVfxSpawnPoint)
};

class AIStupidZombie : public ZombieAI, public AIStupidZombieConfig {
public:
    using Config = AIStupidZombieConfig;
    enum class AIState { Invade = 0, Die = 1 };

    AIState aiState = AIState::Invade;

    void OnTriggerEnter(engine::Collider& other) override;
    void Init() override;
    void UpdateState() override;
    void Die() override;

protected:
    void OnDeath() override;
};

}  // namespace game
