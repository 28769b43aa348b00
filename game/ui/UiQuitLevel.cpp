/*
 * Freezes game time while the quit question is open and routes its three buttons. Both answers set
 * the time scale back to 1 before they go on. "No" then hides the canvas, while "Yes" opens the
 * lobby screen and reloads through GameManager if a game is running or has ended.
 */
#include "game/ui/UiQuitLevel.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/services/OpenAD.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

void UiQuitLevel::Awake() {
    if (btnYes)
        btnYes->onClick.Add(this, &UiQuitLevel::OnYesPressed);
    if (btnNo)
        btnNo->onClick.Add(this, &UiQuitLevel::OnNoPressed);
    if (btnBack)
        btnBack->onClick.Add(this, &UiQuitLevel::OnBackPressed);
}

void UiQuitLevel::OnDestroy() {
    for (auto* ref : {&btnYes, &btnNo, &btnBack}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiQuitLevel::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    if (isShow)
        engine::GameTime().SetTimeScale(0);
}

void UiQuitLevel::OnYesPressed() {
    UiSound::Click();
    engine::GameTime().SetTimeScale(1);
    GameManager* gm = GameManager::Instance();
    // Without a manager the state counts as LOBBY, so nothing is loaded; the YSAD call at the end
    // is made in either case.
    const GameState state = gm ? gm->GameStateController()->CurrentGameState : GameState::LOBBY;
    if (gm && (state == GameState::IN_GAME || state == GameState::END_GAME)) {
        if (UiController* ui = UiController::Instance())
            ui->OpenUiMainLobby();
        gm->LoadLevel();
    }
    OpenAD::Instance().YSAD("HomePage");
}

void UiQuitLevel::OnNoPressed() {
    UiSound::Click();
    engine::GameTime().SetTimeScale(1);
    Show(false);
}

void UiQuitLevel::OnBackPressed() {
    UICanvas::OnBackPressed();
}

}  // namespace game
