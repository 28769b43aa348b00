/*
 * Plays one whole round through the screens: lobby, loss, revive by video, win, video reward and
 * the lobby of the next level. Each stage starts from the state the one before left, so the order
 * cannot change. Buttons ask the host for a video, the test answers through the reward gate, and
 * the next frame acts on the report. Each report is also sent twice, to show that a reward is
 * given once.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/core/EventManager.h"
#include "game/ui/ForceBar.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiWin.h"

namespace {

using game::GameState;
using game::PlayerDataManager;

class ScreenLoopTest : public ui_testing::ScreenFixture {};

TEST_F(ScreenLoopTest, PlaysLobbyLoseReviveWinVideoRewardAndNextLevelThroughTheScreens) {
    ASSERT_TRUE(ui->MainLobby()->IsShow());
    const int gemsAtStart = PlayerDataManager::GetGem();
    int revives = 0;
    // Its value is not used. Its address serves as the listener's identity.
    int key = 0;
    game::EventManager::AddListener<game::PlayerReviveEvent>(engine::ListenerKey::Of(&key),
                                                             [&](game::PlayerReviveEvent&) { ++revives; });

    // Play.
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    EXPECT_EQ(State(), GameState::IN_GAME);
    EXPECT_FALSE(ui->MainLobby()->IsShow());
    EXPECT_EQ(host->CountOf("OpenPlayScene"), 1);

    // Lost: the lose screen opens half a second later.
    Level()->LoseGame();
    ASSERT_TRUE(RunUntil(120, [] { return State() == GameState::END_GAME; }));
    ASSERT_TRUE(ui->Lose()->IsShow());

    // Revive video, reported by the host.
    ASSERT_TRUE(Press("UiLose/BtnRevive"));
    EXPECT_EQ(host->CountOf("WatchVideoRevive"), 1);
    // The revive request carries no argument, which is different from an empty one.
    EXPECT_EQ(host->LastArgumentOf("WatchVideoRevive"), std::nullopt);
    Gate().ReportFinished("WatchVideoRevive");
    Frames(1);  // the report runs at the start of this frame
    const double rewardedAt = eng->time().time();
    EXPECT_EQ(State(), GameState::END_GAME);
    ASSERT_TRUE(RunUntil(60, [] { return State() == GameState::IN_GAME; }));
    // The revive comes 0.2 seconds of game time after the report, and the state stays END_GAME
    // until then. The tolerance allows for whole frames.
    EXPECT_NEAR(eng->time().time() - rewardedAt, 0.2, 0.02);
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(ui->Lose()->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
    // A duplicated report revives nothing more.
    Gate().ReportFinished("WatchVideoRevive");
    Frames(30);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(State(), GameState::IN_GAME);

    // Won: video reward with the marker in the middle fifth (x6).
    Level()->WinGame();
    ASSERT_TRUE(RunUntil(120, [] { return State() == GameState::END_GAME; }));
    game::UiWin* win = ui->Win();
    ASSERT_TRUE(win->IsShow());
    ASSERT_TRUE(Press("UiWin/BtnX3Gem"));
    EXPECT_EQ(host->CountOf("WatchVideoWinGetGem"), 1);
    // The host is not cleared in this test, so the count covers everything since the start: losing
    // and reviving added no further HomePage call.
    EXPECT_EQ(host->CountOf("HomePage"), 1);
    game::ForceBar* bar = win->forceBar.Get();
    ASSERT_NE(bar, nullptr);
    // The marker must stand still first, or the bar could move it on before the report is handled
    // in the next frame.
    bar->StopRunning();
    // Half the travel lies between 0.4 and 0.6 of it, the middle fifth.
    bar->handle->anchoredPosition.x = (bar->MaxPosition - bar->MinPosition) * 0.5f;
    Gate().ReportFinished("WatchVideoWinGetGem");
    Frames(1);
    // The sixfold reward is 1800 gems, so the single one is 300.
    EXPECT_EQ(PlayerDataManager::GetGem(), gemsAtStart + 1800);
    Gate().ReportFinished("WatchVideoWinGetGem");

    // Back in the lobby of the next level.
    ASSERT_TRUE(RunUntil(120, [&] {
        auto* gm = game::GameManager::Instance();
        return !gm->IsLevelLoading && State() == GameState::LOBBY && Level() && Level()->level == 2;
    }));
    Frames(2);
    EXPECT_FALSE(win->IsShow());
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_EQ(PlayerDataManager::GetGem(), gemsAtStart + 1800);
    // The level's scene is the second of the loaded ones, and level 2 has build index 3.
    EXPECT_EQ(eng->scenes().GetSceneAt(1)->buildIndex(), 3);
}

}  // namespace
