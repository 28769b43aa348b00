/*
 * Computes what an item is worth and what its levels cost, from tables loaded out of JSON. Stat
 * queries choose the slot's table and then index it by stat and rarity. Price queries go through
 * PriceAt, which chooses the list of the item's blueprint and returns null where no price exists;
 * the single-level queries, the refund and the bulk purchase build on it.
 * AutoSetUpgradeResourcesPerLvl can generate those lists from the cost bands, and needs the level
 * caps filled in first.
 */
#include "game/equipment/DataStats.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/core/KeyedTables.h"
#include "game/data/Profile.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {
namespace {

// The cost table by level reached (counted from 1): gold per level reached, blueprints.
struct CostBand {
    // The last level the band covers, inclusive.
    int upTo;
    // Multiplied by the level reached, so gold rises within a band as well as between bands.
    int goldMultiplier;
    // A flat number per level, the same across the whole band.
    int blueprints;
};
// Must stay sorted by upTo, since BandOf takes the first band that fits. Each band starts one
// above the end of the one before: 1 to 4, 5 to 6, 7 to 9 and so on up to 69.
constexpr CostBand kCostBands[] = {
    {4, 100, 1}, {6, 200, 2}, {9, 300, 3}, {14, 500, 5}, {29, 600, 10}, {49, 700, 15}, {69, 800, 20},
};
// Covers level 70 and up.
constexpr CostBand kTopBand = {std::numeric_limits<int>::max(), 1000, 25};

// Level 5 is past the first band's 4 and within the second's 6, so it gets multiplier 200 and 2
// blueprints.
const CostBand& BandOf(int levelReached) {
    for (const CostBand& band : kCostBands) {
        if (levelReached <= band.upTo)
            return band;
    }
    return kTopBand;
}

// Listed in EquipmentType order. The table arrays in from_json and to_json are paired with these
// names by index and must keep the same order.
constexpr const char* kBaseStatFields[kEquipmentTypeCount] = {
    "dictBaseStats_Weapon", "dictBaseStats_Backpack", "dictBaseStats_Helmet", "dictBaseStats_Armor",
    "dictBaseStats_Boot"};

}  // namespace

// ----- stats -----

int DataStats::GetStatAmount(const Equipment& equipment, StatsType statsType) const {
    return GetStatAmount(equipment.EquipmentType, statsType, equipment.Rarity, equipment.CurrentLevel);
}

// Each index is checked before use, and a failed check gives 0. The level is not checked: base 10
// with a bonus of 3 at level 4 gives 10 + 4 × 3 = 22.
int DataStats::GetStatAmount(EquipmentType equipmentType, StatsType statsType, Rarity rarity,
                             int currentLevel) const {
    const BaseStatTable* table = GetBaseStatDictionary(equipmentType);
    if (table == nullptr)
        return 0;
    const int stat = static_cast<int>(statsType);
    if (stat < 0 || stat >= kStatsTypeCount) {
        engine::log::Error("This stats type {} is not implemented!!", stat);
        return 0;
    }
    const int r = static_cast<int>(rarity);
    if (r < 0 || r >= kRarityCount)
        return 0;
    const BaseStat& base = (*table)[static_cast<std::size_t>(stat)];
    // 32-bit arithmetic as the table is authored; wrap-free for any level an item can reach.
    return static_cast<int>(static_cast<unsigned>(base.baseStat[static_cast<std::size_t>(r)]) +
                            static_cast<unsigned>(currentLevel) *
                                static_cast<unsigned>(base.bonusAmountPerLevel[static_cast<std::size_t>(r)]));
}

const BaseStatTable* DataStats::GetBaseStatDictionary(EquipmentType equipmentType) const {
    switch (equipmentType) {
        case EquipmentType::Weapon:
            return &dictBaseStats_Weapon;
        case EquipmentType::Backpack:
            return &dictBaseStats_Backpack;
        case EquipmentType::Helmet:
            return &dictBaseStats_Helmet;
        case EquipmentType::Armor:
            return &dictBaseStats_Armor;
        case EquipmentType::Boot:
            return &dictBaseStats_Boot;
    }
    // Reached for values that match no case, since each case returns.
    engine::log::Error(
        "This equipment type {} doesn't have a dictionary!!\nIf u want, it's your job to implement it",
        static_cast<int>(equipmentType));
    return nullptr;
}

// A value outside the enum also counts as health.
StatsType DataStats::SlotStat(EquipmentType equipmentType) {
    return equipmentType == EquipmentType::Weapon || equipmentType == EquipmentType::Backpack
               ? StatsType::ATTACK
               : StatsType::HEALTH;
}

// ----- levels and prices -----

