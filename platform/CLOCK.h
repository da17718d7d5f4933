// The module's wall clock: local time read from the real-time clock (which
// runs in UTC) with the zone and daylight saving applied, the clock setters,
// and the battery-clock write.
#pragma once
#include <cstdint>

#include "platform/TIME.h"

// Local time now, daylight saving included; also updates current_year,
// current_month, current_day and current_hour (standard time).
void get_time(CalendarTime* record);

// Local seconds since 1970 now (zone and, while in force, daylight saving);
// answers the clock-read result (0).
int get_time_posix(std::uint32_t* seconds);

// Sets the clock to the record's local time. Answers 0, or -1 with the clock
// untouched when the month is outside 1-12.
int set_time(const CalendarTime* record);

// Read the local time, replace one field, set the clock. Each answers 0; a
// month outside 1-12 answers -1 and changes nothing.
int set_seconds(int seconds);
int set_minutes(int minutes);
int set_hours(int hours);
int set_days(int day);
int set_months(int month);
// Two-digit year: above 79 taken as 19yy, else as 20yy (a four-digit year is
// not recognised: 2016 gives 3916).
int set_years(int year);

// Sets every field at once (year as set_years), microseconds 0. Answers 0, or
// -1 with the clock untouched when the month is outside 1-12.
int set_all(int year, int month, int day, int hour, int minute, int second);

// Set the clock to local seconds since 1970.
int setTimeOfDay(std::uint32_t local_seconds);
void set_time_posix(std::uint32_t local_seconds);

// Sets the real-time clock from local seconds in the way of platform_type, and
// raises the battery-clock request.
void setTTime(std::uint32_t local_seconds);

// Writes the real-time clock's time into the battery clock; a refused write is
// tried once more.
void SetI2C_Clock();
