// The authored data assets (equipment catalogue, stat tables, rarity looks, blueprints, player
// stats, wheel, end-of-level rewards) read after seeded mutations of the shipped files: a file
// that cannot be read fails with an error naming it (the owner then logs it and goes on without
// the asset), and one that reads answers every lookup the game makes without crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/data/PlayerStatData.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/DataRarityEffect.h"
#include "game/equipment/DataStats.h"
#include "game/equipment/Equipment.h"
#include "game/ui/DataLuckyWheel.h"
#include "game/ui/DataRewardEndGame.h"
#include "support/GameFixture.h"
#include "support/Mutator.h"
#include "support/TempDir.h"

namespace {

using namespace game;
using testing_support::Mutator;

// Big files take many edits to stay interesting, and each round parses the whole file.
constexpr int kRounds = 400;

// A file that cannot be opened gives an empty string and no error here, so the caller has to check
// for empty text.
std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads `relative` as T through a fresh database (the cache holds one reading per path) and
// asks the read asset what the game asks of it; false when the reading failed.
template <class T>
bool ReadAndUse(const std::filesystem::path& root, const std::string& relative,
                const std::function<void(const T&)>& use) {
    engine::AssetDatabase assets(root);
    std::shared_ptr<const T> data;
    try {
        data = assets.LoadData<T>(relative);
    } catch (const engine::LoadError& e) {
        // The error must carry the same relative path that was asked for, not the full path under
        // the root.
        EXPECT_EQ(e.file(), relative);
        return false;
    }
    // A null result without an error is a test failure of its own, and the check below keeps it
    // from being dereferenced.
    EXPECT_TRUE(data);
    if (data)
        use(*data);
    return data != nullptr;
}

// Each template the catalogue lists must be found again by its own id under the same type, even
// when a mutation has changed or repeated ids. The other lookups only have to return.
void UseCatalogue(const DataItemTemplate& catalogue) {
    engine::Random random;
    for (int t = 0; t < kEquipmentTypeCount; ++t) {
        const auto type = static_cast<EquipmentType>(t);
        for (const ItemTemplate& item : catalogue.Templates(type))
            EXPECT_EQ(catalogue.FindTemplate(type, item.Id) != nullptr, true) << item.Id;
        // The result is ignored on purpose: an unknown id and a random pick from a possibly empty
        // list just have to come back without a crash.
        catalogue.FindTemplate(type, "NO SUCH ITEM");
        catalogue.GetRandomItemTemplate(type, random);
    }
    for (int w = -1; w <= 9; ++w)
        catalogue.FindWeaponTemplate(static_cast<WeaponType>(w));
}

// Walks each combination of rarity, equipment type and stat. The numbers returned are not checked,
// since mutated tables have no right answer.
void UseStats(const DataStats& stats) {
    for (int r = 0; r < kRarityCount; ++r) {
        const auto rarity = static_cast<Rarity>(r);
        const int cap = stats.GetLevelCap(rarity);
        for (int t = 0; t < kEquipmentTypeCount; ++t) {
            for (int s = 0; s < kStatsTypeCount; ++s) {
                // Covers both ends of the level range and beyond: with a cap of 30 the levels
                // asked are -1, 0, 30, 31 and 100000.
                for (int level : {-1, 0, cap, cap + 1, 100000}) {
                    stats.GetStatAmount(static_cast<EquipmentType>(t), static_cast<StatsType>(s), rarity,
                                        level);
                }
            }
            // A mutated cap can be negative, so the item's level is held at 0 or more. At its cap
            // the item has the most to refund.
            Equipment item("", false, std::max(cap, 0), static_cast<EquipmentType>(t), rarity);
            stats.GetGoldRequiredForLevelUp(item);
            stats.GetNumberOfResourceTypeRequiredForLevelUp(item);
            std::int64_t gold = 0, needGold = 0;
            int resources = 0, needResources = 0;
            stats.GetRefundGoldAndResources(item, gold, resources);
            // Going back to level 0 makes the next call cover the whole climb to the top level,
            // after the refund was asked at the cap.
            item.CurrentLevel = 0;
            stats.GetGoldAndResourcesRequiredForMaxLevel(item, 1000000, 1000, needGold, needResources);
        }
    }
}

void UsePlayerStats(const PlayerStatData& data) {
    for (int t = 0; t < kUpgradeStatTypeCount; ++t) {
        const auto type = static_cast<UpgradeStatType>(t);
        // Taken from the table as read, so the levels below straddle its real end. With an empty
        // list this is 0, and levels - 1 asks for -1 again, which does no harm.
        const int levels = static_cast<int>(data.Levels(type).size());
        for (int level : {-1, 0, 1, levels - 1, levels, 100000})
            data.GetPlayerStatAtLevel(type, level);
        data.GetStatDefault(type);
    }
}

void UseRarityEffect(const DataRarityEffect& data) {
    for (int e = 0; e < kEffectTypeCount; ++e) {
        for (int r = 0; r < kRarityCount; ++r)
            data.GetEffectDes(static_cast<EffectType>(e), static_cast<Rarity>(r));
    }
}

// The drawn id has to be a valid index into the reward list, whatever the weights have become. For
// an empty list the upper bound is max(0 - 1, 0) = 0, so 0 is the one answer accepted. The size is
// cast to int before the subtraction, because an unsigned 0 - 1 would wrap to a huge number.
void UseWheel(const DataLuckyWheel& wheel) {
    const int id = wheel.GetIdLuckyWheel();
    EXPECT_GE(id, 0);
    EXPECT_LE(id, std::max(static_cast<int>(wheel.ListDataRewrds.size()) - 1, 0));
}

// Looks up an icon for the kind and id of each reward as read, including kinds and ids that a
// mutation has altered.
void UseRewards(const DataRewardEndGame& rewards) {
    for (const RewardEndGame& reward : rewards.Datas)
        rewards.GetIcon(reward.Kind(), reward.Id);
}

// Hides the asset's C++ type behind one signature, so assets of different types fit in one list
// and share one loop.
struct Asset {
    const char* file;
    std::function<bool(const std::filesystem::path&, const std::string&)> read;
};

// Binds a type and its use function into an Asset. T is named by the caller and cannot be left to
// deduction when a lambda is passed, since a lambda converts to the function pointer only once T
// is known.
template <class T>
Asset Entry(const char* file, void (*use)(const T&)) {
    return {file, [use](const std::filesystem::path& root, const std::string& relative) {
                return ReadAndUse<T>(root, relative, use);
            }};
}

class DataAssetFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        // The logger is shared by the whole process, so its level is kept here and put back in
        // TearDown. Otherwise later tests would run with their warnings silenced.
        m_logLevel = engine::log::Logger()->level();
        engine::log::Logger()->set_level(spdlog::level::critical);  // thousands of expected errors
    }
    void TearDown() override { engine::log::Logger()->set_level(m_logLevel); }

    spdlog::level::level_enum m_logLevel{};
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(DataAssetFuzzTest, AnyMutatedDataFileReadsAndAnswersOrFailsNamingTheFile) {
    const std::vector<Asset> assets = {
        Entry<DataItemTemplate>("data/equipment/item_templates.json", UseCatalogue),
        Entry<DataStats>("data/equipment/stats.json", UseStats),
        Entry<DataRarityEffect>("data/equipment/rarity_effect.json", UseRarityEffect),
        Entry<DataResources>("data/equipment/resources.json", [](const DataResources&) {}),
        Entry<PlayerStatData>("data/player_stats.json", UsePlayerStats),
        Entry<DataLuckyWheel>("data/lucky_wheel.json", UseWheel),
        Entry<DataRewardEndGame>("data/reward_end_game.json", UseRewards),
    };
    // An ofstream does not create folders. Making the deeper one also makes data, where the other
    // files go.
    std::filesystem::create_directories(dir.path() / "data/equipment");
    // The fixed seed repeats the same edits on each run, so a failing round can be reproduced. One
    // mutator serves the whole list, so adding or reordering assets changes the edits that later
    // ones get.
    Mutator mutator(20260710, {"\"Id\"", "\"Rarity\"", "\"EquipmentType\"", "\"statType\"", "\"Type\""});
    for (const Asset& asset : assets) {
        SCOPED_TRACE(asset.file);
        const std::string shipped = ReadShipped(asset.file);
        ASSERT_FALSE(shipped.empty());
        // The untouched file must read first, or failures in the rounds would say nothing about
        // the mutations.
        ASSERT_TRUE(asset.read(ZD_SOURCE_ASSETS_DIR, asset.file)) << "the shipped file reads";
        int failed = 0;
        for (int round = 0; round < kRounds; ++round) {
            // Each round starts again from the shipped text, so damage does not pile up from round
            // to round.
            const std::string text = mutator.Mutate(shipped, 8);
            // The stream is a temporary that closes at the end of this statement, so the whole
            // text is on disk before the read below.
            std::ofstream(dir.path() / asset.file, std::ios::binary | std::ios::trunc) << text;
            if (!asset.read(dir.path(), asset.file))
                ++failed;
            // The checks inside the read do not stop the test by themselves. This ends it at the
            // first bad round and reports which one, instead of repeating the failure hundreds of
            // times.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "round " << round << " of " << asset.file;
                return;
            }
        }
        // Both sides of the reader are reached.
        EXPECT_GT(failed, 0);
        // With 400 rounds the count must lie between 1 and 399. At 0 the error path was not tried,
        // and at 400 no mutated file got as far as the lookups.
        EXPECT_LT(failed, kRounds);
    }
}

}  // namespace
