#pragma once
// Time formatting, the new-day test of the daily timers and the random gold reward.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Time.h"

namespace game {

class Helper {
public:
    Helper() = delete;

    // Two-digit minutes, ":" and two-digit seconds ("05:07"); with `isSpaceSpecial`,
    // "05M 07S".
    static std::string FormatTime(int minute, int second, bool isSpaceSpecial);

    // Gold of a random reward, uniform from 100 to 249.
    static int GetRandomGoldReward();

    // The local time as stored by the daily timers: "YYYY-MM-DD HH:MM:SS".
    static std::string CurrentTimeText();

    // A stored "YYYY-MM-DD HH:MM:SS" (or with a "T" between date and time) as a local date and
    // time; nullopt when it is not one.
    static std::optional<engine::LocalDateTime> ParseTimeText(std::string_view text);

    // True when a full day (24 hours) has passed since the midnight that began the stored time's
    // calendar day, that is from the next local midnight onwards. Empty or unreadable text also
    // counts as a new day.
    static bool CheckNewDay(std::string_view stringTimeCheck);
};

}  // namespace game
