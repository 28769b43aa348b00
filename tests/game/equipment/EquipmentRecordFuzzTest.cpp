// The owned equipment list as a save holds it, after seeded mutations of a small corpus: reading
// never crashes; a text that is not a list reads as none, a record that cannot be read is left out
// with its reason, and what the store keeps is on the catalogue, within its slot, rarity and cap,
// and saves back to a text that reads the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EquipmentFixtures.h"
#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/StringHelper.h"
#include "support/GameFixture.h"
#include "support/Mutator.h"
#include "support/TempDir.h"

namespace {

using namespace game;
using testing_support::Mutator;

constexpr int kRounds = 3000;

const std::vector<std::string> kCorpus = {
    R"({"listEquipmentData":[{"Id":"UZI","IsEquip":false,"CurrentLevel":4,"EquipmentType":0,"Rarity":2},)"
    R"({"Id":"MAJOR BOOT","IsEquip":true,"CurrentLevel":0,"EquipmentType":4,"Rarity":0},)"
    R"({"Id":"PRIVATE HELMET","IsEquip":false,"CurrentLevel":12,"EquipmentType":2,"Rarity":4}]})",
    R"({"listEquipmentData":[{"Id":"PISTOL","IsEquip":false,"CurrentLevel":0,"EquipmentType":0,"Rarity":0}]})",
    R"({"listEquipmentData":[]})",
};
const std::vector<std::string> kWords = {
    "\"Id\"",     "\"IsEquip\"", "\"CurrentLevel\"",     "\"EquipmentType\"",
    "\"Rarity\"", "\"UZI\"",     "\"listEquipmentData\""};

class EquipmentRecordFuzzTest : public equipment_testing::EquipmentStoreFixture {
protected:
    void SetUp() override {
        EquipmentStoreFixture::SetUp();
        UseShippedData();
        m_logLevel = engine::log::Logger()->level();
        engine::log::Logger()->set_level(spdlog::level::critical);  // thousands of expected errors
    }
    void TearDown() override { engine::log::Logger()->set_level(m_logLevel); }

    spdlog::level::level_enum m_logLevel{};
};

TEST_F(EquipmentRecordFuzzTest, AnyStoredListReadsAsItsReadableRecordsOrAsNone) {
    Mutator mutator(20260601, kWords);
    int none = 0, skippedSome = 0, clean = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = mutator.Mutate(mutator.Pick(kCorpus), 2);
        SCOPED_TRACE(text);
        std::vector<SkippedRecord> skipped;
        const std::optional<AllEquipments> read = ReadAllEquipments(text, skipped);
        if (!read) {
            ++none;
            EXPECT_TRUE(skipped.empty());
            continue;
        }
        (skipped.empty() ? clean : skippedSome) += 1;
        for (const SkippedRecord& s : skipped)
            EXPECT_FALSE(s.why.empty()) << "item " << s.index;
        for (const EquipmentData& data : read->listEquipmentData) {
            EXPECT_GE(static_cast<int>(data.EquipmentType), 0);
            EXPECT_LT(static_cast<int>(data.EquipmentType), kEquipmentTypeCount);
            EXPECT_GE(static_cast<int>(data.Rarity), 0);
            EXPECT_LT(static_cast<int>(data.Rarity), kRarityCount);
            EXPECT_GE(data.CurrentLevel, 0);
        }
        // What was read writes back to a text that reads the same, with nothing left out.
        std::vector<SkippedRecord> again;
        const std::optional<AllEquipments> reread = ReadAllEquipments(WriteAllEquipments(*read), again);
        ASSERT_TRUE(reread);
        EXPECT_TRUE(again.empty());
        EXPECT_EQ(WriteAllEquipments(*reread), WriteAllEquipments(*read));
    }
    // The mutations must reach every side of the reader to test anything.
    EXPECT_GT(none, kRounds / 20);
    EXPECT_GT(skippedSome, kRounds / 20);
    EXPECT_GT(clean, kRounds / 20);
}

TEST_F(EquipmentRecordFuzzTest, AnyStoredListLoadsAsPlayableItemsThatSaveBack) {
    Mutator mutator(4417, kWords);
    int items = 0;
    for (int round = 0; round < kRounds / 3; ++round) {
        const std::string text = mutator.Mutate(mutator.Pick(kCorpus), 2);
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::Prefs().SetString(StringHelper::LIST_ALL_EQUIPMENT, text));
        store->LoadAllEqquipments();
        for (const auto& item : store->ListAllEquipments) {
            ASSERT_TRUE(item);
            ASSERT_TRUE(item->itemTemplate) << item->Id;
            EXPECT_GE(item->CurrentLevel, 0);
            EXPECT_LE(item->CurrentLevel, std::max(stats->GetLevelCap(item->Rarity), 0)) << item->Id;
        }
        items += static_cast<int>(store->ListAllEquipments.size());
        // Saving what was loaded and loading it again keeps every item.
        const std::size_t loaded = store->ListAllEquipments.size();
        store->SaveAllEquipments();
        store->LoadAllEqquipments();
        EXPECT_EQ(store->ListAllEquipments.size(), loaded);
    }
    // Enough lists stay readable for the load to be reached.
    EXPECT_GT(items, kRounds / 30);
}

}  // namespace
