#pragma once
// Decides which lobby screen is visible. It keeps one screen state; each opening operation sets
// it and, on the next frame, every lobby screen is hidden and the chosen one shown, so several
// opening calls in one frame end in the last one. The win, lose, loading and reward screens are
// shown directly, and the reward pop-ups stay in front of the lobby screens. Lives on the main
// scene's interface root and is the game flow's IGameScreens.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "game/core/GameServices.h"
#include "game/core/Singleton.h"
#include "game/ui/DataRewardEndGame.h"
#include "game/ui/UICanvas.h"

namespace game {

class PlayerDataManager;
class UiMainLobby;
class UiTop;
class UiWin;
class UiLose;
class PopupRewardEndGame;
class PopupShowRewards;
enum class TypeDialogReward;

enum class ScreenState {
    MainLobby = 0,
    Pause = 1,
    ShopIAP = 2,
    LuckyWheel = 3,
    Setting = 4,
    Stage = 5,
    QuitLevel = 6,
    Equipment = 7
};

// What the shop screen takes when it opens: which section to scroll to.
class IShopSections {
public:
    virtual ~IShopSections() = default;
    virtual void OpenSections(bool IsGoToGold, bool IsGoToGem) = 0;
};
// The pop-up that says what the player lacks.
class INotEnoughPopup {
public:
    virtual ~INotEnoughPopup() = default;
    virtual void SetText(const std::string& txtToDisplay) = 0;
};

struct UiControllerConfig {
    // Screens of the main scene; an empty path is a screen that is not part of this build.
    engine::SceneRef<UICanvas> uiMainLobby;
    engine::SceneRef<UICanvas> uiLose;
    engine::SceneRef<UICanvas> uiWin;
    engine::SceneRef<UICanvas> uiPause;
    engine::SceneRef<UICanvas> uiSetting;
    engine::SceneRef<UICanvas> uiStage;
    engine::SceneRef<UICanvas> uiQuitLevel;
    engine::SceneRef<UICanvas> uiTop;
    engine::SceneRef<UICanvas> uiEquipmentSystemBrain;
    engine::SceneRef<UICanvas> uiPopupUsername;
    engine::SceneRef<UICanvas> popupRewardEndGame;
    engine::SceneRef<UICanvas> luckyWheel;
    engine::SceneRef<UICanvas> loading;
    engine::SceneRef<UICanvas> uiSurvivorShop;
    engine::SceneRef<UICanvas> uiNotEnough;
    // The progress towards the next cosmetic reward, shown back in the lobby after a won level.
    engine::SceneRef<UICanvas> popupShowRewards;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiControllerConfig, uiMainLobby, uiLose, uiWin, uiPause,
                                                uiSetting, uiStage, uiQuitLevel, uiTop,
                                                uiEquipmentSystemBrain, uiPopupUsername, popupRewardEndGame,
                                                luckyWheel, loading, uiSurvivorShop, uiNotEnough,
                                                popupShowRewards)
};

class UiController final : public SimpleSceneSingleton<UiController>,
                           public UiControllerConfig,
                           public IGameScreens {
public:
    using Config = UiControllerConfig;
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<UiController>::Instance;

    ScreenState screenState = ScreenState::MainLobby;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ----- IGameScreens -----
    // Subscribes the pause screen to the game manager's pause.
    void Init() override;
    void ShowUiMainLobby(bool shown, bool hideMain) override;
    void OpenUiMainLobby() override;
    void OpenLoading(bool isLoading) override;
    void OpenUiWin(int gold) override;
    void OpenUiLose() override;
    void ActiveQuitButton() override;

    // ----- lobby screens (applied on the next frame) -----
    void OpenUiPause();
    void OpenShopIAP(bool IsGoToGold, bool IsGoToGem);
    void OpenLuckyWheel();
    void OpenUiSetting();
    void OpenUiStage();
    void OpenUiQuitLevel();
    void OpenUIEquipment();
    void OpenUiUsername() {}
    void PopupNotEnough(const std::string& txtToDisplay);

    // ----- reward pop-ups (shown directly) -----
    // Shows the reward pop-up with `reward`; one already shown keeps what it shows.
    void OpenPopupReward(const RewardEndGame& reward, TypeDialogReward type);
    // The progress pop-up shows over the lobby the next time the game enters it (the level
    // reloaded after a win).
    void QueuePopupShowRewards() { m_showRewardsQueued = true; }
    bool PopupShowRewardsQueued() const { return m_showRewardsQueued; }

    void TurnOffAllUi();
    void UpdateButtonState();

    PlayerDataManager* GetPlayerDataManager() const;
    UiMainLobby* MainLobby() const;
    UiTop* Top() const;
    UiWin* Win() const;
    UiLose* Lose() const;
    PopupRewardEndGame* RewardPopup() const;
    PopupShowRewards* ShowRewards() const;

private:
    void SetState(ScreenState state);
    const engine::SceneRef<UICanvas>& ScreenFor(ScreenState state) const;
    // Whether the screen of `state` is part of this build (logged when it is not).
    bool HasScreen(ScreenState state) const;
    engine::Routine ApplyNextFrame();
    static void ShowScreen(const engine::SceneRef<UICanvas>& screen, bool shown);
    // Brings the reward pop-ups that are shown back in front of a lobby screen just shown.
    void KeepPopupsInFront();

    bool m_updatePending = false;
    bool m_showRewardsQueued = false;
    engine::RoutineHandle m_pendingRoutine;
};

}  // namespace game
