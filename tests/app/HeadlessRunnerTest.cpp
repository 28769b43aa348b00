#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/sim/HeadlessRunner.h"
#include "app/sim/ProgressLine.h"
#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

sim::RunOptions Options(const std::filesystem::path& assets, const std::filesystem::path& data) {
    sim::RunOptions o;
    o.assetsDir = assets;
    o.dataDir = data;
    o.frames = 30;
    return o;
}

// Autoplay on the shipped content until `levels` are won.
sim::RunOptions LevelGoal(const testing_support::TempDir& data, int levels, std::uint64_t seed) {
    sim::RunOptions o = Options(ZD_SOURCE_ASSETS_DIR, data.path());
    o.levels = levels;
    o.frames = sim::FrameLimitFor(levels);
    o.seed = seed;
    o.reportPath = data.path() / "report.json";
    return o;
}

nlohmann::ordered_json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto json = engine::ParseJson(text.str());
    return json ? *json : nlohmann::ordered_json();
}

nlohmann::ordered_json StoredLevelRecord(const std::filesystem::path& data) {
    engine::PreferenceStore store(data / "prefs.sqlite");
    auto record = engine::ParseJson(store.GetString("DataLevel"));
    return record ? *record : nlohmann::ordered_json();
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

TEST(HeadlessRunnerTest, ALevelGoalStopsOnceWonAndTheReportTellsEachLevel) {
    testing_support::TempDir data;
    std::ostringstream out;
    const sim::RunOptions options = LevelGoal(data, 2, 3);
    auto result = sim::RunHeadless(options, out);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.levelsWon, 2);
    EXPECT_LT(result.framesRun, options.frames) << "the run stops at the goal, not at the limit";

    const auto report = ReadJson(options.reportPath);
    ASSERT_TRUE(report.is_object()) << "no readable report";
    EXPECT_FALSE(std::filesystem::exists(options.reportPath.string() + ".tmp-" + std::to_string(::getpid())));
    EXPECT_EQ(report["seed"], 3);
    EXPECT_EQ(report["frames"], result.framesRun);
    const auto& levels = report["levels"];
    ASSERT_EQ(levels.size(), 2u) << report.dump(2);
    int attempts = 0, killed = 0;
    double seconds = 0;
    // A fresh player starts with an empty purse; each level's purse when it was left is the one
    // before plus what the level earned, less what it spent (its lobby's spending included, the
    // next lobby's not).
    long long goldBefore = 0, gemsBefore = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        EXPECT_EQ(level["goldAfter"].get<long long>(), goldBefore + level["gold"]["earned"].get<long long>() -
                                                           level["gold"]["spent"].get<long long>())
            << level.dump();
        EXPECT_EQ(level["gemsAfter"].get<long long>(), gemsBefore + level["gems"]["earned"].get<long long>() -
                                                           level["gems"]["spent"].get<long long>())
            << level.dump();
        goldBefore = level["goldAfter"].get<long long>();
        gemsBefore = level["gemsAfter"].get<long long>();
        EXPECT_EQ(level["level"], static_cast<int>(i) + 1);
        EXPECT_EQ(level["result"], "won");
        EXPECT_GE(level["attempts"].get<int>(), 1);
        EXPECT_GT(level["gameSeconds"].get<double>(), 10.0) << "a level takes its waves' time";
        EXPECT_GT(level["zombiesKilled"].get<int>(), 0);
        // Attempt by attempt, adding up to the level's time.
        ASSERT_EQ(level["attemptSeconds"].size(), level["attempts"].get<std::size_t>()) << level.dump();
        double each = 0;
        for (const auto& s : level["attemptSeconds"])
            each += s.get<double>();
        EXPECT_NEAR(each, level["gameSeconds"].get<double>(), 0.01);
        // The win screen's gems were collected before play moved on (the lobby may have spent
        // them on crates since).
        EXPECT_GT(level["gems"]["earned"].get<int>(), 0) << level.dump();
        EXPECT_GT(level["goldAfter"].get<int>(), 0) << "dropped gold was picked up";
        attempts += level["attempts"].get<int>();
        killed += level["zombiesKilled"].get<int>();
        seconds += level["gameSeconds"].get<double>();
    }
    const auto& totals = report["totals"];
    EXPECT_EQ(totals["levelsWon"], 2);
    EXPECT_EQ(totals["attempts"], attempts);
    EXPECT_EQ(totals["zombiesKilled"], killed);
    EXPECT_NEAR(totals["gameSeconds"].get<double>(), seconds, 0.01);
    EXPECT_GT(report["peakMemoryMB"].get<double>(), 1.0);
    EXPECT_GE(report["wallMilliseconds"].get<std::int64_t>(), 0);

    // The store says what the report says: two first wins, level 3 next.
    const auto record = StoredLevelRecord(data.path());
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(report["levelRecord"]["currentLevel"], 3);
    EXPECT_EQ(record["levelTypesIndex"]["Normal"]["currentLevel"], report["levelRecord"]["currentLevel"]);
    EXPECT_EQ(record["displayLevel"], report["levelRecord"]["displayLevel"]);
}

