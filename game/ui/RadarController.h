#pragma once
// The soldier's vision cone on the minimap: every frame the cone turns about the screen's axis to
// minus the soldier's heading (the angle of his forward direction from world z towards x), so on
// the map (world z up, x to the right) it points where he looks. Its object is the map itself.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

struct RadarControllerConfig {
    engine::SceneRef<engine::RectTransform> PlayerVisionRadar;  // the cone image
    float mapRadius = 30.0f;  // metres shown from the map's centre to its rim
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RadarControllerConfig, PlayerVisionRadar, mapRadius)
};

class RadarController final : public engine::Component, public RadarControllerConfig {
public:
    using Config = RadarControllerConfig;

    void Update() override;

    // The soldier the map is centred on (the object tagged "Player"), or null.
    engine::GameObject* Player();
    // The angle of `forward` from world z towards x, degrees in (-180, 180].
    static float Heading(const glm::vec3& forward);
    // The cone's turn about the screen axis now, degrees (counter-clockwise positive).
    float ConeAngle() const { return m_coneAngle; }

private:
    static constexpr std::uint64_t kSearchFrames = 30;
    engine::Ref<engine::GameObject> m_player;
    std::uint64_t m_nextSearch = 0;
    float m_coneAngle = 0;
};

}  // namespace game
