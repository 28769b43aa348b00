// Stored values as the game reads them, after seeded mutations of a small corpus: whatever a save
// holds, reading it never crashes and ends in the documented fallback (a fresh level record
// written back, a clamped level, a currency of 0 for a value that is not one, a blueprint record
// refused).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/data/LevelRecordJson.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/equipment/Resource.h"
#include "support/GameFixture.h"
#include "support/Mutator.h"
#include "support/TempDir.h"

namespace {

using game::LevelType;
using game::PlayerDataManager;
using testing_support::Mutator;

constexpr int kRounds = 3000;
constexpr int kLevelCount = 10;

// The field names and spellings of the level record and the blueprint record.
const std::vector<std::string> kRecordWords = {"\"Normal\"",       "\"Hard\"",     "\"levelTypesIndex\"",
                                               "\"currentLevel\"", "\"quantity\"", "\"resourceType\""};

class StoredValuesFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(assets, data.path());
        manager =
            eng->scenes().CreateScene("Main").CreateGameObject("Data")->AddComponent<PlayerDataManager>();
        constraint.startIndexes = {2};
        constraint.endIndex = 2 + kLevelCount;
        // Thousands of expected warnings would bury a real failure's output.
        m_logLevel = engine::log::Logger()->level();
        engine::log::SetLevel(engine::LogLevel::Error);
    }
    void TearDown() override { engine::log::Logger()->set_level(m_logLevel); }
    spdlog::level::level_enum m_logLevel{};
    testing_support::TempDir assets, data;
    std::unique_ptr<engine::Engine> eng;
    PlayerDataManager* manager = nullptr;
    game::LevelConstraint constraint;
};

TEST_F(StoredValuesFuzzTest, AnyLevelRecordTextReadsAsAPlayableRecordThatTheStoreThenHolds) {
    const std::vector<std::string> corpus = {
        R"({"levelType":0,"displayLevel":2,"levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":2,)"
        R"("maxLevel":2,"LevelReached":1}},"LevelConstraint":{},"LevelType":0,"DisplayLevel":2})",
        R"({"levelType":0,"displayLevel":14,"levelTypesIndex":{"Normal":{"currentLevel":4,"maxLevel":10}}})",
        R"({"displayLevel":1,"levelTypesIndex":{}})",
        R"({})",
    };
    Mutator mutator(20260517, kRecordWords);
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = mutator.Mutate(mutator.Pick(corpus));
        SCOPED_TRACE(text);
        // The reader alone: a record it accepts writes and reads back unchanged.
        if (auto read = game::ReadLevelRecord(text)) {
            EXPECT_GE(read->displayLevel, 1);
            const std::string written = game::WriteLevelRecord(*read);
            auto again = game::ReadLevelRecord(written);
            ASSERT_TRUE(again);
            EXPECT_EQ(game::WriteLevelRecord(*again), written);
        } else {
            ++refused;
        }
        // Through the store, as a start of the game reads it.
        ASSERT_TRUE(engine::Prefs().SetString("DataLevel", text));
        auto record = manager->GetDataLevel(constraint);
        ASSERT_TRUE(record);
        for (const auto& [type, info] : record->levelTypesIndex) {
            EXPECT_GE(info.currentLevel, 1);
            EXPECT_LE(info.currentLevel, kLevelCount);
            EXPECT_LE(info.maxLevel, kLevelCount);
        }
        record->SetLevelConstraint(constraint);
        const int buildIndex = record->GetBuildIndex();
        EXPECT_GE(buildIndex, 2);
        EXPECT_LE(buildIndex, 1 + kLevelCount);
        // What the store holds now is a record that reads as the one in play.
        auto stored = game::ReadLevelRecord(engine::Prefs().GetString("DataLevel"));
        ASSERT_TRUE(stored) << engine::Prefs().GetString("DataLevel");
        EXPECT_EQ(game::WriteLevelRecord(*stored), game::WriteLevelRecord(*record));
    }
    // The mutations must reach both sides of the reader to test anything.
    EXPECT_GT(refused, kRounds / 20);
    EXPECT_GT(kRounds - refused, kRounds / 20);
}

TEST_F(StoredValuesFuzzTest, AnyStoredCurrencyReadsAsItsValueOrZeroAndSumsSaturate) {
    Mutator mutator(7411, kRecordWords);
    const std::vector<int> edges = {0, 1, -1, 5, -5, 500, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    const std::vector<std::string> texts = {"15710", "-3", "2147483647", "1e9", "gold"};
    game::Profile profile;
    for (int round = 0; round < kRounds; ++round) {
        for (const char* key : {"GOLD", "GEM"}) {
            // What a save may hold under the key: an int, a value of another type, or nothing.
            int expected = 0;
            switch (mutator.Between(0, 3)) {
                case 0:
                    expected =
                        mutator.Between(0, 1) == 0 ? mutator.Pick(edges) : mutator.Between(INT_MIN, INT_MAX);
                    ASSERT_TRUE(engine::Prefs().SetInt(key, expected));
                    break;
                case 1:
                    ASSERT_TRUE(
                        engine::Prefs().SetFloat(key, static_cast<float>(mutator.Between(-1000, 1000))));
                    break;
                case 2:
                    ASSERT_TRUE(engine::Prefs().SetString(key, mutator.Mutate(mutator.Pick(texts))));
                    break;
                default:
                    ASSERT_TRUE(engine::Prefs().DeleteKey(key));
                    break;
            }
            const bool gold = std::string(key) == "GOLD";
            ASSERT_EQ(gold ? profile.GetGold() : profile.GetGem(), expected);
            const int amount =
                mutator.Between(0, 1) == 0 ? mutator.Pick(edges) : mutator.Between(INT_MIN, INT_MAX);
            if (gold)
                profile.AddGold(amount, "fuzz");
            else
                profile.AddGem(amount, "fuzz");
            const std::int64_t sum = static_cast<std::int64_t>(expected) + amount;
            const int saturated = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
            ASSERT_EQ(gold ? profile.GetGold() : profile.GetGem(), saturated) << expected << " + " << amount;
        }
    }
}

TEST_F(StoredValuesFuzzTest, AnyBlueprintRecordTextIsAKnownKindOrRefused) {
    const std::vector<std::string> corpus = {R"({"resourceType":0,"quantity":3})",
                                             R"({"resourceType":4,"quantity":2147483647})",
                                             R"({"quantity":-2,"resourceType":2})"};
    Mutator mutator(99017, kRecordWords);
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = mutator.Mutate(mutator.Pick(corpus), 1);
        SCOPED_TRACE(text);
        const auto read = game::ReadResourceRecord(text);
        if (!read) {
            ++refused;
            continue;
        }
        const int kind = static_cast<int>(read->resourceType);
        EXPECT_GE(kind, 0);
        EXPECT_LT(kind, game::kResourceTypeCount);
        const std::string written = game::WriteResourceRecord(*read);
        const auto again = game::ReadResourceRecord(written);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->resourceType, read->resourceType);
        EXPECT_EQ(again->quantity, read->quantity);
    }
    EXPECT_GT(refused, kRounds / 20);
    EXPECT_GT(kRounds - refused, kRounds / 20);
}

}  // namespace
