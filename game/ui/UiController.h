#pragma once
// Decides which lobby screen is visible. It keeps one screen state; each opening operation sets
// it and, on the next frame, every lobby screen is hidden and the chosen one shown, so several
// opening calls in one frame end in the last one. The win, lose, loading and reward screens are
// shown directly. Lives on the main scene's interface root and is the game flow's IGameScreens.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "game/core/GameServices.h"
#include "game/ui/UICanvas.h"

namespace game {

class PlayerDataManager;
class UiMainLobby;
class UiTop;
class UiWin;
class UiLose;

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
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiControllerConfig, uiMainLobby, uiLose, uiWin, uiPause,
                                                uiSetting, uiStage, uiQuitLevel, uiTop,
                                                uiEquipmentSystemBrain, uiPopupUsername, popupRewardEndGame,
                                                luckyWheel, loading, uiSurvivorShop, uiNotEnough)
};

class UiController final : public engine::Component, public UiControllerConfig, public IGameScreens {
public:
    using Config = UiControllerConfig;
    static UiController* Instance() { return s_instance.Get(); }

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

    void TurnOffAllUi();
    void UpdateButtonState();

    PlayerDataManager* GetPlayerDataManager() const;
    UiMainLobby* MainLobby() const;
    UiTop* Top() const;
    UiWin* Win() const;
    UiLose* Lose() const;

private:
    void SetState(ScreenState state);
    const engine::SceneRef<UICanvas>& ScreenFor(ScreenState state) const;
    // Whether the screen of `state` is part of this build (logged when it is not).
    bool HasScreen(ScreenState state) const;
    engine::Routine ApplyNextFrame();
    static void ShowScreen(const engine::SceneRef<UICanvas>& screen, bool shown);

    static inline engine::Ref<UiController> s_instance;
    bool m_updatePending = false;
    engine::RoutineHandle m_pendingRoutine;
};

}  // namespace game
