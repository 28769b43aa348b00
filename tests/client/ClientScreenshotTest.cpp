#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/client/GlWorld.h"
#include "app/client/HiddenGlContext.h"
#include "app/client/UiRenderer.h"
#include "client/GlTestContext.h"
#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/Boot.h"
#include "game/GameModule.h"
#include "game/bunker/BunkerEntry.h"
#include "game/bunker/BunkerManager.h"
#include "game/bunker/TurretUpgrade.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/combat/SkinChanger.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/skills/SkillUISystem.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiPause.h"
#include "game/ui/UiWin.h"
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

// Colour distance of two ARGB pixels (sum over the three channels).
int Distance(Uint32 a, Uint32 b) {
    int d = 0;
    for (int shift : {16, 8, 0})
        d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    return d;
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
    // A save in which `level` is the current level and every level up to it is unlocked.
    void SaveLevelRecord(int level) {
        engine::PreferenceStore store(data.path() / "prefs.sqlite");
        const std::string n = std::to_string(level);
        store.SetString("DataLevel",
                        R"({"levelType":0,"displayLevel":)" + n +
                            R"(,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":)" + n +
                            R"(,"maxLevel":)" + n + R"(,"LevelReached":)" + std::to_string(level - 1) +
                            R"(}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":)" + n + "}");
        for (int i = 1; i <= level; ++i)
            store.SetInt("LevelUnlocked" + std::to_string(i), 1);
    }
    std::string Script(const std::string& name, const std::string& steps) {
        const auto file = data.path() / name;
        std::ofstream(file) << steps;
        return file.string();
    }
    testing_support::TempDir data;
};

// The clear colour of the window: what shows where nothing is drawn.
constexpr Uint32 kBackground = 0xff181c22;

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
    // The play button of the lobby, in canvas units of the 1080x1920 reference, y from the top.
    const auto script = data.path() / "play.json";
    std::ofstream(script) << R"([{"frame": 400, "click": [540, 1400]}])";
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

TEST_F(ClientScreenshotTest, TheEquipmentScreenShowsTheEquippedWeaponAndTheInventory) {
    {
        engine::PreferenceStore store(data.path() / engine::kStoreFileName);
        store.SetString(
            "Pellam List All Equipments",
            R"({"listEquipmentData":[{"Id":"LAZER GUN","IsEquip":false,"CurrentLevel":9,)"
            R"("EquipmentType":0,"Rarity":4},{"Id":"PRIVATE HELMET","IsEquip":false,"CurrentLevel":1,)"
            R"("EquipmentType":2,"Rarity":0}]})");
        store.SetString("Current Equipped Weapon",
                        R"({"Id":"SHOTGUN","IsEquip":true,"CurrentLevel":4,"EquipmentType":0,"Rarity":2})");
    }
    // The lobby's equipment button, in canvas units counted from the top.
    const auto script = data.path() / "equipment.json";
    std::ofstream(script) << R"([{"frame": 400, "click": [840, 1660]}])";
    const std::string png = (data.path() / "equipment.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 440 --script '" + script.string() + "'")), 0);
    EXPECT_GT(DistinctColours(png), 20u);
    auto near = [](Uint32 argb, int r, int g, int b) {
        return std::abs(static_cast<int>((argb >> 16) & 0xff) - r) < 40 &&
               std::abs(static_cast<int>((argb >> 8) & 0xff) - g) < 40 &&
               std::abs(static_cast<int>(argb & 0xff) - b) < 40;
    };
    // The epic shotgun's slot frame is purple; the legendary lazer gun's cell, first in the grid, gold.
    EXPECT_TRUE(near(PixelAt(png, 400, 187), 168, 82, 235)) << std::hex << PixelAt(png, 400, 187);
    EXPECT_TRUE(near(PixelAt(png, 21, 712), 255, 209, 26)) << std::hex << PixelAt(png, 21, 712);
    // The soldier preview (window 180..360 x 148..408) shows the soldier, not a bare backdrop: his
    // face, and the epic shotgun in his hand in the epic purple (lit or in shade).
    int skin = 0, purple = 0;
    if (auto s = LoadArgb(png)) {
        for (int y = 150; y < 406; ++y) {
            for (int x = 182; x < 358; ++x) {
                const Uint32 c = Pixel(*s, x, y);
                const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
                skin += r > 180 && g > 130 && g < r - 25 && b < g - 20;
                purple += b > 110 && r > 70 && r < b && g < r - 30;
            }
        }
    }
    EXPECT_GT(skin, 200);
    EXPECT_GT(purple, 150);
}

TEST_F(ClientScreenshotTest, TheMergeScreenShowsTheChosenBaseItsResultAndTheLockedAndTickedCells) {
    {
        engine::PreferenceStore store(data.path() / engine::kStoreFileName);
        store.SetString(
            "Pellam List All Equipments",
            R"({"listEquipmentData":[{"Id":"PRIVATE HELMET","IsEquip":false,"CurrentLevel":3,"EquipmentType":2,)"
            R"("Rarity":1},{"Id":"CORPORAL HELMET","IsEquip":false,"CurrentLevel":0,"EquipmentType":2,"Rarity":1},)"
            R"({"Id":"SERGEANT HELMET","IsEquip":false,"CurrentLevel":1,"EquipmentType":2,"Rarity":0},)"
            R"({"Id":"LAZER GUN","IsEquip":false,"CurrentLevel":9,"EquipmentType":0,"Rarity":4}]})");
        store.SetString(
            "Current Equipped Helmet",
            R"({"Id":"MAJOR HELMET","IsEquip":true,"CurrentLevel":4,"EquipmentType":2,"Rarity":1})");
    }
    // Equipment button, merge button, the rare helmet first in the grid as base, then the second
    // cell (the other rare helmet) as a material; canvas units counted from the top.
    const std::string script = Script("merge.json", R"([{"frame": 400, "click": [840, 1660]},
        {"frame": 430, "click": [840, 1250]}, {"frame": 440, "click": [130, 1100]},
        {"frame": 450, "click": [330, 1100]}])");
    const std::string png = (data.path() / "merge.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 480 --script '" + script + "'")), 0);
    auto near = [](Uint32 argb, int r, int g, int b) {
        return std::abs(static_cast<int>((argb >> 16) & 0xff) - r) < 40 &&
               std::abs(static_cast<int>((argb >> 8) & 0xff) - g) < 40 &&
               std::abs(static_cast<int>(argb & 0xff) - b) < 40;
    };
    // The rare base's frame is blue, its result one rarity up purple.
    EXPECT_TRUE(near(PixelAt(png, 77, 195), 56, 158, 255)) << std::hex << PixelAt(png, 77, 195);
    EXPECT_TRUE(near(PixelAt(png, 357, 195), 168, 82, 235)) << std::hex << PixelAt(png, 357, 195);
    // Base and material carry the green tick; the common helmet (fourth cell) is dimmed under its
    // lock while the equipped rare helmet beside it stays bright.
    EXPECT_TRUE(near(PixelAt(png, 95, 520), 38, 191, 77)) << std::hex << PixelAt(png, 95, 520);
    EXPECT_TRUE(near(PixelAt(png, 195, 520), 38, 191, 77)) << std::hex << PixelAt(png, 195, 520);
    const Uint32 locked = PixelAt(png, 337, 575), open = PixelAt(png, 237, 575);
    EXPECT_LT(locked & 0xff, 120u) << std::hex << locked;
    EXPECT_GT(open & 0xff, 170u) << std::hex << open;
    // The legendary gun is never offered: the fifth cell's place is empty grid.
    EXPECT_GT(Distance(PixelAt(png, 437, 575), open), 300) << std::hex << PixelAt(png, 437, 575);
}

