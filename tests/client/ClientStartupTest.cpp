// The program's start as a player meets it: a wrong command line, broken content in the window,
// a missing font, a second copy on the same data folder.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Distinct colours of a PNG (0 when it cannot be read).
std::size_t DistinctColours(const std::string& file) {
    // The image is converted to 32-bit ARGB whatever format the PNG was stored in, so one pixel is
    // one Uint32 and whole words can be compared as colours.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded)
        SDL_FreeSurface(loaded);
    if (!argb)
        return 0;
    std::set<Uint32> colours;
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may be larger than four times the width, so the row offset is
        // added to a byte pointer before the cast. Only w words of a row are inserted, which keeps
        // padding out of the count.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        colours.insert(row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return colours.size();
}

struct Outcome {
    // Stays -1 when the program did not exit normally, for example when a signal ended it, so it
    // cannot match an expected exit code.
    int exitCode = -1;
    std::string err;
};

class ClientStartupTest : public ::testing::Test {
protected:
    // Runs the program with `prefix` (environment, xvfb-run) and `args`, the data folder given.
    Outcome Run(const std::string& prefix, const std::string& args) {
        const fs::path err = data.path() / "stderr.txt";
        // The prefix stands before the quoted binary, so the shell takes it as variable
        // assignments, a wrapping command or both. The args go in unquoted and are split into
        // words, so a caller must quote paths inside them.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + prefix + " '" +
                                    ZD_CLIENT_BINARY "' --data-dir '" + data.path().string() + "' " + args +
                                    " >/dev/null 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        Outcome outcome;
        // std::system gives a wait status, not the exit code: on Linux an exit with 4 comes back
        // as 1024, and WEXITSTATUS turns it into 4 again.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream text;
        text << std::ifstream(err).rdbuf();
        outcome.err = text.str();
        return outcome;
    }
    bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
    static constexpr const char* kXvfb = "xvfb-run -a -s '-screen 0 1280x1024x24'";
    // GoogleTest builds a new fixture for each test, so tests do not share this folder, while the
    // runs within one test do.
    testing_support::TempDir data;
};

TEST_F(ClientStartupTest, AWrongCommandLineExitsFourSayingWhatIsWrong) {
    // The seed case is 2^64, one more than the largest value 64 unsigned bits can hold.
    const std::pair<const char*, const char*> cases[] = {
        {"--frames abc", "--frames needs a whole number ≥ 0, got 'abc'"},
        {"--levels -1", "--levels needs a whole number ≥ 0, got '-1'"},
        {"--seed 18446744073709551616", "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--watch --headless", "--watch shows the bot in the window"},
        {"--until win", "--until says when to take the screenshot"},
        {"--script s.json --headless", "--script feeds input to the window"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const Outcome outcome = Run("", args);
        EXPECT_EQ(outcome.exitCode, 4);
        EXPECT_NE(outcome.err.find(message), std::string::npos) << outcome.err;
    }
}

TEST_F(ClientStartupTest, BrokenContentInTheWindowShowsTheMessageAndExitsTwo) {
    if (!HasXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::TempDir assets;
    fs::copy(ZD_SOURCE_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
    // Opening with trunc and closing at once leaves an empty file, which is not valid JSON. This
    // happens in the copy, so the source assets stay intact.
    std::ofstream(assets.path() / "scenes/main.json", std::ios::trunc);
    const fs::path png = data.path() / "fault.png";
    const Outcome outcome =
        Run(kXvfb, "--assets '" + assets.path().string() + "' --screenshot '" + png.string() + "'");
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("scenes/main.json: malformed JSON"), std::string::npos) << outcome.err;
    // The picture holds the message, not a blank window: anti-aliased text gives many colours.
    EXPECT_GT(DistinctColours(png.string()), 10u);
}

TEST_F(ClientStartupTest, AMissingFontFallsBackToOneFontconfigFindsWithAWarning) {
    if (!HasXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path png = data.path() / "lobby.png";
    // The assignment comes before xvfb-run, which passes its environment on to the client.
    const Outcome outcome = Run(std::string("ZOMBIE_DEFENSE_FONT=/no/such/font.ttf ") + kXvfb,
                                "--frames 30 --screenshot '" + png.string() + "'");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("warning: cannot open font /no/such/font.ttf"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("(from fontconfig) instead"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("texts are not drawn"), std::string::npos) << outcome.err;
}

TEST_F(ClientStartupTest, ASecondCopyOnTheSameDataFolderExitsFiveAtOnce) {
    // The first copy plays long enough for the second to start beside it.
    const std::string first = "ASAN_OPTIONS=detect_leaks=0 '" ZD_CLIENT_BINARY
                              "' --headless --frames 2000000 "
                              "--data-dir '" +
                              data.path().string() + "' >/dev/null 2>&1 & echo $! >'" +
                              (data.path() / "first.pid").string() + "'";
    // Because of the ampersand the shell returns without waiting for the client, so 0 does not
    // show that the client is up.
    ASSERT_EQ(std::system(first.c_str()), 0);
    std::string pid;
    for (int i = 0; i < 100 && pid.empty(); ++i) {
        std::ifstream(data.path() / "first.pid") >> pid;
        if (pid.empty())
            std::system("sleep 0.05");
    }
    ASSERT_FALSE(pid.empty());
    // Wait until the first copy holds the lock (it writes its pid into the lock file).
    std::string holder;
    // Polls for about 10 seconds at most (200 times 0.05). Comparing with the whole pid also waits
    // out a lock file that is still missing, empty or half written.
    for (int i = 0; i < 200 && holder != pid; ++i) {
        std::ifstream(data.path() / "data.lock") >> holder;
        if (holder != pid)
            std::system("sleep 0.05");
    }
    const Outcome outcome = Run("", "--headless --frames 10");
    // The first copy is killed before the assertion on the holder, since a failed ASSERT leaves
    // the test at once and would let it run on.
    std::system(("kill " + pid).c_str());
    ASSERT_EQ(holder, pid) << "the first copy never took the lock";
    EXPECT_EQ(outcome.exitCode, 5);
    EXPECT_NE(outcome.err.find("is in use by another process (pid " + pid + ")"), std::string::npos)
        << outcome.err;
}

}  // namespace
