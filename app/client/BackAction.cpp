#include "app/client/BackAction.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

namespace client {

bool IsBackPress(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0;
        case SDL_CONTROLLERBUTTONDOWN:
            return event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
        default:
            return false;
    }
}

void Back(const BackHooks& hooks) {
    if (hooks.closeOverlay && hooks.closeOverlay())
        return;
    game::UiController* ui = game::UiController::Instance();
    game::GameManager* gm = game::GameManager::Instance();
    if (!ui || !gm)
        return;
    const auto state = gm->GameStateController()->CurrentGameState;
    // A result is on screen (or the game is on its way from it to the next level): the win screen
    // has not paid its gems and the lose screen waits for revive or retry. Stepping back from
    // either would leave the level half-ended, so the key does nothing there, as on a phone.
    const auto shown = [](const game::UICanvas* screen) { return screen && screen->IsShow(); };
    if (state == game::GameState::END_GAME || shown(ui->Win()) || shown(ui->Lose()))
        return;
    game::UICanvas* pause = ui->uiPause.Get();
    if (state == game::GameState::IN_GAME) {
        if (pause && pause->IsShow()) {
            pause->OnClosePressed();
        } else {
            ui->OpenUiPause();
        }
        return;
    }
    game::UICanvas* top = nullptr;
    for (auto* canvas : engine::Scenes().FindObjectsOfType<game::UICanvas>()) {
        if (canvas->IsShow() && canvas != ui->uiMainLobby.Get() && canvas != ui->uiTop.Get())
            top = canvas;
    }
    if (top) {
        top->OnBackPressed();
    } else if (state == game::GameState::LOBBY) {
        if (hooks.askQuit)
            hooks.askQuit();
        else
            ui->OpenUiQuitLevel();
    }
}

bool HandleBackPress(const SDL_Event& event, const BackHooks& hooks) {
    if (!IsBackPress(event))
        return false;
    Back(hooks);
    return true;
}

}  // namespace client