TEST_F(ClientScreenshotTest, ALandscapeWindowShowsTheWholeCanvasCentredBetweenBands) {
    // 960x540: the 1080x1920 canvas is scaled to the window's height (0.28125) and centred, so it
    // spans x 328..632; the play button (canvas 540, 1400) lands at (480, 394).
    const std::string png = (data.path() / "landscape.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 420 --width 960 --height 540")), 0);
    EXPECT_TRUE(Greenish(PixelAt(png, 480, 394))) << std::hex << PixelAt(png, 480, 394);
    // Left and right of the canvas only the backdrop shows, top to bottom.
    for (int y : {10, 270, 530}) {
        EXPECT_EQ(PixelAt(png, 50, y), kBackground) << "y " << y;
        EXPECT_EQ(PixelAt(png, 910, y), kBackground) << "y " << y;
    }
    // The top bar keeps its place at the canvas's top: its dark strip, not the play button.
    EXPECT_FALSE(Greenish(PixelAt(png, 480, 5))) << std::hex << PixelAt(png, 480, 5);
}

TEST_F(ClientScreenshotTest, TheLastLevelsFloorIsDrawnThoughItReachesBehindTheCamera) {
    // Level 10's floor is far larger than the view: its far corners lie behind the level camera.
    SaveLevelRecord(10);
    const std::string png = (data.path() / "level10.png").string();
    const std::string play = Script("play.json", R"([{"frame": 400, "click": [540, 1400]}])");
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 520 --script '" + play + "'")), 0);
    // Around the soldier and down to the joystick area, the ground shows, not the clear colour.
    for (int y : {300, 600, 850}) {
        const Uint32 ground = PixelAt(png, 60, y);
        EXPECT_GT(Distance(ground, kBackground), 40) << "y " << y << ": " << std::hex << ground;
        EXPECT_GT((ground >> 8) & 0xff, ground & 0xff) << "the ground is green, y " << y;
    }
}

// Counts of what the world shows in a PNG, over the part of the window the interface leaves free
// (below the wave bar, left of the skill row, inside the edge arrows).
struct WorldPicture {
    int soldierBlue = 0;  // the soldier's bright blue jacket
    int zombieSkin = 0;   // the common zombie's cool grey-green skin (the ground is warmer)
    int flatTiles = 0;    // 40x40 tiles of one colour: nothing lit or textured there
    int tiles = 0;
};

WorldPicture LookAtWorld(const std::string& file) {
    WorldPicture seen;
    auto s = LoadArgb(file);
    if (!s)
        return seen;
    constexpr int kLeft = 30, kRight = 455, kTop = 220, kBottom = 900;
    for (int y = kTop; y < kBottom; ++y) {
        for (int x = kLeft; x < kRight; ++x) {
            const Uint32 c = Pixel(*s, x, y);
            const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
            if (b > 150 && b > r + 90 && b > g + 50)
                ++seen.soldierBlue;
            if (g > 60 && g > r && b * 5 >= g * 4 && b <= g + 10)
                ++seen.zombieSkin;
        }
    }
    for (int ty = kTop; ty + 40 <= kBottom; ty += 40) {
        for (int tx = kLeft; tx + 40 <= kRight; tx += 40) {
            ++seen.tiles;
            const Uint32 first = Pixel(*s, tx, ty);
            bool flat = true;
            for (int y = ty; y < ty + 40 && flat; y += 4) {
                for (int x = tx; x < tx + 40 && flat; x += 4)
                    flat = Distance(Pixel(*s, x, y), first) <= 6;
            }
            seen.flatTiles += flat ? 1 : 0;
        }
    }
    return seen;
}

TEST_F(ClientScreenshotTest, ALevelInPlayShowsTheSoldierAndAZombieOnALitTexturedGround) {
    // Level 6, standing still after the first touch: the first zombies walk into view.
    SaveLevelRecord(6);
    const std::string png = (data.path() / "fight.png").string();
    const std::string stand = Script(
        "stand.json", R"([{"frame": 400, "click": [540, 1400]}, {"frame": 480, "click": [540, 1000]}])");
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 1700 --script '" + stand + "'")), 0);
    const WorldPicture seen = LookAtWorld(png);
    EXPECT_GT(seen.soldierBlue, 40) << "the soldier";
    EXPECT_GT(seen.zombieSkin, 40) << "a zombie";
    ASSERT_GT(seen.tiles, 0);
    EXPECT_EQ(seen.flatTiles, 0) << "of " << seen.tiles << " tiles";
}

TEST_F(ClientScreenshotTest, TheWaveBarFillsAsTheFirstWaveSpawns) {
    // Play, touch to start the waves, walk a little while the first wave comes in.
    const std::string png = (data.path() / "wave.png").string();
    const std::string play = Script("play.json", R"([{"frame": 400, "click": [540, 1400]},
        {"frame": 480, "click": [540, 1000]}, {"frame": 500, "axes": [0.3, 0.2]}])");
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 1500 --script '" + play + "'")), 0);
    // The bar runs from x 80 to 460 at y 165 of the 540x960 window; its start is the red fill.
    const Uint32 start = PixelAt(png, 100, 165);
    EXPECT_GT((start >> 16) & 0xff, 180u) << std::hex << start;
    EXPECT_LT((start >> 8) & 0xff, 100u) << std::hex << start;
    // Level 1 has two waves: the first fills half the bar and no more.
    const Uint32 end = PixelAt(png, 440, 165);
    EXPECT_LT((end >> 16) & 0xff, 100u) << std::hex << end;
}

