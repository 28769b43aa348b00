/*
 * Checks the ad set-up against a host that records requests instead of showing anything. The
 * fixture installs the recording host before a test boots the game, so requests made during
 * start-up are counted as well.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHost.h"
#include "game/core/GameManager.h"
#include "game/services/Add30AD.h"
#include "game/services/AddADManager.h"
#include "game/services/AssetsManager.h"
#include "support/GameFixture.h"

namespace {

class AdSetupTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto recording = std::make_unique<engine::RecordingHost>();
        // The platform takes ownership on the next line; this plain pointer is kept for reading
        // the record.
        host = recording.get();
        engine::Platform::Current()->SetHost(std::move(recording));
    }
    engine::RecordingHost* host = nullptr;
};

TEST_F(AdSetupTest, StartUpMakesOnePersistentAdManagerAndRequestsTheHomePage) {
    ASSERT_TRUE(BootToLobby());
    EXPECT_EQ(host->CountOf("HomePage"), 1);
    engine::GameObject* manager = eng->scenes().Find("ADManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetComponent<game::Add30AD>(), nullptr);
    // It survived the start-up scene's replacement by the main scene.
    EXPECT_EQ(eng->scenes().Find("ADSetup"), nullptr);
}

TEST_F(AdSetupTest, PeriodicRequestComesAfterEachThirtyFiveSecondsOfGameTime) {
    ASSERT_TRUE(BootToLobby());
    // Drops the start-up's requests. In 71 seconds the period ends at 35 and 70, hence two.
    host->Clear();
    eng->RunFrames(60 * 71);
    EXPECT_EQ(host->CountOf("Show30s"), 2);
    // Forty more seconds of frames would bring a third request if the timer ignored the time
    // scale.
    eng->time().SetTimeScale(0);
    eng->RunFrames(60 * 40);
    EXPECT_EQ(host->CountOf("Show30s"), 2);
}

TEST_F(AdSetupTest, MissingAssetIsCachedAsNone) {
    engine::LogCapture log;
    EXPECT_EQ(game::AssetsManager::Instance().GetAsset("NoSuchAsset"), nullptr);
    EXPECT_EQ(game::AssetsManager::Instance().GetAsset("NoSuchAsset"), nullptr);
    // Two lookups but one warning: the second is answered from the cached miss.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_NE(game::AssetsManager::Instance().GetAsset("ADManager"), nullptr);
}

}  // namespace
