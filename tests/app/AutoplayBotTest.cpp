// The bot on the lose screen, and how the play log counts what follows: a revive goes on with the
// same attempt, a retry is a new attempt on the same level.
#include <gtest/gtest.h>

#include "app/sim/AutoplayBot.h"
#include "app/sim/BackKey.h"
#include "app/sim/HeadlessHost.h"
#include "app/sim/PlayLog.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/PopupShowRewards.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "support/GameFixture.h"

namespace {

using game::GameState;
using sim::AdPolicy;
using sim::PlayResult;

class AutoplayLoseScreenTest : public testing_support::GameFixture,
                               public ::testing::WithParamInterface<AdPolicy> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Engine* running = eng.get();
        auto owned = std::make_unique<sim::HeadlessHost>(
            GetParam(), [running] { return running->time().unscaledTime(); });
        host = owned.get();
        eng->GetSubsystem<engine::Platform>()->SetHost(std::move(owned));
        ASSERT_TRUE(BootToLobby());
    }
    static GameState State() {
        return game::GameManager::Instance()->GameStateController()->CurrentGameState;
    }
    // Frames as the headless runner plays them, until `done` holds (at most `seconds` of game time).
    bool PlayUntil(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            eng->Frame(testing_support::kFrameStep);
            sim::AnswerBackKey(*eng);
            bot.Step(*eng);
            host->Tick();
            log.Observe(*eng);
            if (done())
                return true;
        }
        return false;
    }
    // Into the level, a few seconds of fighting, then the soldier falls.
    void PlayThenDie() {
        ASSERT_TRUE(PlayUntil(10, [] { return State() == GameState::IN_GAME; }));
        PlayUntil(3, [] { return State() != GameState::IN_GAME; });
        ASSERT_EQ(State(), GameState::IN_GAME);
        game::PlayerStateMachine::Instance()->GetComponent<game::Health>()->Kill();
        ASSERT_TRUE(PlayUntil(5, [] { return State() == GameState::END_GAME; }));
    }

    sim::HeadlessHost* host = nullptr;
    sim::AutoplayBot bot;
    sim::PlayLog log;
};

TEST_P(AutoplayLoseScreenTest, RevivesOnceWhenTheVideoPaysElseRetries) {
    const bool watch = GetParam() == AdPolicy::Watch;
    PlayThenDie();
    ASSERT_EQ(log.levels().size(), 1u);
    EXPECT_EQ(log.levels()[0].result, PlayResult::Lost);

    // The bot asks for the video; the watched one revives him, the skipped one leaves a retry.
    ASSERT_TRUE(PlayUntil(20, [] { return State() == GameState::IN_GAME; }));
    EXPECT_EQ(bot.stats().revivesAsked, 1);
    ASSERT_EQ(log.levels().size(), 1u);
    EXPECT_EQ(log.levels()[0].attempts, watch ? 1 : 2);
    EXPECT_EQ(log.levels()[0].revives, watch ? 1 : 0);
    EXPECT_EQ(log.levels()[0].result, PlayResult::Unfinished);

    // Falling again in the same attempt: the revive was spent, so he retries. A fresh attempt
    // may ask again.
    const int attemptsBefore = log.levels()[0].attempts;
    const int askedBefore = bot.stats().revivesAsked;
    PlayThenDie();
    ASSERT_TRUE(PlayUntil(20, [] { return State() == GameState::IN_GAME; }));
    ASSERT_EQ(log.levels().size(), 1u) << "a retry stays on the same level";
    EXPECT_EQ(log.levels()[0].attempts, attemptsBefore + 1);
    EXPECT_EQ(bot.stats().revivesAsked, watch ? askedBefore : askedBefore + 1);
    EXPECT_EQ(bot.stats().losses, 2);
    EXPECT_EQ(log.levels()[0].level, 1);
    EXPECT_GT(log.levels()[0].gameSeconds, 6.0);
}

// The bot in the lobby taps the play button through the interface's hit test, and deals first
// with what lies on top of it.
class AutoplayLobbyTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Engine* running = eng.get();
        eng->GetSubsystem<engine::Platform>()->SetHost(std::make_unique<sim::HeadlessHost>(
            AdPolicy::Skip, [running] { return running->time().unscaledTime(); }));
        ASSERT_TRUE(BootToLobby());
        ui = game::UiController::Instance();
        ASSERT_NE(ui, nullptr);
    }
    static GameState State() {
        return game::GameManager::Instance()->GameStateController()->CurrentGameState;
    }
    bool PlayUntil(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            eng->Frame(testing_support::kFrameStep);
            sim::AnswerBackKey(*eng);
            bot.Step(*eng);
            if (done())
                return true;
        }
        return false;
    }
    static bool InGame() { return State() == GameState::IN_GAME; }
    // The button a finger at the middle of the play button would press.
    engine::Button* UnderThePlayButton() const {
        engine::Button* play = ui->MainLobby()->BtnPlay();
        const glm::vec2 centre =
            play->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
        engine::Graphic* hit = engine::RaycastInterface(eng->scenes(), centre);
        return hit ? hit->gameObject().GetComponentInParent<engine::Button>() : nullptr;
    }

    game::UiController* ui = nullptr;
    sim::AutoplayBot bot;
};