// After a win the lobby shows the progress towards the next cosmetic reward, one step per win; a
// full bar starts over and moves on to the next reward of the list whether the reward is taken or
// given up. The bot plays the lobby as a player does, so five wins are five steps, whatever the
// videos do.
TEST(HeadlessRunnerTest, FiveWinsMoveTheRewardProgressFiveStepsThroughTheLobby) {
    const auto rewards =
        ReadJson(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data" / "reward_end_game.json");
    ASSERT_TRUE(rewards["Datas"].is_array() && !rewards["Datas"].empty());
    // The rule, walked by hand: each win fills one step of the current reward's bar.
    int index = 0, progress = 0;
    for (int win = 0; win < 5; ++win) {
        if (index >= static_cast<int>(rewards["Datas"].size()))
            index = 0;
        if (++progress >= rewards["Datas"][static_cast<std::size_t>(index)]["NumberWin"].get<int>()) {
            progress = 0;
            ++index;
        }
    }
    ASSERT_GT(index, 0) << "five wins should fill the first bar";

    for (const sim::AdPolicy policy : {sim::AdPolicy::Watch, sim::AdPolicy::Skip}) {
        testing_support::TempDir data;
        sim::RunOptions options = LevelGoal(data, 5, 7);
        options.adPolicy = policy;
        std::ostringstream out;
        const auto result = sim::RunHeadless(options, out);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        engine::PreferenceStore store(data.path() / "prefs.sqlite");
        EXPECT_EQ(store.GetInt("CurrentRewardEndGame", 0), index) << out.str();
        EXPECT_EQ(store.GetInt("ProcessReceiveEndGame", 0), progress) << out.str();
    }
}

// Each run is a child forked from this process, so that all start from the same process state, as
// separate commands do: object ids come from one table for the whole process, and a game played
// after another in the same process meets its objects in another order.
TEST(HeadlessRunnerTest, TheSameSeedGivesTheSameReportInAFreshProcessAndAgainInTheSameOne) {
    const auto run = [](std::uint64_t seed, bool inChild) {
        testing_support::TempDir data;
        const sim::RunOptions options = LevelGoal(data, 1, seed);
        if (inChild) {
            const pid_t child = ::fork();
            if (child == 0) {
                std::ostringstream out;
                ::_exit(sim::RunHeadless(options, out).exitCode);
            }
            int status = -1;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        } else {
            std::ostringstream out;
            EXPECT_EQ(sim::RunHeadless(options, out).exitCode, 0);
        }
        auto report = ReadJson(options.reportPath);
        // The two figures of the machine rather than of the game.
        report.erase("wallMilliseconds");
        report.erase("peakMemoryMB");
        return report;
    };
    const auto first = run(11, true);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(run(11, true), first);
    // Games played one after the other in one process reuse the slots of the objects the one
    // before freed; nothing the game decides may depend on them.
    EXPECT_EQ(run(11, false), first);
    EXPECT_EQ(run(11, false), first);
    auto other = run(12, true);
    other["seed"] = 11;
    EXPECT_NE(other, first) << "another seed plays another game";
}

TEST(HeadlessRunnerTest, TheFrameLimitEndsAGoalUnreachedWithExitOne) {
    testing_support::TempDir data;
    std::ostringstream out;
    sim::RunOptions options = LevelGoal(data, 1, 1);
    options.frames = 60 * 10;                    // ten seconds: the first wave has barely begun
    options.economy = sim::EconomyPolicy::None;  // straight to play, no spin or shopping first
    auto result = sim::RunHeadless(options, out);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.framesRun, options.frames);
    EXPECT_NE(result.error.find("0 of 1 levels won"), std::string::npos) << result.error;
    const auto report = ReadJson(options.reportPath);
    ASSERT_EQ(report["levels"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["levels"][0]["result"], "unfinished");
    EXPECT_EQ(report["levels"][0]["attempts"], 1);
    EXPECT_EQ(report["totals"]["levelsWon"], 0);
}

TEST(HeadlessRunnerTest, AReportThatCannotBeWrittenFailsTheRun) {
    struct Case {
        const char* name;
        std::filesystem::path (*report)(const std::filesystem::path& dir);
        // A missing folder is found before the run; a report path taken by a folder at the end.
        int framesRun;
    } cases[] = {
        {"missing folder", [](const std::filesystem::path& dir) { return dir / "no-such-folder" / "r.json"; },
         0},
        {"a folder in the way",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directories(dir / "r.json");
             return dir / "r.json";
         },
         30},
    };
    for (const auto& c : cases) {
        testing_support::TempDir data;
        sim::RunOptions options = Options(ZD_SOURCE_ASSETS_DIR, data.path());
        options.reportPath = c.report(data.path());
        std::ostringstream out;
        auto result = sim::RunHeadless(options, out);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(result.framesRun, c.framesRun) << c.name;
        EXPECT_NE(result.error.find("cannot write " + options.reportPath.string()), std::string::npos)
            << c.name << ": " << result.error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos)
                << "left behind: " << entry.path();
    }
}

