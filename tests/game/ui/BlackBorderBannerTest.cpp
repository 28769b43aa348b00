/*
 * Boots the lobby at a chosen screen density and checks the banner strip's height, shown and
 * hidden. The density and the log capture must be in place before the boot, since the height and
 * the logged line come from start-up.
 */
#include "game/ui/BlackBorderBanner.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/GameFixture.h"

namespace {

class BlackBorderBannerTest : public testing_support::GameFixture {};

TEST_F(BlackBorderBannerTest, StripIsFiftyDensityIndependentPixelsAndSurvivesTheStartUpScene) {
    engine::LogCapture log;
    engine::Input::Current()->SetScreenDpi(480);
    ASSERT_TRUE(BootToLobby());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CURRENT SCREEN DPI 480"));
    game::BlackBorderBanner* banner = game::BlackBorderBanner::Instance();
    ASSERT_NE(banner, nullptr);
    // 50 units at 480 dpi are 50 * 480 / 160 = 150 pixels, as one unit is one pixel at 160 dpi.
    EXPECT_FLOAT_EQ(banner->GetHeightInPixel(), 150.0f);
    EXPECT_FLOAT_EQ(banner->GetBorderBannerHeight(), 150.0f);
    EXPECT_FLOAT_EQ(banner->borderBanner->sizeDelta.y, 150.0f);  // one pixel per canvas unit here
    banner->ToggleBorder(false);
    EXPECT_EQ(banner->GetBorderBannerHeight(), 0.0f);
}

}  // namespace
