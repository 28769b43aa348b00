/*
 * Keeps one shown flag per screen and turns changes of it into activation, deactivation or
 * destruction of the object. The button handlers all end up in Show, which does the real work and,
 * on a real change, runs at most one stored callback. Back and close may also ask the UiController
 * for the lobby.
 */
#include "game/ui/UICanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

void UICanvas::BringToFront() {
    transform().SetAsLastSibling();
}

void UICanvas::Show(bool _isShown, bool /*isHideMain*/) {
    const UICanvasConfig& cfg = CanvasConfig();
    // Asking for the present state fires no signal and no callback; a repeated show can only raise
    // the screen.
    if (_isShown == isShow) {
        if (isShow && cfg.isAutoSetSortingLayer)
            BringToFront();
        return;
    }
    isShow = _isShown;
    if (!isShow) {
        ActionClose.Emit();
        if (_actionClose && !_actionClose->empty()) {
            // The callback is moved out and popped before it runs, so it may itself store another
            // one.
            auto action = std::move(_actionClose->top());
            _actionClose->pop();
            action();
        }
        // With both flags set, deactivation wins over destruction.
        if (cfg.isDestroyWhenClosed && !cfg.isDisableWhenClosed)
            engine::Destroy(&gameObject());
        else
            gameObject().SetActive(false);
        return;
    }
    if (cfg.isAutoSetSortingLayer)
        BringToFront();
    gameObject().SetActive(true);
    if (_actionOpen && !_actionOpen->empty()) {
        auto action = std::move(_actionOpen->top());
        _actionOpen->pop();
        action();
    }
}

void UICanvas::SetActionOpen(std::function<void()> action) {
    if (!action)
        return;
    if (!_actionOpen)
        _actionOpen = std::make_unique<std::stack<std::function<void()>>>();
    // The newest callback runs first: after storing A then B, the next opening runs B and the one
    // after it A.
    _actionOpen->push(std::move(action));
}

void UICanvas::SetActionClose(std::function<void()> action) {
    if (!action)
        return;
    if (!_actionClose)
        _actionClose = std::make_unique<std::stack<std::function<void()>>>();
    _actionClose->push(std::move(action));
}

void UICanvas::OnBackPressed() {
    Show(false);
    if (UiController* ui = UiController::Instance())
        ui->OpenUiMainLobby();
    UiSound::Click();
}

void UICanvas::OnClosePressed() {
    GameManager* gm = GameManager::Instance();
    // With no GameManager the screen behaves as in the lobby.
    const GameState state = gm ? gm->GameStateController()->CurrentGameState : GameState::LOBBY;
    switch (state) {
        case GameState::LOBBY:
        case GameState::END_GAME:
            Show(false);
            if (UiController* ui = UiController::Instance())
                ui->OpenUiMainLobby();
            break;
        case GameState::IN_GAME:
            Show(false);
            break;
        case GameState::TYCOON:
            break;
    }
    UiSound::Click();
}

void UICanvas::OnClosePopupPressed() {
    Show(false);
}

void UICanvas::OnRevivePressed() {
    engine::GameTime().SetTimeScale(1);
    Show(false);
}

void UICanvasPopup::OnEnable() {
    if (btnBG)
        btnBG->onClick.Add(this, &UICanvasPopup::OnBgPressed);
}

void UICanvasPopup::OnDisable() {
    if (btnBG)
        btnBG->onClick.Remove(this, &UICanvasPopup::OnBgPressed);
}

}  // namespace game
