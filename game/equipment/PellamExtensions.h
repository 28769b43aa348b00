#pragma once
// Small helpers the equipment and shop screens share.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/equipment/EquipmentTypes.h"

namespace game {

class PellamExtensions {
public:
    PellamExtensions() = delete;

    // "950", "1.5K", "1.23M", "4B", "7.5T": at most two decimals and a thousands suffix; "0" below 1.
    static std::string FormatLargeNumber(std::int64_t number);
    // True once `maxDays` days (fractional) have passed since the local midnight that began the
    // stored moment's day; false for an empty text, true for one that is not a date.
    static bool CheckConditionDay(std::string_view stringTimeCheck, int maxDays);
    // The sort button's label: "BY RARITY", "BY SLOT", "BY LEVEL"; empty for anything else.
    static std::string DisplayStringSortType(SortType sortType);
};

// Gold to pay or refund as the currency store's 32-bit amount: a sum past the range saturates
// instead of wrapping into a loss.
int GoldAsInt(std::int64_t gold);

}  // namespace game
