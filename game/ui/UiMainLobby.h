/*
 * Declares the lobby screen as a set of scene references plus one click handler per button. The
 * references come from the config, Awake attaches the handlers to those that resolve, and
 * OnDestroy detaches them again. Visibility changes go through Show, which also switches the play
 * button.
 */
#pragma once
// The lobby over the loaded level: the play button and the doors to the wheel, the shop, the
// stage screen and the equipment.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiMainLobbyConfig : UICanvasConfig {
    // The play button.
    engine::SceneRef<engine::Button> btnHide;
    engine::SceneRef<engine::Button> btnLuckySpin;
    engine::SceneRef<engine::Button> btnSkin;
    engine::SceneRef<engine::Button> btnEquipment;
    engine::SceneRef<engine::Button> btnStage;
    engine::SceneRef<engine::Text> txtCurentLevel;
    engine::SceneRef<engine::Text> txtLevelInfo;
    engine::SceneRef<engine::Button> btnSetting;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiMainLobbyConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnHide, btnLuckySpin, btnSkin,
                                                btnEquipment, btnStage, txtCurentLevel, txtLevelInfo,
                                                btnSetting)
};

class UiMainLobby final : public UICanvasWith<UiMainLobbyConfig> {
public:
    using Config = UiMainLobbyConfig;

    // May be null when the scene has no play button, so callers must check the result.
    engine::Button* BtnPlay() const { return btnHide.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Activates the play button's object and nothing else, so repeated calls do no harm; Awake and
    // every showing run it.
    void Init();
    void Show(bool _isShown, bool isHideMain = false) override;

    void OnClickBtnPlay();
    void OnClickBtnSpin();
    void OnClickShopSkin();
    void OnClickBtnStage();
    void OnClickBtnInventory();
    void OnClickBtnSetting();
    // For animation events.
    void ShowAniHide() { Show(false); }
    // Goes through Show, so the play button comes back together with the lobby.
    void ActiveMainLobby() { Show(true); }
};

}  // namespace game
