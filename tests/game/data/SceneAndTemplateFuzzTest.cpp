// Scene and template files read after seeded mutations of a small corpus (a scene with children,
// a reference path and a template instance with overrides; shipped pickup, effect and zombie
// templates): a file that cannot be read fails with an error naming it, a bad object is logged
// and skipped, and what is built can be instantiated, run for a frame and unloaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/GameModule.h"
#include "support/GameFixture.h"
#include "support/Mutator.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Mutator;

// Also sets the floor each test demands: 600 / 20 = 30, so more than 30 rounds have to fall on
// either side.
constexpr int kRounds = 600;

// The rig comes before the Crate/Lid that its camera follows, so the reference path points forward
// to an object listed later. Mutations can therefore break the path, its target or the order of
// the two independently.
const char* const kScene = R"({"objects":[
 {"name":"Rig","layer":"Default","tag":"MainCamera","transform":{"position":[0,12,-8],"rotation":[50,0,0]},
  "components":[{"type":"VirtualCamera","config":{"follow":"Crate/Lid","damping":2}}]},
 {"name":"Crate","active":true,"transform":{"position":[1,0,2],"scale":[1,2,1]},
  "components":[{"type":"BoxCollider","config":{"size":[1,1,1]}},{"type":"Rigidbody","config":{"isKinematic":true}}],
  "children":[{"name":"Lid","components":[{"type":"SphereCollider","config":{"radius":0.5,"isTrigger":true}}]}]},
 {"template":"templates/pickups/coin.json","name":"Coin1","transform":{"position":[3,0,0]},
  "overrides":{"MoneyPickUp":{"moneyAddAmount":35}}}
]})";

// Paths relative to the shipped assets folder. Their text is read once and mutated in memory, so
// the shipped files themselves are not changed.
const char* const kTemplates[] = {"templates/pickups/coin.json", "templates/pickups/health.json",
                                  "templates/pickups/blueprint_boot.json",
                                  "templates/zombies/stupid_zombie.json"};

// A file that cannot be opened yields an empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneAndTemplateFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        // The shipped templates and data beside the fuzzed files, so instances and nested
        // templates resolve as in the game.
        for (const char* folder : {"templates", "data", "ui"})
            fs::copy(fs::path(ZD_SOURCE_ASSETS_DIR) / folder, assets.path() / folder,
                     fs::copy_options::recursive);
        // std::ofstream does not create folders, so without this one the rounds would write
        // nothing for the engine to read.
        fs::create_directories(assets.path() / "fuzz");
        eng = testing_support::CreateBareEngine(assets);
        // The logger is not owned by the fixture, so its level is saved here and put back in
        // TearDown; otherwise later tests in the same process would run with their errors muted.
        m_logLevel = engine::log::Logger()->level();
        engine::log::Logger()->set_level(spdlog::level::critical);  // thousands of expected errors
    }
    void TearDown() override { engine::log::Logger()->set_level(m_logLevel); }

    spdlog::level::level_enum m_logLevel{};
    // Declared before eng: members are destroyed in reverse order, so the engine goes while the
    // folder object it was created on still exists.
    testing_support::TempDir assets;
    std::unique_ptr<engine::Engine> eng;
};

// Every round goes through the same steps whether or not the build succeeded: write the file,
// build, run a frame, unload.
TEST_F(SceneAndTemplateFuzzTest, AnyMutatedSceneBuildsWhatItCanOrFailsNamingTheFile) {
    // The first argument is a fixed seed; the words are keys and object names quoted as they stand
    // in the JSON, so a mutation can hit the structure and not just stray characters.
    Mutator mutator(20260801, {"\"template\"", "\"components\"", "\"children\"", "\"overrides\"", "\"type\"",
                               "\"config\"", "\"Crate/Lid\"", "\"Crate\"", "\"transform\""});
    int failed = 0, built = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = mutator.Mutate(kScene);
        // Prints the mutated text with a failure, so the failing input can be reproduced.
        SCOPED_TRACE(text);
        const std::string path = "fuzz/scene.json";
        // The temporary stream is closed at the end of this statement, before BuildScene reads the
        // file. Truncation matters because the path is reused: a shorter text must not keep the
        // tail of the previous one. Binary mode writes the mutated bytes as they are.
        std::ofstream(assets.path() / path, std::ios::binary | std::ios::trunc) << text;
        engine::Scene& scene = eng->scenes().CreateScene("Fuzz");
        std::string error;
        // BuildScene reports an unreadable file by returning false and filling error, and the
        // message has to contain the path passed in.
        if (engine::Assets().BuildScene(scene, {"Fuzz", path}, error)) {
            ++built;
        } else {
            ++failed;
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
        // Outside the branches on purpose: a scene whose build failed must also survive a frame
        // and an unload.
        eng->Frame(1.0 / 60);
        eng->scenes().UnloadSceneAsync(&scene);
        // Unloading finishes during later frames, so up to five are run, stopping as soon as no
        // scene is left. The check after the loop is an ASSERT because a leftover scene would
        // spoil the count of the next rounds.
        for (int i = 0; i < 5 && eng->scenes().sceneCount() > 0; ++i)
            eng->Frame(1.0 / 60);
        ASSERT_EQ(eng->scenes().sceneCount(), 0) << "round " << round;
    }
    EXPECT_GT(failed, kRounds / 20);
    EXPECT_GT(built, kRounds / 20);
}

TEST_F(SceneAndTemplateFuzzTest, AnyMutatedTemplateLoadsAndInstantiatesOrFailsNamingAFile) {
    Mutator mutator(4099, {"\"template\"", "\"components\"", "\"children\"", "\"type\"", "\"config\"",
                           "\"layer\"", "\"Pickup\"", "\"templates/effects/impact_spark.json\""});
    std::vector<std::string> corpus;
    for (const char* file : kTemplates)
        corpus.push_back(ReadText(fs::path(ZD_SOURCE_ASSETS_DIR) / file));
    // One scene serves all rounds, so each instance is destroyed before the next template is
    // loaded.
    engine::Scene& scene = eng->scenes().CreateScene("Fuzz");
    int failed = 0, made = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = mutator.Mutate(mutator.Pick(corpus));
        SCOPED_TRACE(text);
        // A fresh path each round: templates are cached by path.
        const std::string path = "fuzz/template_" + std::to_string(round) + ".json";
        std::ofstream(assets.path() / path, std::ios::binary) << text;
        std::shared_ptr<const engine::Template> tmpl;
        // LoadTemplate reports failure by throwing LoadError, where BuildScene returns false. An
        // exception of another type is not caught here and fails the test.
        try {
            tmpl = engine::Assets().LoadTemplate(path);
        } catch (const engine::LoadError& e) {
            ++failed;
            // Compared with e.file() and not with path, since the error may name a nested template
            // that could not be loaded instead of the mutated file.
            EXPECT_FALSE(e.file().empty());
            EXPECT_NE(std::string(e.what()).find(e.file()), std::string::npos) << e.what();
            continue;
        }
        ASSERT_TRUE(tmpl);
        // Instantiate may return null for a template that loaded. Such a round counts as neither
        // failed nor made, so the two need not add up to 600.
        if (engine::GameObject* copy = engine::Assets().Instantiate(*tmpl, scene)) {
            ++made;
            eng->Frame(1.0 / 60);
            engine::Destroy(copy);
        }
        // Runs in rounds without an instance too, and after Destroy, so a frame always follows the
        // removal of the copy.
        eng->Frame(1.0 / 60);
    }
    EXPECT_GT(failed, kRounds / 20);
    EXPECT_GT(made, kRounds / 20);
}

}  // namespace