TEST_F(ClientScreenshotTest, TheStageScreenTellsUnlockedCurrentAndLockedStagesApart) {
    SaveLevelRecord(2);
    const std::string png = (data.path() / "stage.png").string();
    // The stage button at the lobby's lower left.
    const std::string open = Script("stage.json", R"([{"frame": 420, "click": [240, 1660]}])");
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 460 --script '" + open + "'")), 0);
    // Stage 1 (unlocked), stage 2 (current, the level loaded) and stage 3 (locked), away from
    // their labels.
    const Uint32 unlocked = PixelAt(png, 100, 210), current = PixelAt(png, 300, 210),
                 locked = PixelAt(png, 100, 325);
    EXPECT_GT(Distance(unlocked, current), 90) << std::hex << unlocked << " " << current;
    EXPECT_GT(Distance(unlocked, locked), 90) << std::hex << unlocked << " " << locked;
    EXPECT_GT(Distance(current, locked), 90) << std::hex << current << " " << locked;
    // Every locked stage looks the same.
    EXPECT_EQ(PixelAt(png, 100, 670), locked);
}

TEST_F(ClientScreenshotTest, AScriptsEscapeInTheBareLobbyAsksWhetherToQuit) {
    // The question's "yes" is red at (167, 561) of the window, "no" green at (372, 561); in canvas
    // units (335, 1123) and (745, 1123).
    const std::string asked = (data.path() / "asked.png").string();
    const std::string esc = Script("esc.json", R"([{"frame": 420, "key": "Escape"}])");
    ASSERT_EQ(Shell(Client("--lang en --screenshot '" + asked + "' --frames 440 --script '" + esc + "'")), 0);
    const Uint32 yes = PixelAt(asked, 120, 561), no = PixelAt(asked, 420, 561);
    EXPECT_GT((yes >> 16) & 0xff, 130u) << std::hex << yes;
    EXPECT_TRUE(Greenish(no)) << std::hex << no;
    EXPECT_FALSE(Greenish(PixelAt(asked, 270, 700))) << "the lobby is dimmed under the question";

    // "No" takes the question back: the lobby's play button shows again.
    const std::string stay = (data.path() / "stay.png").string();
    const std::string no_ =
        Script("no.json", R"([{"frame": 420, "key": "Escape"}, {"frame": 425, "click": [745, 1123]}])");
    ASSERT_EQ(Shell(Client("--screenshot '" + stay + "' --frames 440 --script '" + no_ + "'")), 0);
    EXPECT_TRUE(Greenish(PixelAt(stay, 270, 700)));

    // "Yes" closes the window at once: no picture is taken and the run ends well.
    const std::string gone = (data.path() / "gone.png").string();
    const std::string yes_ =
        Script("yes.json", R"([{"frame": 420, "key": "Escape"}, {"frame": 425, "click": [335, 1123]}])");
    const int status = Shell(Client("--screenshot '" + gone + "' --frames 600 --script '" + yes_ + "'"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(ClientScreenshotTest, AScriptsEscapeDuringPlayOpensThePause) {
    const std::string png = (data.path() / "pause.png").string();
    const std::string esc =
        Script("esc.json", R"([{"frame": 400, "click": [540, 1400]}, {"frame": 460, "key": "Escape"}])");
    const std::string plain = (data.path() / "playing.png").string();
    const std::string play = Script("play.json", R"([{"frame": 400, "click": [540, 1400]}])");
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 480 --script '" + esc + "'")), 0);
    ASSERT_EQ(Shell(Client("--screenshot '" + plain + "' --frames 480 --script '" + play + "'")), 0);
    // The pause screen's green continue button sits at (270, 505) of the window.
    EXPECT_TRUE(Greenish(PixelAt(png, 180, 505)));
    EXPECT_FALSE(Greenish(PixelAt(plain, 180, 505)));
}

// The skill row runs down the right edge: rocket (orange) on top, lightning (violet) third. A
// pressed button is dimmed under its countdown.
TEST_F(ClientScreenshotTest, TheLevelShowsTheSkillRowAndAPressedSkillDimsUnderItsCountdown) {
    const auto play = data.path() / "play.json";
    std::ofstream(play) << R"([{"frame": 400, "click": [540, 1400]}])";
    const auto cast = data.path() / "cast.json";
    // The rocket button's centre, in canvas units of the 1080x1920 reference (from the top).
    std::ofstream(cast) << R"([{"frame": 400, "click": [540, 1400]}, {"frame": 470, "click": [990, 427]}])";
    const std::string ready = (data.path() / "skills.png").string();
    const std::string cooling = (data.path() / "skills-cooling.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + ready + "' --frames 520 --script '" + play.string() + "'")), 0);
    ASSERT_EQ(Shell(Client("--screenshot '" + cooling + "' --frames 520 --script '" + cast.string() + "'")),
              0);
    auto orange = [](Uint32 c) {
        const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
        return r > 170 && g > 50 && g < 130 && b < 80;
    };
    auto violet = [](Uint32 c) {
        const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
        return b > 180 && r > 100 && g < 150 && r < b;
    };
    // Below the label, inside the button (window pixels of the 540x960 window).
    EXPECT_TRUE(orange(PixelAt(ready, 495, 228))) << std::hex << PixelAt(ready, 495, 228);
    EXPECT_TRUE(violet(PixelAt(ready, 495, 344))) << std::hex << PixelAt(ready, 495, 344);
    const Uint32 dimmed = PixelAt(cooling, 495, 228);
    EXPECT_FALSE(orange(dimmed)) << std::hex << dimmed;
    EXPECT_LT((dimmed >> 16) & 0xff, 120u) << std::hex << dimmed;
    EXPECT_TRUE(violet(PixelAt(cooling, 495, 344))) << "the other buttons stay ready";
}

TEST_F(ClientScreenshotTest, TheLobbysSpinButtonOpensTheLuckyWheel) {
    // The lobby's spin button, then a free spin, in canvas units of the 1080x1920 reference
    // (counted from the top).
    const auto script = data.path() / "spin.json";
    std::ofstream(script) << R"([{"frame": 400, "click": [110, 700]}, {"frame": 430, "click": [310, 1530]}])";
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

TEST_F(ClientScreenshotTest, TheBunkerShowsTheTurretBoughtOnABuildNodeAndTheStorePaysForIt) {
    {
        engine::PreferenceStore store(data.path() / engine::kStoreFileName);
        store.SetInt("GOLD", 1000);
    }
    // The lobby's bunker button, a walk north onto the node ahead, then the panel's first button
    // (the machine gun turret, 120 gold).
    const std::string buy = Script("bunker.json", R"([{"frame": 400, "click": [110, 900]},
        {"frame": 470, "axes": [0, 1]}, {"frame": 540, "axes": [0, 0]}, {"frame": 570, "click": [140, 1520]}])");
    const std::string png = (data.path() / "bunker.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + png + "' --frames 640 --script '" + buy + "'")), 0);
    EXPECT_GT(DistinctColours(png), 20u);
    auto yellow = [](Uint32 argb) {
        const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        return r > 150 && g > 130 && b < 100;
    };
    // The empty node to the left still shows its yellow pad; the turret stands on the other.
    EXPECT_TRUE(yellow(PixelAt(png, 125, 540))) << std::hex << PixelAt(png, 125, 540);
    const Uint32 turret = PixelAt(png, 255, 540);
    EXPECT_FALSE(yellow(turret)) << std::hex << turret;
    EXPECT_GT(Distance(turret, kBackground), 20) << std::hex << turret;
    engine::PreferenceStore store(data.path() / engine::kStoreFileName);
    EXPECT_EQ(store.GetInt("GOLD", -1), 880) << "the turret's price was paid in the store";
}

TEST_F(ClientScreenshotTest, TheLobbysShopButtonOpensTheCratesAndAGemCrateIsRevealedOnItsCard) {
    {
        engine::PreferenceStore store(data.path() / "prefs.sqlite");
        store.SetInt("GEM", 500);
    }
    // The lobby's shop button, then the normal crate's gem button (canvas units from the top).
    const std::string script =
        Script("crate.json", R"([{"frame": 400, "click": [970, 700]}, {"frame": 430, "click": [290, 860]}])");
    const std::string page = (data.path() / "shop.png").string();
    const std::string card = (data.path() / "card.png").string();
    ASSERT_EQ(Shell(Client("--screenshot '" + page + "' --frames 425 --script '" + script + "'")), 0);
    ASSERT_EQ(Shell(Client("--screenshot '" + card + "' --frames 500 --script '" + script + "'")), 0);
    EXPECT_GT(DistinctColours(page), 20u);
    // A plain opening shows the bottom of the page: the advance crate's violet chest and the
    // normal crate's blue gem button.
    const Uint32 chest = PixelAt(page, 395, 345);
    EXPECT_GT((chest >> 16) & 0xff, 120u) << std::hex << chest;
    EXPECT_LT((chest >> 8) & 0xff, 110u) << std::hex << chest;
    EXPECT_GT(chest & 0xff, 180u) << std::hex << chest;
    const Uint32 open = PixelAt(page, 120, 430);
    EXPECT_GT(open & 0xff, 150u) << std::hex << open;
    EXPECT_LT((open >> 16) & 0xff, 90u) << std::hex << open;
    // The card: the plain brown chest of the normal crate below the item, the shop dimmed
    // behind it.
    const Uint32 plain = PixelAt(card, 270, 620);
    EXPECT_GT((plain >> 16) & 0xff, 130u) << std::hex << plain;
    EXPECT_LT(plain & 0xff, 110u) << std::hex << plain;
    EXPECT_GT((plain >> 16) & 0xff, (plain & 0xff) + 40) << std::hex << plain;
    EXPECT_NE(PixelAt(card, 120, 430), open) << "the shop is dimmed behind the card";
}

// ----- the world drawn in this process: zombies of every kind and an explosion in level 10 -----

class WorldPictureTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr double kStep = 1.0 / 60.0;

    void TearDown() override {
        eng.reset();
        world.reset();
    }
    // An OpenGL context on a hidden window, and level 10 in play with the soldier unhurt.
    bool Open(std::string& error) {
        if (!context.Open(error))
            return false;
        world = std::make_unique<client::GlWorld>();
        if (!world->Init(error))
            return false;
        game::RegisterGameComponents();
        engine::EngineOptions options;
        options.assetsDir = ZD_SOURCE_ASSETS_DIR;
        eng = engine::CreateEngine(options);
        engine::Input::Current()->SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        eng->scenes().LoadSceneAsync(0);
        auto inLobby = [] {
            auto* gm = game::GameManager::Instance();
            return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
                   gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
        };
        for (int i = 0; i < 600 && !inLobby(); ++i)
            eng->Frame(kStep);
        game::GameManager::Instance()->ChangeLevel(10);
        for (int i = 0; i < 600 && !inLobby(); ++i)
            eng->Frame(kStep);
        if (!inLobby()) {
            error = "level 10 never came up";
            return false;
        }
        game::GameManager::Instance()->StartLevel();
        engine::Input::Current()->FeedPrimaryButton(true);
        eng->Frame(kStep);
        engine::Input::Current()->FeedPrimaryButton(false);
        eng->Frame(kStep);
        soldier = game::PlayerStateMachine::Instance();
        if (!soldier || !soldier->m_health) {
            error = "no soldier in the level";
            return false;
        }
        soldier->m_health->Invincible = true;
        return true;
    }
    engine::GameObject* Copy(const char* templatePath) {
        auto tmpl = engine::TemplateRef(templatePath).Get();
        return tmpl ? engine::Assets().Instantiate(*tmpl) : nullptr;
    }
    // The shadows trail their casters by a frame, and the tests move figures between pictures:
    // a still scene is drawn twice, the second time with its own shadows.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> Draw(const std::string& name, int frames = 2,
                                                              int width = kWidth, int height = kHeight) {
        for (int frame = 0; frame < frames; ++frame) {
            world->BeginFrame(width, height);
            world->DrawWorld(eng->scenes(), client::FitCanvas(width, height), 1.0f);
        }
        const std::string file = (data.path() / name).string();
        std::string error;
        EXPECT_TRUE(world->SavePng(file, error)) << error;
        return LoadArgb(file);
    }

    testing_support::TempDir data;
    client::HiddenGlContext context;
    std::unique_ptr<client::GlWorld> world;
    std::unique_ptr<engine::Engine> eng;
    game::PlayerStateMachine* soldier = nullptr;
};

TEST_F(WorldPictureTest, EveryZombieKindShowsInItsOwnColoursBesideAnExplosion) {
    // The world needs an OpenGL context: without a display this test runs itself again under Xvfb.
    if (client_test::RanCurrentTestUnderXvfb(data.path()))
        return;
    std::string error;
    ASSERT_TRUE(Open(error)) << error;
    constexpr std::array<const char*, 6> kKinds = {
        "templates/zombies/stupid_zombie.json",  "templates/zombies/acceleration_zombie.json",
        "templates/zombies/poison_zombie.json",  "templates/zombies/explosion_zombie.json",
        "templates/zombies/soldier_zombie.json", "templates/zombies/giant_zombie.json",
    };
    const glm::vec3 centre = soldier->transform().position();
    // Two rows ahead of the soldier, apart enough that no figure hides another.
    const std::array<glm::vec3, 6> spots = {glm::vec3(-4.5f, 0.05f, 3.5f), glm::vec3(0.0f, 0.05f, 3.5f),
                                            glm::vec3(4.5f, 0.05f, 3.5f),  glm::vec3(-4.5f, 0.05f, 8.5f),
                                            glm::vec3(0.0f, 0.05f, 8.5f),  glm::vec3(4.5f, 0.05f, 8.5f)};
    const glm::vec3 away(500.0f, 0.05f, 500.0f);
    std::vector<engine::GameObject*> zombies;
    for (const char* kind : kKinds) {
        engine::GameObject* z = Copy(kind);
        ASSERT_NE(z, nullptr) << kind;
        z->transform().SetPosition(centre + away);
        zombies.push_back(z);
    }
    eng->Frame(kStep);  // Awake and Start; from here on nothing moves but what the test moves
    const auto bare = Draw("bare.png");
    ASSERT_TRUE(bare);

    // Each kind alone at its spot: what it changes in the picture is its figure.
    struct Figure {
        std::vector<int> pixels;        // y * width + x
        std::map<Uint32, int> colours;  // 4 bits a channel
    };
    auto bucket = [](Uint32 c) { return (c >> 4) & 0x0f0f0f; };
    std::array<Figure, 6> figures;
    std::array<std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>, 6> alone = {
        {{nullptr, SDL_FreeSurface},
         {nullptr, SDL_FreeSurface},
         {nullptr, SDL_FreeSurface},
         {nullptr, SDL_FreeSurface},
         {nullptr, SDL_FreeSurface},
         {nullptr, SDL_FreeSurface}}};
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        zombies[k]->transform().SetPosition(centre + spots[k]);
        alone[k] = Draw("alone" + std::to_string(k) + ".png");
        ASSERT_TRUE(alone[k]);
        zombies[k]->transform().SetPosition(centre + away);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Uint32 c = Pixel(*alone[k], x, y);
                if (Distance(c, Pixel(*bare, x, y)) > 48) {
                    figures[k].pixels.push_back(y * kWidth + x);
                    ++figures[k].colours[bucket(c)];
                }
            }
        }
        EXPECT_GT(figures[k].pixels.size(), 300u) << kKinds[k] << " is not in view";
    }
    // No two kinds share their colours: the part of one's picture in colours the other also
    // shows (histogram intersection) stays well under half.
    for (std::size_t a = 0; a < figures.size(); ++a) {
        for (std::size_t b = a + 1; b < figures.size(); ++b) {
            const double na = static_cast<double>(figures[a].pixels.size()),
                         nb = static_cast<double>(figures[b].pixels.size());
            double shared = 0;
            for (const auto& [colour, count] : figures[a].colours) {
                if (auto it = figures[b].colours.find(colour); it != figures[b].colours.end())
                    shared += std::min(count / na, it->second / nb);
            }
            EXPECT_LT(shared, 0.5) << kKinds[a] << " and " << kKinds[b] << " look alike";
        }
    }

    // All six at once, then an explosion among them: every kind still shows, in its colours.
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        zombies[k]->transform().SetPosition(centre + spots[k]);
    const auto crowd = Draw("crowd.png");
    engine::GameObject* blast = Copy("templates/effects/explosion.json");
    ASSERT_NE(blast, nullptr);
    blast->transform().SetPosition(centre + glm::vec3(2.2f, 1.0f, 6.0f));
    const auto fight = Draw("fight.png");
    ASSERT_TRUE(crowd && fight);
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        int same = 0;
        for (int p : figures[k].pixels) {
            const int x = p % kWidth, y = p / kWidth;
            same += Distance(Pixel(*fight, x, y), Pixel(*alone[k], x, y)) <= 30 ? 1 : 0;
        }
        EXPECT_GT(same * 10, static_cast<int>(figures[k].pixels.size()) * 6) << kKinds[k] << " in the fight";
    }
    int changed = 0, fiery = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Uint32 c = Pixel(*fight, x, y);
            if (Distance(c, Pixel(*crowd, x, y)) <= 60)
                continue;
            ++changed;
            const int r = (c >> 16) & 0xff, b = c & 0xff;
            fiery += r > 170 && r > b + 80 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 1000) << "the explosion is too small to see";
    EXPECT_GT(fiery * 2, changed) << "the explosion is not fiery";
}

