#include "game/core/NimbraDataLevel.h"

namespace game {

std::string LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::Normal:
            return "Normal";
    }
    // An out-of-range value is named by its number, as enumeration names of unknown values are.
    return std::to_string(static_cast<int>(type));
}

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

}  // namespace game
