#pragma once
// The stat and cost tables of equipment: what an item of a slot, rarity and level is worth, how
// many levels each rarity has and what every level costs in gold and blueprints. Read once from
// assets/data/equipment/stats.json (maps keyed by member name: "Blueprint_Weapon", "COMMON",
// "ATTACK", ...).
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ResourceType.h"

namespace game {

class Equipment;
class Profile;
class EquipmentDataManager;

// The price of leaving one level.
struct ResourcesUpgrade {
    std::int64_t goldRequired = 0;
    int numberOfResourcesTypeRequired = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ResourcesUpgrade, goldRequired, numberOfResourcesTypeRequired)
};

// One stat of one slot: the value of a new item and the growth per level, both by rarity.
struct BaseStat {
    std::array<int, kRarityCount> bonusAmountPerLevel{};
    std::array<int, kRarityCount> baseStat{};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BaseStat, bonusAmountPerLevel, baseStat)
};

using BaseStatTable = std::array<BaseStat, kStatsTypeCount>;

class DataStats {
public:
    // Entry L of a blueprint's list is the price of going from level L to L + 1; indexed by
    // ResourceType. Built by AutoSetUpgradeResourcesPerLvl.
    std::array<std::vector<ResourcesUpgrade>, kResourceTypeCount> dictUpgradeResourcesPerLvl{};
    // Number of levels of each rarity (10 means levels 0..9, shown 1..10), indexed by Rarity.
    std::array<int, kRarityCount> dictLevelCapRarityBased{};
    // Each slot's stats, indexed by StatsType.
    BaseStatTable dictBaseStats_Weapon{};
    BaseStatTable dictBaseStats_Backpack{};
    BaseStatTable dictBaseStats_Helmet{};
    BaseStatTable dictBaseStats_Armor{};
    BaseStatTable dictBaseStats_Boot{};

    // ----- stats -----
    int GetStatAmount(const Equipment& equipment, StatsType statsType) const;
    // baseStat[rarity] + currentLevel × bonusAmountPerLevel[rarity]; 0 (logged) for a stats type
    // or slot without a table.
    int GetStatAmount(EquipmentType equipmentType, StatsType statsType, Rarity rarity,
                      int currentLevel) const;
    // Null (logged) for a value outside the slots.
    const BaseStatTable* GetBaseStatDictionary(EquipmentType equipmentType) const;
    // The stat a slot adds to the soldier: attack for weapon and backpack, health for the others.
    static StatsType SlotStat(EquipmentType equipmentType);

    // ----- levels and prices -----
    // The highest CurrentLevel an item of that rarity may reach (its number of levels − 1).
    int GetLevelCap(Rarity rarity) const;
    // The price of leaving the item's current level (or `level`); 0 past the end of the list.
    std::int64_t GetGoldRequiredForLevelUp(const Equipment& equipment) const;
    std::int64_t GetGoldRequiredForLevelUp(const Equipment& equipment, int level) const;
    int GetNumberOfResourceTypeRequiredForLevelUp(const Equipment& equipment) const;
    int GetNumberOfResourceTypeRequiredForLevelUp(const Equipment& equipment, int level) const;
    // Whether the player's gold and blueprints pay the next level (the cap is the caller's check).
    bool IsCanLevelUp(const Equipment& equipment, const Profile& profile,
                      const EquipmentDataManager& store) const;
    // Everything paid to bring the item from level 0 to its current level.
    void GetRefundGoldAndResources(const Equipment& equipment, std::int64_t& refundGold,
                                   int& refundResource) const;
    // The most levels the given gold and blueprints buy from the current level without passing
    // the cap, and their exact price.
    int GetGoldAndResourcesRequiredForMaxLevel(const Equipment& equipment, std::int64_t currentGold,
                                               int currentResourceQuantity, std::int64_t& requiredGold,
                                               int& requiredResources) const;

    // ----- table tools -----
    // Fills every blueprint's price list (creating missing ones long enough for a legendary
    // item) from the cost table.
    void AutoSetUpgradeResourcesPerLvl();

private:
    const std::vector<ResourcesUpgrade>* PriceList(const Equipment& equipment) const;
    const ResourcesUpgrade* PriceAt(const Equipment& equipment, int level) const;
};

void from_json(const nlohmann::json& j, DataStats& data);
void to_json(nlohmann::json& j, const DataStats& data);

}  // namespace game
