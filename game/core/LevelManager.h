#pragma once
// The controller inside each level scene: it registers the level with the game manager, notices
// the first touch, ticks the waves and the soldier while the level is undecided, turns win and
// death events into the level's result and resumes a lost level after a revive.
#include "engine/core/Component.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelResult.h"
#include "game/core/Singleton.h"

namespace game {

// The wave spawner and the soldier as the level controller drives them. They are found in the
// loaded scenes when the controller becomes active.
class ILevelWaveSpawner {
public:
    virtual ~ILevelWaveSpawner() = default;
    virtual void UpdateWaveSpawner() = 0;
};
class ILevelPlayer {
public:
    virtual ~ILevelPlayer() = default;
    virtual void OnUpdate() = 0;
};

class LevelManager : public SimpleSceneSingleton<LevelManager> {
public:
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<LevelManager>::Instance;

    LevelResult Result = LevelResult::NotDecided;

    void Start() override;
    virtual void SetUpLevelEnvironment();
    virtual void ResetLevelState();
    virtual void StartLevel() {}
    virtual void EndGame(LevelResult levelResult);
    virtual void OnUpdate() {}
};

class LevelController : public LevelManager {
public:
    // Seconds of undecided play between two mid-game interstitials.
    static constexpr float kInterstitialPeriod = 50.0f;

    LevelState levelState = LevelState::NotDecided;
    // The build index of the level scene (the scene at load position 1) minus 1.
    int level = 0;
    bool isFirstTouch = false;
    float timerStage = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void StartLevel() override;
    void OnUpdate() override;
    void ResetLevelState() override;
    void WinGame();
    void LoseGame();

    void OnPlayerWin(LevelWinEvent& evt);
    void OnPlayerDeath(PlayerDeathEvent& evt);

private:
    void ShowInter();
    ILevelWaveSpawner* WaveSpawner() const;
    ILevelPlayer* Player() const;

    engine::Ref<engine::Component> playerStateMachine;
    engine::Ref<engine::Component> waveSpawnerManager;
};

}  // namespace game
