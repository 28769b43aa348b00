/*
 * Checks how the level record is created, saved, read back and repaired. GetDataLevel reads the
 * text under the "DataLevel" key and gives a fresh record when nothing usable is there, while
 * SetDataLevel and IncreaseLevel write to that key. The tests put text in the store or save a
 * record, load it through the manager, then compare the fields and the stored text. Records that
 * cannot be read are replaced whole, and a readable one whose level is out of range is only
 * clamped.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/data/LevelRecordJson.h"
#include "game/data/PlayerDataManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using game::LevelType;
using game::NimbraDataLevel;
using game::PlayerDataManager;

class LevelRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        manager =
            eng->scenes().CreateScene("Main").CreateGameObject("Data")->AddComponent<PlayerDataManager>();
        // Level scenes begin at build index 2. Tests that need an upper limit set endIndex
        // themselves.
        constraint.startIndexes = {2};
    }
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    PlayerDataManager* manager = nullptr;
    game::LevelConstraint constraint;
};

TEST_F(LevelRecordTest, NothingSavedGivesAFreshRecordWithTheGivenConstraint) {
    auto record = manager->GetDataLevel(constraint);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelType, LevelType::Normal);
    EXPECT_EQ(record->displayLevel, 1);
    const auto& normal = record->levelTypesIndex.at(LevelType::Normal);
    EXPECT_EQ(normal.currentLevel, 1);
    // INT_MIN marks that no highest level has been set yet, so it must not be taken for a level
    // that is out of range.
    EXPECT_EQ(normal.maxLevel, INT_MIN);
    EXPECT_EQ(normal.levelReached, 0);
    EXPECT_EQ(record->levelConstraint.startIndexes, std::vector<int>{2});
    // The manager keeps the same object it returns, so changes made through one are seen through
    // the other.
    EXPECT_EQ(manager->nimbraDataLevel, record);
}

TEST_F(LevelRecordTest, RecordAfterTheFirstWinIsSavedExactly) {
    auto record = manager->GetDataLevel(constraint);
    record->displayLevel = 2;
    auto& normal = record->levelTypesIndex.at(LevelType::Normal);
    normal.currentLevel = 2;
    normal.maxLevel = 2;
    normal.levelReached = 1;
    manager->SetDataLevel(record);
    // Compares the text byte for byte, so member order, the capital in LevelReached and the
    // repeated LevelType and DisplayLevel at the end are all part of the format. The constraint is
    // written as an empty object although the record holds one.
    EXPECT_EQ(
        engine::Prefs().GetString("DataLevel"),
        R"({"levelType":0,"displayLevel":2,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":2,)"
        R"("maxLevel":2,"LevelReached":1}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":2})");
}

TEST_F(LevelRecordTest, SavedRecordReadsBackWithAFreshConstraint) {
    auto record = manager->GetDataLevel(constraint);
    record->displayLevel = 14;
    auto& normal = record->levelTypesIndex.at(LevelType::Normal);
    normal.currentLevel = 4;
    normal.maxLevel = 10;
    normal.levelReached = 3;
    manager->SetDataLevel(record);

    auto loaded = manager->GetDataLevel(constraint);
    ASSERT_TRUE(loaded);
    // A second call parses the store again and builds a new object. Pointers from an earlier call
    // are no longer the manager's current record.
    EXPECT_NE(loaded, record);
    EXPECT_EQ(loaded->displayLevel, 14);
    const auto& info = loaded->levelTypesIndex.at(LevelType::Normal);
    EXPECT_EQ(info.currentLevel, 4);
    EXPECT_EQ(info.maxLevel, 10);
    EXPECT_EQ(info.levelReached, 3);
    EXPECT_TRUE(loaded->levelConstraint.startIndexes.empty()) << "the game manager sets the configured one";
}

TEST_F(LevelRecordTest, ReadingIgnoresTheRepeatedAndUnknownMembersAndFillsMissingTypes) {
    // DisplayLevel 99 at the end must not override displayLevel 5, and the empty index must still
    // gain a Normal entry that starts at level 1.
    auto read = game::ReadLevelRecord(
        R"({"displayLevel":5,"LevelType":0,"DisplayLevel":99,"extra":[1,2],"levelTypesIndex":{}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->displayLevel, 5);
    ASSERT_EQ(read->levelTypesIndex.count(LevelType::Normal), 1u);
    EXPECT_EQ(read->levelTypesIndex.at(LevelType::Normal).currentLevel, 1);
}

// Covers broken syntax, a wrong top-level shape, and values that do not fit: 4294967296 is 2 to
// the power 32 and too big for an int, 2.5 is not whole, and 7 and Hard are not known level types.
// A single bad member rejects the whole record.
TEST_F(LevelRecordTest, TextThatIsNotARecordIsRejected) {
    for (const char* text : {
             "not json",
             R"({"displayLevel":2)",
             "[1,2,3]",
             R"({"displayLevel":"two"})",
             R"({"displayLevel":4294967296})",
             R"({"levelType":7})",
             R"({"levelTypesIndex":{"Hard":{"currentLevel":2}}})",
             R"({"levelTypesIndex":{"Normal":{"currentLevel":2.5}}})",
             R"({"levelTypesIndex":[]})",
         }) {
        EXPECT_FALSE(game::ReadLevelRecord(text)) << text;
    }
}

// What the store holds under "DataLevel" as the record of level `level`, nothing else changed.
std::string RecordAt(int level, int maxLevel) {
    // Has to match the writer's output exactly, since the clamping test compares the store with
    // this text. The other values, such as display level 12, are fixed so that an unwanted change
    // to them shows up.
    return R"({"levelType":0,"displayLevel":12,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":)" +
           std::to_string(level) + R"(,"maxLevel":)" + std::to_string(maxLevel) +
           R"(,"LevelReached":3}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":12})";
}

TEST_F(LevelRecordTest, UnreadableSavedRecordIsReplacedByAFreshOneWrittenBack) {
    using Store = void (*)();
    // The lambdas capture nothing, which lets them convert to the plain function pointers held in
    // this table.
    const std::pair<const char*, Store> cases[] = {
        {"cut short", [] { engine::Prefs().SetString("DataLevel", R"({"levelType":0,"displayLevel":)"); }},
        {"not JSON", [] { engine::Prefs().SetString("DataLevel", "level ten"); }},
        {"stored as a number", [] { engine::Prefs().SetInt("DataLevel", 10); }},
        {"unknown level type", [] { engine::Prefs().SetString("DataLevel", R"({"levelType":3})"); }},
        {"display level below 1", [] { engine::Prefs().SetString("DataLevel", R"({"displayLevel":-4})"); }},
        {"negative levels reached",
         [] {
             // This is valid JSON with a number that makes no sense. It is thrown away like
             // unreadable text, unlike a current level out of range, which is clamped.
             engine::Prefs().SetString("DataLevel", R"({"levelTypesIndex":{"Normal":{"LevelReached":-9}}})");
         }},
        {"display level beyond int",
         [] { engine::Prefs().SetString("DataLevel", R"({"displayLevel":1e40})"); }},
    };
    constraint.endIndex = 12;  // ten levels
    for (const auto& [name, store] : cases) {
        SCOPED_TRACE(name);
        // Overwrites what the previous case left behind, which by then is a good record at level
        // 2.
        store();
        // Made after the bad value is stored and anew for each case, so the count of one warning
        // belongs to this load.
        engine::LogCapture capture;
        auto record = manager->GetDataLevel(constraint);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->displayLevel, 1);
        EXPECT_EQ(record->levelTypesIndex.at(LevelType::Normal).currentLevel, 1);
        EXPECT_EQ(record->levelConstraint.startIndexes, std::vector<int>{2});
        EXPECT_EQ(manager->nimbraDataLevel, record);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
        // The fresh record is what the store holds now, so the next start reads it again.
        const auto stored = game::ReadLevelRecord(engine::Prefs().GetString("DataLevel"));
        ASSERT_TRUE(stored) << engine::Prefs().GetString("DataLevel");
        EXPECT_EQ(stored->displayLevel, 1);
        // And a win moves it on from there.
        record->IncreaseLevel();
        // IncreaseLevel saves by itself: the store is read here without a call to SetDataLevel,
        // and the level has gone from 1 to 2.
        const auto advanced = game::ReadLevelRecord(engine::Prefs().GetString("DataLevel"));
        ASSERT_TRUE(advanced);
        EXPECT_EQ(advanced->levelTypesIndex.at(LevelType::Normal).currentLevel, 2);
        auto restarted = manager->GetDataLevel(constraint);
        EXPECT_EQ(restarted->levelTypesIndex.at(LevelType::Normal).currentLevel, 2);
    }
}

// With ten levels, 999999 for both values becomes 10 and 10 with two warnings, one per corrected
// value. A current level of -5 becomes 1, while its maximum of 4 is in range and stays, so there
// is one warning. A maximum of INT_MIN means not set and is left as it is. The pair 7 and 8 is in
// range, gives no warning and leaves the stored text untouched.
TEST_F(LevelRecordTest, CurrentLevelOutsideTheLevelCountIsClampedAndWrittenBack) {
    struct Case {
        int stored;
        int maxLevel;
        int played;
        int playedMax;
        int warnings;
    } cases[] = {
        {999999, 999999, 10, 10, 2},
        {-5, 4, 1, 4, 1},
        {0, INT_MIN, 1, INT_MIN, 1},
        {INT_MAX, 10, 10, 10, 1},
        {INT_MIN, 2, 1, 2, 1},
        {11, 11, 10, 10, 2},
        {7, 8, 7, 8, 0},
        {10, 10, 10, 10, 0},
        {1, INT_MIN, 1, INT_MIN, 0},
    };
    constraint.endIndex = 12;  // ten levels: build indexes 2 .. 11
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string saved = RecordAt(c.stored, c.maxLevel);
        engine::Prefs().SetString("DataLevel", saved);
        engine::LogCapture capture;
        auto record = manager->GetDataLevel(constraint);
        ASSERT_TRUE(record);
        const auto& info = record->levelTypesIndex.at(LevelType::Normal);
        EXPECT_EQ(info.currentLevel, c.played);
        EXPECT_EQ(info.maxLevel, c.playedMax);
        EXPECT_EQ(record->displayLevel, 12) << "only the level moves";
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.warnings);
        // Without a warning the text must be the very one stored. With one, it must differ in the
        // corrected numbers and nowhere else.
        EXPECT_EQ(engine::Prefs().GetString("DataLevel"),
                  c.warnings == 0 ? saved : RecordAt(c.played, c.playedMax));
        // A record read from the store comes back with an empty constraint, so this has to be set
        // before a build index is asked for.
        record->SetLevelConstraint(constraint);
        const int buildIndex = record->GetBuildIndex();
        EXPECT_GE(buildIndex, 2);
        EXPECT_LE(buildIndex, 11);
    }
}

}  // namespace
