#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHost.h"
#include "engine/platform/VideoPlayer.h"

namespace {

using Record = engine::RecordingHost::Record;

TEST(RecordingHostTest, SeesMethodNamesAndArgumentsInOrder) {
    engine::Engine engine;
    auto& platform = engine.AddSubsystem<engine::Platform>();
    auto owned = std::make_unique<engine::RecordingHost>();
    // Taken before the move below, because the unique_ptr is empty afterwards; the recorder itself
    // stays at the same heap address.
    engine::RecordingHost& host = *owned;
    platform.SetHost(std::move(owned));

    engine::Platform::Current()->host().Call("OpenAD", "revive");
    engine::Platform::Current()->host().Call("ShowBanner");
    // An empty argument must stay distinct from none: this call records "", while ShowBanner
    // records nullopt.
    engine::Platform::Current()->host().Call("OpenAD", "");

    EXPECT_EQ(host.calls(),
              (std::vector<Record>{{"OpenAD", "revive"}, {"ShowBanner", std::nullopt}, {"OpenAD", ""}}));
    EXPECT_EQ(host.CountOf("OpenAD"), 2);
    EXPECT_EQ(host.LastArgumentOf("OpenAD"), std::optional<std::string>(""));
    EXPECT_EQ(host.LastArgumentOf("ShowBanner"), std::nullopt);
}

TEST(VibrationTest, RecordsShortPopsOnlyWhileEnabled) {
    engine::Vibration vibration;
    int heard = 0;
    vibration.vibrated.Add(engine::ListenerKey::Of(&heard), [&](int ms) { heard += ms; });
    vibration.Vibrate();
    vibration.enabled = false;
    vibration.Vibrate();
    vibration.enabled = true;
    // The request is cut to 1000 ms. The call made while disabled leaves neither a record nor an
    // event, so two entries remain and heard is their sum.
    vibration.Vibrate(5000);
    EXPECT_EQ(vibration.requests(), (std::vector<int>{engine::Vibration::kPopMilliseconds, 1000}));
    EXPECT_EQ(heard, engine::Vibration::kPopMilliseconds + 1000);
}

TEST(AppInfoTest, ReadsTheShippedFileAndFallsBackOnBadOnes) {
    const engine::AppInfo shipped =
        engine::AppInfo::Load(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/app.json");
    EXPECT_EQ(shipped.version, "1.0.0");
    EXPECT_EQ(shipped.identifier, "com.example.zombiedefense");

    // Must exist before Load runs, or the logged message would be missed.
    engine::LogCapture capture;
    const auto path = std::filesystem::temp_directory_path() / "zd-app-info-bad.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. The version is a number where a string is expected, which gives the fallback
    // "0.0.0".
    std::ofstream(path) << R"({ "version": 3 })";
    const engine::AppInfo bad = engine::AppInfo::Load(path);
    EXPECT_EQ(bad.version, "0.0.0");
    EXPECT_TRUE(capture.ContainsSubstring("bad application info"));
    std::filesystem::remove(path);
}

class VideoPlayerTest : public ::testing::Test {
protected:
    // Declared first because the scene and the player are built from it; members are initialised
    // in declaration order.
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("t");
    engine::VideoPlayer* player = scene.CreateGameObject("Video")->AddComponent<engine::VideoPlayer>();
};

TEST_F(VideoPlayerTest, PreparesOverFramesThenPlaysWithATexture) {
    player->SetBackend(std::make_unique<engine::NullVideoBackend>(0.1f));
    player->url = "https://cdn.example.com/promo.mp4";
    int completed = 0;
    player->prepareCompleted.Add(engine::ListenerKey::Of(&completed),
                                 [&](engine::VideoPlayer&) { ++completed; });
    player->Prepare();
    engine.RunFrames(3);  // 0.05 s
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->texture(), 0);
    // At 1/60 s a frame, seven frames make about 0.117 s, past the backend's 0.1 s.
    engine.RunFrames(4);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(player->isPlaying());
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NE(player->texture(), 0);
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PlayBeforePrepareStartsWhenReadyAndAnEmptyUrlIsAnError) {
    // No backend is set here, and the default one is ready within a single frame.
    player->url = "https://cdn.example.com/a.mp4";
    player->Play();
    engine.RunFrames(1);
    EXPECT_TRUE(player->isPlaying());

    auto* other = scene.CreateGameObject("Other")->AddComponent<engine::VideoPlayer>();
    std::string error;
    other->errorReceived.Add(engine::ListenerKey::Of(&error),
                             [&](engine::VideoPlayer&, const std::string& e) { error = e; });
    engine::LogCapture capture;
    other->Prepare();
    engine.RunFrames(2);
    EXPECT_FALSE(other->isPrepared());
    EXPECT_EQ(error, "no url");
    EXPECT_TRUE(capture.ContainsSubstring("VideoPlayer on 'Other': cannot prepare"));
}

}  // namespace

namespace {

TEST(VideoPlayerUrlTest, ANewUrlIsPreparedAgain) {
    engine::Engine engine;
    auto* player =
        engine.scenes().CreateScene("t").CreateGameObject("Video")->AddComponent<engine::VideoPlayer>();
    int completed = 0;
    player->prepareCompleted.Add(engine::ListenerKey::Of(&completed),
                                 [&](engine::VideoPlayer&) { ++completed; });
    player->url = "https://cdn.example.com/first.mp4";
    player->Play();
    engine.RunFrames(1);
    ASSERT_TRUE(player->isPlaying());
    player->url = "https://cdn.example.com/second.mp4";
    // Play with a changed url drops the prepared state at once, so playback stops until the next
    // frame completes the second preparation.
    player->Play();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    engine.RunFrames(1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(completed, 2);
    player->Prepare();  // same url: nothing to do
    engine.RunFrames(1);
    EXPECT_EQ(completed, 2);
}

}  // namespace
