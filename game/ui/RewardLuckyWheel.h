#pragma once
// One slot of the lucky wheel: its prize's icon and count. The icon and the text stay level
// while the wheel turns under them.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/DataLuckyWheel.h"

namespace game {

struct RewardLuckyWheelConfig {
    engine::SceneRef<engine::Image> iconReward;
    engine::SceneRef<engine::Text> txtNumberCoin;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RewardLuckyWheelConfig, iconReward, txtNumberCoin)
};

class RewardLuckyWheel final : public engine::Component, public RewardLuckyWheelConfig {
public:
    using Config = RewardLuckyWheelConfig;
    // Tints of the icon by prize, for a front end that draws sprites as plain shapes.
    static constexpr glm::vec4 kGoldTint{1.0f, 0.82f, 0.15f, 1.0f};
    static constexpr glm::vec4 kGemTint{0.3f, 0.85f, 1.0f, 1.0f};
    static constexpr glm::vec4 kCosmeticTint{0.85f, 0.4f, 1.0f, 1.0f};

    // Shows `data`'s prize: gold or gems with their amount; a cosmetic not yet owned as its
    // picture alone; one already owned as the gold paid instead. `wheel` gives the coin and gem
    // pictures.
    void Init(const DataRewardLuckyWheel& data, const DataLuckyWheel& wheel);
    // Keeps the icon and the text upright whatever the wheel's rotation.
    void LateUpdate() override;

private:
    // The icon takes the sprite's proportions inside the frame the layout gave it.
    void FitIcon();

    glm::vec2 m_frame{0.0f};
    bool m_frameKnown = false;
};

}  // namespace game
