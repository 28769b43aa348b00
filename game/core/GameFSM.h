#pragma once
// The game-state machine: one state and one action per GameState. All switches go through
// ChangeState; no transitions are registered.
#include <memory>

#include "engine/core/Signal.h"
#include "game/core/FSM.h"
#include "game/core/LevelResult.h"

namespace game {

class GameManager;

// Base of the game's actions: raises Entered and Exited around the base enter and exit.
class NimbraFSMAction : public FSMAction {
public:
    NimbraFSMAction(GameManager* gameManager, FSMState* owner) : FSMAction(owner), gameManager(gameManager) {}
    engine::Signal<> Entered;
    engine::Signal<> Exited;
    GameManager* gameManager;

    void OnEnter() override;
    void OnExit() override;
};

class LobbyAction final : public NimbraFSMAction {
public:
    using NimbraFSMAction::NimbraFSMAction;
    void OnEnter() override;
    void OnExit() override;
};

class InGameAction final : public NimbraFSMAction {
public:
    using NimbraFSMAction::NimbraFSMAction;
    void OnEnter() override;
    void OnUpdate() override;
};

class EndgameAction final : public NimbraFSMAction {
public:
    using NimbraFSMAction::NimbraFSMAction;
    void OnEnter() override;
    void OnExit() override;
    // Opens the win or lose screen for the level's result.
    void ProcessWinLose();
};

class TycoonAction final : public NimbraFSMAction {
public:
    using NimbraFSMAction::NimbraFSMAction;
    void OnEnter() override;
    void OnUpdate() override;
};

class GameFSM final : public FSM {
public:
    explicit GameFSM(GameManager* gameManager);

    GameState CurrentGameState = GameState::LOBBY;

    void ChangeState(GameState state);

    FSMState* lobbyGameState() const { return m_lobbyGameState; }
    FSMState* inGameState() const { return m_inGameState; }
    FSMState* endGameState() const { return m_endGameState; }
    FSMState* tycoonGameState() const { return m_tycoonGameState; }

private:
    FSMState* m_lobbyGameState;
    FSMState* m_inGameState;
    FSMState* m_endGameState;
    FSMState* m_tycoonGameState;
    std::unique_ptr<LobbyAction> lobbyGameAction;
    std::unique_ptr<InGameAction> inGameAction;
    std::unique_ptr<EndgameAction> endGameAction;
    std::unique_ptr<TycoonAction> tycoonGameAction;
};

}  // namespace game
