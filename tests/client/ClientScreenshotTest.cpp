#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

// A PNG as 32-bit ARGB pixels (null when it cannot be read).
std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> LoadArgb(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded)
        SDL_FreeSurface(loaded);
    return {converted, SDL_FreeSurface};
}

Uint32 Pixel(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch)[x];
}

// Distinct colours in a PNG (0 when it cannot be read).
std::size_t DistinctColours(const std::string& file) {
    auto s = LoadArgb(file);
    if (!s)
        return 0;
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 2) {
        for (int x = 0; x < s->w; x += 2)
            colours.insert(Pixel(*s, x, y));
    }
    return colours.size();
}

// The colour (0xAARRGGBB) of one pixel of a PNG, 0 when it cannot be read.
Uint32 PixelAt(const std::string& file, int x, int y) {
    auto s = LoadArgb(file);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return 0;
    return Pixel(*s, x, y);
}

bool Greenish(Uint32 argb) {
    const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return g > 150 && r < 120 && b < 120;
}

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

class ClientScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
    }
    std::string Client(const std::string& args) {
        // X and driver libraries keep allocations to process exit; leak reports there are not ours.
        return "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' "
               "'" ZD_CLIENT_BINARY "' --data-dir '" +
               data.path().string() + "' " + args + " >/dev/null 2>&1";
    }
    testing_support::TempDir data;
};

TEST_F(ClientScreenshotTest, LoadingScreenIsDrawnWithItsBarAndTexts) {
    const std::string png = (data.path() / "loading.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 90")), 0);
    // Background, bar, its track and anti-aliased text give many colours; a blank frame has one.
    EXPECT_GT(DistinctColours(png), 20u);
}

TEST_F(ClientScreenshotTest, LobbyIsDrawnOnceTheLevelHasLoaded) {
    const std::string png = (data.path() / "lobby.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 420")), 0);
    EXPECT_GT(DistinctColours(png), 20u);
    const std::string english = (data.path() / "lobby-en.png").string();
    ASSERT_EQ(Shell(Client("--lang en --screenshot '" + english + "' --frames 420")), 0);
    EXPECT_GT(DistinctColours(english), 20u);
}

TEST_F(ClientScreenshotTest, ScriptedClickOnPlayStartsTheLevel) {
    // The play button of the lobby, in canvas units of the 1080x1920 reference.
    const auto script = data.path() / "play.json";
    std::ofstream(script) << R"([{"frame": 400, "click": [540, 520]}])";
    const std::string lobby = (data.path() / "before.png").string();
    const std::string playing = (data.path() / "playing.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + lobby + "' --frames 399")), 0);
    ASSERT_EQ(Shell(Client("--screenshot '" + playing + "' --frames 460 --script '" + script.string() + "'")),
              0);
    // The green play button sits at (270, 700) of the 540x960 window in the lobby only.
    EXPECT_TRUE(Greenish(PixelAt(lobby, 270, 700)));
    EXPECT_FALSE(Greenish(PixelAt(playing, 270, 700))) << "the lobby gave way to the level's interface";
    EXPECT_GT(DistinctColours(playing), 10u);
}

TEST_F(ClientScreenshotTest, TheLobbysSpinButtonOpensTheLuckyWheel) {
    // The lobby's spin button, then a free spin, in canvas units of the 1080x1920 reference.
    const auto script = data.path() / "spin.json";
    std::ofstream(script) << R"([{"frame": 400, "click": [110, 1220]}, {"frame": 430, "click": [310, 390]}])";
    const std::string open = (data.path() / "wheel.png").string();
    const std::string spinning = (data.path() / "wheel-spinning.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + open + "' --frames 425 --script '" + script.string() + "'")),
              0);
    ASSERT_EQ(
        Shell(Client("--screenshot '" + spinning + "' --frames 500 --script '" + script.string() + "'")), 0);
    EXPECT_GT(DistinctColours(open), 20u);
    // The wheel's gold rim right of its centre, and the green free-spin button below the wheel.
    const Uint32 rim = PixelAt(open, 477, 445);
    EXPECT_GT((rim >> 16) & 0xff, 200u) << std::hex << rim;
    EXPECT_GT((rim >> 8) & 0xff, 140u) << std::hex << rim;
    EXPECT_LT(rim & 0xff, 100u) << std::hex << rim;
    EXPECT_TRUE(Greenish(PixelAt(open, 155, 765)));
    // Mid-spin the button is faded and the prizes have moved round the wheel.
    EXPECT_FALSE(Greenish(PixelAt(spinning, 155, 765)));
    EXPECT_NE(PixelAt(open, 270, 291), PixelAt(spinning, 270, 291)) << "the top slot has moved on";
}

TEST_F(ClientScreenshotTest, TheBotWinsLevelOneInTheWindowAndTheWinScreenIsDrawn) {
    const std::string png = (data.path() / "win.png").string();
    ASSERT_EQ(Shell(Client("--watch --until win --frames 20000 --screenshot '" + png + "'")), 0);
    EXPECT_GT(DistinctColours(png), 20u);
    // The reward bar's middle (x6) segment is red, its outer (x2) ones green.
    const Uint32 middle = PixelAt(png, 240, 440);
    EXPECT_GT((middle >> 16) & 0xff, 180u) << std::hex << middle;
    EXPECT_LT((middle >> 8) & 0xff, 120u) << std::hex << middle;
    EXPECT_TRUE(Greenish(PixelAt(png, 80, 440)));

    // Waiting for a screen that never comes (the bot wins) ends with its own exit code.
    const int status = Shell(Client("--watch --until lose --frames 600 --screenshot '" + png + "'"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(ClientScreenshotTest, AScreenshotWithoutADisplayExitsTwo) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" ZD_CLIENT_BINARY
                                "' --screenshot '" +
                                (data.path() / "none.png").string() + "' --frames 5 --data-dir '" +
                                data.path().string() + "' >/dev/null 2>&1";
    const int status = Shell(command);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "none.png"));
}

TEST_F(ClientScreenshotTest, WithoutADisplayThePlainCommandSaysSoAndPlaysHeadless) {
    const auto err = data.path() / "stderr.txt";
    const auto out = data.path() / "stdout.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" ZD_CLIENT_BINARY
                                "' --frames 5 --data-dir '" +
                                data.path().string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = Shell(command);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::stringstream errText, outText;
    errText << std::ifstream(err).rdbuf();
    outText << std::ifstream(out).rdbuf();
    EXPECT_NE(errText.str().find("no display: running headless autoplay"), std::string::npos)
        << errText.str();
    EXPECT_NE(outText.str().find("frames: 5\n"), std::string::npos) << outText.str();
}

}  // namespace
