/*
 * Formats and reads the fixed 19-character time text and decides from it whether a new day has
 * begun. FormatTimeText and ParseTimeText share one pattern, so text written for a four-digit year
 * from 1970 on reads back under the default rules. CheckNewDay parses such text and compares its
 * day with the engine's clock.
 */
#include "game/core/Helper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {
namespace {

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Accepts digits only, so signs and blanks fail, and leaves out untouched on failure. The caller
// must make sure that at + count lies within the text.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

std::string Helper::FormatTime(int minute, int second, bool isSpaceSpecial) {
    return TwoDigits(minute) + (isSpaceSpecial ? "M " : ":") + TwoDigits(second) +
           (isSpaceSpecial ? "S" : "");
}

int Helper::GetRandomGoldReward() {
    return engine::GameRandom().Range(100, 250);
}

std::string Helper::CurrentTimeText() {
    return FormatTimeText(engine::GameTime().LocalNow());
}

std::string Helper::FormatTimeText(const engine::LocalDateTime& m) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.year, m.month, m.day, m.hour,
                  m.minute, m.second);
    return text;
}

int Helper::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The clamp keeps the index within the table: month 0 reads as January and 13 as December.
    return month == 2 && leap ? 29 : kDays[std::clamp(month, 1, 12) - 1];
}

std::optional<engine::LocalDateTime> Helper::ParseTimeText(std::string_view text, TimeTextRules rules) {
    // yyyy-MM-dd HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[13] != ':' || text[16] != ':' ||
        (text[10] != ' ' && (text[10] != 'T' || !rules.allowIsoSeparator)))
        return std::nullopt;
    engine::LocalDateTime m;
    if (!ReadDigits(text, 0, 4, m.year) || !ReadDigits(text, 5, 2, m.month) ||
        !ReadDigits(text, 8, 2, m.day) || !ReadDigits(text, 11, 2, m.hour) ||
        !ReadDigits(text, 14, 2, m.minute) || !ReadDigits(text, 17, 2, m.second))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it. Hours, minutes and seconds need no lower
    // bound, since ReadDigits cannot produce a negative number.
    if (m.year < rules.minYear || m.month < 1 || m.month > 12 || m.day < 1 ||
        m.day > DaysInMonth(m.year, m.month) || m.hour > 23 || m.minute > 59 || m.second > 59)
        return std::nullopt;
    return m;
}

bool Helper::CheckNewDay(std::string_view stringTimeCheck) {
    if (stringTimeCheck.empty())
        return true;
    std::optional<engine::LocalDateTime> stored = ParseTimeText(stringTimeCheck);
    if (!stored)
        return true;
    // Counting from midnight makes the calendar day matter, not the hour: a time stored at 23:50
    // counts as a new day ten minutes later.
    stored->hour = 0;
    stored->minute = 0;
    stored->second = 0;
    const engine::WallTime midnight = engine::FromLocal(*stored);
    return engine::GameTime().Now() >= midnight + std::chrono::hours(24);
}

}  // namespace game