int DataStats::GetLevelCap(Rarity rarity) const {
    const int r = static_cast<int>(rarity);
    // The -1 for an unknown rarity lies below level 0, so the purchase loops that run while level
    // < cap buy nothing.
    if (r < 0 || r >= kRarityCount)
        return -1;
    // Ten levels are numbered 0 to 9, so the highest is 9.
    return dictLevelCapRarityBased[static_cast<std::size_t>(r)] - 1;
}

// The list is chosen by the blueprint the item is upgraded with, not by its slot directly.
const std::vector<ResourcesUpgrade>* DataStats::PriceList(const Equipment& equipment) const {
    const int kind = static_cast<int>(equipment.UpgradeBlueprint());
    if (kind < 0 || kind >= kResourceTypeCount)
        return nullptr;
    return &dictUpgradeResourcesPerLvl[static_cast<std::size_t>(kind)];
}

// A list of 9 prices serves levels 0 to 8. Level 9 gives null, as there is nothing further to pay
// for. The pointer is into the list and ends with any resize of it.
const ResourcesUpgrade* DataStats::PriceAt(const Equipment& equipment, int level) const {
    const std::vector<ResourcesUpgrade>* list = PriceList(equipment);
    if (list == nullptr || level < 0 || static_cast<std::size_t>(level) >= list->size())
        return nullptr;
    return &(*list)[static_cast<std::size_t>(level)];
}

std::int64_t DataStats::GetGoldRequiredForLevelUp(const Equipment& equipment) const {
    return GetGoldRequiredForLevelUp(equipment, equipment.CurrentLevel);
}

std::int64_t DataStats::GetGoldRequiredForLevelUp(const Equipment& equipment, int level) const {
    const ResourcesUpgrade* price = PriceAt(equipment, level);
    // A missing price reads as 0, the same as a free level, so callers cannot tell the two apart
    // from the result.
    return price ? price->goldRequired : 0;
}

int DataStats::GetNumberOfResourceTypeRequiredForLevelUp(const Equipment& equipment) const {
    return GetNumberOfResourceTypeRequiredForLevelUp(equipment, equipment.CurrentLevel);
}

int DataStats::GetNumberOfResourceTypeRequiredForLevelUp(const Equipment& equipment, int level) const {
    const ResourcesUpgrade* price = PriceAt(equipment, level);
    return price ? price->numberOfResourcesTypeRequired : 0;
}

// Both currencies must suffice, and having exactly the price is enough. Past the end of the list
// both prices are 0, so the level cap has to be checked before relying on the answer.
bool DataStats::IsCanLevelUp(const Equipment& equipment, const Profile& profile,
                             const EquipmentDataManager& store) const {
    return profile.GetGold() >= GetGoldRequiredForLevelUp(equipment) &&
           store.GetResource(equipment.UpgradeBlueprint()).quantity >=
               GetNumberOfResourceTypeRequiredForLevelUp(equipment);
}

// Adds the prices of levels 0 to CurrentLevel - 1. With the generated prices an item at level 3
// returns 100 + 200 + 300 = 600 gold and 3 blueprints.
void DataStats::GetRefundGoldAndResources(const Equipment& equipment, std::int64_t& refundGold,
                                          int& refundResource) const {
    refundGold = 0;
    long long blueprints = 0;
    for (int level = 0; level < equipment.CurrentLevel; ++level) {
        const ResourcesUpgrade* price = PriceAt(equipment, level);
        // Levels beyond the price list cost nothing, so nothing is refunded for them.
        if (price == nullptr)
            break;
        refundGold += price->goldRequired;
        blueprints += price->numberOfResourcesTypeRequired;
    }
    // The sum is kept in a wider type and limited here, so a large total cannot turn negative in
    // the int result.
    refundResource = static_cast<int>(std::min<long long>(blueprints, std::numeric_limits<int>::max()));
}

// Counts the levels each currency could buy alone, takes the smaller count and reduces both sums
// to it. With the generated prices, from level 0, a cap of 9, 700 gold and 2 blueprints: gold buys
// 3 levels for 600, blueprints buy 2, so the third level's 300 is taken back and the result is 2
// levels for 300 gold and 2 blueprints.
int DataStats::GetGoldAndResourcesRequiredForMaxLevel(const Equipment& equipment, std::int64_t currentGold,
                                                      int currentResourceQuantity, std::int64_t& requiredGold,
                                                      int& requiredResources) const {
    const int from = equipment.CurrentLevel;
    const int cap = GetLevelCap(equipment.Rarity);
    // Levels the gold alone pays for, then the blueprints alone.
    int goldLevels = 0;
    std::int64_t gold = 0;
    // An item already at its cap skips both loops and gets 0 levels at price 0.
    for (int level = from; level < cap; ++level) {
        const ResourcesUpgrade* price = PriceAt(equipment, level);
        // Tested before adding, so the sum never includes a level that could not be paid.
        if (price == nullptr || gold + price->goldRequired > currentGold)
            break;
        gold += price->goldRequired;
        ++goldLevels;
    }
    int blueprintLevels = 0;
    long long blueprints = 0;
    for (int level = from; level < cap; ++level) {
        const ResourcesUpgrade* price = PriceAt(equipment, level);
        if (price == nullptr || blueprints + price->numberOfResourcesTypeRequired > currentResourceQuantity)
            break;
        blueprints += price->numberOfResourcesTypeRequired;
        ++blueprintLevels;
    }
    // Both must pay: take back what the richer side bought beyond the poorer one.
    const int levels = std::min(goldLevels, blueprintLevels);
    // PriceAt cannot be null here, because the levels walked back were all priced in the counting
    // loops. At most one of the two loops runs, the one of the currency that reached further.
    for (int level = from + goldLevels - 1; level >= from + levels; --level)
        gold -= PriceAt(equipment, level)->goldRequired;
    for (int level = from + blueprintLevels - 1; level >= from + levels; --level)
        blueprints -= PriceAt(equipment, level)->numberOfResourcesTypeRequired;
    requiredGold = gold;
    requiredResources = static_cast<int>(blueprints);
    return levels;
}

