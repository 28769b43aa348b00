#pragma once
// The progress towards the next cosmetic reward: each time it is shown one more finished level
// counts, the bar and the item's picture fill up and the percent counts along. A full bar starts
// over from nothing and, a second later, hands over to the reward pop-up.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/DataRewardEndGame.h"
#include "game/ui/UICanvas.h"

namespace game {

struct PopupShowRewardsConfig : UICanvasConfig {
    // The item's picture behind the fill, and the picture itself, which fills up with the bar.
    engine::SceneRef<engine::Image> iconRewardBg;
    engine::SceneRef<engine::Image> iconReward;
    engine::SceneRef<engine::Image> imgProcessReward;
    // "{0}%".
    engine::SceneRef<engine::Text> txtProcessReward;
    // "+N" gold, shown for an item already owned.
    engine::SceneRef<engine::Text> txtCoinReward;
    // Leaves the pop-up (back to the lobby).
    engine::SceneRef<engine::Button> btnClose;
    // Path of the reward list under assets/.
    std::string dataRewards;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PopupShowRewardsConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, iconRewardBg,
                                                iconReward, imgProcessReward, txtProcessReward, txtCoinReward,
                                                btnClose, dataRewards)
};

class PopupShowRewards final : public UICanvasWith<PopupShowRewardsConfig> {
public:
    using Config = PopupShowRewardsConfig;
    // Seconds the bar and the percent take to move; seconds between a full bar and the reward.
    static constexpr float kFillSeconds = 1.0f;
    static constexpr float kRewardDelay = 1.0f;
    // From this display level on the progress step may mark the rate prompt as offered.
    static constexpr int kShowRateDefault = 1000;

    // The percent the bar is heading for, and the one the text shows now.
    int percentReward = 0;
    int tmpPercent = 0;

    // Whether a full bar's reward is waiting for its second to pass.
    bool RewardDue() const { return m_rewardDue; }

    void Awake() override;
    void OnDestroy() override;

    // Showing a hidden pop-up counts one step (a list without rewards is not shown). Hiding it
    // while a reward is due opens the reward at once rather than losing it.
    void Show(bool isShown, bool isHideMain = false) override;
    void SetupRewardEndGame();
    // Counts the text from the percent shown (from 0 when that is above `percent`).
    void SetPercentReward(int percent);

private:
    void OnClickBtnClose() { OnBackPressed(); }
    const DataRewardEndGame* Rewards();
    void FillTo(engine::Image* target, engine::Tween& tween, float fraction);
    engine::Routine OpenRewardLater();
    void OpenReward();

    std::shared_ptr<const DataRewardEndGame> m_data;
    bool m_dataRead = false;
    // The counter from the shown percent to percentReward: made once, restarted for each step.
    engine::Tween tweenCoin;
    float m_countProgress = 0;
    int m_countFrom = 0;
    engine::Tween m_barFill;
    engine::Tween m_iconFill;
    bool m_rewardDue = false;
    RewardEndGame m_dueReward;
};

}  // namespace game
