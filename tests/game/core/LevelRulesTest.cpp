/*
 * Tests the arithmetic that links a level number to a scene's build index, without loading scenes.
 * A LevelConstraint gives the start index and an optional end, the level count follows from these
 * and the build list, and the record uses that count to clamp or wrap. Advancing also saves the
 * record, so the fixture supplies a store.
 */
#include <gtest/gtest.h>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/core/NimbraDataLevel.h"
#include "game/data/LevelRecordJson.h"

namespace {

using game::LevelConstraint;
using game::LevelType;
using game::NimbraDataLevel;

// Start-up, main and ten levels: levels 1..10 at build indices 2..11.
class LevelRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the number of entries matters: 12 scenes less the 2 before the first level leave 10
        // levels.
        std::vector<engine::SceneEntry> build(12, engine::SceneEntry{"s", "s.json"});
        eng.scenes().SetBuildList(build);
        eng.AddSubsystem<engine::StoreSubsystem>();
    }
    engine::Engine eng;
    // Levels start at index 2; the last -1 means no end is given, so they run to the end of the
    // build list.
    LevelConstraint constraint{{2}, -1, -1};
};

TEST_F(LevelRulesTest, BuildIndexFollowsTheCurrentLevel) {
    auto record = std::make_shared<NimbraDataLevel>(constraint);
    EXPECT_EQ(record->GetBuildIndex(), 2);
    record->SetCurrentLevel(7);
    // Start index plus level minus one: 2 + 7 - 1 = 8.
    EXPECT_EQ(record->GetBuildIndex(), 8);
    EXPECT_EQ(constraint.GetLevelCount(LevelType::Normal), 10);

    // A start index of -1 means the type has no levels, and the result is -1 instead of a computed
    // index.
    auto noLevels = std::make_shared<NimbraDataLevel>(LevelConstraint{{-1}, -1, -1});
    EXPECT_EQ(noLevels->GetBuildIndex(), -1);
}

TEST_F(LevelRulesTest, WinningTheLastLevelWrapsToTheFirstAndKeepsCountingTheDisplay) {
    auto record = std::make_shared<NimbraDataLevel>(constraint);
    // Nine advances lead from level 1 to 10; the tenth wraps. maxLevel falls back to 1 with it,
    // while displayLevel goes on to 11.
    for (int i = 0; i < 9; ++i)
        record->IncreaseLevel();
    EXPECT_EQ(record->GetCurrentLevel(), 10);
    EXPECT_EQ(record->levelTypesIndex.at(LevelType::Normal).maxLevel, 10);
    record->IncreaseLevel();
    EXPECT_EQ(record->GetCurrentLevel(), 1);
    EXPECT_EQ(record->levelTypesIndex.at(LevelType::Normal).maxLevel, 1);
    EXPECT_EQ(record->displayLevel, 11);
    // Every advance is saved.
    auto saved = game::ReadLevelRecord(engine::Prefs().GetString("DataLevel"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->displayLevel, 11);
}

TEST_F(LevelRulesTest, ScenesAfterTheLevelsAreNotCountedWhenAnEndIsGiven) {
    LevelConstraint withBunker{{2}, -1, 11};  // a bunker scene at index 11
    // The end index is exclusive: 11 - 2 = 9 levels.
    EXPECT_EQ(withBunker.GetLevelCount(LevelType::Normal), 9);
    auto record = std::make_shared<NimbraDataLevel>(withBunker);
    record->SetLevel(LevelType::Normal, 9);
    record->IncreaseLevel();
    EXPECT_EQ(record->GetCurrentLevel(), 1) << "the bunker is never played as a level";
}

TEST_F(LevelRulesTest, SetLevelClampsAndMissingStartIndexesFailClearly) {
    auto record = std::make_shared<NimbraDataLevel>(constraint);
    record->SetLevel(LevelType::Normal, 99);
    EXPECT_EQ(record->GetCurrentLevel(), 10);
    record->SetLevel(LevelType::Normal, -3);
    EXPECT_EQ(record->GetCurrentLevel(), 1);
    // Passing true advances by one, from 1 to 2. Treated as the number 1 it would have left the
    // level at 1.
    record->SetLevel(LevelType::Normal, true);
    EXPECT_EQ(record->GetCurrentLevel(), 2);

    LevelConstraint empty;
    EXPECT_THROW(empty.GetStartIndex(LevelType::Normal), std::invalid_argument);
    try {
        empty.GetLevelCount(LevelType::Normal);
        // Reached only if nothing was thrown. The message is compared in full because it must name
        // the level type that lacks a start index.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "startIndexes lacks a value for Normal");
    }
}

}  // namespace
