// Every shipped scene loads whole: a broken reference or an unknown field in content is skipped at
// run time (the game goes on), so only a test notices the missing object.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;

std::string Problems(const engine::LogCapture& capture) {
    std::string out;
    for (const auto& r : capture.Records())
        // The start-up's screen density line is logged at error level on every boot, as the game does.
        if (r.level >= engine::LogLevel::Warning && r.message != "CURRENT SCREEN DPI 160")
            out += r.message + "\n";
    return out;
}

class ShippedContentTest : public GameFixture {};

TEST_F(ShippedContentTest, StartUpMainAndEveryLevelLoadWithoutAWarning) {
    engine::LogCapture capture;
    ASSERT_TRUE(BootToLobby());
    EXPECT_EQ(Problems(capture), "") << "start-up, main scene and level 1";
    auto* gm = game::GameManager::Instance();
    for (int level = 2; level <= 10; ++level) {
        capture.Clear();
        gm->ChangeLevel(level);
        ASSERT_TRUE(testing_support::RunUntil(*eng, 120, [&] { return !gm->IsLevelLoading; })) << level;
        eng->RunFrames(5);
        EXPECT_EQ(Problems(capture), "") << "level " << level;
    }
}

}  // namespace
