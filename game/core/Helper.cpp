#include "game/core/Helper.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {
namespace {

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads "YYYY-MM-DD HH:MM:SS" (a "T" between date and time is accepted too).
bool ParseLocal(std::string_view text, engine::LocalDateTime& out) {
    const std::string s(text);
    int consumed = 0;
    char separator = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &out.year, &out.month, &out.day, &separator,
                    &out.hour, &out.minute, &out.second, &consumed) != 7)
        return false;
    if (static_cast<std::size_t>(consumed) != s.size() || (separator != ' ' && separator != 'T'))
        return false;
    if (out.year < 1970 || out.month < 1 || out.month > 12 || out.day < 1 ||
        out.day > DaysInMonth(out.year, out.month))
        return false;
    return out.hour >= 0 && out.hour < 24 && out.minute >= 0 && out.minute < 60 && out.second >= 0 &&
           out.second < 60;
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
    const engine::LocalDateTime now = engine::GameTime().LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

bool Helper::CheckNewDay(std::string_view stringTimeCheck) {
    if (stringTimeCheck.empty())
        return true;
    engine::LocalDateTime stored;
    if (!ParseLocal(stringTimeCheck, stored))
        return true;
    stored.hour = 0;
    stored.minute = 0;
    stored.second = 0;
    const engine::WallTime midnight = engine::FromLocal(stored);
    return engine::GameTime().Now() >= midnight + std::chrono::hours(24);
}

}  // namespace game
