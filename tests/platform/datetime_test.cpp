/*
 * Pins down DateTime as a count of days from 1899-12-30, with the time of day as the fraction, and
 * then relies on that when ISO text, calendar differences and clocks are checked. Text goes
 * through ParseIso to a number and back through FormatIso, so both directions must agree to the
 * second. The clock checks tie Now and the time_t conversions to the same whole-second scale.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace tessarin {
namespace {

TEST(DateTime, DayCountsFromTheZeroDate) {
  EXPECT_EQ(MakeDateTime(1899, 12, 30), 0.0);
  EXPECT_EQ(MakeDateTime(1900, 1, 1), 2.0);
  // One minute is 1/1440 of a day, so 00:01 adds 0.000694... to 35065; 18:00 adds 0.75.
  EXPECT_EQ(MakeDateTime(1996, 1, 1), 35065.0);
  EXPECT_DOUBLE_EQ(MakeDateTime(1996, 1, 1, 0, 1, 0), 35065.00069444445);
  EXPECT_DOUBLE_EQ(MakeDateTime(2026, 12, 13, 18, 0, 0), 46369.75);
}

TEST(DateTime, SplitAndIsoTextRoundTripToTheSecond) {
  for (const char* text :
       {"2026-12-13 23:59:59", "1899-12-30 00:00:00", "1996-01-01 00:01:00", "2000-02-29 12:34:56",
        "2100-03-01 00:00:01", "2024-02-29 00:00:00", "0000-01-01 00:00:00", "9999-12-31 23:59:59"}) {
    DateTime stamp = 0;
    ASSERT_TRUE(ParseIso(text, stamp)) << text;
    EXPECT_EQ(FormatIso(stamp), text);
  }
  // Beyond what a file holds the text still shows the whole year.
  EXPECT_EQ(FormatIso(MakeDateTime(10000, 1, 2, 3, 4, 5)), "10000-01-02 03:04:05");
  DateTime stamp = 0;
  ASSERT_TRUE(ParseIso("12:30:00", stamp));
  // A time without a date leaves the day part at zero, so 12:30 is 0.5 plus 30/1440.
  EXPECT_DOUBLE_EQ(stamp, 0.5 + 30.0 / 1440);
  ASSERT_TRUE(ParseIso("2026-12-13", stamp));
  EXPECT_EQ(stamp, MakeDateTime(2026, 12, 13));
  for (const char* bad :
       {"", "2026-13-01", "2026-1-01", "25:00:00", "2026-12-13T10:00:00", "abc", "2026-02-30",
        "2026-02-29 00:00:00", "1900-02-29", "2026-06-31", "2026-01-00", "10000-01-01"}) {
    EXPECT_FALSE(ParseIso(bad, stamp)) << bad;
  }
}

TEST(DateTime, DaysBetweenCountsCalendarBoundaries) {
  const DateTime lateYesterday = MakeDateTime(2026, 12, 12, 23, 59, 0);
  const DateTime earlyToday = MakeDateTime(2026, 12, 13, 0, 1, 0);
  const DateTime lateToday = MakeDateTime(2026, 12, 13, 23, 0, 0);
  // Midnights are counted, not elapsed hours: two minutes across midnight give 1, nearly 23 hours
  // within one day give 0.
  EXPECT_EQ(DaysBetween(lateYesterday, earlyToday), 1);
  EXPECT_EQ(DaysBetween(earlyToday, lateToday), 0);
  EXPECT_EQ(DaysBetween(lateToday, lateYesterday), -1);
  EXPECT_EQ(AddDays(earlyToday, 7), MakeDateTime(2026, 12, 20, 0, 1, 0));
}

TEST(Clock, SystemClockHasWholeSecondsAndFixedClockStays) {
  const SystemClock system;
  const DateTime now = system.Now();
  EXPECT_EQ(now, RoundToSecond(now));
  EXPECT_GT(now, MakeDateTime(2020, 1, 1));

  // The extra fifth of a second must be gone from Now.
  FixedClock fixed(MakeDateTime(2026, 1, 2, 3, 4, 5) + 0.2 / kSecondsPerDay);
  EXPECT_EQ(fixed.Now(), MakeDateTime(2026, 1, 2, 3, 4, 5));
  EXPECT_EQ(FromTimeT(ToTimeT(fixed.Now())), fixed.Now());
}

}  // namespace
}  // namespace tessarin