TEST_F(WorldPictureTest, AFigureCastsItsShadowFromTheFirstFrameOfAViewAndAFrameLateAfterAMove) {
    if (client_test::RanCurrentTestUnderXvfb(data.path()))
        return;
    std::string error;
    ASSERT_TRUE(Open(error)) << error;
    engine::GameObject* giant = Copy("templates/zombies/giant_zombie.json");
    ASSERT_NE(giant, nullptr);
    const glm::vec3 centre = soldier->transform().position();
    const glm::vec3 spot = centre + glm::vec3(1.5f, 0.05f, 6.0f),
                    away = centre + glm::vec3(500.0f, 0.05f, 500.0f);
    giant->transform().SetPosition(spot);
    eng->Frame(kStep);
    // A view's first frame waits for its own shadow map rather than show another view's.
    const auto first = Draw("first.png", 1);
    const auto settled = Draw("settled.png");
    // Moved away and back: the first frame back still lights the ground with the map drawn
    // while the giant was away, the next one with his own shadow, which then stays as it is.
    giant->transform().SetPosition(away);
    Draw("bare.png");
    giant->transform().SetPosition(spot);
    const auto back = Draw("back.png", 1);
    const auto again = Draw("again.png", 1);
    const auto still = Draw("still.png", 1);
    ASSERT_TRUE(first && settled && back && again && still);
    int firstDiffers = 0, againDiffers = 0, shaded = 0, otherwise = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            firstDiffers += Distance(Pixel(*first, x, y), Pixel(*settled, x, y)) > 8 ? 1 : 0;
            const Uint32 a = Pixel(*again, x, y), b = Pixel(*back, x, y);
            againDiffers += Distance(a, Pixel(*still, x, y)) > 8 ? 1 : 0;
            // Where the shadow falls, the picture turns darker in every channel.
            const bool darker = ((a >> 16) & 0xff) + 12 < ((b >> 16) & 0xff) &&
                                ((a >> 8) & 0xff) + 12 < ((b >> 8) & 0xff) && (a & 0xff) + 12 < (b & 0xff);
            shaded += darker ? 1 : 0;
            otherwise += Distance(a, b) > 24 && !darker ? 1 : 0;
        }
    }
    EXPECT_EQ(firstDiffers, 0) << "the first frame of the view lacks its shadows";
    EXPECT_GT(shaded, 500) << "the giant casts no shadow a frame after coming back";
    EXPECT_LT(otherwise * 10, shaded) << "more changed between the two frames than the shadow";
    EXPECT_EQ(againDiffers, 0) << "the shadow is more than a frame late";
}

