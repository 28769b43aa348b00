#pragma once
// The soldier's permanent stats: the level table of health, defence and attack (the value and
// the gold price of every upgrade level), read once from assets/data/player_stats.json, and the
// stored upgrade levels and totals.
//
// Stored values:
//   "PlayerHealthLevel", "PlayerDefenseLevel", "PlayerAttackLevel"   int, default 0
//   "PlayerTotalHealth", "PlayerTotalDefense", "PlayerTotalATK"     float, default: the stat's
//                                                                    defaultStatValue
// The totals are what a level plays with; the equipment screen recomputes the attack and health
// totals from the upgrade levels and the equipped items. Nothing forms the defence total, so it
// stays at its default.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/GameEvents.h"

namespace game {

// One upgrade level of a stat.
struct PlayerStatBonus {
    // 1-based number shown to designers.
    int level = 1;
    // Gold price of buying the next level while at this one.
    int cost = 0;
    // The stat's value at this level.
    int stat = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PlayerStatBonus, level, cost, stat)
};

struct DefaultStatSettings {
    UpgradeStatType statType = UpgradeStatType::Health;
    int defaultCostValue = 0;
    int defaultStatValue = 0;
};

inline constexpr int kUpgradeStatTypeCount = 3;

// The name of a stat as written in the table ("Health", "Defense", "Attack").
std::string UpgradeStatTypeName(UpgradeStatType type);

class PlayerStatData {
public:
    // Per stat (indexed by UpgradeStatType), one entry per upgrade level; index = level.
    std::array<std::vector<PlayerStatBonus>, kUpgradeStatTypeCount> dictStatTemplates{};
    std::vector<DefaultStatSettings> defaultStatSettings;

    static constexpr const char* kHealthLevelKey = "PlayerHealthLevel";
    static constexpr const char* kDefenseLevelKey = "PlayerDefenseLevel";
    static constexpr const char* kAttackLevelKey = "PlayerAttackLevel";
    static constexpr const char* kTotalHealthKey = "PlayerTotalHealth";
    static constexpr const char* kTotalDefenseKey = "PlayerTotalDefense";
    static constexpr const char* kTotalAttackKey = "PlayerTotalATK";

    // ----- levels -----
    // The stored level; 0 when never set or for a value outside the stats.
    static int GetPlayerStatLevel(UpgradeStatType type);
    // Ignores a value outside the stats.
    static void SetPlayerStatLevel(UpgradeStatType type, int level);
    // The list of one stat's levels; empty for a value outside the stats.
    const std::vector<PlayerStatBonus>& Levels(UpgradeStatType type) const;
    // The stat at that level; a level past the table reads its last entry, a negative one the first.
    float GetPlayerStatAtLevel(UpgradeStatType type, int level) const;
    // The stat's defaultStatValue; 0 with a warning when the table has none.
    int GetStatDefault(UpgradeStatType type) const;

    // ----- totals used in play -----
    float GetTotalATK() const;
    float GetTotalHealth() const;
    float GetTotalDefense() const;
    static void SetTotalATK(float value);
    static void SetTotalHealth(float value);
    static void SetTotalDefense(float value);

    // ----- table tools -----
    void AutoAddMorePlayerStat();
    void AutoSetLevelOfStat();
    void AutoSetCostOfStat();
    void AutoSetIndexOfStat();
    void SetDefaultValuesForStatTypes();
    void SetStatForType(UpgradeStatType type, int startingValue, int increasePerLevel);
    void AutoClearAllStatsForKey();

private:
    const DefaultStatSettings* FindDefault(UpgradeStatType type) const;
};

void from_json(const nlohmann::json& j, DefaultStatSettings& settings);
void to_json(nlohmann::json& j, const DefaultStatSettings& settings);
// dictStatTemplates is an object keyed by stat name; unknown fields or stats fail the load.
void from_json(const nlohmann::json& j, PlayerStatData& data);
void to_json(nlohmann::json& j, const PlayerStatData& data);

}  // namespace game
