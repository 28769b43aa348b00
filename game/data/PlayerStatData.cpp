/*
 * Keeps the level table of the three stats in memory, converts it to and from JSON, and stores the
 * player's upgrade levels and totals in the engine's preferences, apart from the table. A load
 * resets the object, fills the level lists and defaults, and then refuses a table in which a stat
 * has no levels. The total getters fall back on the loaded defaults when no total is stored, so
 * the table should be loaded before they are called. The table tools change the lists in memory
 * and write neither preferences nor JSON.
 */
#include "game/data/PlayerStatData.h"

#include <stdexcept>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/core/KeyedTables.h"

namespace game {
namespace {

// Maps a stat to its preference key. A value cast from a number outside the enum matches no case
// and gives nullptr, which both level accessors test before they touch the preferences.
const char* LevelKey(UpgradeStatType type) {
    switch (type) {
        case UpgradeStatType::Health:
            return PlayerStatData::kHealthLevelKey;
        case UpgradeStatType::Defense:
            return PlayerStatData::kDefenseLevelKey;
        case UpgradeStatType::Attack:
            return PlayerStatData::kAttackLevelKey;
    }
    return nullptr;
}

// Levels returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<PlayerStatBonus> kNoLevels;

}  // namespace

std::string UpgradeStatTypeName(UpgradeStatType type) {
    switch (type) {
        case UpgradeStatType::Health:
            return "Health";
        case UpgradeStatType::Defense:
            return "Defense";
        case UpgradeStatType::Attack:
            return "Attack";
    }
    // A value outside the enum becomes its number, so 7 gives "7" and a warning can still identify
    // it.
    return std::to_string(static_cast<int>(type));
}

// ----- levels -----

int PlayerStatData::GetPlayerStatLevel(UpgradeStatType type) {
    const char* key = LevelKey(type);
    return key ? engine::Prefs().GetInt(key, 0) : 0;
}

void PlayerStatData::SetPlayerStatLevel(UpgradeStatType type, int level) {
    // The level itself is stored unchecked; GetPlayerStatAtLevel does the clamping when it is
    // used.
    if (const char* key = LevelKey(type))
        engine::Prefs().SetInt(key, level);
}

const std::vector<PlayerStatBonus>& PlayerStatData::Levels(UpgradeStatType type) const {
    const int index = static_cast<int>(type);
    // The enum's number is the array index. It is checked while still signed, because a negative
    // number cast to size_t would turn into a huge index.
    if (index < 0 || index >= kUpgradeStatTypeCount)
        return kNoLevels;
    return dictStatTemplates[static_cast<std::size_t>(index)];
}

float PlayerStatData::GetPlayerStatAtLevel(UpgradeStatType type, int level) const {
    const std::vector<PlayerStatBonus>& levels = Levels(type);
    // This must come first: on an empty list, size() - 1 below would wrap around to the largest
    // size_t.
    if (levels.empty())
        return 0.0f;
    // A stored level from an edited save or a shortened table must not read past the list.
    const std::size_t index = level < 0 ? 0 : std::min(static_cast<std::size_t>(level), levels.size() - 1);
    // With 10 entries, level 3 reads index 3, level 25 reads index 9 and level -2 reads index 0.
    return static_cast<float>(levels[index].stat);
}

// The first match wins, so a later duplicate of a statType has no effect. The result points into
// defaultStatSettings and must not be kept across a change to that vector.
const DefaultStatSettings* PlayerStatData::FindDefault(UpgradeStatType type) const {
    for (const DefaultStatSettings& s : defaultStatSettings) {
        if (s.statType == type)
            return &s;
    }
    return nullptr;
}

int PlayerStatData::GetStatDefault(UpgradeStatType type) const {
    if (const DefaultStatSettings* s = FindDefault(type))
        return s->defaultStatValue;
    engine::log::Warning("No default value found for {}. Set default value manually.",
                         UpgradeStatTypeName(type));
    return 0;
}

// ----- totals -----

float PlayerStatData::GetTotalATK() const {
    // The fallback is worked out before the call, so a missing attack default logs its warning
    // even when a total is stored. The other two getters behave the same way.
    return engine::Prefs().GetFloat(kTotalAttackKey,
                                    static_cast<float>(GetStatDefault(UpgradeStatType::Attack)));
}

float PlayerStatData::GetTotalHealth() const {
    return engine::Prefs().GetFloat(kTotalHealthKey,
                                    static_cast<float>(GetStatDefault(UpgradeStatType::Health)));
}

float PlayerStatData::GetTotalDefense() const {
    return engine::Prefs().GetFloat(kTotalDefenseKey,
                                    static_cast<float>(GetStatDefault(UpgradeStatType::Defense)));
}

void PlayerStatData::SetTotalATK(float value) {
    engine::Prefs().SetFloat(kTotalAttackKey, value);
}

void PlayerStatData::SetTotalHealth(float value) {
    engine::Prefs().SetFloat(kTotalHealthKey, value);
}

void PlayerStatData::SetTotalDefense(float value) {
    engine::Prefs().SetFloat(kTotalDefenseKey, value);
}

// ----- table tools -----

void PlayerStatData::AutoAddMorePlayerStat() {
    for (auto& levels : dictStatTemplates) {
        // Taken before the pushes, so the numbering continues from the list: 10 entries gain
        // levels 11 to 15. Their cost and stat stay 0 until other tools fill them.
        const int next = static_cast<int>(levels.size()) + 1;
        for (int i = 0; i < 5; ++i)
            levels.push_back(PlayerStatBonus{next + i, 0, 0});
    }
}

void PlayerStatData::AutoSetLevelOfStat() {
    for (auto& levels : dictStatTemplates) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i].level = static_cast<int>(i) + 1;
    }
}