TEST_F(WorldPictureTest, TwiceTheWorldsSizeDoublesItsPixelsAndAFractionalScaleBlendsThem) {
    if (client_test::RanCurrentTestUnderXvfb(data.path()))
        return;
    std::string error;
    ASSERT_TRUE(Open(error)) << error;
    // 540x960 is the world's own size; the larger canvases draw it there and scale it up.
    const auto own = Draw("own.png");
    const auto twice = Draw("twice.png", 2, 1080, 1920);
    const auto third = Draw("third.png", 2, 720, 1280);
    ASSERT_TRUE(own && twice && third);
    ASSERT_EQ(twice->w, 1080);
    ASSERT_EQ(third->w, 720);
    int notDoubled = 0;
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x)
            notDoubled += Pixel(*twice, x, y) != Pixel(*own, x / 2, y / 2) ? 1 : 0;
    EXPECT_EQ(notDoubled, 0) << "at twice the size a world pixel is not an even 2x2 block of itself";
    // A third larger, whole pixels would be copied into columns of uneven widths (every third
    // world column twice): the scale blends neighbours instead, so no two columns match.
    int repeatedColumns = 0;
    for (int x = 0; x + 1 < 720; ++x) {
        bool same = true;
        for (int y = 0; y < 1280 && same; ++y)
            same = Pixel(*third, x, y) == Pixel(*third, x + 1, y);
        repeatedColumns += same ? 1 : 0;
    }
    EXPECT_LT(repeatedColumns, 10) << "the fractional scale copies whole pixels";
}

