/*
 * Keeps the player's level progress and turns it into the build index of a scene. The current type
 * selects a LevelTypeInfo through Info, and its 1-based level is added to the type's start index
 * from the LevelConstraint. Advance moves a level and wraps it by the constraint's level count;
 * IncreaseLevel and both SetLevel overloads finish with Save. The constraint lookups throw for a
 * type without a start index, which ClampToLevelCounts catches in order to skip that type.
 */
#include "game/core/NimbraDataLevel.h"

#include <algorithm>
#include <stdexcept>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/data/LevelRecordJson.h"
#include "game/data/PlayerDataManager.h"

namespace game {

std::string LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::Normal:
            return "Normal";
    }
    // An out-of-range value is named by its number, as enumeration names of unknown values are.
    return std::to_string(static_cast<int>(type));
}

// Compares against LevelTypeName, so both directions share one set of names. `type` is left
// untouched when nothing matches, and a number such as "5", the name of an unknown value, is not
// read back.
bool LevelTypeFromName(const std::string& name, LevelType& type) {
    for (int i = 0; i < kLevelTypeCount; ++i) {
        if (LevelTypeName(static_cast<LevelType>(i)) == name) {
            type = static_cast<LevelType>(i);
            return true;
        }
    }
    return false;
}

NimbraDataLevel::NimbraDataLevel(LevelConstraint constraint) : levelConstraint(std::move(constraint)) {
    for (int i = 0; i < kLevelTypeCount; ++i) {
        const auto type = static_cast<LevelType>(i);
        levelTypesIndex.emplace(type, LevelTypeInfo(type));
    }
}

int LevelConstraint::GetStartIndex(LevelType type) const {
    // A negative value turns into a huge index here, so the one bounds check rejects it too.
    const auto index = static_cast<std::size_t>(type);
    if (index >= startIndexes.size()) {
        throw std::invalid_argument("startIndexes has less values than LevelType. There should be " +
                                    std::to_string(kLevelTypeCount) + " values.");
    }
    return startIndexes[index];
}

// A type's levels end where the next type starts; the last type ends at endIndex or at the end of
// the build list. With startIndexes {2}, an endIndex of 12 gives 10 levels, and an endIndex of -1
// with 15 scenes gives 13.
int LevelConstraint::GetLevelCount(LevelType type) const {
    const auto index = static_cast<std::size_t>(type);
    if (index >= startIndexes.size()) {
        throw std::invalid_argument("startIndexes lacks a value for " + LevelTypeName(type));
    }
    const int start = startIndexes[index];
    if (start == -1)
        return -1;
    if (index + 1 == startIndexes.size()) {
        const int end = endIndex >= 0                  ? endIndex
                        : engine::Engine::HasCurrent() ? engine::Scenes().sceneCountInBuildSettings()
                                                       : 0;
        return end - start;
    }
    return startIndexes[index + 1] - start;
}

int LevelConstraint::GetMinStartIndex() {
    // -1 doubles as "not computed", so a list whose smallest entry is -1 is searched again on each
    // call. Once another value is cached, later changes to startIndexes do not affect it.
    if (startIndex == -1 && !startIndexes.empty()) {
        startIndex = *std::min_element(startIndexes.begin(), startIndexes.end());
    }
    return startIndex;
}

LevelTypeInfo& NimbraDataLevel::Info(LevelType type) {
    // A record saved by an older build may lack newer types.
    for (int i = 0; i < kLevelTypeCount; ++i) {
        const auto t = static_cast<LevelType>(i);
        if (!levelTypesIndex.count(t))
            levelTypesIndex.emplace(t, LevelTypeInfo(t));
    }
    auto it = levelTypesIndex.find(type);
    // Reached for a value outside the enumeration, which gets its own entry so that there is
    // something to refer to. Map references stay valid when other entries are added.
    if (it == levelTypesIndex.end())
        it = levelTypesIndex.emplace(type, LevelTypeInfo(type)).first;
    return it->second;
}

LevelConstraint& NimbraDataLevel::GetLevelConstraint() {
    if (!m_hasConstraint) {
        engine::log::Error("levelConstraint is not set, using default values!");
        levelConstraint = LevelConstraint{};
        m_hasConstraint = true;
    }
    return levelConstraint;
}

void NimbraDataLevel::SetLevelConstraint(const LevelConstraint& constraint) {
    levelConstraint = constraint;
    m_hasConstraint = true;
}