TEST(HeadlessRunnerTest, TheProgressLineIsRewrittenInPlaceAndEndsTheLine) {
    testing_support::TempDir data;
    std::ostringstream out, progress;
    sim::RunOptions options = Options(ZD_SOURCE_ASSETS_DIR, data.path());
    options.frames = 600;
    ASSERT_EQ(sim::RunHeadless(options, out, &progress).exitCode, 0);
    const std::string text = progress.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\r');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line only";
    EXPECT_NE(text.rfind("level 1  wave 1/"), std::string::npos) << text;
    EXPECT_EQ(out.str().find('\r'), std::string::npos) << "the summary stays clean";
}

TEST(ProgressLineTest, ShowsLevelWaveZombiesAndSpeedAFewTimesASecond) {
    std::ostringstream out;
    sim::ProgressLine line(out);
    line.Update({3, 2, 5, 17, 12.0}, 0.3);
    EXPECT_EQ(out.str(), "\rlevel 3  wave 2/5  zombies 17  speed 40.0x");
    line.Update({3, 2, 5, 16, 13.0}, 0.3 + sim::ProgressLine::kInterval / 2);
    EXPECT_EQ(out.str().find("zombies 16"), std::string::npos) << "too soon after the last rewrite";
    // A shorter line blanks what the longer one left.
    line.Update({3, 3, 5, 2, 30.0}, 0.6);
    EXPECT_EQ(out.str().substr(out.str().rfind('\r')), "\rlevel 3  wave 3/5  zombies 2  speed 50.0x ");
    line.Finish({4, 1, 6, 0, 31.0}, 0.62);
    EXPECT_EQ(out.str().substr(out.str().rfind('\r')), "\rlevel 4  wave 1/6  zombies 0  speed 50.0x\n");
}

TEST(ProgressLineTest, LogMessagesTakeTheirOwnLineAndTheProgressComesBackBelow) {
    std::ostringstream out;
    sim::ProgressLine line(out);
    line.Update({2, 1, 3, 5, 10.0}, 1.0);
    const std::string shown = "level 2  wave 1/3  zombies 5  speed 10.0x";
    engine::LogCapture capture;
    {
        sim::LogAboveProgress logAbove(line);
        out.str("");
        engine::log::Info("navigation mesh baked");
        EXPECT_EQ(out.str(), "\r" + std::string(shown.size(), ' ') + "\r" + "\r" + shown);
    }
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "navigation mesh baked"))
        << "other sinks still hear it";
    out.str("");
    engine::log::Info("after the run");
    EXPECT_EQ(out.str(), "") << "the line lets go of the log";
}

}  // namespace
