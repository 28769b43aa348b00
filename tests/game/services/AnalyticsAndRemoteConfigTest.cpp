/*
 * Checks that configuration reads give fixed answers, false for switches and the caller's default
 * for numbers, and that event reports are counted on a scene object. Reports go through static
 * calls on game::Analytics, while the counts are read back from the GameService instance. That
 * instance does not exist until the first report, so the test takes its pointer only after that
 * call, with an engine and a scene already in place.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/services/Analytics.h"
#include "game/services/GameService.h"
#include "game/services/RemoteSettings.h"
#include "game/services/TavikRemoteConfig.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using game::TavikRemoteConfig;

TEST(TavikRemoteConfigTest, SwitchesReadOffAndNumbersReadTheCallersDefault) {
    // The declared value does not decide the answer: config_check_internet is read with true and
    // with false, and both reads must give false.
    struct Case {
        const char* key;
        bool declared;
    } switches[] = {{"config_check_internet", true},
                    {"next_reward_end_game_user_lose_it", true},
                    {"config_check_internet", false}};
    for (const auto& c : switches) {
        EXPECT_FALSE(TavikRemoteConfig::GetBoolConfig(c.key, c.declared)) << c.key;
        EXPECT_FALSE(game::RemoteSettings::GetBool(c.key, c.declared))
            << c.key << " through the screens' seam";
    }
    EXPECT_EQ(TavikRemoteConfig::GetIntConfig("config_show_rate_game", 4), 4);
    EXPECT_EQ(TavikRemoteConfig::GetIntConfig("config_show_rate_game", 1000), 1000);
    EXPECT_EQ(game::RemoteSettings::GetInt("config_show_rate_game", 4), 4);
    EXPECT_FLOAT_EQ(TavikRemoteConfig::GetFloatConfig("anything", 2.5f), 2.5f);
    EXPECT_TRUE(TavikRemoteConfig::Values().empty());
}

TEST(AnalyticsTest, TheFirstReportMakesTheServicesHostOnceAndEveryReportIsCounted) {
    testing_support::TempDir assets;
    auto eng = testing_support::CreateBareEngine(assets);
    eng->scenes().CreateScene("Level");
    EXPECT_TRUE(eng->scenes().FindObjectsOfType<game::GameService>().empty());

    game::Analytics::LogTapToPlay();
    game::GameService* host = game::GameService::Instance();
    ASSERT_NE(host, nullptr);
    game::Analytics::LogEndGameWin(3);
    game::Analytics::LogEventByName("shop_open");
    game::Analytics::LogEventByName("shop_open");
    EXPECT_EQ(eng->scenes().FindObjectsOfType<game::GameService>().size(), 1u);
    EXPECT_EQ(game::GameService::Instance(), host);
    EXPECT_EQ(host->EventCounts().at("LogTapToPlay"), 1);
    EXPECT_EQ(host->EventCounts().at("LogEndGameWin"), 1);
    // LogEventByName counts under the name it is given, so two reports make 2 under shop_open and
    // leave no entry for the method itself.
    EXPECT_EQ(host->EventCounts().at("shop_open"), 2);
    EXPECT_FALSE(host->EventCounts().contains("LogEventByName"));

    // It survives scene loads, and waits for a readiness nothing sets.
    eng->RunFrames(3);
    EXPECT_EQ(host->gameObject().scene(), &eng->scenes().DontDestroyOnLoadScene());
    EXPECT_FALSE(host->analyticsInitialised);
    // Three frames with the initial state left the flag false; with the state at 1, two more
    // frames must set it.
    host->analyticsState = 1;
    eng->RunFrames(2);
    EXPECT_TRUE(host->analyticsInitialised);
}

}  // namespace