// Wraps to the first type after the last; with Normal as the single type the result is Normal
// again.
LevelType NimbraDataLevel::GetNextLevelType() const {
    const int next = static_cast<int>(levelType) + 1;
    return next >= kLevelTypeCount ? static_cast<LevelType>(0) : static_cast<LevelType>(next);
}

int NimbraDataLevel::GetBuildIndex() {
    LevelConstraint& constraint = GetLevelConstraint();
    int start = constraint.GetStartIndex(levelType);
    // A start index of 0 counts as no levels, just like -1. The switch to the next type changes
    // the record in memory but is not saved here. With a single type the second lookup finds the
    // same value, so the result is -1.
    if (start <= 0) {
        levelType = GetNextLevelType();
        start = constraint.GetStartIndex(levelType);
        if (start <= 0)
            return -1;
    }
    // Level 1 is the start scene itself: start index 2 and level 3 give 2 + 3 - 1 = 4.
    return start + GetCurrentLevel() - 1;
}

void NimbraDataLevel::Advance(LevelTypeInfo& info) {
    info.currentLevel += 1;
    info.maxLevel = std::max(info.maxLevel, info.currentLevel);
    // The wrap tests the highest level, not the current one. With 10 levels, the step from 9 to 10
    // stays at 10; the next makes 11, and both numbers return to 1.
    if (GetLevelConstraint().GetLevelCount(info.levelType) < info.maxLevel) {
        info.currentLevel = 1;
        info.maxLevel = 1;
    }
}

void NimbraDataLevel::IncreaseLevel() {
    displayLevel += 1;
    // Must run before the type switch, because Current() follows levelType. The display number
    // does not wrap: ten wins from a fresh record with 10 levels show 11 while the level is 1
    // again.
    Advance(Current());
    levelType = GetNextLevelType();
    Save();
}

void NimbraDataLevel::SetLevel(LevelType type, bool increment) {
    // Advances the type being selected, which need not be the one current until now.
    if (increment)
        Advance(Info(type));
    levelType = type;
    Save();
}

void NimbraDataLevel::SetLevel(LevelType type, int level) {
    const int count = GetLevelConstraint().GetLevelCount(type);
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs ordered bounds and
    // the count can be -1. With 10 levels a request for 15 gives 10.
    Info(type).currentLevel = std::clamp(level, 1, std::max(1, count));
    levelType = type;
    Save();
}

bool NimbraDataLevel::ClampToLevelCounts(const LevelConstraint& constraint) {
    bool changed = false;
    for (auto& [type, info] : levelTypesIndex) {
        int count = -1;
        try {
            count = constraint.GetLevelCount(type);
        } catch (const std::invalid_argument&) {
            continue;
        }
        if (count < 1)
            continue;
        // With 10 levels, a stored 12 becomes 10 and a stored 0 becomes 1.
        if (info.currentLevel < 1 || info.currentLevel > count) {
            const int clamped = std::clamp(info.currentLevel, 1, count);
            engine::log::Warning("DataLevel: {} level {} is outside 1..{}; playing level {}",
                                 LevelTypeName(type), info.currentLevel, count, clamped);
            info.currentLevel = clamped;
            changed = true;
        }
        // Advance wraps whenever the highest level exceeds the count, so a leftover 12 with 10
        // levels would send the next advance back to 1 even from level 3.
        if (info.maxLevel > count) {
            engine::log::Warning("DataLevel: {} highest level {} is beyond the last level {}; keeping {}",
                                 LevelTypeName(type), info.maxLevel, count, count);
            info.maxLevel = count;
            changed = true;
        }
    }
    return changed;
}

void NimbraDataLevel::Save() {
    if (PlayerDataManager* data = PlayerDataManager::Instance()) {
        // The lock is empty when no shared_ptr owns this record. The data manager then gets a
        // copy, which later changes to this object do not reach.
        std::shared_ptr<NimbraDataLevel> self = weak_from_this().lock();
        data->SetDataLevel(self ? self : std::make_shared<NimbraDataLevel>(*this));
        return;
    }
    // No data store object (tools, tests): the record still reaches the store.
    if (engine::Engine::HasCurrent() && engine::Engine::Current().GetSubsystem<engine::StoreSubsystem>()) {
        engine::Prefs().SetString("DataLevel", WriteLevelRecord(*this));
    }
}

}  // namespace game
