#pragma once
// Keeps the bunker camera's follow target above the soldier on every floor (the level rig's
// follower only moves during play, and its camera is locked to the ground floor's height).
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

struct BunkerCameraTargetConfig {
    glm::vec3 offset{0.0f, 2.0f, 0.0f};  // metres from the soldier's feet
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BunkerCameraTargetConfig, offset)
};

class BunkerCameraTarget : public engine::Component, public BunkerCameraTargetConfig {
public:
    using Config = BunkerCameraTargetConfig;
    void LateUpdate() override;
};

}  // namespace game
