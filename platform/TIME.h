// Calendar time: the calendar record, seconds since 1970 to fields and back,
// and the timer value (seconds plus microseconds) with its arithmetic.
//
// The conversions are the system's own, not the C library's: every fourth year
// is a leap year, which holds from 1970 until 2100.
#pragma once
#include <cstdint>

// Calendar fields of a moment.
struct CalendarTime {
  std::uint16_t year;          // full year, 1970-2105
  std::uint16_t month;         // 1-12
  std::uint16_t day;           // 1-31
  std::uint16_t hour;          // 0-23
  std::uint16_t minute;        // 0-59
  std::uint16_t second;        // 0-59
  std::uint32_t microseconds;  // 0-999,999; only get_time writes it
  std::uint32_t day_of_week;   // 1 = Sunday ... 7 = Saturday; only tohms writes it
};

// Timer value: seconds (since 1970-01-01 00:00:00 for clock times) and
// microseconds 0-999,999.
struct ZTTIMER {
  std::int32_t seconds;
  std::uint32_t microseconds;
};

// Month lengths of a common and of a leap year, and days before each month of
// a common year.
extern const std::uint8_t month_days[2][12];
extern const std::uint16_t days_before_month[12];

// tontp's answer for a record whose month is outside 1-12. No record of the
// years 1970-2105 converts to it.
inline constexpr std::uint32_t TONTP_BAD_MONTH = 0xFFFFFFFFu;

// Fills year ... second and day of week from seconds since 1970; the
// microseconds are left as they were.
void tohms(std::uint32_t seconds, CalendarTime* record);

// Seconds since 1970 of the record's calendar fields (microseconds and day of
// week ignored; no zone applied). A month outside 1-12 answers TONTP_BAD_MONTH.
std::uint32_t tontp(const CalendarTime* record);

// a + b, microseconds carried into the seconds. {0, 0} when the seconds
// overflow or either operand is negative, or the microseconds add up to more
// than 1,999,998.
ZTTIMER timer_add(const ZTTIMER* a, const ZTTIMER* b);

// a - b, a missing microsecond borrowing one second (equal seconds with
// a.us < b.us give seconds -1). {0, 0} when b.seconds > a.seconds, the
// difference does not fit, or either microseconds value is above 999,999.
ZTTIMER timer_sub(const ZTTIMER* a, const ZTTIMER* b);

// Timer value of a duration: {h*3600 + m*60 + s, ms*1000}.
ZTTIMER TC(std::int32_t hours, std::int32_t minutes, std::int32_t seconds, std::int32_t milliseconds);
