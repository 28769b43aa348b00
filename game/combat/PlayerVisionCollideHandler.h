#pragma once
// PlayerVisionCollideHandler: the soldier's sight, a large trigger volume on its own object. It
// keeps the enemies and allies in sight (by their Damageable, no duplicates, in order of arrival)
// and drops dead ones (a disabled Damageable) every frame.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/LayerMask.h"

namespace game {

class Damageable;

struct PlayerVisionCollideHandlerConfig {
    LayerMask AlliesLayer{0};
    LayerMask EnemiesLayer{0};
    float visionRange = 10;  // informative; the trigger volume's own size sets the range
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PlayerVisionCollideHandlerConfig, AlliesLayer, EnemiesLayer,
                                                visionRange)
};

class PlayerVisionCollideHandler : public engine::Component, public PlayerVisionCollideHandlerConfig {
public:
    using Config = PlayerVisionCollideHandlerConfig;

    std::vector<engine::Ref<Damageable>> enemies;
    std::vector<engine::Ref<Damageable>> allies;
    bool NearEnemies() const { return !enemies.empty(); }
    bool NearAllies() const { return !allies.empty(); }

    // Drops what is gone or dead; also run by the soldier right before he looks.
    void RemoveDead();

    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
