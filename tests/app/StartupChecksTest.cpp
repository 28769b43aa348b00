// What a run checks before its first frame and reports at its end: the content, the data folder,
// the save store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/sim/ContentCheck.h"
#include "app/sim/ExitCodes.h"
#include "app/sim/HeadlessRunner.h"
#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Json.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameModule.h"
#include "support/TempDir.h"
#include "support/WithoutRoot.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Every run asks for 30 frames, so the tests can tell a refused run (framesRun 0) from one that
// played to its end (30). The report path is left alone; a test that reads a report sets it on the
// returned options.
sim::RunOptions Options(const fs::path& assets, const fs::path& data) {
    sim::RunOptions o;
    o.assetsDir = assets;
    o.dataDir = data;
    o.frames = 30;
    return o;
}

// Reads in binary so that two reads can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Text that does not parse gives a null value instead of a failure, so a caller sees the problem
// only in its own later checks.
Json ReadJsonFile(const fs::path& file) {
    auto json = engine::ParseJson(ReadText(file));
    return json ? *json : Json();
}

// The stream is a temporary: it is flushed and closed at the end of this statement, so the next
// reader finds the whole file.
void WriteJsonFile(const fs::path& file, const Json& json) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << json.dump(2);
}

// How long the check takes is reported, not asserted: a sanitizer build on a busy machine is
// several times slower than a player's.
TEST(ContentCheckTest, TheShippedContentPasses) {
    game::RegisterGameComponents();
    engine::EngineOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    const auto engine = engine::CreateEngine(options);  // the layer names come with it
    const auto start = std::chrono::steady_clock::now();
    // The check returns its finding as text, so comparing with an empty string also prints the
    // problem when the shipped content fails.
    EXPECT_EQ(sim::CheckContent(*engine->GetSubsystem<engine::AssetDatabase>()), "");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::cout << "content check of the shipped assets: " << seconds << " s\n";
}

