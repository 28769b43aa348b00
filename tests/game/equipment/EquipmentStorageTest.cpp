/*
 * Checks how the equipment store turns owned and equipped items into preference text and back.
 * Items are built with Make, added to the list or put into a slot, and then compared either with
 * the exact stored text or with what a reload produces. Owned items share one JSON list, while
 * each slot and each blueprint count has a key of its own. Several tests write the preferences by
 * hand to show what loading does with damaged records, levels that are too high or no catalogue at
 * all. The last fixture boots the game to check that the scene supplies the same data itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "EquipmentFixtures.h"
#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/StringHelper.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using namespace game;
using EquipmentPtr = EquipmentDataManager::EquipmentPtr;

// The equipment store on the shipped catalogue and stat table, over a store in memory.
class EquipmentStorageTest : public equipment_testing::EquipmentStoreFixture {
protected:
    // The base set-up runs first, then the shipped catalogue and stat table are added. Loading
    // depends on them: without a catalogue the store reads no items, as a later test shows.
    void SetUp() override {
        EquipmentStoreFixture::SetUp();
        UseShippedData();
    }

    // Builds an unequipped item and links it to its template, but does not add it to the store;
    // the caller does that. The check is an EXPECT because a fatal assertion can't be used in a
    // function that returns a value.
    EquipmentPtr Make(const std::string& id, EquipmentType slot, Rarity rarity, int level) {
        EquipmentPtr item = store->CreateNewEquipment(id, level, slot, rarity, false);
        EXPECT_TRUE(store->AttachTemplate(*item)) << id;
        return item;
    }
};

// With nothing saved, the list is empty, each slot reads as null and the sort mode falls back to
// 0. Setting a mode writes the preference at once, with no separate save call.
TEST_F(EquipmentStorageTest, AFreshInstallOwnsNothingAndSortsByRarity) {
    store->LoadAllEqquipments();
    EXPECT_TRUE(store->ListAllEquipments.empty());
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot)
        EXPECT_EQ(store->GetCurrentEquippedEquipment(static_cast<EquipmentType>(slot)), nullptr);
    EXPECT_EQ(EquipmentDataManager::GetCurrentSortTypeIndex(), 0);
    EquipmentDataManager::SetCurrentSortTypeIndex(2);
    EXPECT_EQ(engine::Prefs().GetInt("Current Inventory Sort Type"), 2);
}

TEST_F(EquipmentStorageTest, SavingAndLoadingKeepsOrderFieldsAndTemplatesInTheStoredForm) {
    store->AddEquipment(Make("UZI", EquipmentType::Weapon, Rarity::EPIC, 4));
    store->AddEquipment(Make("MAJOR BOOT", EquipmentType::Boot, Rarity::COMMON, 0));
    store->AddEquipment(Make("PRIVATE HELMET", EquipmentType::Helmet, Rarity::LEGENDARY, 12));
    store->SaveAllEquipments();
    // The whole text is compared, so field names, field order and the numbers behind the enums are
    // fixed: epic is 2, legendary 4, helmet 2, boot 4. Renumbering an enum would change the
    // meaning of existing saves. The template is not part of a list record; loading finds it again
    // by Id.
    EXPECT_EQ(
        engine::Prefs().GetString("Pellam List All Equipments"),
        R"({"listEquipmentData":[{"Id":"UZI","IsEquip":false,"CurrentLevel":4,"EquipmentType":0,"Rarity":2},)"
        R"({"Id":"MAJOR BOOT","IsEquip":false,"CurrentLevel":0,"EquipmentType":4,"Rarity":0},)"
        R"({"Id":"PRIVATE HELMET","IsEquip":false,"CurrentLevel":12,"EquipmentType":2,"Rarity":4}]})");
    // Held by value as a shared pointer, so the old object outlives the reload that drops it from
    // the list and can still be looked up.
    const EquipmentPtr before = store->ListAllEquipments.front();
    store->LoadAllEqquipments();
    ASSERT_EQ(store->ListAllEquipments.size(), 3u);
    EXPECT_FALSE(store->IsInventory(before)) << "a reload builds new objects";
    const EquipmentPtr& helmet = store->ListAllEquipments[2];
    EXPECT_EQ(helmet->Id, "PRIVATE HELMET");
    EXPECT_EQ(helmet->CurrentLevel, 12);
    EXPECT_EQ(helmet->Rarity, Rarity::LEGENDARY);
    ASSERT_NE(helmet->itemTemplate, nullptr);
    EXPECT_EQ(helmet->itemTemplate->name, "PRIVATE HELMET");
    EXPECT_EQ(store->ListAllEquipments[0]->itemTemplate->weaponType, WeaponType::UZI);
}

// A player can own two items with identical fields, so lookups compare pointers. A comparison by
// fields would find the first pistol at index 0 when asked for the second, and removing one could
// take the wrong copy.
TEST_F(EquipmentStorageTest, ItemsAreTellApartByIdentityNotByTheirFields) {
    const EquipmentPtr a = Make("PISTOL", EquipmentType::Weapon, Rarity::COMMON, 0);
    const EquipmentPtr b = Make("PISTOL", EquipmentType::Weapon, Rarity::COMMON, 0);
    store->AddEquipment(a);
    store->AddEquipment(b);
    EXPECT_EQ(store->FindEquipmentIndex(b), 1);
    store->RemoveEquipment(b);
    ASSERT_EQ(store->ListAllEquipments.size(), 1u);
    EXPECT_EQ(store->ListAllEquipments[0], a);
    EXPECT_FALSE(store->IsInventory(b));
    EXPECT_EQ(store->FindEquipmentIndex(b), -1);
    // Setting an index replaces the item there, so b takes the place of a. Reading an index
    // outside the list, past the end or negative, gives null.
    store->SetEquipmentByIndex(0, b);
    EXPECT_EQ(store->GetEquipmentByIndex(0), b);
    EXPECT_EQ(store->GetEquipmentByIndex(1), nullptr);
    EXPECT_EQ(store->GetEquipmentByIndex(-1), nullptr);
}

// What makes an item equipped is that it sits in a slot; the IsEquip field in the record is
// overruled on reading. Putting an item into a slot also sets the flag on the object passed in.
TEST_F(EquipmentStorageTest, AnEquippedSlotReadsBackEquippedUnderItsKeyAndAnEmptySlotAsNone) {
    const EquipmentPtr armor = Make("SERGEANT ARMOR", EquipmentType::Armor, Rarity::RARE, 3);
    store->SetCurrentEquippedEquipment(EquipmentType::Armor, armor);
    EXPECT_TRUE(armor->IsEquip);
    // The record says false: the slot still reads as equipped.
    nlohmann::json stored = nlohmann::json::parse(engine::Prefs().GetString("Current Equipped Armor"));
    EXPECT_EQ(stored["itemTemplate"]["name"], "SERGEANT ARMOR");
    stored["IsEquip"] = false;
    engine::Prefs().SetString("Current Equipped Armor", stored.dump());
    const EquipmentPtr read = store->GetCurrentEquippedEquipment(EquipmentType::Armor);
    ASSERT_NE(read, nullptr);
    // Each read parses the record again, so a change made to the returned object is not stored
    // until it is put back into the slot.
    EXPECT_NE(read, armor) << "a new object each call";
    EXPECT_TRUE(read->IsEquip);
    EXPECT_EQ(read->CurrentLevel, 3);
    EXPECT_EQ(read->itemTemplate->itemSet, ItemSet::SERGEANT);
    // Storing null empties the slot's record, and an empty record reads back as no item, without
    // an error being needed.
    store->SetCurrentEquippedEquipment(EquipmentType::Armor, nullptr);
    EXPECT_EQ(engine::Prefs().GetString("Current Equipped Armor"), "");
    EXPECT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Armor), nullptr);
}

// These texts are the keys of existing saves. If one changed, even by a space, the store would no
// longer find what was saved under the old key.
TEST_F(EquipmentStorageTest, StoreKeysAreTheSaveFormatsOwn) {
    EXPECT_EQ(EquipmentDataManager::EquippedKey(EquipmentType::Weapon), "Current Equipped Weapon");
    EXPECT_EQ(EquipmentDataManager::EquippedKey(EquipmentType::Boot), "Current Equipped Boot");
    // The two spaces after the colon are part of the key.
    EXPECT_EQ(EquipmentDataManager::ResourceKey(ResourceType::Blueprint_Weapon),
              "Info Resource Type:  Blueprint_Weapon");
    EXPECT_STREQ(StringHelper::LIST_ALL_EQUIPMENT, "Pellam List All Equipments");
    EXPECT_STREQ(StringHelper::ADVANCE_CRATE_EPIC_COUNTER, "Advance Crate Epic Counter");
    EXPECT_STREQ(StringHelper::SUPER_CRATE_MYTHICAL_COUNTER, "Super Crate Mythical Counter");
}

TEST_F(EquipmentStorageTest, UnreadableRecordsAreLeftOutByNameAndTheRestOfTheInventorySurvives) {
    // Each record breaks one rule: it is not an object, has a negative level, an unknown slot, an
    // unknown rarity, text for a flag, a fractional level, a number for the Id, no Id, or a level
    // too large for an int.
    const char* bad[] = {
        R"("just text")",
        R"({"Id":"UZI","IsEquip":false,"CurrentLevel":-2,"EquipmentType":0,"Rarity":0})",
        R"({"Id":"UZI","IsEquip":false,"CurrentLevel":1,"EquipmentType":9,"Rarity":0})",
        R"({"Id":"UZI","IsEquip":false,"CurrentLevel":1,"EquipmentType":0,"Rarity":7})",
        R"({"Id":"UZI","IsEquip":"no","CurrentLevel":1,"EquipmentType":0,"Rarity":0})",
        R"({"Id":"UZI","IsEquip":false,"CurrentLevel":1.5,"EquipmentType":0,"Rarity":0})",
        R"({"Id":3,"IsEquip":false,"CurrentLevel":1,"EquipmentType":0,"Rarity":0})",
        R"({"IsEquip":false,"CurrentLevel":1,"EquipmentType":0,"Rarity":0})",
        R"({"Id":"UZI","IsEquip":false,"CurrentLevel":99999999999,"EquipmentType":0,"Rarity":0})",
    };
    const std::string good = R"({"Id":"AK47","IsEquip":false,"CurrentLevel":2,"EquipmentType":0,"Rarity":1})";
    for (const char* record : bad) {
        SCOPED_TRACE(record);
        // The bad record sits between two good ones, so a loader that stopped at the first problem
        // would return one item instead of two.
        engine::Prefs().SetString("Pellam List All Equipments", std::string(R"({"listEquipmentData":[)") +
                                                                    good + "," + record + "," + good + "]}");
        engine::LogCapture log;
        store->LoadAllEqquipments();
        EXPECT_EQ(store->ListAllEquipments.size(), 2u);
        // Exactly one error per bad record: it is reported, and the good neighbours cause no
        // noise.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("Pellam List All Equipments")) << "the message names the key";
    }
    // A level past its rarity's cap comes back to the cap; a template gone from the catalogue
    // drops its item silently.
    engine::Prefs().SetString(
        "Pellam List All Equipments",
        R"({"listEquipmentData":[{"Id":"AK47","IsEquip":false,"CurrentLevel":500,"EquipmentType":0,"Rarity":0},)"
        R"({"Id":"WATER PISTOL","IsEquip":false,"CurrentLevel":0,"EquipmentType":0,"Rarity":0}]})");
    store->LoadAllEqquipments();
    ASSERT_EQ(store->ListAllEquipments.size(), 1u);
    // A level that is too high is lowered to the cap and the item is kept, unlike the negative
    // level above, which costs the whole record.
    EXPECT_EQ(store->ListAllEquipments[0]->CurrentLevel, store->Stats()->GetLevelCap(Rarity::COMMON));
    // When the text as a whole can't be used, because it is not JSON, lacks the list or holds an
    // object in its place, the result is an empty inventory. The list still held an item before
    // this loop, so loading must also clear the old contents.
    for (const char* text : {"", "nonsense", R"({"list":[]})", R"({"listEquipmentData":{}})"}) {
        SCOPED_TRACE(text);
        engine::Prefs().SetString("Pellam List All Equipments", text);
        store->LoadAllEqquipments();
        EXPECT_TRUE(store->ListAllEquipments.empty());
    }
    // A slot record gets the same treatment as a list record: with its fields incomplete it reads
    // as an empty slot, and the log names the slot's key.
    engine::Prefs().SetString("Current Equipped Helmet", R"({"Id":"MAJOR HELMET","IsEquip":true})");
    engine::LogCapture log;
    EXPECT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Helmet), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("Current Equipped Helmet"));
}

TEST_F(EquipmentStorageTest, WithoutACatalogueNothingIsLoadedAndTheStoredListIsNotOverwritten) {
    const std::string stored =
        R"({"listEquipmentData":[{"Id":"AK47","IsEquip":false,"CurrentLevel":2,"EquipmentType":0,"Rarity":1}]})";
    engine::Prefs().SetString("Pellam List All Equipments", stored);
    store->SetData(nullptr, nullptr);
    store->LoadAllEqquipments();
    EXPECT_TRUE(store->ListAllEquipments.empty());
    // The list in memory is empty because it could not be loaded, not because the player owns
    // nothing. Saving it now would erase the inventory, so the store must leave the saved text
    // alone.
    store->SaveAllEquipments();
    EXPECT_EQ(engine::Prefs().GetString("Pellam List All Equipments"), stored);
}

TEST_F(EquipmentStorageTest, BlueprintCountsSaturateInsteadOfWrapping) {
    store->AddResource(ResourceType::Blueprint_Helmet, std::numeric_limits<int>::max() - 1);
    // The stored count is one below the largest int, so adding 5 would overflow, which is
    // undefined for signed numbers. The count has to stop at the maximum instead.
    store->AddResource(ResourceType::Blueprint_Helmet, 5);
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Helmet).quantity, std::numeric_limits<int>::max());
}

// The shipped main scene loads the catalogue and stat table itself.
class EquipmentStoreContentTest : public testing_support::GameFixture {};

// No data is handed over here, unlike in the tests above. It fails if the main scene stops giving
// its store the catalogue or the stat table.
TEST_F(EquipmentStoreContentTest, TheLobbyStoreReadsTheShippedCatalogue) {
    ASSERT_TRUE(BootToLobby());
    EquipmentDataManager* lobby = EquipmentDataManager::Instance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->Catalogue(), nullptr);
    ASSERT_NE(lobby->Stats(), nullptr);
    EXPECT_NE(lobby->Catalogue()->FindTemplate(EquipmentType::Weapon, "LAZER GUN"), nullptr);
}

}  // namespace
