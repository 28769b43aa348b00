#pragma once
// The saved text of the level record (store key "DataLevel"). Compact JSON, members in this order:
//   {"levelType":0,"displayLevel":2,
//    "levelTypesIndex":{"Normal":{"levelType":0,"currentLevel":2,"maxLevel":2,"LevelReached":1}},
//    "LevelConstraint":{},"LevelType":0,"DisplayLevel":2}
// "LevelType" and "DisplayLevel" repeat the first two members and are ignored on reading, as are
// unknown members; the constraint is never saved.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/NimbraDataLevel.h"

namespace game {

std::string WriteLevelRecord(const NimbraDataLevel& record);

// The record the text describes, or nullopt when it is not one (not JSON, not an object, a member
// of the wrong type or out of range, an unknown level type, a display level below 1, a negative
// count of levels reached, a highest level below 1). A current level of any int is read as it is:
// the level count is not known here (see ClampToLevelCounts). Members that are absent keep the
// values of a fresh record; level types absent from "levelTypesIndex" get fresh entries.
std::optional<NimbraDataLevel> ReadLevelRecord(std::string_view text);

}  // namespace game