TEST_F(WorldPictureTest, TheSoldierInTheLevelWearsHisEquippedPiecesInTheirRarityColours) {
    if (client_test::RanCurrentTestUnderXvfb(data.path()))
        return;
    std::string error;
    ASSERT_TRUE(Open(error)) << error;
    auto* look = soldier->gameObject().GetComponent<game::PlayerSkinChanger>();
    auto* store = game::EquipmentDataManager::Instance();
    const auto* brain = game::UiEquipmentSystemBrain::Instance();
    ASSERT_TRUE(look && store && brain && brain->RarityEffect());
    eng->Frame(kStep);
    const auto bare = Draw("bare.png");
    for (const auto& [id, slot] : {std::pair{"SERGEANT HELMET", game::EquipmentType::Helmet},
                                   std::pair{"COLONEL ARMOR", game::EquipmentType::Armor}}) {
        auto item = store->CreateNewEquipment(id, 0, slot, game::Rarity::LEGENDARY, true);
        ASSERT_TRUE(store->AttachTemplate(*item)) << id;
        store->SetCurrentEquippedEquipment(slot, item);
    }
    look->Init();
    const auto dressed = Draw("dressed.png");
    ASSERT_TRUE(bare && dressed);
    // What changed is the soldier's helmet and armour, lit or in shade, in the legendary colour.
    const glm::vec3 gold =
        glm::vec3(game::RarityColour(brain->RarityEffect(), game::Rarity::LEGENDARY)) * 255.0f;
    int changed = 0, legendary = 0, before = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            auto ofGold = [&](Uint32 c) {
                const glm::vec3 seen((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
                const float k = glm::dot(seen, gold) / glm::dot(gold, gold);
                return k > 0.4f && k < 1.1f && glm::length(seen - gold * k) < 28.0f;
            };
            const Uint32 c = Pixel(*dressed, x, y);
            before += ofGold(Pixel(*bare, x, y)) ? 1 : 0;
            if (Distance(c, Pixel(*bare, x, y)) <= 40)
                continue;
            ++changed;
            legendary += ofGold(c) ? 1 : 0;
        }
    }
    EXPECT_GT(legendary, 60) << "the pieces do not show";
    EXPECT_GT(legendary * 2, changed) << "what changed is not in the rarity's colour";
    EXPECT_LT(before, 20) << "the bare soldier already shows the colour";
}

}  // namespace

namespace {

// ----- every screen's texts, laid out as the window draws them, in both languages and sizes -----

struct LayoutCase {
    const char* lang;
    int width, height;
};
constexpr LayoutCase kLayoutCases[] = {
    {"zh", 540, 960}, {"zh", 1080, 1920}, {"en", 540, 960}, {"en", 1080, 1920}};

// Letters of two texts of one screen that cross each other by more than a sliver.
bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    constexpr float kSliver = 2.0f;
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSliver && h > kSliver;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

bool Below(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p != nullptr; p = p->parent()) {
        if (p == &root)
            return true;
    }
    return false;
}

// Boots the game in one language and window size, and checks screens as the window would draw
// them in that state. A crossing seen again in a later look at the same screen is told once.
class LayoutRun {
public:
    static constexpr double kStep = 1.0 / 60.0;

