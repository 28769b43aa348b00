/*
 * Turns each change of game state into calls on the level, the screens, the sound and analytics.
 * GameManager calls ChangeState, which picks one of the states built in the constructor and hands
 * it to the base machine; that state's action does the work on enter, update and exit. Services
 * are looked up again at each use and may be null, so the flow carries on without them.
 */
#include "game/core/GameFSM.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace game {

void NimbraFSMAction::OnEnter() {
    FSMAction::OnEnter();
    Entered.Emit();
}

void NimbraFSMAction::OnExit() {
    FSMAction::OnExit();
    Exited.Emit();
}

void LobbyAction::OnEnter() {
    NimbraFSMAction::OnEnter();
    if (auto* s = GameServices::Screens())
        s->ShowUiMainLobby(true, true);
}

void LobbyAction::OnExit() {
    NimbraFSMAction::OnExit();
    if (auto* s = GameServices::Sound())
        s->StopBackgroundMusic();
}

// Revive also switches to this state, so StartLevel can run again on a level that has already been
// played for a while.
void InGameAction::OnEnter() {
    NimbraFSMAction::OnEnter();
    if (LevelManager* level = gameManager->GetLevelManager())
        level->StartLevel();
    if (auto* s = GameServices::Screens())
        s->ShowUiMainLobby(false, true);
    if (auto* s = GameServices::Sound())
        s->PlayLobbyMusic();
}

void InGameAction::OnUpdate() {
    if (LevelManager* level = gameManager->GetLevelManager())
        level->OnUpdate();
}

void EndgameAction::OnEnter() {
    NimbraFSMAction::OnEnter();
    if (auto* s = GameServices::Sound())
        s->StopFootstep();
    ProcessWinLose();
    LevelManager* level = gameManager->GetLevelManager();
    // The level is held through a Ref and may be gone by now, so both pointers are tested.
    if (auto* s = GameServices::Sound(); s && level)
        s->PlayResult(level->Result);
}

void EndgameAction::OnExit() {
    NimbraFSMAction::OnExit();
    if (auto* s = GameServices::Sound())
        s->StopEffect();
}

// Judges by the level's own Result, which LevelManager::EndGame stores before it asks for the
// delayed switch to this state. NotDecided opens no screen and logs nothing.
void EndgameAction::ProcessWinLose() {
    LevelManager* level = gameManager->GetLevelManager();
    if (level == nullptr)
        return;
    switch (level->Result) {
        case LevelResult::Lose:
            if (auto* s = GameServices::Screens())
                s->OpenUiLose();
            if (auto* a = GameServices::Analytics())
                a->LogEndGameLose(gameManager->CurrentLevel());
            break;
        case LevelResult::Win:
            if (auto* s = GameServices::Screens())
                s->OpenUiWin(300);
            if (auto* a = GameServices::Analytics())
                a->LogEndGameWin(gameManager->CurrentLevel());
            break;
        case LevelResult::NotDecided:
            break;
    }
}

void TycoonAction::OnEnter() {
    NimbraFSMAction::OnEnter();
    if (auto* s = GameServices::Screens()) {
        s->ShowUiMainLobby(false, true);
        s->ActiveQuitButton();
    }
}

void TycoonAction::OnUpdate() {
    // Null once the bunker's component is destroyed, so this state can go on ticking without it.
    if (ITycoonManager* t = gameManager->TycoonManager())
        t->OnUpdate();
}

// Each state is made before its action, because the action takes the state as its owner. The
// states receive raw pointers while the unique_ptr members keep ownership, so the actions must
// outlive any use the machine makes of them.
GameFSM::GameFSM(GameManager* gameManager) : FSM("Game FSM") {
    m_lobbyGameState = AddState(static_cast<int>(GameState::LOBBY));
    lobbyGameAction = std::make_unique<LobbyAction>(gameManager, m_lobbyGameState);
    m_lobbyGameState->AddAction(lobbyGameAction.get());
    m_inGameState = AddState(static_cast<int>(GameState::IN_GAME));
    inGameAction = std::make_unique<InGameAction>(gameManager, m_inGameState);
    m_inGameState->AddAction(inGameAction.get());
    m_endGameState = AddState(static_cast<int>(GameState::END_GAME));
    endGameAction = std::make_unique<EndgameAction>(gameManager, m_endGameState);
    m_endGameState->AddAction(endGameAction.get());
    m_tycoonGameState = AddState(static_cast<int>(GameState::TYCOON));
    tycoonGameAction = std::make_unique<TycoonAction>(gameManager, m_tycoonGameState);
    m_tycoonGameState->AddAction(tycoonGameAction.get());
}

void GameFSM::ChangeState(GameState state) {
    // Set before the switch, so code that runs during ChangeToState already reads the new state.
    CurrentGameState = state;
    FSMState* target = nullptr;
    switch (state) {
        case GameState::LOBBY:
            target = m_lobbyGameState;
            break;
        case GameState::IN_GAME:
            target = m_inGameState;
            break;
        case GameState::END_GAME:
            target = m_endGameState;
            break;
        case GameState::TYCOON:
            target = m_tycoonGameState;
            break;
    }
    if (target == nullptr) {
        engine::log::Error("{} has not been set up.", static_cast<int>(state));
        return;
    }
    ChangeToState(target);
}

}  // namespace game
