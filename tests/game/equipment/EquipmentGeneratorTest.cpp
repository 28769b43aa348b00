/*
 * Checks the odds of the crate rolls, the pity counters that bound a run of bad luck, and the
 * items a crate hands out. The odds are verified exactly by feeding whole ranges of rolls to
 * static mapping functions, with no engine. The other tests draw from a generator on a bare engine
 * with a fixed seed, whose items land in a store built over the same catalogue. The pity counters
 * live in the engine's Prefs under string keys, so a test can set them before a roll and read them
 * after it, and repeating a sequence means resetting them along with the seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "EquipmentFixtures.h"
#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentGenerator.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using namespace game;
using equipment_testing::ReadShipped;

TEST(EquipmentOddsTest, EveryDrawnNumberMapsToTheCratesOdds) {
    std::map<EquipmentType, int> slots;
    // Rolls 1 to 7 are fed in once each: three give a weapon and one each other slot, so 3 + 4
    // accounts for all seven.
    for (int roll = 1; roll < 8; ++roll)
        ++slots[EquipmentGenerator::EquipmentTypeOfRoll(roll)];
    EXPECT_EQ(slots[EquipmentType::Weapon], 3);
    for (EquipmentType s :
         {EquipmentType::Backpack, EquipmentType::Helmet, EquipmentType::Armor, EquipmentType::Boot})
        EXPECT_EQ(slots[s], 1);

    std::map<WeaponType, int> guns;
    std::map<Rarity, int> normal, advance, super;
    // Each roll of the range is used once, so the counts are the odds themselves, without sampling
    // error. Whole maps are compared below, so an unexpected gun or rarity fails as an extra key.
    for (int r = 0; r < 10000; ++r) {
        ++guns[EquipmentGenerator::WeaponTypeOfRoll(r, 10000)];
        ++normal[EquipmentGenerator::NormalRarityOfRoll(r, 10000)];
        ++advance[EquipmentGenerator::AdvanceRarityOfRoll(r, 10000)];
        ++super[EquipmentGenerator::SuperRarityOfRoll(r, 10000)];
    }
    // 10000 does not divide by six, so the shares are slightly uneven but still add up: 1667 + 4 *
    // 1666 + 1669 = 10000.
    EXPECT_EQ(guns, (std::map<WeaponType, int>{{WeaponType::PISTOL, 1667},
                                               {WeaponType::SHOTGUN, 1666},
                                               {WeaponType::UZI, 1666},
                                               {WeaponType::AK47, 1666},
                                               {WeaponType::MACHINEGUN, 1666},
                                               {WeaponType::FLAMEGUN, 1669}}))
        << "never the rocket, tesla or lazer gun";
    EXPECT_EQ(normal, (std::map<Rarity, int>{{Rarity::COMMON, 7501}, {Rarity::RARE, 2499}}));
    EXPECT_EQ(advance,
              (std::map<Rarity, int>{{Rarity::COMMON, 6001}, {Rarity::RARE, 3500}, {Rarity::EPIC, 499}}));
    EXPECT_EQ(
        super,
        (std::map<Rarity, int>{
            {Rarity::COMMON, 5501}, {Rarity::RARE, 3500}, {Rarity::EPIC, 900}, {Rarity::MYTHICAL, 99}}));
}

class EquipmentGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        // The repeat test seeds with 11 again and expects the same crates, so nothing between this
        // line and the first crate may draw a random number.
        eng->random().Seed(11);
        auto catalogue = std::make_shared<DataItemTemplate>(
            ReadShipped("data/equipment/item_templates.json").get<DataItemTemplate>());
        engine::Scene& lobby = eng->scenes().CreateScene("Lobby");
        store = lobby.CreateGameObject("EquipmentData")->AddComponent<EquipmentDataManager>();
        store->SetData(catalogue, std::make_shared<DataStats>(
                                      ReadShipped("data/equipment/stats.json").get<DataStats>()));
        generator = lobby.CreateGameObject("Generator")->AddComponent<EquipmentGenerator>();
        generator->SetCatalogue(catalogue);
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    EquipmentDataManager* store = nullptr;
    EquipmentGenerator* generator = nullptr;
};

TEST_F(EquipmentGeneratorTest, TheAdvancePityMakesTheTenthRollAfterAnEpicEpic) {
    // Nine misses are on record, so the next roll must be the epic one whatever the random draw
    // says.
    engine::Prefs().SetInt("Advance Crate Epic Counter", 9);
    EXPECT_EQ(generator->GenerateAdvanceCrate(), Rarity::EPIC);
    EXPECT_EQ(engine::Prefs().GetInt("Advance Crate Epic Counter"), 0);
    // Over many rolls no run of ten passes without an epic.
    int sinceEpic = 0;
    int longest = 0;
    for (int i = 0; i < 3000; ++i) {
        if (generator->GenerateAdvanceCrate() == Rarity::EPIC) {
            sinceEpic = 0;
        } else {
            // The increment comes first, so the miss just rolled is included both here and in the
            // comparison with the stored counter.
            longest = std::max(longest, ++sinceEpic);
            EXPECT_EQ(engine::Prefs().GetInt("Advance Crate Epic Counter"), sinceEpic);
        }
    }
    // Equality also proves the limit is reached: at about 5% per roll, nine misses in a row are
    // common in 3000 rolls.
    EXPECT_EQ(longest, 9);
}

TEST_F(EquipmentGeneratorTest, TheSuperMythicalPityLeavesTheEpicCounterAlone) {
    // With 29 misses stored the thirtieth roll is forced to MYTHICAL. The epic counter holds 4, a
    // value that would show either a reset or an increment.
    engine::Prefs().SetInt("Super Crate Mythical Counter", 29);
    engine::Prefs().SetInt("Super Crate Epic Counter", 4);
    EXPECT_EQ(generator->GenerateSuperCrate(), Rarity::MYTHICAL);
    EXPECT_EQ(engine::Prefs().GetInt("Super Crate Mythical Counter"), 0);
    EXPECT_EQ(engine::Prefs().GetInt("Super Crate Epic Counter"), 4);
    engine::Prefs().SetInt("Super Crate Epic Counter", 9);
    EXPECT_EQ(generator->GenerateSuperCrate(), Rarity::EPIC);
    EXPECT_EQ(engine::Prefs().GetInt("Super Crate Epic Counter"), 0);
    // A forced epic is still a miss for the mythical pity, whose counter goes from 0 to 1.
    EXPECT_EQ(engine::Prefs().GetInt("Super Crate Mythical Counter"), 1);
    int sinceMythical = 0;
    int longest = 0;
    for (int i = 0; i < 3000; ++i) {
        if (generator->GenerateSuperCrate() == Rarity::MYTHICAL)
            sinceMythical = 0;
        else
            longest = std::max(longest, ++sinceMythical);
    }
    // The stored counter is already 1 when the loop starts, so the first run can reach only 28
    // misses; later ones can reach 29.
    EXPECT_LE(longest, 29);
}

TEST_F(EquipmentGeneratorTest, TheRollsFollowTheOddsOverManyDraws) {
    constexpr int kRolls = 7000;
    std::map<EquipmentType, int> slots;
    std::map<WeaponType, int> guns;
    std::map<Rarity, int> rarities;
    for (int i = 0; i < kRolls; ++i) {
        ++slots[generator->GenerateEquipmentType()];
        ++guns[generator->GenerateWeaponType()];
        ++rarities[generator->GetRarity(CrateType::NORMAL)];
    }
    // Binomial spreads: about 3 standard deviations.
    EXPECT_NEAR(slots[EquipmentType::Weapon], kRolls * 3 / 7, 130);
    // Expected 1000, with a deviation of sqrt(7000 * 1/7 * 6/7), about 29.3; three of those give
    // roughly 88, rounded up to 90.
    EXPECT_NEAR(slots[EquipmentType::Boot], kRolls / 7, 90);
    EXPECT_NEAR(guns[WeaponType::FLAMEGUN], kRolls / 6, 95);
    // Looked up with count, because operator[] would insert the missing gun and hide the
    // difference between absent and zero.
    EXPECT_EQ(guns.count(WeaponType::ROCKETGUN) + guns.count(WeaponType::TESLAGUN) +
                  guns.count(WeaponType::LAZERGUN),
              0u);
    EXPECT_NEAR(rarities[Rarity::RARE], kRolls / 4, 110);
}

TEST_F(EquipmentGeneratorTest, ACrateItemIsANewItemOfItsTemplateSavedInTheInventory) {
    constexpr int kItems = 150;
    for (int i = 0; i < kItems; ++i) {
        const auto item = generator->GenerateEquipment(i % 2 ? CrateType::ADVANCE : CrateType::NORMAL);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->itemTemplate, nullptr);
        EXPECT_EQ(item->itemTemplate->Id, item->Id);
        // The two enums number the slots alike, so an item is upgraded with the resource of its
        // own slot.
        EXPECT_EQ(static_cast<int>(item->itemTemplate->resourceToUpgrade),
                  static_cast<int>(item->EquipmentType));
        EXPECT_EQ(item->CurrentLevel, 0);
        EXPECT_FALSE(item->IsEquip);
        if (item->EquipmentType == EquipmentType::Weapon) {
            const WeaponType gun = item->itemTemplate->weaponType;
            EXPECT_TRUE(gun != WeaponType::ROCKETGUN && gun != WeaponType::TESLAGUN &&
                        gun != WeaponType::LAZERGUN);
        }
    }
    ASSERT_EQ(store->ListAllEquipments.size(), static_cast<std::size_t>(kItems));
    // Taken before the reload, which rebuilds the list from what was saved.
    const auto last = store->ListAllEquipments.back();
    store->LoadAllEqquipments();
    ASSERT_EQ(store->ListAllEquipments.size(), static_cast<std::size_t>(kItems)) << "each item was saved";
    EXPECT_EQ(store->ListAllEquipments.back()->Id, last->Id);
}

TEST_F(EquipmentGeneratorTest, TheSameSeedRollsTheSameCrates) {
    std::vector<std::string> first;
    for (int i = 0; i < 20; ++i) {
        const auto item = generator->GenerateEquipment(CrateType::SUPER);
        first.push_back(item->Id + "/" + RarityName(item->Rarity));
    }
    eng->random().Seed(11);
    // The pity counters outlive a reseed. Left as the first twenty crates set them, they could
    // force a rarity at a different roll even though the random draws are identical.
    engine::Prefs().SetInt("Super Crate Mythical Counter", 0);
    engine::Prefs().SetInt("Super Crate Epic Counter", 0);
    for (int i = 0; i < 20; ++i) {
        const auto item = generator->GenerateEquipment(CrateType::SUPER);
        EXPECT_EQ(item->Id + "/" + RarityName(item->Rarity), first[static_cast<std::size_t>(i)]);
    }
}

TEST_F(EquipmentGeneratorTest, AnUnknownCrateGivesCommon) {
    EXPECT_EQ(generator->GetRarity(static_cast<CrateType>(5)), Rarity::COMMON);
}

}  // namespace