    LayoutRun(client::UiRenderer& ui, const LayoutCase& c) : m_ui(ui), m_case(c) {
        game::RegisterGameComponents();
        game::BootOptions options;
        options.assetsDir = ZD_SOURCE_ASSETS_DIR;
        options.lang = c.lang;
        m_booted = game::Boot(options);
        if (!m_booted.engine)
            return;
        engine::Input::Current()->SetScreenSize({static_cast<float>(c.width), static_cast<float>(c.height)});
        auto settled = [&] {
            auto* gm = game::GameManager::Instance();
            const auto* loading = Scenes().FindObjectOfType<game::LoadingStartManager>(true);
            return gm && !gm->IsLevelLoading && gm->GetLevelManager() && (!loading || loading->GameLoaded);
        };
        for (int i = 0; i < 60 * 10 && !settled(); ++i)
            Frames(1);
        m_ready = settled();
    }
    // The lobby of the first level is up.
    bool Ready() const { return m_ready; }
    engine::SceneManager& Scenes() { return m_booted.engine->scenes(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            m_booted.engine->Frame(kStep);
    }
    // Runs `frames` frames and looks at every shown screen each `every` of them.
    void Watch(int frames, int every) {
        for (int done = 0; done < frames; done += every) {
            Frames(every);
            CheckShownScreens();
        }
    }

    // No two texts under `root` cross. Returns how many texts it holds.
    std::size_t CheckScreen(const engine::Transform& root) {
        std::vector<client::UiRenderer::TextBox> mine;
        for (const auto& box : Seen()) {
            if (Below(box.text->transform(), root))
                mine.push_back(box);
        }
        CheckApart(mine);
        return mine.size();
    }
    // Every screen the player sees now, each on its own: an open game screen (its texts, popups
    // inside it included), or the texts of a canvas outside any game screen (the level's play
    // interface, the bunker's). Returns the number of screens with texts.
    int CheckShownScreens() {
        std::map<const engine::Transform*, std::vector<client::UiRenderer::TextBox>> screens;
        for (const auto& box : Seen()) {
            const engine::Transform* screen = nullptr;
            for (const engine::Transform* t = &box.text->transform(); t != nullptr; t = t->parent()) {
                if (t->gameObject().GetComponent<game::UICanvas>() != nullptr)
                    screen = t;  // the outermost game screen
                else if (screen == nullptr && t->gameObject().GetComponent<engine::Canvas>() != nullptr)
                    screen = t;
            }
            if (screen != nullptr)
                screens[screen].push_back(box);
        }
        for (const auto& [screen, boxes] : screens)
            CheckApart(boxes);
        return static_cast<int>(screens.size());
    }
    // Each game screen of the scenes opened in turn, over its parent screens, with its opening
    // run through. Returns the number of screens with texts.
    int CheckEveryGameScreen() {
        std::vector<engine::Ref<game::UICanvas>> screens;
        for (game::UICanvas* screen : Scenes().FindObjectsOfType<game::UICanvas>(true))
            screens.emplace_back(screen);
        EXPECT_GT(screens.size(), 5u);
        int checked = 0;
        for (auto& ref : screens) {
            game::UICanvas* screen = ref.Get();
            if (screen == nullptr)
                continue;
            // A screen inside another (a popup of the equipment screen) opens over its parent.
            std::vector<engine::Ref<game::UICanvas>> opened;
            std::vector<game::UICanvas*> chain{screen};
            for (const engine::Transform* t = screen->transform().parent(); t != nullptr; t = t->parent()) {
                if (auto* outer = t->gameObject().GetComponent<game::UICanvas>())
                    chain.insert(chain.begin(), outer);
            }
            for (game::UICanvas* s : chain) {
                if (!s->IsShow() || !s->gameObject().activeSelf()) {
                    opened.emplace_back(s);
                    s->Show(true);
                }
            }
            Frames(90);  // opening tweens run their course
            if (!ref)
                continue;
            checked += CheckScreen(screen->transform()) > 0 ? 1 : 0;
            for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
                if (*it)
                    (*it)->Show(false);
            }
            Frames(30);
        }
        return checked;
    }
    // Each hidden panel of a canvas outside the game screens (the bunker's shop, its turret
    // card, its tutorial) shown in turn, alone over what the canvas shows anyway. `before` runs
    // once the panel is up (to fill it as the game would). Returns the number of panels with texts.
    template <class Fill>
    int CheckEveryPanel(const engine::Canvas& canvas, Fill before) {
        std::vector<engine::Ref<engine::GameObject>> hidden;
        for (const engine::Transform* child : canvas.transform().children()) {
            if (!child->gameObject().activeSelf())
                hidden.emplace_back(&child->gameObject());
        }
        int withTexts = 0;
        for (auto& panel : hidden) {
            if (!panel)
                continue;
            panel->SetActive(true);
            before();
            Frames(30);
            if (!panel)
                continue;
            std::size_t own = 0;
            for (const auto& box : m_ui.TextBoxes(Scenes(), m_case.width, m_case.height))
                own += Below(box.text->transform(), panel->transform()) ? 1 : 0;
            withTexts += own > 0 ? 1 : 0;
            CheckScreen(canvas.transform());
            panel->SetActive(false);
            Frames(2);
        }
        return withTexts;
    }

private:
    // The texts the window draws that the player can see: a control's label wholly under a cover
    // of the same control drawn over it at least 80% opaque is not (a skill button's cooldown
    // cover hides the button's name and shows the countdown in its place).
    std::vector<client::UiRenderer::TextBox> Seen() {
        constexpr float kOpaque = 0.8f;
        const std::vector<engine::UiDrawItem> items = engine::CollectDrawList(Scenes());
        std::map<const engine::Graphic*, std::size_t> order;
        for (std::size_t i = 0; i < items.size(); ++i)
            order.emplace(items[i].graphic, i);
        std::vector<client::UiRenderer::TextBox> seen;
        for (const auto& box : m_ui.TextBoxes(Scenes(), m_case.width, m_case.height)) {
            const auto at = order.find(box.text);
            const engine::Transform* parent = box.text->transform().parent();
            bool covered = false;
            for (std::size_t j = at == order.end() ? items.size() : at->second + 1;
                 j < items.size() && !covered; ++j) {
                const engine::UiDrawItem& over = items[j];
                if (dynamic_cast<const engine::Image*>(over.graphic) == nullptr || over.alpha < kOpaque ||
                    over.canvas == nullptr || parent == nullptr || !Below(over.graphic->transform(), *parent))
                    continue;
                const SDL_FRect cover = client::UiRenderer::WindowRect(over, m_case.height);
                covered = cover.x <= box.box.x && cover.y <= box.box.y &&
                          box.box.x + box.box.w <= cover.x + cover.w &&
                          box.box.y + box.box.h <= cover.y + cover.h;
            }
            if (!covered)
                seen.push_back(box);
        }
        return seen;
    }

    // A button's label stays across its button: it may not run out past the button's sides.
    void CheckWithinButtons(const std::vector<client::UiRenderer::TextBox>& mine) {
        constexpr float kSlack = 3.0f;
        std::map<const engine::Graphic*, SDL_FRect> rects;
        for (const engine::UiDrawItem& item : engine::CollectDrawList(Scenes())) {
            if (item.canvas == nullptr)
                continue;
            rects[item.graphic] = client::UiRenderer::WindowRect(item, m_case.height);
        }
        for (const auto& box : mine) {
            const engine::Transform* parent = box.text->transform().parent();
            if (parent == nullptr || parent->gameObject().GetComponent<engine::Button>() == nullptr)
                continue;
            const auto* face = parent->gameObject().GetComponent<engine::Image>();
            const auto it = face ? rects.find(face) : rects.end();
            if (it == rects.end())
                continue;
            const SDL_FRect& b = it->second;
            const std::string path = PathOf(box.text->gameObject());
            if ((box.box.x < b.x - kSlack || box.box.x + box.box.w > b.x + b.w + kSlack) &&
                m_told.insert(path + "|wide").second)
                ADD_FAILURE() << "\"" << box.text->text << "\" (" << path << ") is " << box.box.w
                              << " wide on a button " << b.w << " wide";
        }
    }