// Each case damages its own copy of the shipped assets and goes through a whole headless run, so
// the exit code, the frame count and the message are checked together. A new case needs only a
// damage function and the fragments that its message must hold.
TEST(ContentCheckTest, BrokenContentStopsTheRunBeforeTheFirstFrameNamingFileAndField) {
    using Damage = void (*)(const fs::path& assets);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing: the root of the
        // copied assets is their only input.
        Damage damage;
        std::vector<const char*> named;  // fragments the message must hold
    };
    const Case cases[] = {
        {"a level scene cut in half",
         [](const fs::path& a) {
             // The text must be read before the stream below truncates the same file; the other
             // way round there would be nothing left to halve. A file of 1001 bytes keeps its
             // first 500.
             const std::string text = ReadText(a / "scenes/level_03.json");
             std::ofstream(a / "scenes/level_03.json", std::ios::trunc) << text.substr(0, text.size() / 2);
         },
         {"scenes/level_03.json", "malformed JSON"}},
        {"an empty main scene",
         [](const fs::path& a) { std::ofstream(a / "scenes/main.json", std::ios::trunc); },
         {"scenes/main.json", "malformed JSON"}},
        {"a soldier template with a field of the wrong type",
         [](const fs::path& a) {
             Json soldier = ReadJsonFile(a / "templates/soldier.json");
             // The non-const reference makes the edit land in the document itself; with a copy,
             // the template would be written back undamaged.
             for (Json& component : soldier["components"]) {
                 if (component["type"] == "Health")
                     component["config"]["maxHealth"] = "lots";
             }
             WriteJsonFile(a / "templates/soldier.json", soldier);
         },
         {"templates/soldier.json", "/config", "Health"}},
        {"a scene without its object list",
         [](const fs::path& a) {
             // The key stays but holds a number, so the file is well-formed JSON and the refusal
             // has to come from the type of "/objects".
             WriteJsonFile(a / "scenes/level_01.json", Json{{"objects", 7}});
         },
         {"scenes/level_01.json", "/objects"}},
        {"an object of an unknown component type",
         [](const fs::path& a) {
             Json scene = ReadJsonFile(a / "scenes/level_02.json");
             // The object goes behind the level's own ones, so its index depends on the shipped
             // scene. That is why the expected fragments are "/objects/" and "/components/0/type",
             // with the object's number left out between them.
             scene["objects"].push_back(
                 Json{{"name", "X"}, {"components", Json::array({Json{{"type", "Nope"}}})}});
             WriteJsonFile(a / "scenes/level_02.json", scene);
         },
         {"scenes/level_02.json", "/objects/", "/components/0/type", "unknown component type 'Nope'"}},
        {"a missing template named in a configuration",
         [](const fs::path& a) { fs::remove(a / "templates/zombies/stupid_zombie.json"); },
         {"scenes/level_01.json", "templates/zombies/stupid_zombie.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are new in each pass, so one case's damage or saved data cannot reach the
        // next.
        testing_support::TempDir assets, data;
        // Without the recursive option only the files directly in the assets folder would be
        // copied, not the scenes and templates below it.
        fs::copy(ZD_SOURCE_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
        c.damage(assets.path());
        std::ostringstream out;
        const sim::RunResult result = sim::RunHeadless(Options(assets.path(), data.path()), out);
        EXPECT_EQ(result.exitCode, sim::kExitContent);
        EXPECT_EQ(result.framesRun, 0) << "refused before the first frame";
        // Fragments are looked up one by one, so the wording around them may change as long as the
        // file and the place in it are still named.
        for (const char* fragment : c.named)
            EXPECT_NE(result.error.find(fragment), std::string::npos) << fragment << " in: " << result.error;
    }
}

TEST(DataFolderTest, ARunOnAFolderAnotherProcessHoldsIsRefusedAtOnce) {
    testing_support::TempDir data;
    // This lock lives until the end of the test and so covers the whole run. The holder is the
    // test's own process, which means the lock must also refuse a second holder within one
    // process.
    engine::DataFolderLock other(data.path());
    ASSERT_EQ(other.state(), engine::DataFolderLock::State::Held);
    std::ostringstream out;
    const sim::RunResult result = sim::RunHeadless(Options(ZD_SOURCE_ASSETS_DIR, data.path()), out);
    EXPECT_EQ(result.exitCode, sim::kExitDataFolderInUse);
    EXPECT_EQ(result.framesRun, 0);
    EXPECT_NE(result.error.find("is in use by another process"), std::string::npos) << result.error;
    // The temporary folder starts without a store, so its absence afterwards shows that the lock
    // is tested before the store is opened.
    EXPECT_FALSE(fs::exists(data.path() / "prefs.sqlite")) << "the store is not opened";
}

// A store that can be read but not written is no failure: the run exits with 0, plays from the
// saved level and only announces that it is not saving.
TEST(DataFolderTest, AReadOnlyStoreKeepsItsLevelAndGoldAndTheRunSaysItIsNotSaving) {
    testing_support::TempDir temp;
    const fs::path data = temp.path() / "data";
    const fs::path store = data / "prefs.sqlite";
    {
        // The inner block closes this connection before the file is read for comparison and made
        // read-only.
        engine::PreferenceStore prefs(store);
        prefs.SetString("DataLevel",
                        R"({"levelType":0,"displayLevel":10,"levelTypesIndex":{"Normal":{"levelType":0,)"
                        R"("currentLevel":10,"maxLevel":10,"LevelReached":9}}})");
        prefs.SetInt("GOLD", 15710);
    }
    const std::string original = ReadText(store);
    // Both folders stay writable and only the store file loses its write bits, so the refusal
    // comes from the file itself. The report can still be written beside the data folder.
    fs::permissions(temp.path(), fs::perms::all);
    fs::permissions(data, fs::perms::all);
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Permission bits do not bind root, hence the helper. The findings come back as one string and
    // are asserted outside the callable; each mismatch adds its own part, so one failure lists
    // them together.
    const std::string problems = testing_support::RunWherePermissionsHold([&]() -> std::string {
        sim::RunOptions options = Options(ZD_SOURCE_ASSETS_DIR, data);
        options.reportPath = temp.path() / "report.json";
        std::ostringstream out;
        const sim::RunResult result = sim::RunHeadless(options, out);
        std::string found;
        if (result.exitCode != 0)
            found += "exit " + std::to_string(result.exitCode) + ": " + result.error + "; ";
        if (out.str().find("saves: progress will not be saved (the save file '" + store.string() +
                           "' is read-only)") == std::string::npos)
            found += "no line saying so in: " + out.str() + "; ";
        // The line break belongs to the match: without it "level: 100" would pass as level 10.
        if (out.str().find("level: 10\n") == std::string::npos)
            found += "not at level 10: " + out.str() + "; ";
        const Json report = ReadJsonFile(options.reportPath);
        if (report["saves"]["saved"] != false || report["levelRecord"]["currentLevel"] != 10)
            found += "report: " + report.dump() + "; ";
        return found;
    });
    EXPECT_EQ(problems, "");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary database files.
    EXPECT_TRUE(ReadText(store) == original) << "the store is left as it was";
    engine::PreferenceStore after(store);
    EXPECT_EQ(after.GetInt("GOLD"), 15710);
}

TEST(DataFolderTest, SavesThatFailDuringTheRunEndItWithItsOwnExitCodeAndALine) {
    testing_support::TempDir data;
    { engine::PreferenceStore prefs(data.path() / "prefs.sqlite"); }
    // Another connection holding the write lock: every write of the run fails, as on a full disk.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, while other
    // connections can still read. The run can therefore load its save but not change it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sim::RunOptions options = Options(ZD_SOURCE_ASSETS_DIR, data.path());
    options.reportPath = data.path() / "report.json";
    std::ostringstream out;
    const sim::RunResult result = sim::RunHeadless(options, out);
    // The lock has to outlast the run; released earlier, late writes would succeed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(result.exitCode, sim::kExitSavesFailed);
    EXPECT_NE(result.error.find("failed"), std::string::npos) << result.error;
    EXPECT_NE(out.str().find("writes to '" + (data.path() / "prefs.sqlite").string() + "' failed"),
              std::string::npos)
        << out.str();
    const Json report = ReadJsonFile(options.reportPath);
    EXPECT_EQ(report["saves"]["saved"], false) << report.dump();
    // Only "more than none" is asked, as the exact count depends on how often the run tries to
    // save.
    EXPECT_GT(report["saves"]["failedWrites"].get<int>(), 0) << report.dump();
}

// A regular file stands where a parent folder is needed, so creating the data folder fails
// whatever the user's rights, and no permission helper is needed.
TEST(DataFolderTest, AStoreThatCannotBeCreatedEndsTheRunWithTheSavesFailedCode) {
    testing_support::TempDir temp;
    const fs::path blocker = temp.path() / "blocker";
    std::ofstream(blocker) << "a file where the data folder should be";
    std::ostringstream out;
    const sim::RunResult result = sim::RunHeadless(Options(ZD_SOURCE_ASSETS_DIR, blocker / "data"), out);
    EXPECT_EQ(result.exitCode, sim::kExitSavesFailed);
    // All 30 frames run: unlike a held folder or broken content, a missing store changes the exit
    // code but does not stop play.
    EXPECT_EQ(result.framesRun, 30) << "the game still plays";
    EXPECT_NE(result.error.find("progress was not saved"), std::string::npos) << result.error;
    EXPECT_NE(out.str().find("saves: progress will not be saved"), std::string::npos) << out.str();
}

}  // namespace
