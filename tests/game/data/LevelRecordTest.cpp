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
    EXPECT_EQ(normal.maxLevel, INT_MIN);
    EXPECT_EQ(normal.levelReached, 0);
    EXPECT_EQ(record->levelConstraint.startIndexes, std::vector<int>{2});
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
    EXPECT_NE(loaded, record);
    EXPECT_EQ(loaded->displayLevel, 14);
    const auto& info = loaded->levelTypesIndex.at(LevelType::Normal);
    EXPECT_EQ(info.currentLevel, 4);
    EXPECT_EQ(info.maxLevel, 10);
    EXPECT_EQ(info.levelReached, 3);
    EXPECT_TRUE(loaded->levelConstraint.startIndexes.empty()) << "the game manager sets the configured one";
}

TEST_F(LevelRecordTest, ReadingIgnoresTheRepeatedAndUnknownMembersAndFillsMissingTypes) {
    auto read = game::ReadLevelRecord(
        R"({"displayLevel":5,"LevelType":0,"DisplayLevel":99,"extra":[1,2],"levelTypesIndex":{}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->displayLevel, 5);
    ASSERT_EQ(read->levelTypesIndex.count(LevelType::Normal), 1u);
    EXPECT_EQ(read->levelTypesIndex.at(LevelType::Normal).currentLevel, 1);
}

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

TEST_F(LevelRecordTest, MalformedSavedRecordGivesAFreshOneAndKeepsTheText) {
    engine::Prefs().SetString("DataLevel", R"({"levelType":0,"displayLevel":)");
    engine::LogCapture capture;
    auto record = manager->GetDataLevel(constraint);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->displayLevel, 1);
    EXPECT_EQ(record->levelTypesIndex.at(LevelType::Normal).currentLevel, 1);
    EXPECT_EQ(record->levelConstraint.startIndexes, std::vector<int>{2});
    EXPECT_EQ(manager->nimbraDataLevel, record);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(engine::Prefs().GetString("DataLevel"), R"({"levelType":0,"displayLevel":)");
}

}  // namespace
