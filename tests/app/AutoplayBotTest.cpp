// The bot on the lose screen, and how the play log counts what follows: a revive goes on with the
// same attempt, a retry is a new attempt on the same level.
#include <gtest/gtest.h>

#include "app/sim/AutoplayBot.h"
#include "app/sim/HeadlessHost.h"
#include "app/sim/PlayLog.h"
#include "engine/platform/Platform.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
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

INSTANTIATE_TEST_SUITE_P(Policies, AutoplayLoseScreenTest, ::testing::Values(AdPolicy::Watch, AdPolicy::Skip),
                         [](const auto& info) { return info.param == AdPolicy::Watch ? "Watch" : "Skip"; });

}  // namespace
