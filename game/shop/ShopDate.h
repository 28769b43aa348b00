#pragma once
// Local dates and times of the shop's timers, as stored: "yyyy-MM-dd HH:mm:ss", the device's
// local clock face to the second. The same text is written and read back on every device; the
// earliest moment, "0001-01-01 00:00:00", marks a timer that has never run (it is always a new
// day against it).
//
// Arithmetic is on the clock face: a day is 86400 s and a daylight-saving change moves nothing,
// so "days since the midnight of the stored moment" counts calendar days the way the player sees
// them. Every "now" is the engine's wall clock (engine::Time::Now), which tests pin and move.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// One moment on the local clock face. Valid values: year 1..9999, a real calendar day,
// hour 0..23, minute and second 0..59.
struct ShopDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const ShopDateTime&, const ShopDateTime&) = default;
};

// Whole days, hours (0..23), minutes and seconds of a non-negative span.
struct ShopSpan {
    std::int64_t totalSeconds = 0;
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

class ShopDate {
public:
    ShopDate() = delete;

    // The stored text's pattern and the earliest moment, as text.
    static constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* kMinimumText = "0001-01-01 00:00:00";
    static constexpr std::int64_t kSecondsPerDay = 86400;

    static ShopDateTime Minimum() { return ShopDateTime{}; }

    // Exactly the pattern above and a valid moment; anything else (other separators, blanks
    // around it, 30 February, year 0) is nullopt.
    static std::optional<ShopDateTime> Parse(std::string_view text);
    // The pattern above, zero-padded. Fields out of range are clamped into the valid range first.
    static std::string Format(const ShopDateTime& moment);

    // The engine's wall clock on the local clock face, and its text.
    static ShopDateTime Now();
    static std::string NowText();

    // Seconds from 0001-01-01 00:00:00 on the clock face, and back (negative counts clamp to the
    // minimum, counts past 9999-12-31 23:59:59 to that moment).
    static std::int64_t ToSeconds(const ShopDateTime& moment);
    static ShopDateTime FromSeconds(std::int64_t seconds);

    // 00:00:00 of the moment's day, and of the day after it.
    static ShopDateTime Midnight(const ShopDateTime& moment);
    static ShopDateTime NextMidnight(const ShopDateTime& moment);

    // (now − the midnight that began `stored`'s day) in days, fractional; negative when the
    // clock shows an earlier day than the stored one (it was set back).
    static double DaysSinceMidnightOf(const ShopDateTime& stored, const ShopDateTime& now);

    // The shops' day test: false for an empty text; true for a text that is not a date; else
    // whether at least `maxDays` days have passed from the midnight that began the stored
    // moment's day to now. With 1: a new calendar day has begun since the stored moment.
    static bool CheckConditionDay(std::string_view stringTimeCheck, int maxDays);

    // Time left until `target`, never negative (0 once it has passed, also when the clock was
    // set back past it).
    static ShopSpan Until(const ShopDateTime& target, const ShopDateTime& now);
    // The span of a number of seconds (negative counts as 0).
    static ShopSpan Split(std::int64_t seconds);
};

}  // namespace game
