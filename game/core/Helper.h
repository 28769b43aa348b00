#pragma once
// Time formatting, the new-day test of the daily timers and the random gold reward.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Time.h"

namespace game {

// How strictly a stored time is read.
struct TimeTextRules {
    // A "T" between date and time as well as the blank.
    bool allowIsoSeparator = true;
    // The earliest year taken; the default keeps to times the wall clock can stand for.
    int minYear = 1970;
};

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
    // A local time in that pattern, zero-padded.
    static std::string FormatTimeText(const engine::LocalDateTime& moment);

    // A stored "YYYY-MM-DD HH:MM:SS", zero-padded, as a local date and time; nullopt when it is not
    // exactly that pattern and a real moment (30 February, hour 24, blanks around it, a year
    // before `rules.minYear`).
    static std::optional<engine::LocalDateTime> ParseTimeText(std::string_view text,
                                                              TimeTextRules rules = {});
    // Days of the month (1..12) in the year, leap years counted.
    static int DaysInMonth(int year, int month);

    // True when a full day (24 hours) has passed since the midnight that began the stored time's
    // calendar day, that is from the next local midnight onwards. Empty or unreadable text also
    // counts as a new day.
    static bool CheckNewDay(std::string_view stringTimeCheck);
};

}  // namespace game
