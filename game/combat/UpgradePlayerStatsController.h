#pragma once
// One stat upgrade panel of the lobby (health, defence or attack): the level, the price of the
// next level, and the buttons that buy it with gold, or with a rewarded video when the gold is
// short. The video's reward is bound while the panel is active, under the panel object's name,
// so a video finished after the panel went away pays nothing.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/data/PlayerStatData.h"

namespace game {

struct UpgradePlayerStatsControllerConfig {
    // Which stat: 0 health, 1 defence, 2 attack.
    int UpgradeStatType = 0;
    // Every one of them buys; the first also shows whether it pays with gold or a video.
    std::vector<engine::SceneRef<engine::Button>> buttonUpgrades;
    engine::SceneRef<engine::Text> playerLevelText;
    engine::SceneRef<engine::Text> costUpgrade;
    engine::SceneRef<engine::Image> costImage;
    // Sprite ids: [0] gold, [1] video.
    std::array<std::string, 2> conditionImage{"icon_coin", "icon_video"};
    // Sprite ids of the first button: [0] buy, [1] video.
    std::array<std::string, 2> buttonImage{"button_buy", "button_video"};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UpgradePlayerStatsControllerConfig, UpgradeStatType,
                                                buttonUpgrades, playerLevelText, costUpgrade, costImage,
                                                conditionImage, buttonImage)
};

class UpgradePlayerStatsController final : public engine::Component,
                                           public UpgradePlayerStatsControllerConfig {
public:
    using Config = UpgradePlayerStatsControllerConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoUpgrade";

    // ----- run-time state -----
    // This panel object's name, passed with the video request.
    std::string gameName;
    // This stat's level list.
    std::vector<PlayerStatBonus> m_Stats;
    int currentlevel = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    game::UpgradeStatType Stat() const { return static_cast<game::UpgradeStatType>(UpgradeStatType); }
    void ShowCurrentInfo();
    void OnUpgrade();
    void UpgradeStat();
    void Upgrade();
    // Kept for the panel's wiring; the video path goes through the gate.
    void WatchVideoUpgrade(const std::string& /*gameName*/) {}
};

}  // namespace game