    void CheckApart(const std::vector<client::UiRenderer::TextBox>& mine) {
        CheckWithinButtons(mine);
        for (std::size_t a = 0; a < mine.size(); ++a) {
            for (std::size_t b = a + 1; b < mine.size(); ++b) {
                if (!Overlap(mine[a].box, mine[b].box))
                    continue;
                const std::string pathA = PathOf(mine[a].text->gameObject()),
                                  pathB = PathOf(mine[b].text->gameObject());
                if (!m_told.insert(pathA + "|" + pathB).second)
                    continue;
                ADD_FAILURE() << "\"" << mine[a].text->text << "\" (" << pathA << ") crosses \""
                              << mine[b].text->text << "\" (" << pathB << ") at " << mine[a].box.x << ","
                              << mine[a].box.y << " " << mine[a].box.w << "x" << mine[a].box.h << " and "
                              << mine[b].box.x << "," << mine[b].box.y << " " << mine[b].box.w << "x"
                              << mine[b].box.h;
            }
        }
    }

    client::UiRenderer& m_ui;
    LayoutCase m_case;
    game::Booted m_booted;
    bool m_ready = false;
    std::set<std::string> m_told;
};

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ui.Open("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", error)) << error;
    }
    static std::string Name(const LayoutCase& c) {
        return std::string(c.lang) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
    }
    client::UiRenderer ui;
};

TEST_F(ScreenLayoutTest, NoScreensTextsCrossEachOtherInEitherLanguageAtEitherSize) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(Name(c));
        LayoutRun run(ui, c);
        ASSERT_TRUE(run.Ready());
        EXPECT_GT(run.CheckEveryGameScreen(), 5) << "screens with texts";
    }
}

// In a level: the play interface as the first level runs (its tutorial, the wave texts, the skill
// buttons under their countdowns), the pause, the lose screen with its revive countdown, and the
// win screen with its rewards.
TEST_F(ScreenLayoutTest, NoLevelScreensTextsCrossInPlayPauseLoseOrWin) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(Name(c));
        LayoutRun run(ui, c);
        ASSERT_TRUE(run.Ready());
        auto* gm = game::GameManager::Instance();
        gm->StartLevel();
        engine::Input::Current()->FeedPrimaryButton(true);
        run.Frames(1);
        engine::Input::Current()->FeedPrimaryButton(false);
        run.Frames(1);
        ASSERT_EQ(gm->GameStateController()->CurrentGameState, game::GameState::IN_GAME);
        auto* soldier = game::PlayerStateMachine::Instance();
        ASSERT_TRUE(soldier && soldier->m_health);
        soldier->m_health->Invincible = true;
        run.Watch(240, 20);
        EXPECT_GE(run.CheckShownScreens(), 1) << "the play interface";
        for (auto* skills : run.Scenes().FindObjectsOfType<game::SkillUISystem>()) {
            for (auto* button : skills->gameObject().GetComponentsInChildren<engine::Button>())
                button->Click();
        }
        run.Watch(300, 20);

        // The play interface's pause button, then the pause screen's continue.
        engine::Button* pause = nullptr;
        for (auto* button : run.Scenes().FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().Name() == "BtnPause")
                pause = button;
        }
        ASSERT_TRUE(pause && pause->Click());
        run.Watch(90, 30);
        auto* paused = run.Scenes().FindObjectOfType<game::UiPause>();
        ASSERT_TRUE(paused && paused->IsShow());
        paused->OnClickBtnContinue();
        run.Frames(30);

        game::EventManager::Broadcast(game::Events::PlayerDeathEvent);
        run.Watch(300, 20);  // the revive countdown, then the retry fading in
        ASSERT_EQ(gm->GameStateController()->CurrentGameState, game::GameState::END_GAME);
        auto* lose = run.Scenes().FindObjectOfType<game::UiLose>();
        ASSERT_NE(lose, nullptr);
        lose->OnReward();
        run.Frames(60);
        ASSERT_EQ(gm->GameStateController()->CurrentGameState, game::GameState::IN_GAME) << "revived";

        game::EventManager::Broadcast(game::Events::LevelWinEvent);
        run.Watch(360, 20);
        ASSERT_EQ(gm->GameStateController()->CurrentGameState, game::GameState::END_GAME);
        EXPECT_NE(run.Scenes().FindObjectOfType<game::UiWin>(), nullptr);
    }
}

// The bunker as the lobby's button enters it, then each of its panels: the turret shop, the
// turret card (filled from a turret's upgrade spot) and the tutorial.
TEST_F(ScreenLayoutTest, NoBunkerScreensTextsCrossItsPanelsOpenedInTurn) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(Name(c));
        LayoutRun run(ui, c);
        ASSERT_TRUE(run.Ready());
        // Every turret unlocked: the shop lists all of them.
        for (int kind = 0; kind < game::kTowerTypeShopCount; ++kind)
            game::SurvivorShopDataManager::SetItemTowerUnlock(static_cast<game::TowerTypeShop>(kind), true);
        auto* entry = run.Scenes().FindObjectOfType<game::BunkerEntry>();
        ASSERT_NE(entry, nullptr);
        entry->OnEnterBunker();
        auto* gm = game::GameManager::Instance();
        for (int i = 0; i < 600 && (gm->IsLevelLoading ||
                                    gm->GameStateController()->CurrentGameState != game::GameState::TYCOON);
             ++i)
            run.Frames(1);
        ASSERT_EQ(gm->GameStateController()->CurrentGameState, game::GameState::TYCOON);
        run.Watch(120, 20);
        const engine::Canvas* bunkerCanvas = nullptr;
        for (auto* canvas : run.Scenes().FindObjectsOfType<engine::Canvas>()) {
            if (canvas->GetComponent<game::BunkerUIManager>() != nullptr)
                bunkerCanvas = canvas;
        }
        ASSERT_NE(bunkerCanvas, nullptr);
        auto fillCards = [&] {
            for (auto* spot : run.Scenes().FindObjectsOfType<game::UpgradeHandler>())
                spot->ChangeIndex();
        };
        EXPECT_GE(run.CheckEveryPanel(*bunkerCanvas, fillCards), 3) << "bunker panels with texts";
    }
}

}  // namespace
