/*
 * Checks the store of blueprint counts, which keeps one small JSON record per kind in the
 * preferences. Tests add, set and read through the store, and look at the preference strings
 * directly where the saved form matters. The last fixture boots the whole game to show that the
 * store is there and that its counts outlive a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "EquipmentFixtures.h"
#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/equipment/EquipmentDataManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using game::EquipmentDataManager;
using game::Resource;
using game::ResourceType;

class EquipmentDataManagerTest : public equipment_testing::EquipmentStoreFixture {};

struct KindCase {
    ResourceType type;
    const char* key;
};

// The keys are spelled out, two spaces included, because saved counts are found under exactly this
// text.
const KindCase kKinds[] = {
    {ResourceType::Blueprint_Weapon, "Info Resource Type:  Blueprint_Weapon"},
    {ResourceType::Blueprint_Backpack, "Info Resource Type:  Blueprint_Backpack"},
    {ResourceType::Blueprint_Helmet, "Info Resource Type:  Blueprint_Helmet"},
    {ResourceType::Blueprint_Armor, "Info Resource Type:  Blueprint_Armor"},
    {ResourceType::Blueprint_Boot, "Info Resource Type:  Blueprint_Boot"},
};

TEST_F(EquipmentDataManagerTest, TheActiveStoreIsTheInstance) {
    EXPECT_EQ(EquipmentDataManager::Instance(), store);
    // Deactivating the object is enough to withdraw the instance; it need not be destroyed.
    store->gameObject().SetActive(false);
    EXPECT_EQ(EquipmentDataManager::Instance(), nullptr);
}

TEST_F(EquipmentDataManagerTest, AFreshInstallHasNoBlueprintOfAnyKindAndReadingWritesNothing) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.key);
        const Resource r = store->GetResource(c.type);
        EXPECT_EQ(r.resourceType, c.type);
        EXPECT_EQ(r.quantity, 0);
        // Reading an absent record must not create it.
        EXPECT_FALSE(engine::Prefs().HasKey(c.key));
    }
}

TEST_F(EquipmentDataManagerTest, AddingBlueprintsStoresExactlyTheAmountThenAddsToIt) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.key);
        store->AddResource(c.type, 5);
        // The text is compared whole, so field order and spacing count; for the weapon kind it is
        // {"resourceType":0,"quantity":5}.
        EXPECT_EQ(engine::Prefs().GetString(c.key),
                  R"({"resourceType":)" + std::to_string(static_cast<int>(c.type)) + R"(,"quantity":5})");
        store->AddResource(c.type, 3);
        EXPECT_EQ(store->GetResource(c.type).quantity, 8);
    }
    // Each kind has its own count.
    store->AddResource(ResourceType::Blueprint_Helmet, 1);
    // Every kind stood at 5 + 3 = 8, so only the helmet moves to 9.
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Helmet).quantity, 9);
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Armor).quantity, 8);
}

TEST_F(EquipmentDataManagerTest, SetResourceOverwritesTheRecordAsGiven) {
    store->AddResource(ResourceType::Blueprint_Boot, 40);
    // The 40 already held is replaced, not added to; the later -5 then takes 2 to -3.
    store->SetResource(ResourceType::Blueprint_Boot, Resource(ResourceType::Blueprint_Boot, 2));
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Boot).quantity, 2);
    // Spending below zero is the caller's business: nothing here refuses it.
    store->AddResource(ResourceType::Blueprint_Boot, -5);
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Boot).quantity, -3);
}

TEST_F(EquipmentDataManagerTest, ARecordThatIsNotABlueprintRecordCountsAsNoneAndIsReplacedByTheNextPickup) {
    const char* key = "Info Resource Type:  Blueprint_Weapon";
    // In turn: text that does not parse, a missing quantity, a kind out of range, a quantity given
    // as a string, and a bare number.
    for (const char* bad : {"not json", R"({"resourceType":0})", R"({"resourceType":9,"quantity":2})",
                            R"({"resourceType":0,"quantity":"7"})", "12"}) {
        SCOPED_TRACE(bad);
        engine::Prefs().SetString(key, bad);
        engine::LogCapture log;
        EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Weapon).quantity, 0);
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        // The bad record counts as zero, so adding 4 stores 4 and leaves a well-formed record
        // behind.
        store->AddResource(ResourceType::Blueprint_Weapon, 4);
        EXPECT_EQ(engine::Prefs().GetString(key), R"({"resourceType":0,"quantity":4})");
    }
}

TEST(ResourceTypeTest, DataNamesABlueprintKindByItsNumberAndAnythingElseIsRefused) {
    for (int n = 0; n < game::kResourceTypeCount; ++n)
        EXPECT_EQ(static_cast<int>(nlohmann::json(n).get<ResourceType>()), n);
    // Each entry is parsed as JSON first, so 1.5 must be refused rather than cut to 1, and a
    // kind's name is no substitute for its number.
    for (const char* bad : {"5", "-1", "1.5", R"("Blueprint_Weapon")", "null"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW((void)nlohmann::json::parse(bad).get<ResourceType>());
    }
    EXPECT_EQ(nlohmann::json(ResourceType::Blueprint_Armor).dump(), "3");
}

// The store is part of the game's managers: a started game has one before any level plays.
class EquipmentStoreInPlayTest : public testing_support::GameFixture {};

TEST_F(EquipmentStoreInPlayTest, TheMainSceneBringsTheEquipmentStore) {
    ASSERT_TRUE(BootToLobby());
    ASSERT_NE(EquipmentDataManager::Instance(), nullptr);
    EquipmentDataManager::Instance()->AddResource(ResourceType::Blueprint_Armor, 2);
    Restart();
    ASSERT_TRUE(BootToLobby());
    // The instance is fetched again after the restart, and the 2 can only come from what was
    // saved.
    EXPECT_EQ(EquipmentDataManager::Instance()->GetResource(ResourceType::Blueprint_Armor).quantity, 2)
        << "counts last across a restart";
}

}  // namespace
