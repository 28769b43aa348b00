#pragma once
// The player's level record as data: which level type is current, the number shown to the player
// and the progress per level type. The level rules that move these numbers (advance, wrap, build
// index) belong to the levels code; the data store only saves and loads this record.
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace game {

enum class LevelType { Normal = 0 };
inline constexpr int kLevelTypeCount = 1;

// The enumeration name, as used for the per-type members of the saved record ("Normal").
std::string LevelTypeName(LevelType type);
// The type with that enumeration name; false when there is none.
bool LevelTypeFromName(const std::string& name, LevelType& type);

// Where each level type's scenes start in the build list. Configured on the game manager and never
// saved.
struct LevelConstraint {
    // Build index of each type's first level scene, in enumeration order; -1 marks a type without
    // levels.
    std::vector<int> startIndexes;
    // Smallest entry of startIndexes; -1 until computed.
    int startIndex = -1;
};

// Progress within one level type.
struct LevelTypeInfo {
    explicit LevelTypeInfo(LevelType type) : levelType(type) {}
    LevelType levelType;
    // 1-based level the player plays next.
    int currentLevel = 1;
    // Highest current level reached so far; the smallest int until the first advance.
    int maxLevel = INT_MIN;
    int levelReached = 0;
};

class NimbraDataLevel {
public:
    // A fresh record: level 1 of the first type, display level 1, one entry per level type.
    explicit NimbraDataLevel(LevelConstraint constraint);

    LevelType levelType = LevelType::Normal;
    // The number shown to the player; it only ever grows.
    int displayLevel = 1;
    std::map<LevelType, LevelTypeInfo> levelTypesIndex;
    // Not saved: the game manager sets the configured one after loading.
    LevelConstraint levelConstraint;
};

}  // namespace game
