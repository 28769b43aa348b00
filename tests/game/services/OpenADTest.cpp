/*
 * Checks how advertisement requests turn into calls on the platform host. OpenAD passes an
 * accepted placement name on as the name of the host method, with an optional object name as its
 * argument, while the rewarded call on NimbraAdManager runs its callback at once and leaves the
 * host alone. The fixture installs a RecordingHost before each test, so the calls can be compared
 * as a list.
 */
#include "game/services/OpenAD.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHost.h"
#include "game/services/NimbraAdManager.h"

namespace {

using engine::LogLevel;
using engine::RecordingHost;
using game::OpenAD;

class OpenADTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& platform = eng.AddSubsystem<engine::Platform>();
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        platform.SetHost(std::move(recording));
        // The request lines are logged at Debug, so that level has to be on for the log checks.
        // TearDown sets Info again so that the change does not reach later tests.
        engine::log::SetLevel(LogLevel::Debug);
    }
    void TearDown() override { engine::log::SetLevel(LogLevel::Info); }

    engine::Engine eng;
    RecordingHost* host = nullptr;
    engine::LogCapture log;
};

TEST_F(OpenADTest, PlainRequestLogsAndCallsTheHostMethodNamedByThePlacement) {
    OpenAD::Instance().YSAD("HomePage");
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "HomePage 播放广告"));
    EXPECT_EQ(host->calls(), (std::vector<RecordingHost::Record>{{"HomePage", std::nullopt}}));
}

TEST_F(OpenADTest, VideoRequestLogsCallsTheHostAndGrantsNothingByItself) {
    int granted = 0;
    OpenAD::Instance().ADVideo("WatchVideoGetGold", [&] { ++granted; });
    // Two frames give a delayed grant the chance to show up before the count is checked.
    eng.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "WatchVideoGetGold 播放视频广告"));
    EXPECT_EQ(host->calls(), (std::vector<RecordingHost::Record>{{"WatchVideoGetGold", std::nullopt}}));
    EXPECT_EQ(granted, 0);
}

TEST_F(OpenADTest, VideoRequestWithObjectNamePassesItAsTheArgument) {
    OpenAD::Instance().ADVideo(
        "WatchVideoUpgrade", [] {}, "UpgradeHealth");
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "UpgradeHealth WatchVideoUpgrade 播放视频广告"));
    EXPECT_EQ(host->calls(), (std::vector<RecordingHost::Record>{{"WatchVideoUpgrade", "UpgradeHealth"}}));
}

TEST_F(OpenADTest, NamesOutsideThePlacementTableNeverReachTheHost) {
    OpenAD::Instance().YSAD("finish");
    OpenAD::Instance().ADVideo("HomePage", [] {});  // a plain placement asked for as a video
    OpenAD::Instance().YSAD("WatchVideoRevive");    // and the other way round
    EXPECT_TRUE(host->calls().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "OpenAD: 'finish' is not an advertisement placement; the host is not called"));
    // One error for each refused request: the unknown name, the plain placement asked for as a
    // video, and the video placement asked for as a plain one.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(OpenADTest, InGameRewardedVideoGrantsAtOnceWithoutTheHost) {
    int granted = 0;
    EXPECT_TRUE(game::NimbraAdManager::ShowAdsReward([&] { ++granted; }, "video_reward_end_game", true));
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(host->calls().empty());
}

}  // namespace
