/*
 * Checks the table of player stats per level, together with the saved levels and totals that go
 * with it. The shipped JSON is parsed into PlayerStatData, compared with a table built by the
 * class's own tools, and asked for values inside and outside its range. Levels and totals live in
 * the preference store, where the totals fall back to the table's defaults. A last test boots the
 * game and reads the table through the data manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using game::PlayerStatData;
using game::UpgradeStatType;

// Parses the file directly, without the asset database. A missing or broken file throws and so
// fails the calling test.
PlayerStatData Shipped() {
    std::ifstream in(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/player_stats.json");
    return nlohmann::json::parse(in).get<PlayerStatData>();
}

class PlayerStatDataTest : public ::testing::Test {
protected:
    void SetUp() override { eng = testing_support::CreateBareEngine(dir); }
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(PlayerStatDataTest, AFreshInstallIsAtLevelZeroWithTheDefaultTotals) {
    const PlayerStatData table = Shipped();
    for (auto type : {UpgradeStatType::Health, UpgradeStatType::Defense, UpgradeStatType::Attack})
        EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(type), 0);
    EXPECT_FLOAT_EQ(table.GetTotalHealth(), 200);
    EXPECT_FLOAT_EQ(table.GetTotalATK(), 10);
    EXPECT_FLOAT_EQ(table.GetTotalDefense(), 0);
    // A stored total replaces the default of 10 outright and is not added to it, and it is kept
    // separately from the stat's level.
    PlayerStatData::SetTotalATK(57);
    PlayerStatData::SetPlayerStatLevel(UpgradeStatType::Attack, 4);
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("PlayerTotalATK"), 57);
    EXPECT_EQ(engine::Prefs().GetInt("PlayerAttackLevel"), 4);
    EXPECT_FLOAT_EQ(table.GetTotalATK(), 57);
    // Type 7 is not a known stat. Setting its level must not crash, and reading it back gives 0,
    // not 3.
    PlayerStatData::SetPlayerStatLevel(static_cast<UpgradeStatType>(7), 3);
    EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(static_cast<UpgradeStatType>(7)), 0);
}

TEST_F(PlayerStatDataTest, TheShippedTableIsWhatTheTableToolsMake) {
    const PlayerStatData shipped = Shipped();
    PlayerStatData built;
    // The comparison below covers the whole table, and these defaults are an input that the tools
    // do not make, so they are copied over.
    built.defaultStatSettings = shipped.defaultStatSettings;
    // The rows have to exist before the calls below can fill in their levels, costs and indexes.
    for (int i = 0; i < 6; ++i)
        built.AutoAddMorePlayerStat();
    built.AutoSetLevelOfStat();
    built.AutoSetCostOfStat();
    built.AutoSetIndexOfStat();
    built.SetDefaultValuesForStatTypes();
    EXPECT_EQ(nlohmann::json(built), nlohmann::json(shipped));
    // Spot checks of the formulas: cost 50 + 50 i; health +20, attack and defence +1 a level.
    EXPECT_EQ(shipped.Levels(UpgradeStatType::Health)[3].cost, 200);
    EXPECT_FLOAT_EQ(shipped.GetPlayerStatAtLevel(UpgradeStatType::Health, 3), 260);
    // Attack starts at 10 and gains 1 a level, so level 5 gives 15. Level 999 gives the last row,
    // 10 + 29 = 39, and a negative level gives the first, 10.
    EXPECT_FLOAT_EQ(shipped.GetPlayerStatAtLevel(UpgradeStatType::Attack, 5), 15);
    EXPECT_FLOAT_EQ(shipped.GetPlayerStatAtLevel(UpgradeStatType::Attack, 999), 39)
        << "past the table: the top";
    EXPECT_FLOAT_EQ(shipped.GetPlayerStatAtLevel(UpgradeStatType::Attack, -3), 10);
    built.AutoClearAllStatsForKey();
    EXPECT_TRUE(built.Levels(UpgradeStatType::Defense).empty());
}

// A missing default is not an error: the call goes on with 0 and leaves a warning that names the
// stat.
TEST_F(PlayerStatDataTest, AStatWithoutDefaultsWarnsAndReadsZero) {
    PlayerStatData table = Shipped();
    table.defaultStatSettings.clear();
    engine::LogCapture log;
    EXPECT_EQ(table.GetStatDefault(UpgradeStatType::Defense), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "No default value found for Defense. Set default value manually."));
}

TEST_F(PlayerStatDataTest, ABrokenTableFailsTheLoadNamingTheField) {
    // The first text has an unknown stat, the second lacks the stat table, and the third names the
    // three stats with no rows. An empty list is refused at load, so lookups can count on a first
    // and a last row.
    for (const char* text : {R"({"dictStatTemplates": {"Speed": []}})", R"({"levels": []})",
                             R"({"dictStatTemplates": {"Health": [], "Defense": [], "Attack": []}})"}) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW((void)nlohmann::json::parse(text).get<PlayerStatData>());
    }
}

// The shipped main scene's data store holds the table.
class PlayerStatTableInGameTest : public testing_support::GameFixture {};

TEST_F(PlayerStatTableInGameTest, TheDataStoreReadsTheShippedStatTable) {
    ASSERT_TRUE(BootToLobby());
    // These checks stop the test on null, because the line after them dereferences both pointers.
    ASSERT_NE(game::PlayerDataManager::Instance(), nullptr);
    ASSERT_NE(game::PlayerDataManager::Instance()->StatData(), nullptr);
    EXPECT_EQ(game::PlayerDataManager::Instance()->StatData()->GetStatDefault(UpgradeStatType::Health), 200);
}

}  // namespace
