/*
 * Tests the survivor shop's data: the rarity odds of daily equipment, the reading of the shop from
 * JSON, and the drawing of a random offer. Parsing turns a text into a D_SurvivorShop, leaves out
 * entries it cannot accept and logs them, so the tests check both the surviving data and the
 * number of log lines. Offers are then drawn from the parsed pools, with a caller's function
 * making the equipment item. One test also loads the shipped shop file and requires that it logs
 * no warning or error.
 */
#include "game/shop/D_SurvivorShop.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/shop/ShopTestSupport.h"

namespace {

using game::CurrencyType;
using game::D_SurvivorShop;
using game::ShopItemType;

TEST(D_SurvivorShopRarity, DailyEquipmentOffersAre601CommonIn1000_300RareAnd99Epic) {
    // Each roll from 0 to 999 is tried once, so the counts are exact: 0 to 600 is common, 601 to
    // 900 rare and 901 to 999 epic. The four single checks below sit on both sides of the two
    // borders.
    std::array<int, 3> counts{};
    for (int r = 0; r < 1000; ++r)
        ++counts[static_cast<std::size_t>(D_SurvivorShop::DailyShopRarityOfRoll(r))];
    EXPECT_EQ(counts[D_SurvivorShop::kRarityCommon], 601);
    EXPECT_EQ(counts[D_SurvivorShop::kRarityRare], 300);
    EXPECT_EQ(counts[D_SurvivorShop::kRarityEpic], 99);
    EXPECT_EQ(D_SurvivorShop::DailyShopRarityOfRoll(600), D_SurvivorShop::kRarityCommon);
    EXPECT_EQ(D_SurvivorShop::DailyShopRarityOfRoll(601), D_SurvivorShop::kRarityRare);
    EXPECT_EQ(D_SurvivorShop::DailyShopRarityOfRoll(900), D_SurvivorShop::kRarityRare);
    EXPECT_EQ(D_SurvivorShop::DailyShopRarityOfRoll(901), D_SurvivorShop::kRarityEpic);
}

TEST(D_SurvivorShopRarity, TheSeededRollReachesEveryRarityAndNothingElse) {
    engine::Engine eng;
    // A fixed seed repeats the same rolls on each run, so the tolerances below cannot fail by
    // chance from one run to the next.
    eng.random().Seed(21);
    std::array<int, 3> counts{};
    for (int i = 0; i < 20000; ++i) {
        const int rarity = D_SurvivorShop::GetEquipmentRarityDailyShop();
        // The bounds are asserted before the value is used as an index, since another number would
        // write outside the three counters.
        ASSERT_GE(rarity, 0);
        ASSERT_LE(rarity, 2);
        ++counts[static_cast<std::size_t>(rarity)];
    }
    // 601 / 300 / 99 per mille, within a few standard deviations.
    EXPECT_NEAR(counts[0], 12020, 300);
    // 20000 rolls at 300 per mille give 6000 on average with a standard deviation of about 65, so
    // 300 either way is between four and five deviations.
    EXPECT_NEAR(counts[1], 6000, 300);
    EXPECT_NEAR(counts[2], 1980, 200);
}

TEST(D_SurvivorShopFile, ReadsEveryPartAndTheCratePricesDefaultTo80And160) {
    engine::LogCapture log;
    const auto data = nlohmann::json::parse(shop_test::kShopData).get<D_SurvivorShop>();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(data.goldShopItems.size(), 2u);
    EXPECT_EQ(data.goldShopItems[1].priceGem, 100);
    EXPECT_EQ(data.goldShopItems[1].goldAmount, 12000);
    EXPECT_EQ(data.freeGemEachDay, (std::vector<int>{20, 30, 50}));
    EXPECT_EQ(data.dailyShopSlotType,
              (std::map<int, ShopItemType>{{1, ShopItemType::EQUIPMENT}, {2, ShopItemType::DESIGN}}));
    // at() throws when the pool is absent, which fails the test, whereas operator[] is not
    // available on this const map.
    const auto& equipment = data.dataDailyShopItems.at(ShopItemType::EQUIPMENT);
    ASSERT_EQ(equipment.size(), 1u);
    // The pool gives the entry its kind and an EQUIPMENT entry sells one item.
    EXPECT_EQ(equipment[0].shopItemType, ShopItemType::EQUIPMENT);
    EXPECT_EQ(equipment[0].quantity, 1);
    EXPECT_EQ(equipment[0].equipmentType, 2);
    EXPECT_EQ(data.dataDailyShopItems.at(ShopItemType::DESIGN)[0].resourceType,
              game::ResourceType::Blueprint_Boot);
    ASSERT_EQ(data.dataTowerShopItems.size(), 1u);
    EXPECT_EQ(data.dataTowerShopItems[0].towerType, game::TowerTypeShop::Rocket);
    EXPECT_EQ(data.dataTowerShopItems[0].towerIcon, "icon_rocket");
    EXPECT_EQ(data.dataTowerShopItems[0].priceTower, 800);
    EXPECT_EQ(data.normalCratePrice, 80);
    EXPECT_EQ(data.advanceCratePrice, 160);
}

TEST(D_SurvivorShopFile, BadEntriesAreLoggedAndLeftOutAndTheRestStays) {
    // Holds fourteen errors: goldSprite, two gold items, one gem amount, three slots, five in the
    // pools (kind 9, equipmentType 5, resourceType 8, price -3 and the object in place of a list),
    // towerType 5 and normalCratePrice. Valid neighbours stand beside most of them to show that
    // one bad entry does not take the rest with it.
    const char* text = R"({
      "goldSprite": 5,
      "goldShopItems": [{"priceGem": -1, "goldAmount": 10}, {"priceGem": 10, "goldAmount": 100}, "x"],
      "freeGemEachDay": [20, "30", 50],
      "dailyShopSlotType": {"0": 3, "one": 3, "2": 7, "3": 2},
      "dataDailyShopItems": {
        "9": [{"quantity": 1}],
        "3": [{"equipmentType": 5}, {"equipmentType": 1, "quantity": 4, "shopItemType": 2, "pricePerItem": 50}],
        "2": [{"resourceType": 8}, {"resourceType": 1, "pricePerItem": -3}, {"resourceType": 3, "currencyType": 2}],
        "1": {"not": "a list"}
      },
      "dataTowerShopItems": [{"towerType": 5, "priceTower": 1}, {"towerType": 4, "priceTower": 1800}],
      "normalCratePrice": "cheap",
      "advanceCratePrice": 200
    })";
    engine::LogCapture log;
    const auto data = nlohmann::json::parse(text).get<D_SurvivorShop>();
    // A value of the wrong type leaves the field at its default.
    EXPECT_EQ(data.goldSprite, "icon_gold");
    ASSERT_EQ(data.goldShopItems.size(), 1u);
    EXPECT_EQ(data.goldShopItems[0].goldAmount, 100);
    EXPECT_EQ(data.freeGemEachDay, (std::vector<int>{20, 50}));
    // Slot "0" is refused although its kind 3 is valid, "one" is not a number, and slot "2" names
    // the unknown kind 7; only slot 3 remains.
    EXPECT_EQ(data.dailyShopSlotType, (std::map<int, ShopItemType>{{3, ShopItemType::DESIGN}}));
    EXPECT_FALSE(data.dataDailyShopItems.contains(static_cast<ShopItemType>(9)));
    const auto& equipment = data.dataDailyShopItems.at(ShopItemType::EQUIPMENT);
    ASSERT_EQ(equipment.size(), 1u);
    // The surviving entry asked for kind 2 and quantity 4. The pool's key overrides the kind,
    // which gives the single warning, and equipment is sold one at a time.
    EXPECT_EQ(equipment[0].shopItemType, ShopItemType::EQUIPMENT);
    EXPECT_EQ(equipment[0].quantity, 1);
    const auto& design = data.dataDailyShopItems.at(ShopItemType::DESIGN);
    ASSERT_EQ(design.size(), 1u);
    // The survivor is the third entry, whose currencyType 2 is GOLD; the two before it fail on
    // resource and price.
    EXPECT_EQ(design[0].currencyType, CurrencyType::GOLD);
    EXPECT_TRUE(data.dataDailyShopItems.at(ShopItemType::GOLD).empty() ||
                !data.dataDailyShopItems.contains(ShopItemType::GOLD));
    ASSERT_EQ(data.dataTowerShopItems.size(), 1u);
    EXPECT_EQ(data.dataTowerShopItems[0].towerType, game::TowerTypeShop::Lazer);
    EXPECT_EQ(data.normalCratePrice, 80);
    EXPECT_EQ(data.advanceCratePrice, 200);
    // One line per fault above.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 14);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // the entry that named another kind
}

