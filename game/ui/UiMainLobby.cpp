/*
 * Connects the lobby buttons to the game flow. Play starts the level through the game manager and
 * hides the lobby directly, while the other buttons ask the screen controller to open a screen,
 * which happens on the next frame. Show keeps the play button's own object in step with the
 * lobby's visibility.
 */
#include "game/ui/UiMainLobby.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/services/OpenAD.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

void UiMainLobby::Awake() {
    if (btnHide)
        btnHide->onClick.Add(this, &UiMainLobby::OnClickBtnPlay);
    if (btnLuckySpin)
        btnLuckySpin->onClick.Add(this, &UiMainLobby::OnClickBtnSpin);
    if (btnSkin)
        btnSkin->onClick.Add(this, &UiMainLobby::OnClickShopSkin);
    if (btnEquipment)
        btnEquipment->onClick.Add(this, &UiMainLobby::OnClickBtnInventory);
    if (btnStage)
        btnStage->onClick.Add(this, &UiMainLobby::OnClickBtnStage);
    if (btnSetting)
        btnSetting->onClick.Add(this, &UiMainLobby::OnClickBtnSetting);
    // Switches the play button on at start-up, without waiting for a first Show call.
    Init();
}

void UiMainLobby::OnDestroy() {
    for (auto* ref : {&btnHide, &btnLuckySpin, &btnSkin, &btnEquipment, &btnStage, &btnSetting}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiMainLobby::Init() {
    if (btnHide)
        btnHide->gameObject().SetActive(true);
}

// Branches on isShow, the state the base call leaves behind, and not on the argument, so the base
// has to run first.
void UiMainLobby::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    if (isShow)
        Init();
    else if (btnHide)
        btnHide->gameObject().SetActive(false);
}

// Hides this screen without going through the controller, so this handler leaves screenState as it
// was. Without a game manager the lobby still hides, but no level starts.
void UiMainLobby::OnClickBtnPlay() {
    OpenAD::Instance().YSAD("OpenPlayScene");
    if (GameManager* gm = GameManager::Instance())
        gm->StartLevel();
    Show(false);
    UiSound::Click();
}

void UiMainLobby::OnClickBtnSpin() {
    if (UiController* ui = UiController::Instance())
        ui->OpenLuckyWheel();
    UiSound::Click();
}

void UiMainLobby::OnClickShopSkin() {
    // Two false flags ask for neither the gold nor the gem section.
    if (UiController* ui = UiController::Instance())
        ui->OpenShopIAP(false, false);
    UiSound::Click();
}

void UiMainLobby::OnClickBtnStage() {
    if (UiController* ui = UiController::Instance())
        ui->OpenUiStage();
    UiSound::Click();
}

void UiMainLobby::OnClickBtnSetting() {
    if (UiController* ui = UiController::Instance())
        ui->OpenUiSetting();
    UiSound::Click();
}

void UiMainLobby::OnClickBtnInventory() {
    if (UiController* ui = UiController::Instance())
        ui->OpenUIEquipment();
    UiSound::Click();
}

}  // namespace game
