/*
 * Drives a run from scene loading to the saved level record. A load request sets IsLevelLoading,
 * which holds the state machine still, and starts an additive load; the loaded scene's manager
 * then registers itself, which picks the next state, closes the loading screen and lets the
 * machine tick again. A level's result comes back through DelayedEndgame and EndLevel, where a win
 * may advance the record. Awake must run first, since it creates the state machine and the record
 * that the other operations use.
 */
#include "game/core/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"

namespace game {

void to_json(nlohmann::json& j, const LevelConstraint& c) {
    j = nlohmann::json{{"startIndexes", c.startIndexes}, {"endIndex", c.endIndex}};
}

// Starts from a default constraint, so a field missing from the JSON takes the struct's default
// and not the value c held before. A misspelt key throws instead of being ignored.
void from_json(const nlohmann::json& j, LevelConstraint& c) {
    c = LevelConstraint{};
    for (const auto& [key, value] : j.items()) {
        if (key != "startIndexes" && key != "endIndex")
            throw std::runtime_error("unknown field '" + key + "'");
    }
    if (j.contains("startIndexes"))
        c.startIndexes = j.at("startIndexes").get<std::vector<int>>();
    if (j.contains("endIndex"))
        c.endIndex = j.at("endIndex").get<int>();
}

// Defined here, where Profile is a complete type; the header only declares it, and unique_ptr
// needs the full type to destroy it.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

LevelManager* GameManager::GetLevelManager() const {
    return currentLevelManager.Get();
}

PlayerDataManager* GameManager::GetPlayerDataManager() const {
    return PlayerDataManager::Instance();
}

void GameManager::Awake() {
    m_fsm = std::make_unique<GameFSM>(this);
    m_profile = std::make_unique<Profile>();
    // The tween manager grows as needed; nothing to reserve.
    if (PlayerDataManager* data = PlayerDataManager::Instance()) {
        dataLevel = data->GetDataLevel(levelConstraint);
    } else {
        engine::log::Error(
            "GameManager: the player data store is not active; starting from a fresh level record");
        dataLevel = std::make_shared<NimbraDataLevel>(levelConstraint);
    }
    dataLevel->SetLevelConstraint(levelConstraint);
    // Taken before a stage can be chosen, so it holds the record's own level even after
    // ChangeLevel alters the current one.
    m_recordLevel = dataLevel->GetCurrentLevel();
}

void GameManager::Start() {
    if (auto* s = GameServices::Screens())
        s->Init();
    LoadLevel();
}

void GameManager::Update() {
    // No state is ticked between a load request and the registration of the new scene, when the
    // old level may already be going away.
    if (!IsLevelLoading && m_fsm)
        m_fsm->Update();
}
void GameManager::FixedUpdate() {
    if (!IsLevelLoading && m_fsm)
        m_fsm->FixedUpdate();
}
void GameManager::LateUpdate() {
    if (!IsLevelLoading && m_fsm)
        m_fsm->LateUpdate();
}

int GameManager::MainSceneBuildIndex() const {
    return gameObject().scene() ? gameObject().scene()->buildIndex() : 1;
}

void GameManager::UnloadLevelScene() {
    // Position 1 is the scene loaded beside the main one, so callers unload before they request
    // the next load. With only the main scene present there is nothing to do.
    auto& scenes = engine::Scenes();
    if (scenes.sceneCount() > 1)
        scenes.UnloadSceneAsync(scenes.GetSceneAt(1));
}

void GameManager::LoadLevel() {
    // Listeners are dropped before the load starts, because the new level adds its own when it is
    // enabled.
    EventManager::Clear();
    Events::ResetStatAllEvent();
    // Stays -1 if GetBuildIndex throws, which fails the range test below and leads to the lobby.
    int target = -1;
    try {
        target = dataLevel->GetBuildIndex();
    } catch (const std::exception& e) {
        engine::log::Error("GameManager: {}", e.what());
    }
    auto& scenes = engine::Scenes();
    // A level must come after the main scene in the build list. With the main scene at 1 and 12
    // scenes in the list, 2 to 11 are accepted.
    if (target <= MainSceneBuildIndex() || target >= scenes.sceneCountInBuildSettings()) {
        m_fsm->ChangeState(GameState::LOBBY);
        return;
    }
    IsLevelLoading = true;
    if (CurrentLevel() != 0)
        UnloadLevelScene();
    scenes.LoadSceneAsync(target, engine::LoadSceneMode::Additive);
    if (auto* s = GameServices::Screens())
        s->OpenLoading(true);
}

void GameManager::ChangeLevel(int level) {
    EventManager::Clear();
    // The inverse of LevelController's numbering: level 1 is build index 2, level 7 is build index
    // 8.
    const int target = level + 1;
    auto& scenes = engine::Scenes();
    if (MainSceneBuildIndex() < target && target < scenes.sceneCountInBuildSettings()) {
        IsLevelLoading = true;
        dataLevel->SetCurrentLevel(level);
        UnloadLevelScene();
        scenes.LoadSceneAsync(target, engine::LoadSceneMode::Additive);
        if (auto* s = GameServices::Screens()) {
            s->OpenLoading(true);
            s->OpenUiMainLobby();
        }
        return;
    }
    engine::log::Error("No valid scene is found! \nFailed build index: {}", target);
    m_fsm->ChangeState(GameState::LOBBY);
}

void GameManager::LoadTycoonScene(int tycoonindex) {
    IsLevelLoading = true;
    UnloadLevelScene();
    engine::Scenes().LoadSceneAsync(tycoonindex, engine::LoadSceneMode::Additive);
    if (auto* s = GameServices::Screens())
        s->OpenLoading(true);
}

// Called from LevelManager::Start, and so ends the wait begun by LoadLevel or ChangeLevel. The
// lobby state is set before the flag is cleared, so the first tick after loading is already the
// lobby's.
void GameManager::RegisterLevelManager(LevelManager* levelManager) {
    currentLevelManager = levelManager;
    m_fsm->ChangeState(GameState::LOBBY);
    if (auto* s = GameServices::Screens())
        s->OpenLoading(false);
    IsLevelLoading = false;
}

void GameManager::RegisterTycoonScene(ITycoonManager* tycoonManager) {
    m_tycoon = tycoonManager;
    // The interface pointer alone cannot tell when its scene is gone. The Ref to the same object
    // as a component can, and TycoonManager() tests it; if the cast fails, TycoonManager() returns
    // null.
    m_tycoonOwner = dynamic_cast<engine::Component*>(tycoonManager);
    m_fsm->ChangeState(GameState::TYCOON);
    if (auto* s = GameServices::Screens())
        s->OpenLoading(false);
    // The bunker is in: the state machine (and with it the bunker's own update) ticks again.
    IsLevelLoading = false;
}

void GameManager::StartLevel() {
    if (auto* a = GameServices::Analytics())
        a->LogTapToPlay();
    m_fsm->ChangeState(GameState::IN_GAME);
}

void GameManager::DelayedEndgame(LevelResult result, float delayTime) {
    StartRoutine(EndAfter(result, delayTime));
}

engine::Routine GameManager::EndAfter(LevelResult result, float delayTime) {
    co_await engine::Wait(delayTime);
    EndLevel(result);
}

void GameManager::EndLevel(LevelResult result) {
    m_fsm->ChangeState(GameState::END_GAME);
    if (result != LevelResult::Win)
        return;
    // Winning the record's own level always moves it on: after the last level wraps to the first,
    // every successor is already unlocked, and play must go on 1, 2, 3 ... with the shown number
    // counting. A level chosen below the record on the stage screen moves it only while its
    // successor has never been played.
    const int won = CurrentLevel();
    // With the record at 8, winning a replayed level 3 leaves the record alone if level 4 is
    // unlocked, while winning level 8 advances it.
    if (won == m_recordLevel || !PlayerDataManager::GetUnlockedLevel(won + 1))
        IncreaseLevel();
}

void GameManager::IncreaseLevel() {
    try {
        // The level reached is stored first, while CurrentLevel() still names the level just won.
        dataLevel->SetLevelReached(CurrentLevel());
        dataLevel->IncreaseLevel();
    } catch (const std::exception& e) {
        engine::log::Error("GameManager: {}", e.what());
    }
    m_recordLevel = CurrentLevel();
}

void GameManager::Revive() {
    // The stored result must be cleared before play resumes, or EndGame would turn down the next
    // win or loss.
    if (LevelManager* level = GetLevelManager())
        level->ResetLevelState();
    m_fsm->ChangeState(GameState::IN_GAME);
}

void GameManager::Pause() {
    engine::GameTime().SetTimeScale(0);
    GamePaused.Emit();
}

void GameManager::Resume() {
    engine::GameTime().SetTimeScale(1);
}

}  // namespace game