// Prices rise by 50 per entry: index 0 costs 50, index 1 costs 100 and index 9 costs 500. The
// first entry is overwritten too, so run SetDefaultValuesForStatTypes afterwards if
// defaultCostValue is to apply.
void PlayerStatData::AutoSetCostOfStat() {
    for (auto& levels : dictStatTemplates) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i].cost = 50 + 50 * static_cast<int>(i);
    }
}

// Rebuilds each stat's values from its default. A health default of 100 gives 100, 120, 140 and so
// on; a missing default logs a warning and starts the list at 0.
void PlayerStatData::AutoSetIndexOfStat() {
    SetStatForType(UpgradeStatType::Health, GetStatDefault(UpgradeStatType::Health), 20);
    SetStatForType(UpgradeStatType::Defense, GetStatDefault(UpgradeStatType::Defense), 1);
    SetStatForType(UpgradeStatType::Attack, GetStatDefault(UpgradeStatType::Attack), 1);
}

void PlayerStatData::SetDefaultValuesForStatTypes() {
    for (int t = 0; t < kUpgradeStatTypeCount; ++t) {
        const auto type = static_cast<UpgradeStatType>(t);
        const DefaultStatSettings* s = FindDefault(type);
        // A missing default skips that one stat and leaves its first entry as it was.
        if (s == nullptr) {
            engine::log::Warning("No default value found for {}. Set default value manually.",
                                 UpgradeStatTypeName(type));
            continue;
        }
        auto& levels = dictStatTemplates[static_cast<std::size_t>(t)];
        // Calling front() on an empty vector is undefined, so a stat without levels is passed
        // over.
        if (!levels.empty()) {
            levels.front().stat = s->defaultStatValue;
            levels.front().cost = s->defaultCostValue;
        }
    }
}

void PlayerStatData::SetStatForType(UpgradeStatType type, int startingValue, int increasePerLevel) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kUpgradeStatTypeCount)
        return;
    int value = startingValue;
    for (PlayerStatBonus& bonus : dictStatTemplates[static_cast<std::size_t>(index)]) {
        // Written before the increase, so the first entry gets startingValue itself: a start of 5
        // and a step of 2 give 5, 7, 9.
        bonus.stat = value;
        value += increasePerLevel;
    }
}

// Empties the lists but keeps defaultStatSettings. Refill them before saving, because from_json
// rejects a stat without levels.
void PlayerStatData::AutoClearAllStatsForKey() {
    for (auto& levels : dictStatTemplates)
        levels.clear();
}

void from_json(const nlohmann::json& j, DefaultStatSettings& settings) {
    RejectUnknownFields(j, {"statType", "defaultCostValue", "defaultStatValue"}, "default stat settings");
    // Read as an int and checked before the cast, since the cast would accept numbers that name no
    // stat. A missing statType throws, while the two values below fall back to 0.
    const int type = j.at("statType").get<int>();
    if (type < 0 || type >= kUpgradeStatTypeCount)
        throw std::runtime_error("statType " + std::to_string(type) + " names no stat (0 to 2)");
    settings.statType = static_cast<UpgradeStatType>(type);
    settings.defaultCostValue = j.value("defaultCostValue", 0);
    settings.defaultStatValue = j.value("defaultStatValue", 0);
}

void to_json(nlohmann::json& j, const DefaultStatSettings& settings) {
    // The stat is written as its number because from_json reads an int here, unlike the level
    // lists, which are keyed by name.
    j = nlohmann::json{{"statType", static_cast<int>(settings.statType)},
                       {"defaultCostValue", settings.defaultCostValue},
                       {"defaultStatValue", settings.defaultStatValue}};
}

void from_json(const nlohmann::json& j, PlayerStatData& data) {
    // Starting blank keeps data of an earlier load from surviving where j lacks a field. If a
    // later step throws, the previous contents are already gone.
    data = PlayerStatData{};
    RejectUnknownFields(j, {"dictStatTemplates", "defaultStatSettings"}, "player stat table");
    ReadByName<UpgradeStatType>(j, "dictStatTemplates", data.dictStatTemplates, &UpgradeStatTypeName);
    // This field may be absent; the defaults then stay empty and GetStatDefault answers 0 with a
    // warning.
    if (auto it = j.find("defaultStatSettings"); it != j.end())
        data.defaultStatSettings = it->get<std::vector<DefaultStatSettings>>();
    // Checked after the read, so an empty list stops the load here instead of making
    // GetPlayerStatAtLevel quietly return 0 later.
    for (int t = 0; t < kUpgradeStatTypeCount; ++t) {
        if (data.dictStatTemplates[static_cast<std::size_t>(t)].empty())
            throw std::runtime_error("dictStatTemplates." +
                                     UpgradeStatTypeName(static_cast<UpgradeStatType>(t)) + " has no levels");
    }
}

void to_json(nlohmann::json& j, const PlayerStatData& data) {
    j = nlohmann::json::object();
    WriteByName<UpgradeStatType>(j, "dictStatTemplates", data.dictStatTemplates, &UpgradeStatTypeName);
    j["defaultStatSettings"] = data.defaultStatSettings;
}

}  // namespace game
