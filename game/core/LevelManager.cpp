/*
 * Runs one level from scene start to a single reported result. LevelManager registers with
 * GameManager and passes on the first result; LevelController adds the player, the wave spawner
 * and the events around them. Win and death events end up in EndGame, which stores Result and asks
 * GameManager for the delayed end. LevelController also keeps levelState, which stops its updates
 * as soon as the level is decided, before the end state is entered.
 */
#include "game/core/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"

namespace game {

namespace {
const char* ResultName(LevelResult r) {
    switch (r) {
        case LevelResult::NotDecided:
            return "NotDecided";
        case LevelResult::Win:
            return "Win";
        case LevelResult::Lose:
            return "Lose";
    }
    return "?";
}
}  // namespace

void LevelManager::Start() {
    // The result is cleared before registering, so GameManager receives a level that is ready to
    // be played.
    SetUpLevelEnvironment();
    if (GameManager* gm = GameManager::Instance())
        gm->RegisterLevelManager(this);
}

void LevelManager::SetUpLevelEnvironment() {
    ResetLevelState();
}

void LevelManager::ResetLevelState() {
    Result = LevelResult::NotDecided;
}

void LevelManager::EndGame(LevelResult levelResult) {
    // The first result stands: if the player dies during the 0.5 s after a win, the loss is logged
    // and dropped.
    if (Result != LevelResult::NotDecided) {
        engine::log::Warning(
            "Level has already ended with result ${} but another request for result ${} is still being sent!",
            ResultName(Result), ResultName(levelResult));
        return;
    }
    Result = levelResult;
    if (GameManager* gm = GameManager::Instance())
        gm->DelayedEndgame(levelResult, 0.5f);
}

// ----- LevelController -----

void LevelController::OnEnable() {
    if (!Claim())
        return;
    auto& scenes = engine::Scenes();
    // Cleared so that enabling again searches afresh; the loop then keeps the first match of each
    // kind.
    playerStateMachine.Reset();
    waveSpawnerManager.Reset();
    for (auto* c : scenes.FindObjectsOfType<engine::Component>()) {
        if (!playerStateMachine && dynamic_cast<ILevelPlayer*>(c))
            playerStateMachine = c;
        if (!waveSpawnerManager && dynamic_cast<ILevelWaveSpawner*>(c))
            waveSpawnerManager = c;
    }
    engine::Scene* levelScene = scenes.GetSceneAt(1);
    // The level scene normally sits at position 1 beside the main scene. When it is the only scene
    // loaded, its own build index is used. Build index 2 gives level 1.
    level = (levelScene ? levelScene->buildIndex() : gameObject().scene()->buildIndex()) - 1;
    EventManager::AddListener(this, &LevelController::OnPlayerDeath);
    EventManager::AddListener(this, &LevelController::OnPlayerWin);
    isFirstTouch = false;
}

void LevelController::OnDisable() {
    EventManager::RemoveListener(this, &LevelController::OnPlayerDeath);
    EventManager::RemoveListener(this, &LevelController::OnPlayerWin);
}

void LevelController::Start() {
    LevelManager::Start();
    EventManager::Broadcast(Events::InitLevelEvent);
    // Loading a level is what unlocks it, and GameManager::EndLevel relies on this to tell whether
    // a successor has been played.
    PlayerDataManager::SetUnlockedLevel(level);
    engine::GameTime().SetTimeScale(1);
}

void LevelController::StartLevel() {
    EventManager::Broadcast(Events::StartLevelEvent);
}

ILevelWaveSpawner* LevelController::WaveSpawner() const {
    return dynamic_cast<ILevelWaveSpawner*>(waveSpawnerManager.Get());
}

ILevelPlayer* LevelController::Player() const {
    return dynamic_cast<ILevelPlayer*>(playerStateMachine.Get());
}

void LevelController::OnUpdate() {
    // The first touch is broadcast once and then remembered until the controller is enabled again.
    if (!isFirstTouch) {
        const engine::Input* input = engine::Input::Current();
        if (input && (input->touchCount() > 0 || input->primaryDown())) {
            isFirstTouch = true;
            EventManager::Broadcast(Events::FirstTouchEvent);
        }
    }
    if (levelState == LevelState::NotDecided) {
        ShowInter();
        engine::Component* spawner = waveSpawnerManager.Get();
        // Waves wait for the first touch, while the player below is updated without it. OnEnable
        // stores only components that pass the spawner cast, so a live one can be called directly.
        if (spawner && spawner->gameObject().activeInHierarchy() && isFirstTouch)
            WaveSpawner()->UpdateWaveSpawner();
        if (ILevelPlayer* player = Player())
            player->OnUpdate();
    }
    if (levelState == LevelState::Win || levelState == LevelState::Lose)
        timerStage = 0;
}

void LevelController::ShowInter() {
    // The period is tested before the frame's time is added, so the event goes out on the update
    // after the timer reaches it. A decided level sets the timer back to zero, so a revived one
    // waits a full period.
    if (timerStage >= kInterstitialPeriod) {
        timerStage = 0;
        EventManager::Broadcast(Events::ShowInterMidGameEvent);
    } else {
        timerStage += engine::GameTime().deltaTime();
    }
}

void LevelController::OnPlayerWin(LevelWinEvent&) {
    WinGame();
}
void LevelController::OnPlayerDeath(PlayerDeathEvent&) {
    LoseGame();
}

void LevelController::WinGame() {
    // A level already lost keeps its state, and EndGame likewise refuses the second result.
    if (levelState == LevelState::NotDecided)
        levelState = LevelState::Win;
    EndGame(LevelResult::Win);
}

void LevelController::LoseGame() {
    if (levelState == LevelState::NotDecided)
        levelState = LevelState::Lose;
    EndGame(LevelResult::Lose);
}

void LevelController::ResetLevelState() {
    Result = LevelResult::NotDecided;
    // Only a lost level is revived. levelState is reset before the broadcast, so listeners already
    // see an undecided level.
    if (levelState == LevelState::Lose) {
        levelState = LevelState::NotDecided;
        EventManager::Broadcast(Events::PlayerReviveEvent);
        engine::GameTime().SetTimeScale(1);
    }
}

}  // namespace game
