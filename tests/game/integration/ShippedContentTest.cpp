// Every shipped scene loads whole: a broken reference, an unknown field or a fault of meaning
// (a wave without budget, a transition to no state, a zombie without a pool) in content is logged
// and skipped at load (the game goes on), so only a test notices the missing object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Boot.h"
#include "game/core/GameManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using testing_support::GameFixture;

// Joins the messages at warning level or above, one a line, so an empty string means that nothing
// was reported. The density line is matched whole: a different DPI value would count as a problem.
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
    // The capture has to exist before the boot, or the messages of the start-up scene would be
    // missed.
    engine::LogCapture capture;
    ASSERT_TRUE(BootToLobby());
    EXPECT_EQ(Problems(capture), "") << "start-up, main scene and level 1";
    auto* gm = game::GameManager::Instance();
    // Starts at 2 because the boot has already loaded level 1.
    for (int level = 2; level <= 10; ++level) {
        // Cleared before the change of level, so that a message is charged to the level that
        // caused it.
        capture.Clear();
        gm->ChangeLevel(level);
        ASSERT_TRUE(testing_support::RunUntil(*eng, 120, [&] { return !gm->IsLevelLoading; })) << level;
        // A few frames past the load let problems logged by the first updates be counted too.
        eng->RunFrames(5);
        EXPECT_EQ(Problems(capture), "") << "level " << level;
    }
}

}  // namespace

namespace {

// One shipped file broken by hand, and what the load must say about it.
struct BrokenFile {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Relative to the assets folder.
    const char* file;
    // Edits the parsed file in place; the result is written back over the copy.
    std::function<void(nlohmann::json&)> breakIt;
    std::vector<std::string> named;  // parts of the load error: file, field, fault
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

// Each case boots the game on its own full copy of the assets with one file changed, so the
// shipped files stay as they are and cases cannot affect one another.
class BrokenContentTest : public ::testing::TestWithParam<BrokenFile> {
protected:
    void SetUp() override {
        std::filesystem::copy(ZD_SOURCE_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
        const std::filesystem::path file = assets.path() / GetParam().file;
        nlohmann::json j;
        // The stream is a temporary that closes at the end of the statement, before the same file
        // is opened for writing. The writing stream below likewise flushes and closes before the
        // test body boots the game.
        std::ifstream(file) >> j;
        GetParam().breakIt(j);
        std::ofstream(file) << j.dump(2);
    }
    testing_support::TempDir assets;
    testing_support::TempDir data;
};

TEST_P(BrokenContentTest, TheLoadNamesTheFileAndTheField) {
    engine::LogCapture capture;
    game::BootOptions options;
    options.assetsDir = assets.path();
    options.dataDir = data.path();
    // The engine is a local of the test, so it is gone before the fixture's temporary folders are.
    auto eng = game::Boot(std::move(options)).engine;
    // The level's start builds its pools, which read the zombie templates.
    testing_support::RunUntil(*eng, 60 * 30, [] {
        // The manager may not exist in the first frames, hence the null test ahead of the others.
        // The outcome of the wait is not asserted: the verdict rests on the messages, whether or
        // not the broken level gets to its start within 1800 frames.
        auto* gm = game::GameManager::Instance();
        return gm && !gm->IsLevelLoading && gm->GetLevelManager();
    });
    eng->RunFrames(5);
    const std::string problems = Problems(capture);
    // Parts are looked for one by one anywhere in the joined messages, so their order and the
    // wording between them are free to change.
    for (const std::string& part : GetParam().named)
        EXPECT_NE(problems.find(part), std::string::npos) << "'" << part << "' not in:\n" << problems;
}

// Returns the scene object that carries the PoolManager, not the component itself. value() hands
// back a copy of the component list, good enough to search but useless to edit, so the caller must
// go through the returned reference for its changes to reach the scene.
nlohmann::json& PoolOfLevelScene(nlohmann::json& scene) {
    for (auto& object : scene["objects"]) {
        for (auto& c : object.value("components", nlohmann::json::array())) {
            if (c["type"] == "PoolManager")
                return object;
        }
    }
    // A scene without the component fails the case here instead of letting it run on unbroken
    // content.
    throw std::runtime_error("the level has no PoolManager");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContentTest,
    ::testing::Values(
        BrokenFile{"WaveWithoutBudget",
                   "templates/levels/level_01_waves.json",
                   [](nlohmann::json& j) {
                       // Indexes count from zero and must agree with the path expected below: this
                       // is the second wave. They also have to fit the shipped file, because the
                       // non-const operator[] of nlohmann::json adds what it does not find instead
                       // of failing.
                       j["children"][1]["components"][0]["config"]["waves"][1]["waveValue"] = 0;
                   },
                   {"templates/levels/level_01_waves.json",
                    "/children/1/components/0/config/waves/1/waveValue", "the budget must be positive"}},
        BrokenFile{"WaveEnemyForFree",
                   "templates/levels/level_01_waves.json",
                   [](nlohmann::json& j) {
                       // The first enemy of the first wave; its path below ends in
                       // waves/0/enemies/0/cost.
                       j["children"][1]["components"][0]["config"]["waves"][0]["enemies"][0]["cost"] = 0;
                   },
                   {"templates/levels/level_01_waves.json",
                    "/children/1/components/0/config/waves/0/enemies/0/cost", "the cost must be positive"}},
        BrokenFile{"AnimatorTransitionToNoState",
                   "templates/zombies/stupid_zombie.json",
                   [](nlohmann::json& j) { j["components"][3]["config"]["transitions"][0]["to"] = "Sleep"; },
                   {"templates/zombies/stupid_zombie.json", "/components/3/config/transitions/0/to",
                    "no state named 'Sleep'"}},
        BrokenFile{
            "AnimatorConditionOnNoParameter",
            "templates/zombies/stupid_zombie.json",
            [](nlohmann::json& j) {
                j["components"][3]["config"]["transitions"][0]["conditions"][0]["parameter"] = "Fall";
            },
            {"templates/zombies/stupid_zombie.json",
             "/components/3/config/transitions/0/conditions/0/parameter", "no parameter named 'Fall'"}},
        BrokenFile{"NavigationCellOfNoSize",
                   "templates/arenas/arena_01.json",
                   [](nlohmann::json& j) { j["components"][0]["config"]["cellSize"] = 0; },
                   {"templates/arenas/arena_01.json", "/components/0/config/cellSize", "must be > 0.01 m"}},
        BrokenFile{"ZombieWithoutPool",
                   "scenes/level_01.json",
                   [](nlohmann::json& j) {
                       // Indexing with operator[] gives references into the scene, so the erasures
                       // below last. The expected error names the waves file, not the edited
                       // scene, because the wave's enemyPrefab is the reference left without a
                       // pool.
                       for (auto& c : PoolOfLevelScene(j)["components"]) {
                           if (c["type"] != "PoolManager")
                               continue;
                           auto& pool = c["config"]["pool"];
                           for (std::size_t i = 0; i < pool.size(); ++i) {
                               // Erasing moves the next entry into slot i, so i steps back to have
                               // that slot looked at again. At i = 0 the unsigned index wraps
                               // round and the loop's ++i brings it back to 0.
                               if (pool[i]["prefab"] == "templates/zombies/stupid_zombie.json")
                                   pool.erase(i--);
                           }
                       }
                   },
                   {"templates/levels/level_01_waves.json",
                    "/children/1/components/0/config/waves/0/enemies/0/enemyPrefab",
                    "'templates/zombies/stupid_zombie.json' has no pool in the PoolManager of "
                    "scenes/level_01.json"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
