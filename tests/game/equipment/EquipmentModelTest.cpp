/*
 * Checks the rules behind equipment: what an item is worth, what its levels cost and refund, how
 * names, effects and large numbers are shown, when a new day counts, and what the shipped tables
 * must satisfy. Most tests share a fixture that reads the shipped stat table and catalogue afresh
 * and builds items on the first template of a slot. Expected values come from the loaded table,
 * from hand-added prices, or from running the table tools again and comparing their output with
 * the shipped data. Only the day rule needs an engine, for its clock, and the last test feeds in
 * broken tables to see them refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "EquipmentFixtures.h"
#include "engine/core/Engine.h"
#include "game/core/CommonConst.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/DataRarityEffect.h"
#include "game/equipment/DataStats.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/PellamExtensions.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using namespace game;
using equipment_testing::ReadShipped;

class EquipmentModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        stats = ReadShipped("data/equipment/stats.json").get<DataStats>();
        catalogue = std::make_shared<DataItemTemplate>(
            ReadShipped("data/equipment/item_templates.json").get<DataItemTemplate>());
    }

    // Makes an item of any slot, rarity and level on the slot's first template. The slot must have
    // at least one template, since front() on an empty list is undefined.
    Equipment Item(EquipmentType slot, Rarity rarity, int level) const {
        Equipment item(false, level, slot, rarity);
        // This pointer aims at one template but shares ownership of the whole catalogue, so the
        // template stays alive as long as the item holds it.
        item.SetItemTemplate(
            std::shared_ptr<const ItemTemplate>(catalogue, &catalogue->Templates(slot).front()));
        return item;
    }

    DataStats stats;
    std::shared_ptr<DataItemTemplate> catalogue;
};

TEST_F(EquipmentModelTest, AnItemIsWorthItsRarityBasePlusItsLevelsTimesTheRarityGrowth) {
    struct Case {
        EquipmentType slot;
        StatsType stat;
        Rarity rarity;
    };
    // Five rows cover each slot once and each rarity once. The first two slots add attack, the
    // other three health.
    const Case cases[] = {{EquipmentType::Weapon, StatsType::ATTACK, Rarity::COMMON},
                          {EquipmentType::Backpack, StatsType::ATTACK, Rarity::EPIC},
                          {EquipmentType::Helmet, StatsType::HEALTH, Rarity::RARE},
                          {EquipmentType::Armor, StatsType::HEALTH, Rarity::LEGENDARY},
                          {EquipmentType::Boot, StatsType::HEALTH, Rarity::MYTHICAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EquipmentTypeName(c.slot) + " " + RarityName(c.rarity));
        // A slot's table is indexed by stat first, and each row then holds one base and one growth
        // value per rarity.
        const BaseStat& row = (*stats.GetBaseStatDictionary(c.slot))[static_cast<std::size_t>(c.stat)];
        const int base = row.baseStat[static_cast<std::size_t>(c.rarity)];
        const int growth = row.bonusAmountPerLevel[static_cast<std::size_t>(c.rarity)];
        // An unknown slot or stat yields 0, so a zero in the table could make the sums below agree
        // without proving a real lookup.
        ASSERT_GT(base, 0);
        ASSERT_GT(growth, 0);
        EXPECT_EQ(stats.GetStatAmount(Item(c.slot, c.rarity, 0), c.stat), base);
        EXPECT_EQ(stats.GetStatAmount(Item(c.slot, c.rarity, 3), c.stat), base + 3 * growth);
        // The slot's stat is the one it adds to the soldier.
        EXPECT_EQ(DataStats::SlotStat(c.slot), c.stat);
    }
    // Values outside the enums are worth nothing instead of reading past the tables.
    EXPECT_EQ(stats.GetStatAmount(static_cast<EquipmentType>(7), StatsType::ATTACK, Rarity::COMMON, 0), 0);
    EXPECT_EQ(stats.GetStatAmount(EquipmentType::Weapon, static_cast<StatsType>(9), Rarity::COMMON, 0), 0);
}

TEST_F(EquipmentModelTest, TheCapIsTheLastLevelOfTheRarity) {
    DataStats table;
    table.dictLevelCapRarityBased = {10, 20, 30, 40, 50};
    // Levels start at 0, so a table entry of 10 means levels 0 to 9, and the cap is the entry
    // minus one.
    EXPECT_EQ(table.GetLevelCap(Rarity::COMMON), 9);
    EXPECT_EQ(table.GetLevelCap(Rarity::LEGENDARY), 49);
}

TEST_F(EquipmentModelTest, TheCostToolPricesEveryLevelByTheCostTableAndTheShippedTableIsItsOutput) {
    DataStats built;
    // The caps are the tool's input, as they decide how long the lists it creates are.
    built.dictLevelCapRarityBased = stats.dictLevelCapRarityBased;
    built.AutoSetUpgradeResourcesPerLvl();
    for (const auto& list : built.dictUpgradeResourcesPerLvl) {
        // Entry i is the price of going from level i to i + 1. The last legendary level is its
        // table entry minus one, so that many steps are needed to reach it from 0.
        ASSERT_EQ(list.size(), static_cast<std::size_t>(stats.dictLevelCapRarityBased[4] - 1));
        EXPECT_EQ(list[0].goldRequired, 100);
        EXPECT_EQ(list[0].numberOfResourcesTypeRequired, 1);
        // Gold is the level reached times a rate that rises in bands: entry 4 leads to level 5 at
        // 200 each, entry 14 to level 15 at 600 each.
        EXPECT_EQ(list[4].goldRequired, 1000);
        EXPECT_EQ(list[4].numberOfResourcesTypeRequired, 2);
        EXPECT_EQ(list[14].goldRequired, 9000);
        EXPECT_EQ(list[14].numberOfResourcesTypeRequired, 10);
        EXPECT_EQ(list[29].goldRequired, 30 * 700);
        EXPECT_EQ(list[29].numberOfResourcesTypeRequired, 15);
    }
    // Existing lists keep their length and are repriced; longer ones reach the top band.
    built.dictUpgradeResourcesPerLvl[2].resize(80);
    // This second run finds a list already there, which it must reprice without cutting it back to
    // the length the caps would give.
    built.AutoSetUpgradeResourcesPerLvl();
    EXPECT_EQ(built.dictUpgradeResourcesPerLvl[2][69].goldRequired, 70 * 1000);
    EXPECT_EQ(built.dictUpgradeResourcesPerLvl[2][69].numberOfResourcesTypeRequired, 25);
    // The top band starts exactly at level 70: entry 68 still costs 20 blueprints, entry 69 costs
    // 25.
    EXPECT_EQ(built.dictUpgradeResourcesPerLvl[2][68].numberOfResourcesTypeRequired, 20);
    for (int kind = 0; kind < kResourceTypeCount; ++kind) {
        const auto& shipped = stats.dictUpgradeResourcesPerLvl[static_cast<std::size_t>(kind)];
        // A new table is built because one list of the earlier one was stretched to 80 entries.
        // List 0 serves for all kinds, as they are priced alike.
        DataStats fresh;
        fresh.dictLevelCapRarityBased = stats.dictLevelCapRarityBased;
        fresh.AutoSetUpgradeResourcesPerLvl();
        ASSERT_EQ(shipped.size(), fresh.dictUpgradeResourcesPerLvl[0].size());
        for (std::size_t i = 0; i < shipped.size(); ++i) {
            EXPECT_EQ(shipped[i].goldRequired, fresh.dictUpgradeResourcesPerLvl[0][i].goldRequired);
            EXPECT_EQ(shipped[i].numberOfResourcesTypeRequired,
                      fresh.dictUpgradeResourcesPerLvl[0][i].numberOfResourcesTypeRequired);
        }
    }
}

TEST_F(EquipmentModelTest, MaxLevelsAreWhatBothGoldAndBlueprintsPayWithTheirExactPrice) {
    const Equipment item = Item(EquipmentType::Helmet, Rarity::RARE, 2);
    // Prices from level 2: 300/1, 400/1, 1000/2, 1200/2, 2100/3, ...
    struct Case {
        std::int64_t gold;
        int blueprints;
        int levels;
        std::int64_t paidGold;
        int paidBlueprints;
    };
    // In the first row 5000 gold would pay five levels, but 4 blueprints cover only 1 + 1 + 2, so
    // three levels are bought for 1700 gold. Paid amounts of -1 mean the price is not checked.
    const Case cases[] = {
        {300 + 400 + 1000 + 1200 + 2100, 1 + 1 + 2, 3, 300 + 400 + 1000, 4},  // gold for 5, blueprints for 3
        {300 + 400, 1000, 2, 700, 2},                                         // gold is short
        {299, 1000, 0, 0, 0},                                                 // not one level
        {std::numeric_limits<std::int64_t>::max() / 2, 1000000, 17, -1, -1},  // up to the cap, no further
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // Both outputs start at -1, which no real price can be, so a result that was never written
        // shows up.
        std::int64_t gold = -1;
        int blueprints = -1;
        EXPECT_EQ(stats.GetGoldAndResourcesRequiredForMaxLevel(item, c.gold, c.blueprints, gold, blueprints),
                  c.levels);
        if (c.paidGold >= 0) {
            EXPECT_EQ(gold, c.paidGold);
            EXPECT_EQ(blueprints, c.paidBlueprints);
        }
        // In the last row this is 2 + 17 = 19: the cap counts from level 0, not from the item's
        // present level.
        EXPECT_LE(item.CurrentLevel + c.levels, stats.GetLevelCap(Rarity::RARE));
    }
    // At the cap no level can be bought however much is offered, and both outputs must still be
    // written as 0.
    const Equipment capped = Item(EquipmentType::Helmet, Rarity::RARE, stats.GetLevelCap(Rarity::RARE));
    std::int64_t gold = -1;
    int blueprints = -1;
    EXPECT_EQ(stats.GetGoldAndResourcesRequiredForMaxLevel(capped, 1000000, 1000, gold, blueprints), 0);
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(blueprints, 0);
}

TEST_F(EquipmentModelTest, ARefundReturnsWhatTheLevelsCostAndSaturatesAsGold) {
    std::int64_t gold = -1;
    int blueprints = -1;
    // An item never levelled refunds nothing, and the -1 placeholders must be overwritten with 0.
    stats.GetRefundGoldAndResources(Item(EquipmentType::Boot, Rarity::COMMON, 0), gold, blueprints);
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(blueprints, 0);
    stats.GetRefundGoldAndResources(Item(EquipmentType::Boot, Rarity::COMMON, 3), gold, blueprints);
    EXPECT_EQ(gold, 100 + 200 + 300);
    EXPECT_EQ(blueprints, 3);
    // The refund for level 3 added entries 0 to 2; the next step, entry 3, costs 400 and is not
    // part of it because it was never paid.
    EXPECT_EQ(stats.GetGoldRequiredForLevelUp(Item(EquipmentType::Boot, Rarity::COMMON, 3)), 400);
    EXPECT_EQ(GoldAsInt(600), 600);
    // 5000000000 does not fit in an int. A plain cast would typically wrap to 705032704, whereas
    // clamping keeps the largest value, and the smallest for a negative amount.
    EXPECT_EQ(GoldAsInt(std::int64_t{5000000000}), std::numeric_limits<int>::max());
    EXPECT_EQ(GoldAsInt(-std::int64_t{5000000000}), std::numeric_limits<int>::min());
}

TEST_F(EquipmentModelTest, EffectLinesCarryTheColourAndPercentageAndSkillIsNotImplemented) {
    DataRarityEffect look = ReadShipped("data/equipment/rarity_effect.json").get<DataRarityEffect>();
    look.richTxtColorString = "#FF0000";
    // Amounts are indexed by effect, then rarity. Writing them here, on a local copy, keeps the
    // expected texts independent of the shipped numbers.
    look.dictRarityBasedBuffAmount[static_cast<std::size_t>(EffectType::ATK)][2] = 12;
    look.dictRarityBasedBuffAmount[static_cast<std::size_t>(EffectType::HP)][4] = 30;
    look.dictRarityBasedBuffAmount[static_cast<std::size_t>(EffectType::DEF)][0] = 1;
    EXPECT_EQ(look.GetEffectDes(EffectType::ATK, Rarity::EPIC), "攻击力 +<color=#FF0000>12%</color>");
    EXPECT_EQ(look.GetEffectDes(EffectType::HP, Rarity::LEGENDARY), "生命值 +<color=#FF0000>30%</color>");
    EXPECT_EQ(look.GetEffectDes(EffectType::DEF, Rarity::COMMON), "防御力 +<color=#FF0000>1%</color>");
    EXPECT_EQ(look.GetEffectDes(EffectType::SKILL, Rarity::EPIC), "not implemented");
    EXPECT_EQ(DataRarityEffect::GetRarityDisplay(Rarity::MYTHICAL), "Mythical");
    EXPECT_EQ(DataRarityEffect::GetRarityDisplay(static_cast<Rarity>(5)), "");
}

TEST_F(EquipmentModelTest, DisplayNamesFollowTheTableInChineseAndStayAsTheyAreOtherwise) {
    CommonConst& texts = CommonConst::Instance();
    // The language switch sits in a singleton that other tests in the process see too, so its
    // value is kept here and put back at the end.
    const bool was = texts.isChinesization;
    texts.isChinesization = true;
    EXPECT_EQ(GetName2("LAZER GUN"), "激光枪");
    EXPECT_EQ(GetName2("MAJOR BOOT"), "少校靴子");
    EXPECT_EQ(GetName2("COLONEL ARMOR"), "COLONEL ARMOR");
    EXPECT_EQ(GetName2("lazer gun"), "lazer gun") << "matching is case-sensitive";
    // A missing name stays missing and does not turn into an empty text.
    EXPECT_EQ(GetName2(std::nullopt), std::nullopt);
    texts.isChinesization = false;
    EXPECT_EQ(GetName2("LAZER GUN"), "LAZER GUN");
    texts.isChinesization = was;
    // Every shipped name of the first four sets and every gun has a Chinese form.
    texts.isChinesization = true;
    for (const auto& list : catalogue->dictItemTemplates) {
        for (const ItemTemplate& t : list) {
            const bool english = t.itemSet == ItemSet::COLONEL || t.itemSet == ItemSet::CAPTAIN;
            // Checked in both directions: a name that should be translated but is not fails, and
            // so does a colonel or captain name that gains a translation.
            EXPECT_EQ(GetName2(t.name) == t.name, english && !t.isWeapon) << t.name;
        }
    }
    texts.isChinesization = was;
}

TEST_F(EquipmentModelTest, LargeNumbersAreShortenedToTwoDecimalsAndASuffix) {
    // The suffix is chosen before rounding, so 999999 becomes 999.999K and then 1000K, not 1M.
    // Trailing zeros are dropped, zero and negative numbers read as 0, and T is the largest
    // suffix, hence 2000T.
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},
                                                          {-5, "0"},
                                                          {7, "7"},
                                                          {950, "950"},
                                                          {1000, "1K"},
                                                          {1500, "1.5K"},
                                                          {1234567, "1.23M"},
                                                          {999999, "1000K"},
                                                          {4000000000, "4B"},
                                                          {7500000000000, "7.5T"},
                                                          {2000000000000000, "2000T"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(PellamExtensions::FormatLargeNumber(number), text) << number;
}

TEST_F(EquipmentModelTest, SortLabelsNameTheThreeOrders) {
    EXPECT_EQ(PellamExtensions::DisplayStringSortType(SortType::BYRARITY), "BY RARITY");
    EXPECT_EQ(PellamExtensions::DisplayStringSortType(SortType::BYSLOT), "BY SLOT");
    EXPECT_EQ(PellamExtensions::DisplayStringSortType(SortType::BYLEVEL), "BY LEVEL");
    // A value outside the three orders gets an empty label.
    EXPECT_EQ(PellamExtensions::DisplayStringSortType(static_cast<SortType>(3)), "");
}

TEST(PellamExtensionsDayTest, ADayRuleCountsFromTheMidnightOfTheStoredDay) {
    testing_support::TempDir dir;
    auto eng = testing_support::CreateBareEngine(dir);
    engine::LocalDateTime noon;
    noon.year = 2026;
    noon.month = 3;
    noon.day = 10;
    noon.hour = 12;
    // The clock is fixed at noon on 10 March 2026, so the results do not depend on when the test
    // runs.
    eng->time().SetNow(engine::FromLocal(noon));
    // An empty date never satisfies the rule, while one that is present but unreadable, or names
    // an impossible day, counts as due.
    EXPECT_FALSE(PellamExtensions::CheckConditionDay("", 1));
    EXPECT_TRUE(PellamExtensions::CheckConditionDay("not a date", 1));
    EXPECT_TRUE(PellamExtensions::CheckConditionDay("2026-13-40 99:00:00", 1));
    EXPECT_FALSE(PellamExtensions::CheckConditionDay("2026-03-10 08:00:00", 1)) << "same day";
    // Only about twelve hours have passed, but midnight of 9 March plus one day is 10 March 00:00,
    // which is already behind. With two days the limit is 11 March 00:00, still ahead.
    EXPECT_TRUE(PellamExtensions::CheckConditionDay("2026-03-09 23:59:59", 1)) << "a new day began";
    EXPECT_FALSE(PellamExtensions::CheckConditionDay("2026-03-09 23:59:59", 2));
    EXPECT_TRUE(PellamExtensions::CheckConditionDay("2026-03-08 23:59:59", 2));
    // Moving the clock back before the stored day never counts as a new one.
    EXPECT_FALSE(PellamExtensions::CheckConditionDay("2026-03-12 10:00:00", 1));
}

TEST_F(EquipmentModelTest, TheShippedCatalogueHoldsNineGunsAndSixSetsPerArmourSlotWithItsInvariants) {
    const auto& guns = catalogue->Templates(EquipmentType::Weapon);
    ASSERT_EQ(guns.size(), 9u);
    for (std::size_t i = 0; i < guns.size(); ++i) {
        // A gun's position, weapon type and ordinal are the same number, so reordering the list
        // breaks this.
        EXPECT_EQ(static_cast<std::size_t>(guns[i].weaponType), i);
        EXPECT_EQ(guns[i].ordinalNumber, static_cast<int>(i));
    }
    EXPECT_EQ(guns[4].name, "MACHINE GUN");
    // Slot 0 is the weapon, checked above. In the other slots the ordinals count from 1 while the
    // item sets count from 0.
    for (int slot = 1; slot < kEquipmentTypeCount; ++slot) {
        const auto& list = catalogue->Templates(static_cast<EquipmentType>(slot));
        ASSERT_EQ(list.size(), 6u);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].ordinalNumber, static_cast<int>(i) + 1);
            EXPECT_EQ(static_cast<std::size_t>(list[i].itemSet), i);
        }
    }
    EXPECT_EQ(catalogue->Templates(EquipmentType::Armor)[1].name, "CORPORAL ARMOR");
    // The catalogue tools leave a prepared catalogue as it is, and repair a scrambled one.
    DataItemTemplate scrambled = *catalogue;
    for (auto& list : scrambled.dictItemTemplates) {
        for (ItemTemplate& t : list) {
            // Each overwritten field is one the tools can rebuild. The name is left alone because
            // the Id is derived from it.
            t.Id = "x";
            t.ordinalNumber = 42;
            // Flipped, not set to one value, so the repair has to work both for guns and for
            // everything else.
            t.isWeapon = !t.isWeapon;
            t.resourceToUpgrade = ResourceType::Blueprint_Boot;
        }
    }
    scrambled.AutoSetBoolWeapon();
    scrambled.AutoSetId();
    scrambled.AutoSetResourceToUpgrade();
    scrambled.AutoSetOrdinalNumber();
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        const auto& shipped = catalogue->dictItemTemplates[static_cast<std::size_t>(slot)];
        const auto& repaired = scrambled.dictItemTemplates[static_cast<std::size_t>(slot)];
        for (std::size_t i = 0; i < shipped.size(); ++i) {
            SCOPED_TRACE(shipped[i].name);
            // Compared as JSON, which covers each field that is written out, so damage to a field
            // the tools should not touch shows up as well.
            EXPECT_EQ(nlohmann::json(repaired[i]), nlohmann::json(shipped[i]));
            EXPECT_EQ(shipped[i].Id, shipped[i].name);
            EXPECT_EQ(static_cast<int>(shipped[i].resourceToUpgrade), slot);
        }
    }
    scrambled.ToggleItemSetEffectWeapon();
    EXPECT_TRUE(scrambled.Templates(EquipmentType::Weapon)[0].isItemSetEffect);
    EXPECT_FALSE(scrambled.Templates(EquipmentType::Boot)[0].isItemSetEffect);
    // Inverts each item separately: the gun switched on just before goes off, while the boot goes
    // on.
    scrambled.ToggleItemSetEffectAll();
    EXPECT_FALSE(scrambled.Templates(EquipmentType::Weapon)[0].isItemSetEffect);
    EXPECT_TRUE(scrambled.Templates(EquipmentType::Boot)[0].isItemSetEffect);
}

TEST(EquipmentTablesLoadTest, ABadTableFailsNamingTheField) {
    // Each text is valid JSON, so the error has to come from the conversion. The rows try an
    // unknown slot, an unknown item field, a set number just past the last one (sets run from 0 to
    // 5) and an unknown top-level key.
    const std::pair<const char*, const char*> catalogues[] = {
        {R"({"dictItemTemplates": {"Hat": []}})", "Hat"},
        {R"({"dictItemTemplates": {"Boot": [{"name": "X", "colour": 1}]}})", "colour"},
        {R"({"dictItemTemplates": {"Boot": [{"name": "X", "itemSet": 6}]}})", "Boot[0]"},
        {R"({"items": []})", "items"},
    };
    for (const auto& [text, field] : catalogues) {
        try {
            (void)nlohmann::json::parse(text).get<DataItemTemplate>();
            // Reached only if the bad table was accepted. It records a failure without leaving the
            // loop, so the remaining rows are still tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
    // A level cap entry of 0 is refused because the cap is the entry minus one, which would be -1.
    // The other rows name a stat and a slot table that do not exist.
    const std::pair<const char*, const char*> tables[] = {
        {R"({"dictLevelCapRarityBased": {"COMMON": 0, "RARE": 1, "EPIC": 1, "MYTHICAL": 1, "LEGENDARY": 1}})",
         "COMMON"},
        {R"({"dictBaseStats_Weapon": {"SPEED": {}}})", "SPEED"},
        {R"({"dictBaseStats_Hat": {}})", "dictBaseStats_Hat"},
    };
    for (const auto& [text, field] : tables) {
        try {
            (void)nlohmann::json::parse(text).get<DataStats>();
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::exception& e) {
            // Being refused is not enough: the message must contain the offending name, so that
            // whoever edits the table can find the entry.
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
