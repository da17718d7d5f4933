// Calendar time conversions and timer arithmetic.
#include "platform/TIME.h"

#include <limits>

// Row 0 is a common year, row 1 a leap year; the daylight-saving check reads this table too.
const std::uint8_t month_days[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Indexed by month - 1. It has no leap day, so tontp adds leap days itself.
const std::uint16_t days_before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

namespace {
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kDaysPerCycle = 1461;  // four years, one of them leap
constexpr std::int64_t kMicrosPerSecond = 1000000;
}  // namespace

void tohms(std::uint32_t seconds, CalendarTime* record) {
  std::uint32_t days = seconds / kSecondsPerDay;
  record->day_of_week = (days + 4) % 7 + 1;  // 1970-01-01 was a Thursday

  std::uint32_t year;
  std::uint32_t day_of_year;
  // 1970 is handled apart because the cycle count below starts with 1969. From day 365 on, adding
  // 365 moves the origin to 1969-01-01.
  if (days < 365) {
    year = 1970;
    day_of_year = days;
  } else {
    // Four-year cycles from 1969, whose fourth year is the leap year.
    std::uint32_t d = days + 365;
    std::uint32_t r = d % kDaysPerCycle;
    // The fourth year has 366 days, so its last day has r = 1460, and plain r / 365 would give a
    // fifth year. Day 1095 is 1972-12-31: r = 1460, (r - 1) / 365 = 3, year 1972, day_of_year 365.
    if (r > 1095) {
      year = 1969 + 4 * (d / kDaysPerCycle) + (r - 1) / 365;
      day_of_year = r - 365 * ((r - 1) / 365);
    } else {
      year = 1969 + 4 * (d / kDaysPerCycle) + r / 365;
      day_of_year = r % 365;
    }
  }

  const std::uint8_t* lengths = month_days[year % 4 == 0 ? 1 : 0];
  std::uint32_t month = 0;
  // Day 59 of a leap year loses January's 31, and the 28 left is below 29, so the loop stops at
  // February 29.
  while (month < 11 && day_of_year >= lengths[month]) {
    day_of_year -= lengths[month];
    ++month;
  }

  std::uint32_t rest = seconds % kSecondsPerDay;
  record->year = static_cast<std::uint16_t>(year);
  record->month = static_cast<std::uint16_t>(month + 1);
  record->day = static_cast<std::uint16_t>(day_of_year + 1);
  record->hour = static_cast<std::uint16_t>(rest / 3600);
  record->minute = static_cast<std::uint16_t>(rest % 3600 / 60);
  record->second = static_cast<std::uint16_t>(rest % 60);
}

std::uint32_t tontp(const CalendarTime* record) {
  if (record->month < 1 || record->month > 12) return TONTP_BAD_MONTH;
  std::int32_t year = record->year;
  // (year - 1968) / 4 counts leap days up to and including this year's. 1972-03-01 gives 730 + 1 +
  // 59 + 1 - 1 = 790 days. The day is not checked: January 32 counts as February 1.
  std::int32_t days = 365 * (year - 1970) + (year - 1968) / 4 + days_before_month[record->month - 1] +
                      record->day - 1;
  // The leap day of this year is still to come in January and February.
  if (year % 4 == 0 && record->month <= 2) days -= 1;
  return static_cast<std::uint32_t>(days) * kSecondsPerDay + record->hour * 3600u + record->minute * 60u +
         record->second;
}

ZTTIMER timer_add(const ZTTIMER* a, const ZTTIMER* b) {
  // The sums are widened to 64 bits so that an overflow can be seen before narrowing.
  std::int64_t seconds = static_cast<std::int64_t>(a->seconds) + b->seconds;
  std::uint64_t micros = static_cast<std::uint64_t>(a->microseconds) + b->microseconds;
  // A sum below either operand means an overflow or a negative operand.
  if (seconds > std::numeric_limits<std::int32_t>::max() || seconds < a->seconds || seconds < b->seconds ||
      micros > 2 * kMicrosPerSecond - 2) {
    return {0, 0};
  }
  // {1, 600000} + {2, 700000} makes 1,300,000 microseconds and becomes {4, 300000}.
  if (micros >= static_cast<std::uint64_t>(kMicrosPerSecond)) {
    micros -= kMicrosPerSecond;
    seconds += 1;
    // The carry alone can pass the limit, so it is tested again.
    if (seconds > std::numeric_limits<std::int32_t>::max()) return {0, 0};
  }
  return {static_cast<std::int32_t>(seconds), static_cast<std::uint32_t>(micros)};
}

ZTTIMER timer_sub(const ZTTIMER* a, const ZTTIMER* b) {
  // Equal seconds pass, even when the microseconds then need a borrow.
  if (b->seconds > a->seconds || a->microseconds >= kMicrosPerSecond || b->microseconds >= kMicrosPerSecond) {
    return {0, 0};
  }
  std::int64_t seconds = static_cast<std::int64_t>(a->seconds) - b->seconds;
  std::int64_t micros = static_cast<std::int64_t>(a->microseconds) - b->microseconds;
  // {5, 100} - {5, 300} has -200 microseconds and becomes {-1, 999800}.
  if (micros < 0) {
    micros += kMicrosPerSecond;
    seconds -= 1;
  }
  // Reached with a negative b, such as 2147483647 - (-1). The test follows the borrow, which can
  // bring the result back into range.
  if (seconds > std::numeric_limits<std::int32_t>::max()) return {0, 0};
  return {static_cast<std::int32_t>(seconds), static_cast<std::uint32_t>(micros)};
}

ZTTIMER TC(std::int32_t hours, std::int32_t minutes, std::int32_t seconds, std::int32_t milliseconds) {
  // Wrapping arithmetic: the fields are small in every use.
  std::uint32_t s = static_cast<std::uint32_t>(hours) * 3600u + static_cast<std::uint32_t>(minutes) * 60u +
                    static_cast<std::uint32_t>(seconds);
  // Milliseconds are not carried into seconds: 1500 gives 1,500,000 microseconds, which timer_sub
  // refuses.
  return {static_cast<std::int32_t>(s), static_cast<std::uint32_t>(milliseconds) * 1000u};
}
