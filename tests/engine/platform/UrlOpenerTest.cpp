/*
 * Checks which urls are handed to xdg-open and how a process is started. The opener tests inject a
 * spawner, so nothing is launched: one records the argument lists, another reports failure. A
 * table of urls runs through the same test body, which expects either one exact command or a
 * logged refusal. The last tests start real processes through SpawnProcess.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

namespace {

// Records what would have been started instead of starting it.
struct SpawnRecorder {
    // One argument list per call, program name first.
    std::vector<std::vector<std::string>> spawned;
    engine::ProcessSpawner Spawner() {
        // The lambda keeps a pointer to this recorder, so the recorder must outlive the opener
        // that holds the spawner.
        return [this](const std::vector<std::string>& argv, std::string&) {
            spawned.push_back(argv);
            return true;
        };
    }
};

struct UrlCase {
    const char* url;
    bool allowed;
    const char* reason;  // part of the logged error when refused
};

// Refused rows name the check that should stop them. For example, "market:details" has a permitted
// scheme but no host part, so it fails on the host and not on the scheme.
const UrlCase kCases[] = {
    {"https://example.com/game", true, ""},
    {"http://example.com", true, ""},
    {"HTTPS://EXAMPLE.COM/", true, ""},
    {"market://details?id=com.example.zombiedefense", true, ""},
    // Characters a shell would act on are harmless here: they reach xdg-open untouched.
    {"https://example.com/?q=a;b|c&d=$(id)`x`", true, ""},
    {"file:///etc/passwd", false, "scheme 'file' is not allowed"},
    {"javascript:alert(1)", false, "scheme 'javascript' is not allowed"},
    {"https://example.com/a;rm -rf ~", false, "white space"},
    {"https://example.com/\nsecond-line", false, "control character"},
    {"example.com", false, "no scheme"},
    {"https:///path-only", false, "no host"},
    {"market:details", false, "no host"},
    {"", false, "empty"},
};

class UrlOpenerCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerCases, OnlyAllowedUrlsReachXdgOpenAsOneArgument) {
    const UrlCase& c = GetParam();
    SpawnRecorder recorder;
    engine::UrlOpener opener(recorder.Spawner());
    engine::LogCapture capture;
    EXPECT_EQ(opener.Open(c.url), c.allowed);
    if (c.allowed) {
        ASSERT_EQ(recorder.spawned.size(), 1u);
        // The url must arrive unchanged, so the upper-case row keeps its capitals even though its
        // scheme is accepted.
        EXPECT_EQ(recorder.spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    } else {
        EXPECT_TRUE(recorder.spawned.empty());
        EXPECT_TRUE(capture.ContainsSubstring("OpenURL refused")) << c.url;
        EXPECT_TRUE(capture.ContainsSubstring(c.reason)) << c.url;
    }
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlOpenerCases, ::testing::ValuesIn(kCases));

TEST(UrlOpenerTest, AFailedSpawnIsReportedAsAnError) {
    engine::UrlOpener opener([](const std::vector<std::string>&, std::string& error) {
        error = "cannot start xdg-open: No such file or directory";
        return false;
    });
    engine::LogCapture capture;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(
        capture.ContainsSubstring("OpenURL could not open 'https://example.com': cannot start xdg-open"));
}

TEST(SpawnProcessTest, PassesEachArgumentVerbatimWithoutAShell) {
    // touch creates a file named exactly as its argument; a shell would have split it or run `id`.
    const auto dir = std::filesystem::temp_directory_path() / "zd-spawn-test";
    // Leftovers from an interrupted run would upset the count of one entry below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Contains no slash, so it is a single file name inside the directory.
    const std::string name = "a;b c$(id)|d";
    std::string error;
    // The file is looked for right after this call, so the test relies on touch having finished by
    // the time it returns.
    ASSERT_TRUE(engine::SpawnProcess({"touch", (dir / name).string()}, error, true)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    // Exactly one entry shows the name was not split: pieces cut at the space or semicolon would
    // not add up to this single file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

TEST(SpawnProcessTest, AMissingProgramFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(engine::SpawnProcess({"zd-no-such-program"}, error, true));
    EXPECT_NE(error.find("zd-no-such-program"), std::string::npos);
    // An empty argument list names no program, and must give false as well.
    EXPECT_FALSE(engine::SpawnProcess({}, error));
}

}  // namespace
