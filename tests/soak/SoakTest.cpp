// Long autoplay run (label "soak", not part of the default test run):
//   ctest --preset default -L soak      (or the asan preset, as intended)
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/sim/HeadlessRunner.h"
#include "engine/storage/Json.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

int Number(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? std::stoi(m[1]) : -1;
}

TEST(SoakTest, AHundredLevelsOfAutoplayLeaveAConsistentStore) {
    testing_support::TempDir data;
    sim::RunOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    options.dataDir = data.path();
    options.seed = 7;
    options.frames = 60 * 60 * 500;  // over eight hours of game time: the late levels take retries
    std::ostringstream out;
    auto result = sim::RunHeadless(options, out);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    const std::string summary = out.str();
    const int started = Number(summary, R"(autoplay: (\d+) levels started)");
    EXPECT_GE(started, 100) << summary;

    // The store opens afterwards and its level record is the one the run reported.
    engine::PreferenceStore store(data.path() / "prefs.sqlite");
    EXPECT_TRUE(store.IsPersistent());
    auto record = engine::ParseJson(store.GetString("DataLevel"));
    ASSERT_TRUE(record.has_value()) << store.GetString("DataLevel");
    const int saved = (*record)["levelTypesIndex"]["Normal"]["currentLevel"].get<int>();
    EXPECT_EQ(saved, Number(summary, R"(level: (\d+))")) << summary;
}

}  // namespace
