// Long autoplay run (label "soak", not part of the default test run):
//   ctest --preset soak      (the sanitizer build; `ctest --preset default -L soak` also works)
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/sim/HeadlessRunner.h"
#include "engine/storage/Json.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

// In the sanitizer build any report ends the run with a failure, not only a memory error: the
// soak is there to find them. (Called by the sanitizer runtimes; unused in other builds.)
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1";
}
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

TEST(SoakTest, AHundredLevelsOfAutoplayLeaveAConsistentStore) {
    testing_support::TempDir data;
    sim::RunOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    options.dataDir = data.path();
    options.seed = 7;
    options.levels = 100;
    // Five hours of game time; about two and a half are needed with this seed.
    options.frames = 60 * 60 * 60 * 5;
    options.reportPath = data.path() / "report.json";
    std::ostringstream out;
    auto result = sim::RunHeadless(options, out);
    ASSERT_EQ(result.exitCode, 0) << result.error << "\n" << out.str();
    EXPECT_EQ(result.levelsWon, 100);

    std::ifstream in(options.reportPath);
    std::stringstream text;
    text << in.rdbuf();
    const auto report = engine::ParseJson(text.str());
    ASSERT_TRUE(report.has_value()) << text.str();
    EXPECT_EQ((*report)["totals"]["levelsWon"], 100);
    std::set<int> levelsWon;
    for (const auto& level : (*report)["levels"]) {
        if (level["result"] == "won")
            levelsWon.insert(level["level"].get<int>());
    }

    // The store opens afterwards and its level record is the one the report ends with: the level
    // it stopped on, and one shown level more for every win (the shown number counts on past the
    // last level while the record wraps round).
    engine::PreferenceStore store(data.path() / "prefs.sqlite");
    EXPECT_TRUE(store.IsPersistent());
    auto record = engine::ParseJson(store.GetString("DataLevel"));
    ASSERT_TRUE(record.has_value()) << store.GetString("DataLevel");
    EXPECT_EQ((*record)["levelTypesIndex"]["Normal"]["currentLevel"],
              (*report)["levelRecord"]["currentLevel"]);
    EXPECT_EQ((*record)["displayLevel"].get<int>(), 1 + result.levelsWon) << record->dump();
    // Every shipped level was won on the way round.
    EXPECT_EQ(levelsWon.size(), 10u);
    std::cout << "soak: " << result.framesRun << " frames, " << (*report)["wallMilliseconds"]
              << " ms wall, peak " << (*report)["peakMemoryMB"] << " MB\n";
}

}  // namespace