TEST(D_SurvivorShopFile, AMissingOrBrokenFileGivesAnEmptyShopAndALogLine) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.path() / "data");
    // The text stops inside an array, so the file exists but cannot be parsed; the temporary
    // stream closes it before the engine reads it.
    std::ofstream(assets.path() / "data" / "broken.json") << "{\"goldShopItems\": [";
    auto eng = testing_support::CreateBareEngine(assets);
    // An empty path, a path with no file and an unparsable file. The log capture is created anew
    // for each, so exactly one error line is required per path.
    for (const char* path : {"", "data/missing.json", "data/broken.json"}) {
        engine::LogCapture log;
        const auto data = game::LoadSurvivorShopData(path, "Test");
        // Callers get an object even on failure, with empty lists and the default crate prices, so
        // they can use it without a null check.
        ASSERT_NE(data, nullptr) << path;
        EXPECT_TRUE(data->goldShopItems.empty());
        EXPECT_TRUE(data->dataDailyShopItems.empty());
        EXPECT_EQ(data->advanceCratePrice, 160);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << path;
    }
}

TEST(D_SurvivorShopFile, TheShippedShopDataLoadsCleanAndEverySlotKindHasAPool) {
    engine::AssetDatabase assets{std::filesystem::path(ZD_SOURCE_ASSETS_DIR)};
    engine::LogCapture log;
    const auto data = assets.LoadData<D_SurvivorShop>("data/shop.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    ASSERT_FALSE(data->goldShopItems.empty());
    EXPECT_FALSE(data->freeGemEachDay.empty());
    EXPECT_EQ(data->normalCratePrice, 80);
    EXPECT_EQ(data->advanceCratePrice, 160);
    ASSERT_FALSE(data->dailyShopSlotType.empty());
    // A slot whose kind had no pool, or an empty one, would have nothing to offer, so both are
    // checked for each slot in the file.
    for (const auto& [slot, kind] : data->dailyShopSlotType) {
        // GOLD offers have no grant, GEM comes from the free-gem slot: daily slots sell the rest.
        EXPECT_TRUE(kind == ShopItemType::DESIGN || kind == ShopItemType::EQUIPMENT) << slot;
        ASSERT_TRUE(data->dataDailyShopItems.contains(kind)) << slot;
        EXPECT_FALSE(data->dataDailyShopItems.at(kind).empty()) << slot;
    }
    // Compares the number of entries with the number of tower kinds; it does not look at which
    // kinds they are.
    EXPECT_EQ(data->dataTowerShopItems.size(), static_cast<std::size_t>(game::kTowerTypeShopCount));
}

TEST(D_SurvivorShopOffer, AnOfferCopiesItsEntryAndAnEquipmentOfferCarriesTheMadeItem) {
    engine::Engine eng;
    eng.random().Seed(3);
    const auto data = nlohmann::json::parse(shop_test::kShopData).get<D_SurvivorShop>();
    const auto design = data.GetRandomItemShop(ShopItemType::DESIGN);
    ASSERT_TRUE(design.has_value());
    EXPECT_EQ(*design, game::ItemToPurchase(false, ShopItemType::DESIGN, game::ResourceType::Blueprint_Boot,
                                            nullptr, 10, CurrencyType::GEM, 8));
    // Starts at a value that is no equipment type, so the check below also shows that the function
    // was called.
    int askedSlot = -1;
    const auto equipment = data.GetRandomItemShop(ShopItemType::EQUIPMENT, [&](int slot, int rarity) {
        askedSlot = slot;
        return nlohmann::json{{"Id", "X"}, {"Rarity", rarity}};
    });
    ASSERT_TRUE(equipment.has_value());
    // The first argument is the equipmentType of the chosen entry, 2 in the test data, and not the
    // number of a daily slot.
    EXPECT_EQ(askedSlot, 2);
    EXPECT_EQ(equipment->equipment.at("Id"), "X");
    // Capturing starts here, so the count of two covers just the refusals below: a kind that
    // yields no offer and a maker that returns a null item.
    engine::LogCapture log;
    EXPECT_FALSE(data.GetRandomItemShop(ShopItemType::GEM).has_value());
    EXPECT_FALSE(data.GetRandomItemShop(ShopItemType::EQUIPMENT, [](int, int) { return nlohmann::json(); }));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
