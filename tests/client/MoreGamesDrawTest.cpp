// The more-games panel as the window draws it: a still creative from the cache shows as its
// picture in the slot, on the pause screen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

Uint32 PixelAt(const std::string& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr)
        return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr)
        return 0;
    Uint32 pixel = 0;
    if (x >= 0 && y >= 0 && x < s->w && y < s->h)
        pixel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_FreeSurface(s);
    return pixel;
}

bool Reddish(Uint32 argb) {
    const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return r > 200 && g < 60 && b < 60;
}

TEST(MoreGamesDrawTest, ACachedStillCreativeIsDrawnInItsSlotOnThePauseScreen) {
    testing_support::TempDir root;
    const fs::path assets = root.path() / "assets";
    const fs::path data = root.path() / "data";
    fs::copy(ZD_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
    // A host that refuses connections: the panel falls back to the catalogue cached before.
    std::ofstream(assets / "data" / "promotion.json")
        << R"({"endpoint": "http://127.0.0.1:9", "packageName": "com.example.zombiedefense"})";

    const fs::path picture = data / "AppPromotion" / "Image" / "com.red.game1";
    fs::create_directories(picture.parent_path());
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, SDL_MapRGB(red->format, 255, 0, 0));
    ASSERT_EQ(IMG_SavePNG(red, picture.c_str()), 0);
    SDL_FreeSurface(red);
    {
        engine::PreferenceStore store(data / engine::kStoreFileName);
        store.SetString(
            "TavikPromoJsonCache",
            R"({"App": [{"Version": 1, "Id": 1, "PackageName": "com.red.game", "Name": "Red",)"
            R"( "Url": "https://store.example/red", "Creative": "http://127.0.0.1:9/red.png", "Type": 0}]})");
        store.SetInt("TavikPromoVersion.com.red.game", 1);
    }

    const fs::path script = root.path() / "esc.json";
    std::ofstream(script) << R"([{"frame": 400, "click": [540, 1400]}, {"frame": 460, "key": "Escape"}])";
    const std::string png = (root.path() / "pause.png").string();
    // The window runs frames far faster than real time; the refused request (on the HTTP
    // worker) needs a few milliseconds of it before the panel turns to its cache.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 "
        "1280x1024x24' '" ZD_CLIENT_BINARY "' --assets '" +
        assets.string() + "' --data-dir '" + data.string() + "' --screenshot '" + png +
        "' --frames 1500 --script '" + script.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The first slot's picture sits under the top bar at the left: canvas (64, 289) from the top,
    // half that in the 540x960 window.
    EXPECT_TRUE(Reddish(PixelAt(png, 32, 144))) << std::hex << PixelAt(png, 32, 144);
    // The second slot has no entry and stays hidden.
    EXPECT_FALSE(Reddish(PixelAt(png, 166, 144)));
}

}  // namespace
