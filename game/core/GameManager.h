#pragma once
// The one long-lived controller of a running game. It lives in the main scene, owns the game-state
// machine and the level record, loads level scenes beside the main scene, starts a level when play
// is pressed, ends it shortly after the level reports a result and resumes it after a revive.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "game/core/GameFSM.h"
#include "game/core/GameServices.h"
#include "game/core/NimbraDataLevel.h"
#include "game/core/Singleton.h"

namespace game {

class LevelManager;
class PlayerDataManager;
class Profile;

void to_json(nlohmann::json& j, const LevelConstraint& c);
void from_json(const nlohmann::json& j, LevelConstraint& c);

struct GameManagerConfig {
    // Where each level type's scenes start in the build list (levels from build index 2).
    LevelConstraint levelConstraint{{2}, -1, -1};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameManagerConfig, levelConstraint)
};

class GameManager : public SimpleSceneSingleton<GameManager>, public GameManagerConfig {
public:
    using Config = GameManagerConfig;
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<GameManager>::Instance;

    // ----- run-time state -----
    engine::Signal<> GamePaused;
    // True from a scene-load request until the loaded level registers; stops the state machine.
    bool IsLevelLoading = false;

    GameFSM* GameStateController() const { return m_fsm.get(); }
    Profile* GetProfile() const { return m_profile.get(); }
    LevelManager* GetLevelManager() const;
    // Null once the bunker scene's manager has gone with its scene.
    ITycoonManager* TycoonManager() const { return m_tycoonOwner ? m_tycoon : nullptr; }
    std::shared_ptr<NimbraDataLevel> DataLevel() const { return dataLevel; }
    int CurrentLevel() const { return dataLevel ? dataLevel->GetCurrentLevel() : 1; }
    PlayerDataManager* GetPlayerDataManager() const;

    GameManager();
    ~GameManager() override;

    // ----- lifecycle -----
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // ----- operations -----
    void LoadLevel();
    void ChangeLevel(int level);
    void LoadTycoonScene(int tycoonindex);
    void RegisterLevelManager(LevelManager* levelManager);
    void RegisterTycoonScene(ITycoonManager* tycoonManager);
    void StartLevel();
    void DelayedEndgame(LevelResult result, float delayTime);
    void EndLevel(LevelResult result);
    void IncreaseLevel();
    void Revive();
    void Pause();
    void Resume();

private:
    engine::Routine EndAfter(LevelResult result, float delayTime);
    // Starts unloading the previous level or bunker (the scene at load position 1).
    void UnloadLevelScene();
    int MainSceneBuildIndex() const;

    std::unique_ptr<GameFSM> m_fsm;
    std::unique_ptr<Profile> m_profile;
    std::shared_ptr<NimbraDataLevel> dataLevel;
    // The level the saved record stands at. Stage selection changes the record's current level in
    // memory only, so this tells the record's own level from one chosen below it.
    int m_recordLevel = 1;
    engine::Ref<LevelManager> currentLevelManager;
    ITycoonManager* m_tycoon = nullptr;
    engine::Ref<engine::Component> m_tycoonOwner;
};

}  // namespace game
