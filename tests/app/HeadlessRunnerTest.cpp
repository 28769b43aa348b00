#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/sim/HeadlessRunner.h"
#include "support/TempDir.h"

namespace {

sim::RunOptions Options(const std::filesystem::path& assets, const std::filesystem::path& data) {
    sim::RunOptions o;
    o.assetsDir = assets;
    o.dataDir = data;
    o.frames = 30;
    return o;
}

TEST(HeadlessRunnerTest, RunsTheShippedContentForTheGivenFrames) {
    testing_support::TempDir data;
    std::ostringstream out;
    auto result = sim::RunHeadless(Options(ZD_SOURCE_ASSETS_DIR, data.path()), out);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.framesRun, 30);
    EXPECT_NE(out.str().find("frames: 30"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite"));
}

TEST(HeadlessRunnerTest, BrokenContentExitsWithCodeTwoNamingTheFile) {
    struct Case {
        const char* buildJson;  // null: no build.json at all
        const char* sceneJson;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "build.json: cannot open file"},
        {"{\"scenes\": [", nullptr, "build.json: malformed JSON"},
        {R"({"scenes": [{"path": "scenes/s.json"}]})", nullptr, "scenes/s.json: cannot open file"},
        {R"({"scenes": [{"path": "scenes/s.json"}]})", "{\"objects\": 7}", "scenes/s.json: /objects"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir assets, data;
        std::filesystem::create_directories(assets.path() / "scenes");
        if (c.buildJson)
            std::ofstream(assets.path() / "build.json") << c.buildJson;
        if (c.sceneJson)
            std::ofstream(assets.path() / "scenes/s.json") << c.sceneJson;
        std::ostringstream out;
        auto result = sim::RunHeadless(Options(assets.path(), data.path()), out);
        EXPECT_EQ(result.exitCode, 2) << c.expected;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

}  // namespace

namespace {

// The bot plays the shipped levels: it wins the first ones and the record follows it.
TEST(HeadlessRunnerTest, AutoplayWinsTheFirstLevelsAndTheRecordFollows) {
    testing_support::TempDir data;
    std::ostringstream out;
    sim::RunOptions options = Options(ZD_SOURCE_ASSETS_DIR, data.path());
    options.frames = 60 * 60 * 4;  // four minutes of game time
    auto result = sim::RunHeadless(options, out);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    const std::string summary = out.str();
    EXPECT_NE(summary.find(" 0 lost"), std::string::npos) << summary;
    EXPECT_EQ(summary.find(" 0 won"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("level: 1\n"), std::string::npos) << "the record moved past level 1: " << summary;
}

}  // namespace
