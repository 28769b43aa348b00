/*
 * Checks how the headless ad host answers video requests under each AdPolicy. The fixture installs
 * the host in an engine's Platform and binds a reward callback that counts grants; Run then
 * advances engine frames and host ticks together, so the tests decide how much time passes. A
 * separate test goes through RunHeadless and reads the ad counts from the printed summary.
 */
#include "app/sim/HeadlessHost.h"

#include <sstream>

#include "app/sim/HeadlessRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"

namespace {

using sim::AdPolicy;
using sim::HeadlessHost;

class HeadlessHostTest : public ::testing::TestWithParam<AdPolicy> {
protected:
    void SetUp() override {
        eng.scenes().CreateScene("Test");
        // The host's clock is unscaled time, so a time scale of 0 does not hold up a video. The
        // raw pointer has to be taken before the move below hands ownership to Platform; `host`
        // only observes from then on.
        auto owned = std::make_unique<HeadlessHost>(GetParam(), [this] { return eng.time().unscaledTime(); });
        host = owned.get();
        eng.AddSubsystem<engine::Platform>().SetHost(std::move(owned));
        owner = eng.scenes().CreateGameObject("UiLose");
        game::RewardedVideoGate::Current().Bind("WatchVideoRevive", owner, [this] { ++granted; });
    }
    // Runs frames at 60 Hz for `seconds` of real time, ticking the host after each.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, as the cast alone truncates: 2.9 seconds gives
        // 174 frames and 0.2 gives 12, together 186 frames or 3.1 seconds, just past the
        // three-second mark.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            eng.Frame(1.0 / 60.0);
            host->Tick();
        }
    }

    engine::Engine eng;
    HeadlessHost* host = nullptr;
    engine::GameObject* owner = nullptr;
    int granted = 0;
};

TEST_P(HeadlessHostTest, WatchReportsTheVideoThreeSecondsOfRealTimeLaterAndSkipNever) {
    eng.time().SetTimeScale(0);  // real time, not game time, counts
    game::OpenAD::Instance().ADVideo("WatchVideoRevive", [] {});
    game::OpenAD::Instance().YSAD("HomePage");
    // Both calls count as requests, but only ADVideo counts as a video.
    EXPECT_EQ(host->requests(), 2);
    EXPECT_EQ(host->videoRequests(), 1);
    Run(2.9);
    EXPECT_EQ(granted, 0);
    Run(0.2);
    const bool watch = GetParam() == AdPolicy::Watch;
    EXPECT_EQ(granted, watch ? 1 : 0);
    EXPECT_EQ(host->videosReported(), watch ? 1 : 0);
    // Five more seconds would expose a video reported twice, or a late one under Skip.
    Run(5);
    EXPECT_EQ(granted, watch ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Policies, HeadlessHostTest, ::testing::Values(AdPolicy::Watch, AdPolicy::Skip));

}  // namespace

namespace {

TEST(HeadlessRunnerAdsTest, RunnerInstallsTheHostAndReportsItsRequests) {
    testing_support::TempDir data;
    sim::RunOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    options.dataDir = data.path();
    options.frames = 30;
    options.adPolicy = AdPolicy::Skip;
    std::ostringstream out;
    auto result = sim::RunHeadless(options, out);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // The start-up scene's "HomePage" request reached the headless host.
    EXPECT_NE(out.str().find("ads: 1 requests, 0 videos, 0 reported"), std::string::npos) << out.str();
}

}  // namespace
