/*
 * Drives the game from boot to lobby, play, result and next level by stepping an engine frame by
 * frame. Tests boot to the lobby first; those about play then start the level and raise a result
 * through the level controller. Frames must run after a result or a load request, because the
 * state changes later and not inside the call. Progress is kept as JSON under the "DataLevel"
 * preference, which outlives Restart(), so comparing that text with the values in memory separates
 * saved progress from a level picked for the session. Level n sits at build index n + 1: level 1
 * is scene 2, level 2 is scene 3.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/data/PlayerDataManager.h"
#include "support/GameFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using testing_support::GameFixture;
using testing_support::RunUntil;

// Goes through Instance() on each call, so it stays valid after Restart(), where a stored
// GameManager pointer would not be a sound assumption.
GameState State() {
    return GameManager::Instance()->GameStateController()->CurrentGameState;
}
// The cast yields null when there is no level manager or it is of another type, and callers
// dereference the result directly, so a level must be loaded first. Ask again after each load
// instead of keeping the pointer.
game::LevelController* Level() {
    return dynamic_cast<game::LevelController*>(GameManager::Instance()->GetLevelManager());
}

class GameFlowTest : public GameFixture {};

TEST_F(GameFlowTest, StartUpLoadsMainSceneAndFirstLevelIntoTheLobby) {
    ASSERT_TRUE(BootToLobby());
    auto& scenes = eng->scenes();
    // The main scene stays loaded at position 0 and the level is added beside it at position 1;
    // the later tests rely on this order when they read GetSceneAt(1).
    ASSERT_EQ(scenes.sceneCount(), 2);
    EXPECT_EQ(scenes.GetSceneAt(0)->name(), "Main");
    EXPECT_EQ(scenes.GetSceneAt(1)->buildIndex(), 2);
    EXPECT_EQ(Level()->level, 1);
    EXPECT_TRUE(game::PlayerDataManager::GetUnlockedLevel(1));
    // The loading screen survives the switch and fades once the bar has run its 5 s.
    auto* loading = game::LoadingStartManager::Instance();
    ASSERT_NE(loading, nullptr);
    // At 60 frames to the second the limit allows 7 s, two more than the bar needs. The time check
    // that follows catches the opposite error, a bar that finishes early.
    EXPECT_TRUE(RunUntil(*eng, 60 * 7, [&] { return loading->GameLoaded; }));
    EXPECT_GE(eng->time().time(), 5.0);
    EXPECT_EQ(eng->scenes().Find("LoadingCanvas/Screen"), nullptr);
}

TEST_F(GameFlowTest, FirstWinAdvancesAndSavesTheRecordThenTheNextLevelLoads) {
    ASSERT_TRUE(BootToLobby());
    GameManager* gm = GameManager::Instance();
    int starts = 0;
    // Only the address of this local matters: it identifies the listener, and its value is not
    // used.
    int key = 0;
    game::EventManager::AddListener<game::StartLevelEvent>(engine::ListenerKey::Of(&key),
                                                           [&](game::StartLevelEvent&) { ++starts; });
    gm->StartLevel();
    EXPECT_EQ(State(), GameState::IN_GAME);
    EXPECT_EQ(starts, 1);
    Level()->WinGame();
    // WinGame() settles the result at once but the state follows after a delay in game time, so
    // frames have to run before END_GAME can be seen.
    RunUntil(*eng, 60, [] { return State() == GameState::END_GAME; });
    ASSERT_EQ(State(), GameState::END_GAME);
    // The record already points at level 2 while the scene of level 1 is still on show; the new
    // scene comes only with LoadLevel().
    EXPECT_EQ(gm->CurrentLevel(), 2);
    // The whole text is compared, so field order and spacing count too. After one win currentLevel
    // and maxLevel are 2 and LevelReached is 1, the level just finished.
    EXPECT_EQ(
        engine::Prefs().GetString("DataLevel"),
        R"({"levelType":0,"displayLevel":2,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":2,"maxLevel":2,"LevelReached":1}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":2})");

    gm->LoadLevel();  // collect on the win screen
    ASSERT_TRUE(RunUntil(*eng, 30, [&] { return !gm->IsLevelLoading && State() == GameState::LOBBY; }));
    EXPECT_EQ(eng->scenes().sceneCount(), 2);
    EXPECT_EQ(eng->scenes().GetSceneAt(1)->buildIndex(), 3);
    EXPECT_EQ(Level()->level, 2);

    // A restart reads the saved record and opens level 2.
    Restart();
    // The first boot of this test had no advanced record, so reaching level 2 here can only come
    // from the text saved by the win.
    ASSERT_TRUE(BootToLobby());
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), 2);
}

// One win moves the record to level 2, then level 1 is chosen again and won. That second win must
// neither write the preference nor advance the level in memory.
TEST_F(GameFlowTest, WinningAnOlderChosenLevelLeavesTheRecordAlone) {
    ASSERT_TRUE(BootToLobby());
    GameManager* gm = GameManager::Instance();
    gm->StartLevel();
    Level()->WinGame();
    RunUntil(*eng, 60, [] { return State() == GameState::END_GAME; });
    gm->LoadLevel();
    RunUntil(*eng, 30, [&] { return !gm->IsLevelLoading && State() == GameState::LOBBY; });
    const std::string saved = engine::Prefs().GetString("DataLevel");

    gm->ChangeLevel(1);  // stage selection: back to level 1, in memory only
    // The state was LOBBY before ChangeLevel() as well, so the state alone could not show that the
    // new level is in; the loading flag makes the wait meaningful.
    ASSERT_TRUE(RunUntil(*eng, 30, [&] { return !gm->IsLevelLoading && State() == GameState::LOBBY; }));
    EXPECT_EQ(eng->scenes().GetSceneAt(1)->buildIndex(), 2);
    EXPECT_EQ(engine::Prefs().GetString("DataLevel"), saved) << "ChangeLevel does not save";
    gm->StartLevel();
    Level()->WinGame();
    RunUntil(*eng, 60, [] { return State() == GameState::END_GAME; });
    // Still 1: a win on a level below the record's does not advance even the level held in memory.
    EXPECT_EQ(gm->CurrentLevel(), 1);
    EXPECT_EQ(engine::Prefs().GetString("DataLevel"), saved);
}

// Wins the level on show and collects: back in the lobby with the record's level loaded.
bool WinAndCollect(engine::Engine& eng) {
    // Needs the lobby with a level loaded. A false result means that one of the two waits ran out;
    // if it was the first, LoadLevel() is not called and the game stays where it was.
    GameManager* gm = GameManager::Instance();
    gm->StartLevel();
    Level()->WinGame();
    if (!RunUntil(eng, 60, [] { return State() == GameState::END_GAME; }))
        return false;
    gm->LoadLevel();
    return RunUntil(eng, 30, [&] { return !gm->IsLevelLoading && State() == GameState::LOBBY; });
}

TEST_F(GameFlowTest, AfterTheLastLevelWrapsEveryWinOfTheRecordsLevelMovesItOn) {
    // Level 10 reached for the first time; levels 1 to 9 played before.
    engine::Prefs().SetString(
        "DataLevel",
        R"({"levelType":0,"displayLevel":10,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":10,"maxLevel":10,"LevelReached":9}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":10})");
    // Marks levels 1 to 9 as unlocked, so after the wrap the game meets levels that were played
    // before. Advancing must therefore depend on whether the level is the record's current one,
    // not on whether it is newly unlocked.
    for (int level = 1; level <= 9; ++level)
        game::PlayerDataManager::SetUnlockedLevel(level);
    ASSERT_TRUE(BootToLobby());
    GameManager* gm = GameManager::Instance();
    ASSERT_EQ(Level()->level, 10);

    // One win per row: the level played, the level that must follow, and the display number after
    // it. In the first row level 10 wraps to 1 while the display number goes from 10 to 11, since
    // it keeps counting across the wrap.
    struct Step {
        int played;
        int next;
        int displayLevel;
    } steps[] = {{10, 1, 11}, {1, 2, 12}, {2, 3, 13}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.played);
        // Each row starts where the previous one ended, so a wrong level stops the test here
        // instead of giving misleading failures in later rows.
        ASSERT_EQ(Level()->level, step.played);
        ASSERT_TRUE(WinAndCollect(*eng));
        EXPECT_EQ(gm->CurrentLevel(), step.next);
        EXPECT_EQ(gm->DataLevel()->DisplayLevel(), step.displayLevel);
        // Checks the scene really loaded, besides the number in the record checked above.
        EXPECT_EQ(Level()->level, step.next);
    }
    // Saved in the record's own format.
    EXPECT_EQ(
        engine::Prefs().GetString("DataLevel"),
        R"({"levelType":0,"displayLevel":13,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":3,"maxLevel":3,"LevelReached":2}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":13})");

    // A lower level chosen on the stage screen and won leaves the record where it stands.
    const std::string saved = engine::Prefs().GetString("DataLevel");
    // The record stands at level 3, so level 1 is below it and its win has to leave both the saved
    // text and the display number at 13.
    gm->ChangeLevel(1);
    ASSERT_TRUE(RunUntil(*eng, 30, [&] { return !gm->IsLevelLoading && State() == GameState::LOBBY; }));
    ASSERT_TRUE(WinAndCollect(*eng));
    EXPECT_EQ(engine::Prefs().GetString("DataLevel"), saved);
    EXPECT_EQ(gm->DataLevel()->DisplayLevel(), 13);

    // A restart goes on from the saved record.
    Restart();
    ASSERT_TRUE(BootToLobby());
    // Level 3 and not 1 or 2, which shows that the replay of level 1 left no trace in what a
    // restart reads.
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), 3);
    ASSERT_TRUE(WinAndCollect(*eng));
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), 4);
    EXPECT_EQ(GameManager::Instance()->DataLevel()->DisplayLevel(), 14);
}

TEST_F(GameFlowTest, LossRevivesIntoPlayAndSecondResultOnlyWarns) {
    ASSERT_TRUE(BootToLobby());
    GameManager* gm = GameManager::Instance();
    gm->StartLevel();
    int revives = 0, key = 0;
    game::EventManager::AddListener<game::PlayerReviveEvent>(engine::ListenerKey::Of(&key),
                                                             [&](game::PlayerReviveEvent&) { ++revives; });
    // The loss is raised by the death event here and not by calling LoseGame(), which covers the
    // link from the event to the Lose result.
    game::EventManager::Broadcast(game::Events::PlayerDeathEvent);
    RunUntil(*eng, 60, [] { return State() == GameState::END_GAME; });
    EXPECT_EQ(Level()->Result, game::LevelResult::Lose);
    // Reviving undoes the loss: play resumes, the level is undecided again and the revive event
    // goes out once. The level can then be given a new result, as the win below shows.
    gm->Revive();
    EXPECT_EQ(State(), GameState::IN_GAME);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(Level()->levelState, game::LevelState::NotDecided);
    Level()->ResetLevelState();
    EXPECT_EQ(revives, 1) << "an undecided level raises nothing";

    // Capturing starts before the two results, so the warning raised by the second one is caught.
    engine::LogCapture capture;
    // No frame runs between the two calls. The first result already counts although END_GAME has
    // not been reached, so the second is refused with a warning and Win stands.
    Level()->WinGame();
    Level()->LoseGame();
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Warning,
                         "Level has already ended with result $Win but another request for result $Lose is "
                         "still being sent!"));
    EXPECT_EQ(Level()->Result, game::LevelResult::Win);
}

TEST_F(GameFlowTest, DelayedEndgameWaitsForGameTime) {
    ASSERT_TRUE(BootToLobby());
    GameManager* gm = GameManager::Instance();
    gm->StartLevel();
    // With game time stopped, 120 frames add nothing to the delay and the state must not move.
    eng->time().SetTimeScale(0);
    Level()->WinGame();
    eng->RunFrames(120);
    EXPECT_EQ(State(), GameState::IN_GAME);
    gm->Resume();
    // Resume() lets game time run again; 31 frames are just over half a second at 60 to the
    // second, enough for the delay to end.
    eng->RunFrames(31);
    EXPECT_EQ(State(), GameState::END_GAME);
}

TEST_F(GameFlowTest, FirstTouchAndTheMidGameInterstitialTimer) {
    ASSERT_TRUE(BootToLobby());
    GameManager::Instance()->StartLevel();
    // Two separate locals give each listener its own key.
    int touches = 0, inters = 0, k1 = 0, k2 = 0;
    game::EventManager::AddListener<game::FirstTouchEvent>(engine::ListenerKey::Of(&k1),
                                                           [&](game::FirstTouchEvent&) { ++touches; });
    game::EventManager::AddListener<game::ShowInterMidGameEvent>(
        engine::ListenerKey::Of(&k2), [&](game::ShowInterMidGameEvent&) { ++inters; });
    eng->RunFrames(5);
    EXPECT_EQ(touches, 0);
    // The button is held across one whole frame, so that a frame sees it pressed. The frames after
    // the release show that one press counts as one touch.
    engine::Input::Current()->FeedPrimaryButton(true);
    eng->RunFrames(1);
    engine::Input::Current()->FeedPrimaryButton(false);
    eng->RunFrames(5);
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(Level()->isFirstTouch);

    // About 49 s of play have passed after this and nothing may be shown yet. The 5 s with time
    // stopped would bring the total to about 54 s if they counted; the last 2 s of game time bring
    // it to about 51 s, and the event comes once.
    eng->RunFrames(60 * 49);
    EXPECT_EQ(inters, 0);
    eng->time().SetTimeScale(0);
    eng->RunFrames(60 * 5);
    EXPECT_EQ(inters, 0) << "the timer only counts game time";
    eng->time().SetTimeScale(1);
    eng->RunFrames(60 * 2);
    EXPECT_EQ(inters, 1);
}

TEST_F(GameFlowTest, RecordPastTheLastLevelIsClampedToTheLastLevelAndSaved) {
    // A record pointing past the last level scene (ten levels ship).
    engine::Prefs().SetString(
        "DataLevel",
        R"({"levelType":0,"displayLevel":40,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":40,"maxLevel":40,"LevelReached":39}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":40})");
    ASSERT_TRUE(BootToLobby());
    EXPECT_EQ(State(), GameState::LOBBY);
    // Unclamped, level 40 would ask for build index 41, where no level scene exists.
    ASSERT_EQ(eng->scenes().sceneCount(), 2) << "the lobby stands on a level, not on nothing";
    EXPECT_EQ(eng->scenes().GetSceneAt(1)->name(), "Level10");
    EXPECT_EQ(Level()->level, 10);
    // Searches for a fragment only, so the correction must have been written back to the
    // preference, while the display number is left open here.
    EXPECT_NE(engine::Prefs().GetString("DataLevel").find(R"("currentLevel":10,"maxLevel":10)"),
              std::string::npos)
        << engine::Prefs().GetString("DataLevel");
}

// Stands in for the bunker scene's manager.
class CountingTycoon : public engine::Component, public game::ITycoonManager {
public:
    // One call is expected per frame, so 3 frames give exactly 3; being ticked from two places
    // would show as 6.
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

TEST_F(GameFlowTest, TheRegisteredBunkerEndsTheLoadAndIsTicked) {
    ASSERT_TRUE(BootToLobby());
    GameManager* gm = GameManager::Instance();
    auto* tycoon = eng->scenes().CreateGameObject("Bunker")->AddComponent<CountingTycoon>();
    gm->IsLevelLoading = true;  // as the bunker's load request leaves it
    // Registration itself ends the load: the state becomes TYCOON and the loading flag drops
    // before any frame runs.
    gm->RegisterTycoonScene(tycoon);
    EXPECT_EQ(State(), GameState::TYCOON);
    EXPECT_FALSE(gm->IsLevelLoading);
    eng->RunFrames(3);
    EXPECT_EQ(tycoon->updates, 3);
}

}  // namespace
