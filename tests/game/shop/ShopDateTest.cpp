/*
 * Tests the shop's date handling: the fixed text form, the arithmetic on seconds, and the checks
 * against the current time. Parse turns a text into a moment or no value, Format writes it back,
 * and ToSeconds and FromSeconds move between a moment and the seconds since the minimum date. The
 * clock tests set the engine's time first, because NowText and CheckConditionDay take no current
 * time as an argument.
 */
#include "game/shop/ShopDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "game/shop/ShopTestSupport.h"

namespace {

using game::ShopDate;
using game::ShopDateTime;

TEST(ShopDateText, ReadsBackWhatItWritesIncludingTheMinimumDate) {
    // Covers the first and the last moment that four year digits can hold, and 2000, which is a
    // leap year because it divides by 400.
    for (const char* text : {"0001-01-01 00:00:00", "2026-03-15 08:05:09", "2024-02-29 23:59:59",
                             "9999-12-31 23:59:59", "2000-02-29 00:00:00"}) {
        const auto parsed = ShopDate::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(ShopDate::Format(*parsed), text);
    }
    EXPECT_EQ(ShopDate::Parse(ShopDate::kMinimumText), ShopDate::Minimum());
}

TEST(ShopDateText, RefusesAnythingButTheExactPatternAndARealMoment) {
    // The first group breaks the shape, the next the calendar, the next the clock ranges. 1900 is
    // no leap year, as it divides by 100 but not by 400. "+8" matters because common integer
    // parsers accept a sign where the pattern demands two digits.
    for (const char* text : {"",
                             "2026-03-15",
                             "2026-03-15T08:05:09",
                             " 2026-03-15 08:05:09",
                             "2026-03-15 08:05:09 ",
                             "2026-3-15 08:05:09",
                             "2026/03/15 08:05:09",
                             "2026-02-29 10:00:00",
                             "1900-02-29 10:00:00",
                             "2026-04-31 10:00:00",
                             "2026-13-01 10:00:00",
                             "2026-00-10 10:00:00",
                             "2026-01-00 10:00:00",
                             "0000-01-01 00:00:00",
                             "2026-03-15 24:00:00",
                             "2026-03-15 10:60:00",
                             "2026-03-15 10:00:60",
                             "2026-03-15 +8:05:09",
                             "2026-03-15 08:05:0x",
                             "15/03/2026 08:05:09"}) {
        EXPECT_FALSE(ShopDate::Parse(text).has_value()) << '"' << text << '"';
    }
}

TEST(ShopDateArithmetic, SecondsCountFromTheMinimumAndRoundTripAcrossLeapDays) {
    EXPECT_EQ(ShopDate::ToSeconds(ShopDate::Minimum()), 0);
    // One day and one second after the minimum, 86400 + 1.
    EXPECT_EQ(ShopDate::ToSeconds(*ShopDate::Parse("0001-01-02 00:00:01")), ShopDate::kSecondsPerDay + 1);
    // 1970-01-01 is day 719162 of the calendar counted from 0001-01-01.
    EXPECT_EQ(ShopDate::ToSeconds(*ShopDate::Parse("1970-01-01 00:00:00")),
              719162LL * ShopDate::kSecondsPerDay);
    // These lie around leap-day rules: 2100 has no 29 February, 1600 has one, so its last day is
    // the 366th, and year 4 is the first leap year of the calendar.
    for (const char* text : {"2024-02-28 23:59:59", "2024-02-29 12:00:00", "2100-03-01 00:00:00",
                             "1600-12-31 23:59:59", "0004-02-29 06:30:00"}) {
        const ShopDateTime m = *ShopDate::Parse(text);
        EXPECT_EQ(ShopDate::FromSeconds(ShopDate::ToSeconds(m)), m) << text;
    }
    // Seconds before the minimum date have no moment of their own and are clamped to it.
    EXPECT_EQ(ShopDate::FromSeconds(-5), ShopDate::Minimum());
}

TEST(ShopDateArithmetic, NextMidnightCrossesMonthYearAndLeapDay) {
    struct Case {
        const char* moment;
        const char* nextMidnight;
    };
    // The last two moments are themselves midnights and still move a full day forward, so the
    // result is later than the input and never equal to it.
    for (const Case& c : {Case{"2026-01-31 23:59:59", "2026-02-01 00:00:00"},
                          Case{"2026-02-28 12:00:00", "2026-03-01 00:00:00"},
                          Case{"2024-02-28 12:00:00", "2024-02-29 00:00:00"},
                          Case{"2026-12-31 00:00:00", "2027-01-01 00:00:00"},
                          Case{"0001-01-01 00:00:00", "0001-01-02 00:00:00"}}) {
        EXPECT_EQ(ShopDate::Format(ShopDate::NextMidnight(*ShopDate::Parse(c.moment))), c.nextMidnight)
            << c.moment;
    }
}

TEST(ShopDateArithmetic, TimeLeftIsSplitIntoDaysHoursMinutesSecondsAndNeverNegative) {
    const ShopDateTime now = *ShopDate::Parse("2026-03-15 22:30:15");
    const game::ShopSpan span = ShopDate::Until(*ShopDate::Parse("2026-03-17 00:00:00"), now);
    // From 22:30:15 to midnight is 1 h 29 min 45 s, or 5385 seconds, and one whole day follows.
    EXPECT_EQ(span.totalSeconds, 86400 + 5385);
    EXPECT_EQ(span.days, 1);
    EXPECT_EQ(span.hours, 1);
    EXPECT_EQ(span.minutes, 29);
    EXPECT_EQ(span.seconds, 45);
    // This target lies more than 22 hours before now; the span becomes zero instead of negative.
    const game::ShopSpan passed = ShopDate::Until(*ShopDate::Parse("2026-03-15 00:00:00"), now);
    EXPECT_EQ(passed.totalSeconds, 0);
    EXPECT_EQ(passed.hours + passed.minutes + passed.seconds + passed.days, 0);
}

// Keeps an engine alive for each test, since the static ShopDate functions read its clock.
class ShopDateClockTest : public ::testing::Test {
protected:
    void PinNow(int year, int month, int day, int hour, int minute, int second = 0) {
        eng.time().SetNow(shop_test::Local(year, month, day, hour, minute, second));
    }
    engine::Engine eng;
};

TEST_F(ShopDateClockTest, NowIsTheEnginesWallClockOnTheLocalClockFace) {
    PinNow(2026, 3, 31, 23, 59, 58);
    EXPECT_EQ(ShopDate::NowText(), "2026-03-31 23:59:58");
    // Three seconds after 23:59:58 on 31 March carry into the next minute, hour, day and month at
    // once.
    eng.time().AdvanceNow(std::chrono::seconds(3));
    EXPECT_EQ(ShopDate::NowText(), "2026-04-01 00:00:01");
}

TEST_F(ShopDateClockTest, DayTestCountsCalendarDaysFromTheStoredMomentsMidnight) {
    struct Case {
        const char* stored;
        int maxDays;
        bool expected;
    };
    PinNow(2026, 3, 15, 0, 0, 0);
    // The test is true once now reaches the midnight that began the stored day plus maxDays.
    // Stored 14 March 23:59 with 1 gives 15 March 00:00, which is exactly now, so true after only
    // one minute; with 2 it gives 16 March, so false. An empty text is false, while an unreadable
    // one counts as the minimum date and is true.
    for (const Case& c : {Case{"2026-03-14 23:59:00", 1, true}, Case{"2026-03-15 00:00:00", 1, false},
                          Case{"2026-03-14 23:59:00", 2, false}, Case{"2026-03-13 00:01:00", 2, true},
                          Case{"0001-01-01 00:00:00", 1, true}, Case{"0001-01-01 00:00:00", 2, true},
                          Case{"2026-03-16 09:00:00", 1, false}, Case{"", 1, false},
                          Case{"not a date", 1, true}, Case{"2026-03-14 23:59:00", 0, true}}) {
        EXPECT_EQ(ShopDate::CheckConditionDay(c.stored, c.maxDays), c.expected)
            << '"' << c.stored << "\" within " << c.maxDays;
    }
    // One second before that midnight the same stored text is not yet due.
    PinNow(2026, 3, 14, 23, 59, 59);
    EXPECT_FALSE(ShopDate::CheckConditionDay("2026-03-14 23:59:00", 1));
}

}  // namespace