TEST_F(AutoplayLobbyTest, ThePlayButtonIsTappedOnlyWhereTheHitTestFindsIt) {
    // A glass pane over the whole lobby that belongs to no screen: nothing to close, so the bot
    // waits rather than pressing play behind it.
    ASSERT_TRUE(testing_support::RunUntil(
        *eng, 60 * 10, [&] { return UnderThePlayButton() == ui->MainLobby()->BtnPlay(); }));
    engine::GameObject& lobby = ui->MainLobby()->gameObject();
    engine::GameObject* pane = lobby.scene()->CreateGameObject("Pane", lobby.transform().parent());
    auto* rect = pane->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    pane->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    EXPECT_FALSE(PlayUntil(3, InGame));
    EXPECT_EQ(bot.stats().levelsStarted, 0);

    pane->SetActive(false);
    ASSERT_TRUE(PlayUntil(3, InGame));
    EXPECT_EQ(bot.stats().levelsStarted, 1);
    EXPECT_EQ(bot.stats().lobbyPopups, 0);
}

TEST_F(AutoplayLobbyTest, AScreenWithoutACloseButtonOverThePlayButtonIsBackedOutOf) {
    // The stage screen covers the lobby and has only its stage buttons: the bot taps none of them
    // but leaves it with the back key, then plays the record's level. (First the start-up screen
    // fades out.)
    ASSERT_TRUE(testing_support::RunUntil(
        *eng, 60 * 10, [&] { return UnderThePlayButton() == ui->MainLobby()->BtnPlay(); }));
    ui->OpenUiStage();
    eng->RunFrames(3);
    game::UICanvas* stage = ui->uiStage.Get();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->IsShow());
    ASSERT_NE(UnderThePlayButton(), ui->MainLobby()->BtnPlay());
    const int level = game::GameManager::Instance()->CurrentLevel();
    ASSERT_TRUE(PlayUntil(5, InGame));
    EXPECT_FALSE(stage->IsShow());
    EXPECT_EQ(bot.stats().lobbyPopups, 1);
    EXPECT_EQ(game::GameManager::Instance()->CurrentLevel(), level);
}

TEST_F(AutoplayLobbyTest, TheRewardProgressIsClosedAndAFullBarsRewardTakenBeforePlay) {
    struct Case {
        const char* name;
        int progressBefore;  // steps of the first reward's bar already filled
        int popups;          // pop-ups the bot deals with
        int index, progress;
    } cases[] = {
        // One step more, then the progress is closed.
        {"a step", 0, 1, 0, 1},
        // The last step: the bot waits for the reward that follows and asks for its video, which
        // pays and closes it; the bar starts over on the next reward.
        {"the last step", 2, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlayerDataManager::SetCurrentIndexRewardEndGame(0);
        game::PlayerDataManager::SetProcessReceiveRewardEndGame(c.progressBefore);
        const int popupsBefore = bot.stats().lobbyPopups;
        ui->ShowRewards()->Show(true);
        ASSERT_TRUE(ui->ShowRewards()->IsShow());
        ASSERT_TRUE(PlayUntil(15, InGame));
        EXPECT_FALSE(ui->ShowRewards()->IsShow());
        EXPECT_FALSE(ui->RewardPopup()->IsShow());
        EXPECT_EQ(bot.stats().lobbyPopups - popupsBefore, c.popups);
        EXPECT_EQ(game::PlayerDataManager::GetCurrentIndexRewardEndGame(), c.index);
        EXPECT_EQ(game::PlayerDataManager::GetProcessReceiveRewardEndGame(), c.progress);
        // Back to the lobby for the next case.
        game::GameManager::Instance()->LoadLevel();
        ASSERT_TRUE(PlayUntil(10, [] {
            return !game::GameManager::Instance()->IsLevelLoading && State() == GameState::LOBBY;
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(Policies, AutoplayLoseScreenTest, ::testing::Values(AdPolicy::Watch, AdPolicy::Skip),
                         [](const auto& info) { return info.param == AdPolicy::Watch ? "Watch" : "Skip"; });

}  // namespace
