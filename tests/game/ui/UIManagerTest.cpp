/*
 * Checks how the level interface follows the game through lobby, play, death, revival and win.
 * Tests press the play button, change the level or broadcast an event, then look objects up by
 * path and read whether they are active. Visibility is read straight after the event, because the
 * switch is expected to happen inside the broadcast, while steering and the wave bar need frames
 * to run first. The event objects are shared by the whole game, so the wave count and the spawn
 * flag are read from them directly.
 */
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/WaveProgressBar.h"

namespace {

using game::UIManager;

class UIManagerTest : public ui_testing::ScreenFixture {
protected:
    // The path is looked up on each call, so no pointer is kept across a level change. An object
    // that is not found counts as inactive, so a check for false also holds when nothing exists at
    // that path.
    static bool Active(const char* path) {
        engine::GameObject* o = engine::Scenes().Find(path);
        return o && o->activeInHierarchy();
    }
    bool LoadLevel(int level) {
        game::GameManager::Instance()->ChangeLevel(level);
        return RunUntil(120, [] {
            return !game::GameManager::Instance()->IsLevelLoading && State() == game::GameState::LOBBY;
        });
    }
};

TEST_F(UIManagerTest, LevelTextsGoIntoTheLobby) {
    EXPECT_EQ(ui->MainLobby()->txtCurentLevel->text, "关卡1");
    EXPECT_EQ(ui->MainLobby()->txtLevelInfo->text, "击杀所有僵尸");
    ASSERT_TRUE(LoadLevel(4));
    EXPECT_EQ(UIManager::Instance()->level, 4);
    EXPECT_EQ(ui->MainLobby()->txtCurentLevel->text, "关卡4");
}

TEST_F(UIManagerTest, InLevelGroupAndJoystickFollowTheLevel) {
    EXPECT_FALSE(Active("LevelUI/InLevel"));
    EXPECT_FALSE(Active("LevelUI/Joystick"));
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    EXPECT_TRUE(Active("LevelUI/InLevel"));
    EXPECT_TRUE(Active("LevelUI/Joystick"));
    // The stick is pushed fully to the right so that the zero read after the death shows a reset
    // and not just a stick that was never moved.
    UIManager::Instance()->Joystick()->SetAxes(1, 0);

    game::EventManager::Broadcast(game::Events::PlayerDeathEvent);
    EXPECT_FALSE(Active("LevelUI/Joystick"));
    EXPECT_EQ(UIManager::Instance()->Joystick()->Horizontal(), 0.0f);
    game::GameManager::Instance()->Revive();
    EXPECT_TRUE(Active("LevelUI/InLevel"));
    EXPECT_TRUE(Active("LevelUI/Joystick"));

    game::EventManager::Broadcast(game::Events::LevelWinEvent);
    EXPECT_FALSE(Active("LevelUI/InLevel"));
    EXPECT_FALSE(Active("LevelUI/Joystick"));
}

TEST_F(UIManagerTest, AMouseDragInTheLowerHalfSteersAndOneAboveItDoesNot) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    engine::Input* input = engine::Input::Current();
    // The size fixes the middle of the screen at y = 960, with y growing upwards: a drag at 900
    // falls in the lower half and one at 1000 does not.
    input->SetScreenSize({1080, 1920});
    auto drag = [&](glm::vec2 from, glm::vec2 to) {
        input->FeedPointerPosition(from);
        input->FeedPrimaryButton(true);
        // The press needs a frame of its own before the pointer moves, so that the drag is
        // measured from its starting point.
        eng->Frame(testing_support::kFrameStep);
        input->FeedPointerPosition(to);
        eng->Frame(testing_support::kFrameStep);
        // The axis is read before the release, since letting go brings it back to zero.
        const float x = UIManager::Instance()->Joystick()->Horizontal();
        input->FeedPrimaryButton(false);
        eng->Frame(testing_support::kFrameStep);
        return x;
    };
    EXPECT_GT(drag({540, 900}, {700, 900}), 0.9f) << "just below the middle of the screen";
    EXPECT_EQ(drag({540, 1000}, {700, 1000}), 0.0f) << "just above it";
    EXPECT_EQ(UIManager::Instance()->Joystick()->Horizontal(), 0.0f) << "released";
}

TEST_F(UIManagerTest, TutorialHandOnlyOnTheFirstLevel) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    EXPECT_TRUE(Active("LevelUI/TutHand"));
    // The first level has just shown the hand, so this also proves that it does not stay on when
    // the next level starts.
    ASSERT_TRUE(LoadLevel(2));
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    EXPECT_FALSE(Active("LevelUI/TutHand"));
}

TEST_F(UIManagerTest, MidGameInterstitialOnlyRecordsItsPlacement) {
    const int gems = game::PlayerDataManager::GetGem();
    game::EventManager::Broadcast(game::Events::ShowInterMidGameEvent);
    auto* popup = UIManager::Instance()->m_StageInter.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->placement, "inter_mid_game");
    EXPECT_FALSE(Active("LevelUI/StageInter/Panel"));
    EXPECT_EQ(game::PlayerDataManager::GetGem(), gems);
    // Together with the unchanged gems this shows that the event neither pays a reward nor calls
    // out to the host.
    EXPECT_TRUE(host->calls().empty());
}

// The shipped interface hides its in-level group while the level initialises and shows it again
// from inside the start-of-level broadcast; the wave display must still hear that start.
TEST_F(UIManagerTest, TheShippedWaveBarIsLaidOutAtTheStartAndFillsAsTheFirstWaveSpawns) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    auto bars = eng->scenes().FindObjectsOfType<game::WaveProgressBar>();
    ASSERT_EQ(bars.size(), 1u);
    game::WaveProgressBar* bar = bars.front();
    const int waves = game::Events::InitLevelEvent.wavesCount;
    // With a single wave the share of one wave would equal a full bar, and the last check would
    // prove little.
    ASSERT_GT(waves, 1);
    EXPECT_EQ(bar->totalWaves, waves);
    // Each wave owns an equal part of the bar: four waves would give a spacing of 0.25.
    EXPECT_FLOAT_EQ(bar->wavePointSpacing, 1.0f / static_cast<float>(waves));
    engine::Image* fill = bar->progressBar.Get();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->transform().childCount(), waves) << "one marker per wave";
    EXPECT_EQ(bar->FillAmount(), 0.0f);

    engine::Input::Current()->FeedPrimaryButton(true);  // the first touch starts the waves
    Frames(1);
    engine::Input::Current()->FeedPrimaryButton(false);
    // The limit is 7200 frames, or 120 s of game time, and the wait ends as soon as the whole
    // first wave has spawned.
    ASSERT_TRUE(RunUntil(60 * 120, [] { return game::Events::NewStageStartEvent.allEnemiesSpawn; }));
    // The fill glides to its new value, so it gets a second to arrive before it is compared.
    Frames(60);
    EXPECT_NEAR(bar->FillAmount(), 1.0f / static_cast<float>(waves), 1e-5f);
}

}  // namespace
