/*
 * Checks the helpers for clock text, the random gold reward and the daily reset. The reset
 * compares a stored local time with the engine's clock, so its tests pin that clock to a chosen
 * moment and ask on both sides of midnight. Text is written and parsed in one pattern, with rules
 * that callers can narrow or widen, and unreadable text counts as a new day.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/Helper.h"

namespace {

using game::Helper;

TEST(HelperFormatTime, PadsMinutesAndSecondsToTwoDigits) {
    struct Case {
        int minute, second;
        bool special;
        const char* text;
    };
    // Padding sets a minimum width only, and minutes are not carried into hours: 125 minutes stay
    // "125:00".
    for (const Case& c :
         {Case{5, 7, false, "05:07"}, Case{5, 7, true, "05M 07S"}, Case{12, 5, false, "12:05"},
          Case{0, 10, true, "00M 10S"}, Case{9, 9, false, "09:09"}, Case{10, 59, false, "10:59"},
          Case{125, 0, false, "125:00"}}) {
        EXPECT_EQ(Helper::FormatTime(c.minute, c.second, c.special), c.text) << c.text;
    }
}

TEST(HelperGoldReward, StaysWithin100To249AndReachesBothEnds) {
    engine::Engine eng;
    // The fixed seed keeps the draws the same on each run. With 150 possible values, 5000 draws
    // are ample to meet both 100 and 249.
    eng.random().Seed(7);
    // Both start outside the reward range, so the first draw replaces them.
    int low = 1000, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const int gold = Helper::GetRandomGoldReward();
        low = std::min(low, gold);
        high = std::max(high, gold);
    }
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 249);
}

class CheckNewDayTest : public ::testing::Test {
protected:
    // The parts are local time, the same reading the stored texts get, so "today" in a test is the
    // date passed in here.
    void PinNow(int year, int month, int day, int hour, int minute, int second = 0) {
        engine::LocalDateTime local;
        local.year = year;
        local.month = month;
        local.day = day;
        local.hour = hour;
        local.minute = minute;
        local.second = second;
        eng.time().SetNow(engine::FromLocal(local));
    }
    engine::Engine eng;
};

TEST_F(CheckNewDayTest, YesterdayLateEveningIsANewDayFromMidnight) {
    // 59 seconds after the stored time is still the same day, and one second later is a new one:
    // the calendar date decides, not 24 hours gone by.
    PinNow(2026, 3, 14, 23, 59, 59);
    EXPECT_FALSE(Helper::CheckNewDay("2026-03-14 23:59:00"));
    PinNow(2026, 3, 15, 0, 0, 0);
    EXPECT_TRUE(Helper::CheckNewDay("2026-03-14 23:59:00"));
}

TEST_F(CheckNewDayTest, ThisMorningIsTheSameDayUntilTomorrowMidnight) {
    PinNow(2026, 3, 15, 8, 0);
    EXPECT_FALSE(Helper::CheckNewDay("2026-03-15 08:00:00"));
    // Nearly 16 hours have passed, yet the date is unchanged.
    PinNow(2026, 3, 15, 23, 59, 59);
    EXPECT_FALSE(Helper::CheckNewDay("2026-03-15 08:00:00"));
    PinNow(2026, 3, 16, 0, 0, 0);
    EXPECT_TRUE(Helper::CheckNewDay("2026-03-15 08:00:00"));
}

TEST_F(CheckNewDayTest, MonthAndYearBoundariesCount) {
    PinNow(2027, 1, 1, 0, 0, 1);
    EXPECT_TRUE(Helper::CheckNewDay("2026-12-31 18:30:00"));
    // The T separator is accepted here, and a time stored at midnight belongs to the day it
    // begins.
    EXPECT_FALSE(Helper::CheckNewDay("2027-01-01T00:00:00"));
}

TEST_F(CheckNewDayTest, EmptyOrUnreadableTextIsANewDay) {
    PinNow(2026, 3, 15, 12, 0);
    // The bad inputs include a day that does not exist, an hour of 25 and trailing text.
    // "2026-03-15" is the pinned date, but without a time it cannot be read and so still counts as
    // a new day.
    for (const char* text : {"", "not a date", "2026-02-30 10:00:00", "2026-03-15", "2026-03-15 25:00:00",
                             "2026-03-15 08:00:00 extra"}) {
        EXPECT_TRUE(Helper::CheckNewDay(text)) << '"' << text << '"';
    }
}

TEST_F(CheckNewDayTest, CurrentTimeTextIsReadBackAsToday) {
    PinNow(2026, 7, 4, 9, 5, 3);
    const std::string stored = Helper::CurrentTimeText();
    EXPECT_EQ(stored, "2026-07-04 09:05:03");
    EXPECT_FALSE(Helper::CheckNewDay(stored));
    // 09:05:03 plus 15 hours is 00:05:03 on the next date.
    eng.time().AdvanceNow(std::chrono::hours(15));
    EXPECT_TRUE(Helper::CheckNewDay(stored));
}

TEST(HelperParseTimeText, TheDefaultRulesKeepToWallClockTimesTheShopsToTheirOwnPattern) {
    // These rules refuse the T separator but accept years from 1 on; the default ones accept the T
    // and refuse 1969 and earlier cases below.
    const game::TimeTextRules shop{.allowIsoSeparator = false, .minYear = 1};
    struct Case {
        const char* text;
        bool byDefault, byShop;
    };
    // Both rule sets want full two-digit fields, so "3" for the month and a space in place of a
    // zero fail, and 29 February passes only in the leap year 2024.
    for (const Case& c :
         {Case{"2026-03-15 08:05:09", true, true}, Case{"2026-03-15T08:05:09", true, false},
          Case{"0001-01-01 00:00:00", false, true}, Case{"1969-12-31 23:59:59", false, true},
          Case{"2026-3-15 08:05:09", false, false}, Case{"2026-03-15  8:05:09", false, false},
          Case{"2024-02-29 12:00:00", true, true}, Case{"2026-02-29 12:00:00", false, false}}) {
        EXPECT_EQ(Helper::ParseTimeText(c.text).has_value(), c.byDefault) << c.text;
        EXPECT_EQ(Helper::ParseTimeText(c.text, shop).has_value(), c.byShop) << c.text;
    }
    // Parsing and formatting must be inverses, or stored times would drift when rewritten.
    const auto read = Helper::ParseTimeText("2026-07-04 09:05:03");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(Helper::FormatTimeText(*read), "2026-07-04 09:05:03");
}

}  // namespace
