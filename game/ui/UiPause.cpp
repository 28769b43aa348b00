/*
 * Freezes game time with the pause screen and handles its continue button. Continue resumes the
 * game first, then picks the next screen from the game state.
 */
#include "game/ui/UiPause.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

void UiPause::Awake() {
    if (btnContinue)
        btnContinue->onClick.Add(this, &UiPause::OnClickBtnContinue);
}

void UiPause::OnDestroy() {
    if (engine::Button* b = btnContinue.Get())
        b->onClick.RemoveAll(this);
}

void UiPause::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    engine::GameTime().SetTimeScale(isShow ? 0.0f : 1.0f);
}

void UiPause::OnClickBtnContinue() {
    GameManager* gm = GameManager::Instance();
    if (gm)
        gm->Resume();
    UiSound::Click();
    // Read after Resume, so a state change made there counts. A missing game manager is treated as
    // LOBBY, which closes this screen and opens the lobby.
    const GameState state = gm ? gm->GameStateController()->CurrentGameState : GameState::LOBBY;
    if (state == GameState::IN_GAME) {
        Show(false);
    } else if (state == GameState::LOBBY) {
        Show(false);
        if (UiController* ui = UiController::Instance())
            ui->OpenUiMainLobby();
    }
}

}  // namespace game
