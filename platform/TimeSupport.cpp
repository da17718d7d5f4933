// Time settings and the clock's low-level helpers.
#include "platform/TimeSupport.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "host/rtc.h"

float Global_Time_Zone = 0.0f;
std::uint8_t dst_mode = 0;
std::uint8_t dst_is_active = 0;
std::uint8_t dst_hours = 0;
std::uint8_t dst_start_month = 0;
std::int8_t dst_start_week = 0;
std::uint8_t dst_start_day = 0;
std::uint8_t dst_start_hour = 0;
std::uint8_t dst_end_month = 0;
std::int8_t dst_end_week = 0;
std::uint8_t dst_end_day = 0;
std::uint8_t dst_end_hour = 0;
std::uint8_t current_year = 0;
std::uint8_t current_month = 0;
std::uint8_t current_day = 0;
std::uint8_t current_hour = 0;
std::int32_t I2C_ClockNeedsUpdated = 0;
std::uint32_t platform_type = 12;
std::uint32_t ZT_SystemClockTimer = 0;

namespace {
// Sub-second part (microseconds) of the previous ZTOS_ReadClockTime call.
std::uint32_t last_sub_second = 0;
}  // namespace

void set_zone(double hours) { Global_Time_Zone = static_cast<float>(hours); }

void set_dow(int) {}

void init_rtc() {}

// A zone of 5.5 gives 19800 and -3.5 gives -12600.
std::int32_t zone_seconds() {
  float s = Global_Time_Zone * 3600.0f;
  // NaN and out-of-range values are sorted out first, because casting them to an integer is
  // undefined in C++.
  if (std::isnan(s)) return std::numeric_limits<std::int32_t>::min();
  if (s >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (s <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(s);
}

// Only the sub-second part is compared, so calls 2.3 s apart add 300,000. From 900,000 to 100,000
// the sum is 1,100,000 - 900,000 = 200,000; adding the million first keeps the unsigned
// subtraction from going below zero.
std::uint32_t ZTOS_ReadClockTime() {
  timespec now{};
  host::rtc_gettime(&now);
  std::uint32_t sub_second = static_cast<std::uint32_t>(now.tv_nsec / 1000);
  // The sub-second part wraps once a second: take the change modulo one second.
  std::uint32_t change = (sub_second + 1000000u - last_sub_second) % 1000000u;
  // Replaced only after the change is taken, as the base for the next call. It starts at 0, so the
  // first call adds the whole current sub-second part.
  last_sub_second = sub_second;
  ZT_SystemClockTimer += change;
  return ZT_SystemClockTimer;
}

void setClockResolution(std::int32_t seconds, std::int32_t nanoseconds) {
  timespec res{};
  res.tv_sec = seconds;
  res.tv_nsec = nanoseconds;
  int set_result = host::rtc_setres(&res);
  timespec now_res{};
  // The resolution is read back, so the line shows what the clock reports and not what was asked
  // for.
  int get_result = host::rtc_getres(&now_res);
  std::printf("The new resolution is %d, %d, %d, %d\n", set_result, get_result, static_cast<int>(now_res.tv_sec),
              static_cast<int>(now_res.tv_nsec));
}
