/*
 * Plays levels to a win or a defeat and works the screens that follow: the reward and its
 * multiplier, retry, revive and the rating prompt. Videos are stood in for by reporting them
 * finished through the gate, which lets a test choose the moment, including one that is too late.
 * Delays are checked in engine time just before and just after they are due. Tests that play
 * several levels return to the lobby after each, because the next level is started from there.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/core/Log.h"
#include "game/ui/ForceBar.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiWin.h"

namespace {

using game::GameState;
using game::PlayerDataManager;

class EndOfLevelScreensTest : public ui_testing::ScreenFixture {
protected:
    // Holds the marker at `fraction` of the bar's length.
    void HoldMarkerAt(float fraction) {
        game::ForceBar* bar = ui->Win()->forceBar.Get();
        // The marker must be stopped first, or the next frame would carry it away from the chosen
        // place.
        bar->StopRunning();
        // The position counts from the left end of the bar, so 0.5 is the middle and 1.0 the far
        // end.
        bar->handle->anchoredPosition.x = (bar->MaxPosition - bar->MinPosition) * fraction;
    }
    bool BackInLobby() {
        return RunUntil(120, [] {
            return !game::GameManager::Instance()->IsLevelLoading && State() == GameState::LOBBY;
        });
    }
};

TEST_F(EndOfLevelScreensTest, VideoRewardPaysTheMultiplierUnderTheMarker) {
    struct Case {
        float fraction;
        int gems;
    } cases[] = {{0.1f, 600}, {0.3f, 1200}, {0.5f, 1800}, {0.7f, 1200}, {0.9f, 600}, {1.0f, 600}};
    // The base reward is 300 gems, so the outer zones pay double, the next ones four times and the
    // middle six times. The last case stands exactly on the end of the bar and must still count as
    // the outer zone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        ASSERT_TRUE(WinLevel());
        const int before = PlayerDataManager::GetGem();
        ASSERT_TRUE(Press("UiWin/BtnX3Gem"));
        // The marker is moved after the press and before the report, so the payment follows its
        // place when the video ends and not when it was started.
        HoldMarkerAt(c.fraction);
        Gate().ReportFinished("WatchVideoWinGetGem");
        Frames(1);
        EXPECT_EQ(PlayerDataManager::GetGem() - before, c.gems);
        // Once the video has paid, collecting is locked, so the base reward cannot be added on
        // top.
        EXPECT_FALSE(ButtonAt("UiWin/BtnCollectGem")->IsInteractable());
        ASSERT_TRUE(BackInLobby());
    }
}

TEST_F(EndOfLevelScreensTest, CollectPaysTheBaseRewardOnceEvenWhenTheVideoFinishesLater) {
    ASSERT_TRUE(WinLevel());
    const int before = PlayerDataManager::GetGem();
    Frames(1);
    EXPECT_EQ(ui->Win()->txtGemCollect->text, "继续300");
    ASSERT_TRUE(Press("UiWin/BtnX3Gem"));       // the video starts...
    ASSERT_TRUE(Press("UiWin/BtnCollectGem"));  // ...but the player collects meanwhile
    // The first press has locked the button, so this one is refused and pays nothing.
    EXPECT_FALSE(Press("UiWin/BtnCollectGem"));
    EXPECT_EQ(PlayerDataManager::GetGem() - before, 300);
    Gate().ReportFinished("WatchVideoWinGetGem");  // still on the screen, during the return
    Frames(1);
    EXPECT_EQ(PlayerDataManager::GetGem() - before, 300);
    ASSERT_TRUE(BackInLobby());
    Gate().ReportFinished("WatchVideoWinGetGem");  // after the screen has closed
    Frames(2);
    EXPECT_EQ(PlayerDataManager::GetGem() - before, 300);
    EXPECT_FALSE(ui->Win()->IsShow());
    EXPECT_TRUE(ui->MainLobby()->IsShow());
}

TEST_F(EndOfLevelScreensTest, RetryBecomesPressableOnlyAfterThreeAndAHalfSeconds) {
    ASSERT_TRUE(LoseLevel());
    engine::Button* retry = ButtonAt("UiLose/BtnRetry");
    const double openedAt = eng->time().time();
    EXPECT_EQ(ui->Lose()->txtCountDown->text, "3");
    // This is just a wait, so its result is not used. The checks at 3.4 s and 3.6 s lie on either
    // side of the 3.5 s delay.
    RunUntil(60 * 4, [&] { return eng->time().time() - openedAt >= 3.4; });
    EXPECT_FALSE(retry->IsInteractable());
    EXPECT_FALSE(ui->Lose()->txtCountDown->gameObject().activeSelf());  // 3, 2, 1 have been seen
    RunUntil(60, [&] { return eng->time().time() - openedAt >= 3.6; });
    EXPECT_TRUE(retry->IsInteractable());
    EXPECT_NEAR(ui->Lose()->txtRetry->color.a, 0.8f, 1e-4);

    // Retry reloads the same level through the lobby.
    host->Clear();
    ASSERT_TRUE(Press("UiLose/BtnRetry"));
    EXPECT_FALSE(ui->Lose()->IsShow());
    EXPECT_EQ(host->CountOf("HomePage"), 1);
    ASSERT_TRUE(BackInLobby());
    // A lost level does not move the player on, so the level loaded in the lobby is still the
    // first.
    EXPECT_EQ(Level()->level, 1);
}

TEST_F(EndOfLevelScreensTest, ReviveWorksUntilTheTenSecondWindowEnds) {
    struct Case {
        double pressAfter;
        bool revives;
    } cases[] = {{9.9, true}, {10.1, false}};
    // 9.9 s and 10.1 s lie on either side of the end of the window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressAfter);
        ASSERT_TRUE(LoseLevel());
        host->Clear();
        const double openedAt = eng->time().time();
        RunUntil(60 * 11, [&] { return eng->time().time() - openedAt >= c.pressAfter; });
        // The result is not checked because the late press has no effect. Whether the host was
        // asked for a video tells the two cases apart.
        Press("UiLose/BtnRevive");
        EXPECT_EQ(host->CountOf("WatchVideoRevive"), c.revives ? 1 : 0);
        EXPECT_TRUE(ButtonAt("UiLose/BtnRevive")->gameObject().activeInHierarchy());
        // The report is sent in both cases. When no video was asked for, it must not bring the
        // player back, and the state stays END_GAME.
        Gate().ReportFinished("WatchVideoRevive");
        Frames(30);
        EXPECT_EQ(State(), c.revives ? GameState::IN_GAME : GameState::END_GAME);
        if (!c.revives) {
            ASSERT_TRUE(Press("UiLose/BtnRetry"));
            ASSERT_TRUE(BackInLobby());
        } else {
            // A second death shows a fresh window.
            Level()->LoseGame();
            ASSERT_TRUE(RunUntil(120, [] { return State() == GameState::END_GAME; }));
            // The first window was almost used up after 9.9 of its 10 seconds, so a nearly empty
            // fill shows that it started over.
            EXPECT_LT(ui->Lose()->imgSkipLevelBg->fillAmount, 0.1f);
            ASSERT_TRUE(RunUntil(60 * 4, [&] { return ButtonAt("UiLose/BtnRetry")->IsInteractable(); }));
            ASSERT_TRUE(Press("UiLose/BtnRetry"));
            ASSERT_TRUE(BackInLobby());
        }
    }
}

TEST_F(EndOfLevelScreensTest, ReviveReportAfterRetryIsIgnored) {
    ASSERT_TRUE(LoseLevel());
    ASSERT_TRUE(Press("UiLose/BtnRevive"));
    // Retry unlocks while the revive video is still pending, which makes this order of events
    // possible for a player.
    ASSERT_TRUE(RunUntil(60 * 4, [&] { return ButtonAt("UiLose/BtnRetry")->IsInteractable(); }));
    ASSERT_TRUE(Press("UiLose/BtnRetry"));
    Gate().ReportFinished("WatchVideoRevive");
    ASSERT_TRUE(BackInLobby());
    // The revive test waits the same 30 frames for an accepted report to take effect, so a revival
    // would show by now.
    Frames(30);
    EXPECT_EQ(State(), GameState::LOBBY);
    EXPECT_FALSE(ui->Lose()->IsShow());
}

}  // namespace

namespace {

// Adds the rating prompt to the end-of-level tests. The prompt belongs to the win screen and opens
// shortly after it, so each win has to be followed by a wait before its absence means anything.
class RatePromptTest : public EndOfLevelScreensTest {
protected:
    // Wins the level on show, then waits past the prompt's half-second delay.
    bool Win() {
        if (!WinLevel())
            return false;
        Frames(35);  // 0.58 s
        return true;
    }
    // If the press is refused, the wait for the lobby is skipped and the result is false.
    bool Collect() { return Press("UiWin/BtnCollectGem") && BackInLobby(); }
};

TEST_F(RatePromptTest, TheShippedPromptShowsAfterTheFirstWinAtDisplayLevelFourAndNeverAgain) {
    // The win screen holds the prompt under a more general type. The cast gives null if another
    // kind of object is attached.
    auto* rate = dynamic_cast<game::PopupRateGame*>(ui->Win()->popupRateGame.Get());
    ASSERT_NE(rate, nullptr) << "the win screen ships its rate prompt";
    // Collecting leads on to the next level, so the display level rises by one each round and the
    // fourth win follows three without a prompt.
    for (int displayLevel = 1; displayLevel <= 3; ++displayLevel) {
        SCOPED_TRACE(displayLevel);
        ASSERT_EQ(game::GameManager::Instance()->DataLevel()->DisplayLevel(), displayLevel);
        ASSERT_TRUE(Win());
        EXPECT_FALSE(rate->IsShow());
        // The stored mark is still 0 here. It becomes 1 when the prompt is shown, and it is what
        // keeps the next win from showing it again.
        EXPECT_EQ(engine::Prefs().GetInt("showRate", 0), 0);
        ASSERT_TRUE(Collect());
    }

    ASSERT_EQ(game::GameManager::Instance()->DataLevel()->DisplayLevel(), 4);
    ASSERT_TRUE(Win());
    EXPECT_TRUE(rate->IsShow());
    EXPECT_TRUE(rate->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Prefs().GetInt("showRate", 0), 1);
    // Five stars and confirm close it; the win screen stays for its reward.
    ASSERT_TRUE(Press("PopupRateGame/Panel/Stars/Star5"));
    EXPECT_EQ(rate->star, 5);
    ASSERT_TRUE(Press("PopupRateGame/Panel/BtnConfirm"));
    Frames(2);
    EXPECT_FALSE(rate->IsShow());
    EXPECT_TRUE(ui->Win()->IsShow());
    ASSERT_TRUE(Collect());

    ASSERT_TRUE(Win());
    EXPECT_FALSE(rate->IsShow()) << "once per install";
}

TEST_F(RatePromptTest, ChoosingStarsThenConfirmingOrNoThanksClosesThePrompt) {
    auto* rate = dynamic_cast<game::PopupRateGame*>(ui->Win()->popupRateGame.Get());
    ASSERT_NE(rate, nullptr);
    const auto shown = [&](const char* path) {
        engine::Transform* t = root->transform().Find(path);
        return t != nullptr && t->gameObject().activeInHierarchy();
    };
    struct Case {
        const char* star;  // nullptr: no-thanks straight away
        int stars;
    } cases[] = {{"PopupRateGame/Panel/Stars/Star3", 3},
                 {"PopupRateGame/Panel/Stars/Star5", 5},
                 {"PopupRateGame/Panel/Stars/Star1", 1},
                 {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // Opening the prompt directly passes over the level and the stored mark, so it can be
        // shown once for each case.
        rate->Show(true);
        ASSERT_TRUE(rate->IsShow());
        // The case before left its own rating behind, so a 0 here shows that opening the prompt
        // resets it.
        EXPECT_EQ(rate->star, 0);
        EXPECT_FALSE(shown("PopupRateGame/Panel/BtnConfirm"));
        EXPECT_TRUE(shown("PopupRateGame/Panel/BtnNoThanks"));
        if (c.star == nullptr) {
            ASSERT_TRUE(Press("PopupRateGame/Panel/BtnNoThanks"));
            EXPECT_FALSE(rate->IsShow());
            continue;
        }
        ASSERT_TRUE(Press(c.star));
        EXPECT_EQ(rate->star, c.stars);
        EXPECT_TRUE(rate->IsShow()) << "a star alone does not close it";
        // Choosing a star swaps the two buttons, so a player can either confirm a rating or
        // decline, never both at once.
        EXPECT_TRUE(shown("PopupRateGame/Panel/BtnConfirm"));
        EXPECT_FALSE(shown("PopupRateGame/Panel/BtnNoThanks"));
        for (std::size_t i = 0; i < rate->listImgStar.size(); ++i) {
            // Star i is full when i is below the rating: for 3 the images 0, 1 and 2 are full and
            // the rest empty.
            const bool full = static_cast<int>(i) < c.stars;
            EXPECT_EQ(rate->listImgStar[i]->color,
                      full ? game::PopupRateGame::kFullStar : game::PopupRateGame::kEmptyStar)
                << "star " << i;
        }
        ASSERT_TRUE(Press("PopupRateGame/Panel/BtnConfirm"));
        Frames(2);
        EXPECT_FALSE(rate->IsShow());
        // Closing keeps the chosen rating, which stays readable until the prompt is opened again.
        EXPECT_EQ(rate->star, c.stars);
    }
}

}  // namespace
