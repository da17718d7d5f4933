// Time settings of the module (zone and daylight saving), the platform type
// that selects how the clock is set, and the clock's low-level helpers.
#pragma once
#include <cstdint>

// Offset of local standard time from UTC in hours (may be fractional or negative).
extern float Global_Time_Zone;

// Daylight saving: off while dst_mode is 0; dst_is_active is 1 while it is in
// force; dst_hours is the shift. The rule (weeks signed) is read by dst_check.
extern std::uint8_t dst_mode;
extern std::uint8_t dst_is_active;
extern std::uint8_t dst_hours;
extern std::uint8_t dst_start_month;
extern std::int8_t dst_start_week;
extern std::uint8_t dst_start_day;
extern std::uint8_t dst_start_hour;
extern std::uint8_t dst_end_month;
extern std::int8_t dst_end_week;
extern std::uint8_t dst_end_day;
extern std::uint8_t dst_end_hour;

// Last standard-time fields seen by get_time (year in two digits).
extern std::uint8_t current_year;
extern std::uint8_t current_month;
extern std::uint8_t current_day;
extern std::uint8_t current_hour;

// Battery-clock write requests, raised by each clock setting and served by
// the housekeeping task.
extern std::int32_t I2C_ClockNeedsUpdated;

// Platform type; selects how setTTime sets the clock. 12 in this build.
extern std::uint32_t platform_type;

// Free-running microsecond counter advanced by ZTOS_ReadClockTime.
extern std::uint32_t ZT_SystemClockTimer;

// Stores the zone in hours.
void set_zone(double hours);

// Kept for the platform's calling convention; they do nothing.
void set_dow(int day_of_week);
void init_rtc();

// The zone as whole seconds: Global_Time_Zone x 3600 in single precision,
// truncated (saturated at the 32-bit limits).
std::int32_t zone_seconds();

// Advances ZT_SystemClockTimer by the microseconds the real-time clock's
// sub-second part moved since the previous call, and answers it.
std::uint32_t ZTOS_ReadClockTime();

// Sets the real-time clock's resolution and prints the outcome on the console.
void setClockResolution(std::int32_t seconds, std::int32_t nanoseconds);
