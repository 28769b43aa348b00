#pragma once
// The win screen: collect the base gems, or watch a video for the base times the multiplier
// under the bar's marker. Either way the reward is taken once and the game returns to the lobby,
// which loads the next level after a first win and shows the progress towards the next cosmetic
// reward.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ForceBar.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiLootEndgame.h"

namespace game {

struct UiWinConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnCollectGem;
    // The video button (its children are its icon and label).
    engine::SceneRef<engine::Button> btnX3Gem;
    engine::SceneRef<engine::Text> txtGemBonus;
    engine::SceneRef<engine::Text> txtGemCollect;
    engine::SceneRef<ForceBar> forceBar;
    // The rate-the-game popup; without one the rate prompt is not offered (and not spent).
    engine::SceneRef<UICanvas> popupRateGame;
    // The level's loot, filled (and granted) each time the screen opens; none: no loot.
    engine::SceneRef<UiLootEndgame> lootEndgame;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiWinConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnCollectGem, btnX3Gem, txtGemBonus,
                                                txtGemCollect, forceBar, popupRateGame, lootEndgame)
};

class UiWin : public UICanvasWith<UiWinConfig> {
public:
    using Config = UiWinConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoWinGetGem";
    // Game seconds between taking the reward and the return to the lobby.
    static constexpr float kReturnDelay = 0.5f;

    int Gem() const { return _gem; }
    // Whether this win's reward has been paid (by collect or by the video).
    bool RewardTaken() const { return m_rewardTaken; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Show(bool _isShown, bool isHideMain = false) override;
    void Init(int gem);
    virtual void CalculateGem(int gem) { _gem = gem; }
    // The video reward; `x` of 0 or less pays nothing.
    void OnRewardVideo(int x);
    void WinGetGem() { OnRewardVideo(1); }

    void OnClickBtnNoThank();
    void OnClickBtnX3Coin();

protected:
    int _gem = 0;

private:
    engine::Routine ReturnToLobby();
    engine::Routine ShowRatePopup();
    void TakeReward();

    bool m_rewardTaken = false;
};

}  // namespace game