// ----- table tools -----

void DataStats::AutoSetUpgradeResourcesPerLvl() {
    // A legendary cap of 10 gives 9 prices, since the last level is never left. Lists that already
    // have entries keep their length and have their prices overwritten.
    const int legendaryLevels = dictLevelCapRarityBased[static_cast<std::size_t>(Rarity::LEGENDARY)];
    for (auto& list : dictUpgradeResourcesPerLvl) {
        if (list.empty() && legendaryLevels > 1)
            list.resize(static_cast<std::size_t>(legendaryLevels - 1));
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Entry i pays for leaving level i, and the cost bands count the level reached. Entry
            // 4 therefore reaches level 5 and costs 5 × 200 = 1000 gold and 2 blueprints.
            const int reached = static_cast<int>(i) + 1;
            const CostBand& band = BandOf(reached);
            list[i].goldRequired = static_cast<std::int64_t>(reached) * band.goldMultiplier;
            list[i].numberOfResourcesTypeRequired = band.blueprints;
        }
    }
}

void from_json(const nlohmann::json& j, DataStats& data) {
    data = DataStats{};
    // items() also walks arrays and single values, so the type is tested first to report the real
    // problem.
    if (!j.is_object())
        throw std::runtime_error("the stat table is not an object");
    for (const auto& [key, value] : j.items()) {
        bool known = key == "dictUpgradeResourcesPerLvl" || key == "dictLevelCapRarityBased";
        // The slot field names come from the shared list, so they need no second copy here.
        for (const char* field : kBaseStatFields)
            known = known || key == field;
        if (!known)
            throw std::runtime_error(key + " is not a stat table field");
    }
    ReadByName<ResourceType>(j, "dictUpgradeResourcesPerLvl", data.dictUpgradeResourcesPerLvl,
                             &ResourceTypeName);
    ReadByName<Rarity>(j, "dictLevelCapRarityBased", data.dictLevelCapRarityBased, &RarityName);
    BaseStatTable* tables[kEquipmentTypeCount] = {&data.dictBaseStats_Weapon, &data.dictBaseStats_Backpack,
                                                  &data.dictBaseStats_Helmet, &data.dictBaseStats_Armor,
                                                  &data.dictBaseStats_Boot};
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot)
        ReadByName<StatsType>(j, kBaseStatFields[slot], *tables[slot], &StatsTypeName);
    // Runs after the read, so a cap still at its initial 0 is refused as well. The minimum of 1
    // keeps GetLevelCap at 0 or more for every rarity.
    for (int r = 0; r < kRarityCount; ++r) {
        if (data.dictLevelCapRarityBased[static_cast<std::size_t>(r)] < 1)
            throw std::runtime_error("dictLevelCapRarityBased." + RarityName(static_cast<Rarity>(r)) +
                                     " must be 1 or more levels");
    }
}

void to_json(nlohmann::json& j, const DataStats& data) {
    j = nlohmann::json::object();
    WriteByName<ResourceType>(j, "dictUpgradeResourcesPerLvl", data.dictUpgradeResourcesPerLvl,
                              &ResourceTypeName);
    WriteByName<Rarity>(j, "dictLevelCapRarityBased", data.dictLevelCapRarityBased, &RarityName);
    // Same slot order as kBaseStatFields, as in from_json; a swap in one place would store a table
    // under another slot's name.
    const BaseStatTable* tables[kEquipmentTypeCount] = {
        &data.dictBaseStats_Weapon, &data.dictBaseStats_Backpack, &data.dictBaseStats_Helmet,
        &data.dictBaseStats_Armor, &data.dictBaseStats_Boot};
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot)
        WriteByName<StatsType>(j, kBaseStatFields[slot], *tables[slot], &StatsTypeName);
}

}  // namespace game
