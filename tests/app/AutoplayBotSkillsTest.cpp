// The bot in a level: it presses the skill buttons that are ready while zombies are about.
#include <gtest/gtest.h>

#include <vector>

#include "app/sim/AutoplayBot.h"
#include "app/sim/BackKey.h"
#include "app/sim/HeadlessHost.h"
#include "engine/platform/Platform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/enemies/AIManager.h"
#include "support/GameFixture.h"

namespace {

class AutoplaySkillsTest : public testing_support::GameFixture {};

TEST_F(AutoplaySkillsTest, TheBotCastsReadySkillsWhileZombiesAreAbout) {
    // The clock callback captures this plain engine pointer by value, so it doesn't refer to the
    // fixture or a local; it is called later, whenever the host needs unscaled time.
    engine::Engine* running = eng.get();
    auto owned = std::make_unique<sim::HeadlessHost>(sim::AdPolicy::Watch,
                                                     [running] { return running->time().unscaledTime(); });
    // SetHost takes over ownership, so this pointer must be taken before the move; the loop below
    // still needs it to call Tick.
    sim::HeadlessHost* host = owned.get();
    eng->GetSubsystem<engine::Platform>()->SetHost(std::move(owned));
    ASSERT_TRUE(BootToLobby());
    std::vector<game::ActivatedSkillType> casts;
    // The handler writes to a local vector by reference, which is why the listeners are cleared
    // before the test returns.
    game::EventManager::AddListener<game::PlayerCastSkillEvent>(
        engine::ListenerKey::Of(&casts),
        [&](game::PlayerCastSkillEvent& e) { casts.push_back(e.skillType); });
    sim::AutoplayBot bot;
    int framesWithCrowd = 0;
    // The loop ends at the first cast or after 2400 frames, which is 40 s at 60 frames a second.
    for (int i = 0; i < 60 * 40 && casts.empty(); ++i) {
        eng->Frame(testing_support::kFrameStep);
        sim::AnswerBackKey(*eng);
        bot.Step(*eng);
        host->Tick();
        const game::AIManager* ai = game::AIManager::Instance();
        // The comparison adds 1 or 0, and a missing manager adds 0. The total separates a bot that
        // failed to press from a level that never gave it a crowd.
        framesWithCrowd += ai && ai->NumberOfEnemyRemaining >= sim::AutoplayBot::kSkillCrowd;
    }
    ASSERT_GT(framesWithCrowd, 0) << "no crowd came for the bot to use a skill on";
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(bot.stats().skillsPressed, 1) << "level 1 casts every press for free";
    // The first button of the row went; the bot waits before the next press.
    EXPECT_EQ(casts[0], game::ActivatedSkillType::Rocket);
    for (int i = 0; i < 60; ++i) {
        eng->Frame(testing_support::kFrameStep);
        sim::AnswerBackKey(*eng);
        bot.Step(*eng);
    }
    EXPECT_EQ(bot.stats().skillsPressed, 1);
    game::EventManager::Clear();
}

}  // namespace
