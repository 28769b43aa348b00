/*
 * Converts local dates and times between stored text, calendar fields and a count of seconds from
 * 0001-01-01 00:00:00. Adding a day or taking a difference goes through the seconds count, so
 * month ends and leap years are handled in one place, the two day-count helpers. Functions that
 * take calendar fields clamp them first, directly or through ToSeconds, so the arithmetic meets
 * real dates only. The day tests compare the current clock with the midnight that began the stored
 * day.
 */
#include "game/shop/ShopDate.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/Helper.h"

namespace game {
namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// Days from 0001-01-01 (proleptic Gregorian calendar) to the given date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Shifts the year to begin in March so the leap day is the year's last.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so a negative year is lowered by 399 to round down:
    // -1 gives era -1 and year 399 of that era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, where March is month 0: 1 January has month 10, giving (1530 +
    // 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t kDaysTo0001 = 306;  // 0000-03-01 to 0001-01-01
    return era * 146097 + doe - kDaysTo0001;
}

// Inverse of DaysFromCivil; its 306 must match kDaysTo0001. Day 0 becomes z = 306, year 0 of the
// era, month 10 of the March-based year, and so 0001-01-01.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days + 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of an era (146096) still
    // falls in year 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

ShopDateTime Clamped(const ShopDateTime& m) {
    ShopDateTime c = m;
    c.year = std::clamp(c.year, kMinYear, kMaxYear);
    c.month = std::clamp(c.month, 1, 12);
    // The day comes after year and month because its limit depends on both: 31 February 2023
    // becomes 28 February.
    c.day = std::clamp(c.day, 1, Helper::DaysInMonth(c.year, c.month));
    c.hour = std::clamp(c.hour, 0, 23);
    c.minute = std::clamp(c.minute, 0, 59);
    c.second = std::clamp(c.second, 0, 59);
    return c;
}

const std::int64_t kMaxSeconds = DaysFromCivil(kMaxYear, 12, 31) * ShopDate::kSecondsPerDay + 86399;

}  // namespace

std::optional<ShopDateTime> ShopDate::Parse(std::string_view text) {
    // The shops write the blank form only, and keep the earliest moment as their "never".
    const std::optional<engine::LocalDateTime> m =
        Helper::ParseTimeText(text, TimeTextRules{.allowIsoSeparator = false, .minYear = kMinYear});
    if (!m)
        return std::nullopt;
    return ShopDateTime{m->year, m->month, m->day, m->hour, m->minute, m->second};
}

std::string ShopDate::Format(const ShopDateTime& moment) {
    const ShopDateTime m = Clamped(moment);
    engine::LocalDateTime local;
    local.year = m.year;
    local.month = m.month;
    local.day = m.day;
    local.hour = m.hour;
    local.minute = m.minute;
    local.second = m.second;
    return Helper::FormatTimeText(local);
}

ShopDateTime ShopDate::Now() {
    const engine::LocalDateTime local = engine::GameTime().LocalNow();
    return Clamped(ShopDateTime{local.year, local.month, local.day, local.hour, local.minute, local.second});
}

std::string ShopDate::NowText() {
    return Format(Now());
}

std::int64_t ShopDate::ToSeconds(const ShopDateTime& moment) {
    const ShopDateTime m = Clamped(moment);
    return DaysFromCivil(m.year, m.month, m.day) * kSecondsPerDay + m.hour * 3600 + m.minute * 60 + m.second;
}

ShopDateTime ShopDate::FromSeconds(std::int64_t seconds) {
    // Clamping before the split keeps both quotient and remainder non-negative and the year within
    // four digits.
    seconds = std::clamp<std::int64_t>(seconds, 0, kMaxSeconds);
    ShopDateTime m;
    CivilFromDays(seconds / kSecondsPerDay, m.year, m.month, m.day);
    const auto inDay = static_cast<int>(seconds % kSecondsPerDay);
    m.hour = inDay / 3600;
    m.minute = inDay / 60 % 60;
    m.second = inDay % 60;
    return m;
}

ShopDateTime ShopDate::Midnight(const ShopDateTime& moment) {
    ShopDateTime m = Clamped(moment);
    m.hour = m.minute = m.second = 0;
    return m;
}

ShopDateTime ShopDate::NextMidnight(const ShopDateTime& moment) {
    // Going through seconds carries over month and year ends. On 9999-12-31 the sum passes the
    // limit, so the result is 23:59:59 of that same day.
    return FromSeconds(ToSeconds(Midnight(moment)) + kSecondsPerDay);
}

double ShopDate::DaysSinceMidnightOf(const ShopDateTime& stored, const ShopDateTime& now) {
    return static_cast<double>(ToSeconds(now) - ToSeconds(Midnight(stored))) /
           static_cast<double>(kSecondsPerDay);
}

bool ShopDate::CheckConditionDay(std::string_view stringTimeCheck, int maxDays) {
    // Has to come before Parse, since text that fails to parse answers true while empty text must
    // answer false.
    if (stringTimeCheck.empty())
        return false;
    const std::optional<ShopDateTime> stored = Parse(stringTimeCheck);
    if (!stored)
        return true;
    // Stored at 23:59:59 and tested one second later, the difference is exactly 1.0 day, so a
    // maxDays of 1 already passes.
    return DaysSinceMidnightOf(*stored, Now()) >= maxDays;
}

ShopSpan ShopDate::Until(const ShopDateTime& target, const ShopDateTime& now) {
    return Split(ToSeconds(target) - ToSeconds(now));
}

ShopSpan ShopDate::Split(std::int64_t seconds) {
    ShopSpan span;
    span.totalSeconds = std::max<std::int64_t>(0, seconds);
    // For example, 93784 seconds give 1 day with 7384 left over, which is 2 hours, 3 minutes and 4
    // seconds.
    span.days = span.totalSeconds / kSecondsPerDay;
    const auto inDay = static_cast<int>(span.totalSeconds % kSecondsPerDay);
    span.hours = inDay / 3600;
    span.minutes = inDay / 60 % 60;
    span.seconds = inDay % 60;
    return span;
}

}  // namespace game
