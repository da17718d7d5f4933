// Calendar conversions against the C library, and the timer arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "platform/TIME.h"

namespace {

TEST(Calendar, MonthTables) {
  for (int leap = 0; leap < 2; ++leap) {
    int total = 0;
    for (int m = 0; m < 12; ++m) {
      // The prefix table is checked on the common-year pass alone: in the leap pass total runs one
      // day ahead of it from March on (60 against 59).
      if (leap == 0) {
        EXPECT_EQ(days_before_month[m], total) << m;
      }
      // Added after the check, so at month m total holds only the days of earlier months: 0, 31,
      // 59 and so on.
      total += month_days[leap][m];
    }
    EXPECT_EQ(total, 365 + leap);
  }
}

// Every day from 1970-01-01 to 2100-02-28, at a time of day that moves through
// the whole day, against gmtime_r and timegm.
TEST(Calendar, EveryDayMatchesTheCLibrary) {
  // Day 47540. Up to here a leap year every fourth year agrees with the Gregorian calendar, since
  // 2000 was one; 2100 is not, so the two part on the next day.
  const std::uint32_t last_day = static_cast<std::uint32_t>(4107456000LL / 86400);  // 2100-02-28
  for (std::uint32_t d = 0; d <= last_day; ++d) {
    // 7919 shares no factor with 86400, so no time of day repeats before 86400 days have passed.
    // Day 1 is tested at 02:11:59, day 11 at 00:11:49. The largest s still fits 32 unsigned bits.
    std::uint32_t s = d * 86400u + (d * 7919u) % 86400u;
    CalendarTime rec{};
    rec.microseconds = 123;
    tohms(s, &rec);
    std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    gmtime_r(&t, &tm);
    ASSERT_EQ(rec.year, tm.tm_year + 1900) << s;
    ASSERT_EQ(rec.month, tm.tm_mon + 1) << s;
    ASSERT_EQ(rec.day, tm.tm_mday) << s;
    ASSERT_EQ(rec.hour, tm.tm_hour) << s;
    ASSERT_EQ(rec.minute, tm.tm_min) << s;
    ASSERT_EQ(rec.second, tm.tm_sec) << s;
    // tm_wday counts from Sunday = 0, the record from Sunday = 1.
    ASSERT_EQ(rec.day_of_week, static_cast<std::uint32_t>(tm.tm_wday + 1)) << s;
    ASSERT_EQ(rec.microseconds, 123u);  // left as it was

    ASSERT_EQ(tontp(&rec), s);
    ASSERT_EQ(static_cast<std::time_t>(tontp(&rec)), timegm(&tm)) << s;
  }
  // Confirms that the loop's bound really is the date it claims to be.
  CalendarTime rec{};
  tohms(static_cast<std::uint32_t>(last_day) * 86400u, &rec);
  EXPECT_EQ(rec.year, 2100);
  EXPECT_EQ(rec.month, 2);
  EXPECT_EQ(rec.day, 28);
}

TEST(Calendar, NamedDates) {
  // Weekdays run from 1 for Sunday, so the epoch, a Thursday, is 5. The 2099 row lies above
  // INT_MAX and would fail if the seconds were handled as signed 32-bit.
  struct Case {
    std::uint32_t seconds;
    std::uint16_t year, month, day, hour, minute, second;
    std::uint32_t dow;
  } cases[] = {
      {0, 1970, 1, 1, 0, 0, 0, 5},
      {951782400, 2000, 2, 29, 0, 0, 0, 3},        // leap day
      {68255999, 1972, 2, 29, 23, 59, 59, 3},      // the first leap day's last second
      {68256000, 1972, 3, 1, 0, 0, 0, 4},
      {915148799, 1998, 12, 31, 23, 59, 59, 5},
      {4102444799u, 2099, 12, 31, 23, 59, 59, 5},
  };
  for (const Case& c : cases) {
    CalendarTime rec{};
    tohms(c.seconds, &rec);
    EXPECT_EQ(rec.year, c.year) << c.seconds;
    EXPECT_EQ(rec.month, c.month) << c.seconds;
    EXPECT_EQ(rec.day, c.day) << c.seconds;
    EXPECT_EQ(rec.hour, c.hour) << c.seconds;
    EXPECT_EQ(rec.minute, c.minute) << c.seconds;
    EXPECT_EQ(rec.second, c.second) << c.seconds;
    EXPECT_EQ(rec.day_of_week, c.dow) << c.seconds;
  }
}

// Durations below 31 days read as 1970-01, day = whole days + 1.
TEST(Calendar, DurationsBelowAMonth) {
  CalendarTime rec{};
  // Thirty whole days is the most that stays in January; one more day would read as 1 February.
  tohms(30 * 86400 + 5 * 3600 + 6 * 60 + 7, &rec);
  EXPECT_EQ(rec.year, 1970);
  EXPECT_EQ(rec.month, 1);
  EXPECT_EQ(rec.day, 31);
  EXPECT_EQ(rec.hour, 5);
  EXPECT_EQ(rec.minute, 6);
  EXPECT_EQ(rec.second, 7);
}

TEST(Calendar, TontpRefusesMonthsOutsideTheTable) {
  // The neighbours of the valid range 1 to 12, and the largest value the field can hold.
  for (std::uint16_t month : {0, 13, 65535}) {
    CalendarTime rec{2016, month, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(tontp(&rec), TONTP_BAD_MONTH) << month;
  }
  // The error value shares the return type with real times, so a late valid date must not equal
  // it. 2105 is the last full year that unsigned 32-bit seconds can hold.
  CalendarTime last{2105, 12, 31, 23, 59, 59, 0, 0};
  EXPECT_NE(tontp(&last), TONTP_BAD_MONTH);
}

// A refused addition answers {0, 0}, which a caller cannot tell from a true zero sum.
TEST(Timer, Add) {
  struct Case {
    // In the first row 600000 + 500000 gives 1100000 microseconds, so one second carries: 1 + 2 +
    // 1 = 4, with 100000 left. The limit applies to the microseconds' sum, not to each operand,
    // which is why 1500000 passes. A carry may land exactly on INT_MAX but not beyond it.
    ZTTIMER a, b, sum;
  } cases[] = {
      {{1, 600000}, {2, 500000}, {4, 100000}},
      {{1, 999999}, {2, 999999}, {4, 999998}},                   // largest microseconds sum
      {{1, 999999}, {2, 1000000}, {0, 0}},                       // one above 1,999,998
      {{1, 0}, {2, 1500000}, {4, 500000}},                       // one operand above a second
      {{0, 0xFFFFFFFFu}, {0, 1}, {0, 0}},                        // microseconds do not wrap
      {{5, 0}, {-1, 0}, {0, 0}},                                 // negative operand
      {{-1, 0}, {5, 0}, {0, 0}},
      {{INT_MAX, 0}, {1, 0}, {0, 0}},                            // seconds overflow
      {{INT_MAX, 500000}, {0, 500000}, {0, 0}},                  // the carry overflows
      {{INT_MAX - 1, 500000}, {0, 500000}, {INT_MAX, 0}},
      {{0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    ZTTIMER r = timer_add(&c.a, &c.b);
    EXPECT_EQ(r.seconds, c.sum.seconds) << c.a.seconds << "." << c.a.microseconds << " + " << c.b.seconds << "."
                                        << c.b.microseconds;
    EXPECT_EQ(r.microseconds, c.sum.microseconds) << c.a.seconds << " + " << c.b.seconds;
  }
}

// Negative seconds are accepted here, unlike in addition, but each operand's microseconds must
// stay below 1000000. Refusals again answer {0, 0}.
TEST(Timer, Sub) {
  struct Case {
    // In the first row the borrow gives 100 + 1000000 - 200 = 999900 and seconds of -1, meaning
    // -0.0001 s. In the last, INT_MAX + 1 alone would not fit, but the borrow brings it back to
    // INT_MAX, so the result is valid.
    ZTTIMER a, b, diff;
  } cases[] = {
      {{5, 100}, {5, 200}, {-1, 999900}},  // equal seconds borrow below zero
      {{10, 500}, {3, 200}, {7, 300}},
      {{10, 100}, {3, 200}, {6, 999900}},
      {{4, 0}, {5, 0}, {0, 0}},            // b later than a
      {{5, 1000000}, {1, 0}, {0, 0}},      // microseconds out of range
      {{5, 0}, {1, 1000000}, {0, 0}},
      {{-5, 0}, {-10, 0}, {5, 0}},
      {{INT_MAX, 0}, {-1, 0}, {0, 0}},     // difference does not fit
      {{INT_MAX, 0}, {-1, 1}, {INT_MAX, 999999}},
  };
  for (const Case& c : cases) {
    ZTTIMER r = timer_sub(&c.a, &c.b);
    EXPECT_EQ(r.seconds, c.diff.seconds) << c.a.seconds << "." << c.a.microseconds << " - " << c.b.seconds << "."
                                         << c.b.microseconds;
    EXPECT_EQ(r.microseconds, c.diff.microseconds) << c.a.seconds << " - " << c.b.seconds;
  }
}

TEST(Timer, TC) {
  // Hours, minutes, seconds, milliseconds: 3600 + 120 + 3 = 3723 s, and 450 ms = 450000
  // microseconds.
  ZTTIMER t = TC(1, 2, 3, 450);
  EXPECT_EQ(t.seconds, 3723);
  EXPECT_EQ(t.microseconds, 450000u);
}

}  // namespace
