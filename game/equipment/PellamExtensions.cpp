#include "game/equipment/PellamExtensions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "game/shop/ShopDate.h"

namespace game {

std::string PellamExtensions::FormatLargeNumber(std::int64_t number) {
    if (number < 1)
        return "0";
    // The tier is worked out in single precision, as the shown texts were designed with.
    // Past trillions there is no suffix: stay in "T" rather than show 2e15 as a bare "2".
    const int tier = std::min(4, static_cast<int>(std::floor(std::log10(static_cast<float>(number))) / 3.0f));
    const float divisor = std::pow(10.0f, 3.0f * static_cast<float>(tier));
    const double value = static_cast<double>(number) / static_cast<double>(divisor);
    static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T"};
    const char* suffix = tier >= 0 && tier <= 4 ? kSuffixes[tier] : "";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    // "{0:.##}": trailing zeros and a bare point go.
    if (shown.find('.') != std::string::npos) {
        while (!shown.empty() && shown.back() == '0')
            shown.pop_back();
        if (!shown.empty() && shown.back() == '.')
            shown.pop_back();
    }
    return shown + suffix;
}

bool PellamExtensions::CheckConditionDay(std::string_view stringTimeCheck, int maxDays) {
    // One reading of stored dates for the whole lobby: the shop's.
    return ShopDate::CheckConditionDay(stringTimeCheck, maxDays);
}

std::string PellamExtensions::DisplayStringSortType(SortType sortType) {
    switch (sortType) {
        case SortType::BYRARITY:
            return "BY RARITY";
        case SortType::BYSLOT:
            return "BY SLOT";
        case SortType::BYLEVEL:
            return "BY LEVEL";
    }
    return "";
}

int GoldAsInt(std::int64_t gold) {
    return static_cast<int>(
        std::clamp<std::int64_t>(gold, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
