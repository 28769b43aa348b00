#pragma once
// WorldspaceHealthBar: a health bar above its owner. After every frame's updates the fill eases
// toward the health ratio, the colour follows the gradient and the bar turns to face the camera.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/combat/Health.h"

namespace game {

// A colour key of the bar's gradient: the colour at a health ratio in [0, 1].
struct GradientKey {
    float time = 0;
    glm::vec4 color{1.0f};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GradientKey, time, color)
};

struct WorldspaceHealthBarConfig {
    engine::SceneRef<Health> health;  // the watched health
    engine::SceneRef<engine::GameObject> healthBarParent;
    engine::SceneRef<engine::Image> HealthBarImage;
    engine::SceneRef<engine::Transform> HealthBarPivot;
    // The camera the bar faces; when empty the bar keeps the direction below.
    engine::SceneRef<engine::Transform> cameraTransform;
    glm::vec3 cameraForward{0.0f, -0.8f, 0.6f};
    bool HideFullHealthBar = true;
    std::vector<GradientKey> gradient;  // sorted by time; empty leaves the colour alone
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WorldspaceHealthBarConfig, health, healthBarParent,
                                                HealthBarImage, HealthBarPivot, cameraTransform,
                                                cameraForward, HideFullHealthBar, gradient)
};

class WorldspaceHealthBar : public engine::Component, public WorldspaceHealthBarConfig {
public:
    using Config = WorldspaceHealthBarConfig;

    static constexpr float kFillSpeed = 5.0f;  // share of the gap closed per second

    void ActiveHealthBar(bool value);
    void LateUpdate() override;

    glm::vec4 Evaluate(float ratio) const;
};

}  // namespace game
