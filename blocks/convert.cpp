#include "blocks/convert.h"

#include <cmath>

#include "platform/TIME.h"

TimerValue seconds_to_timer(float seconds) {
  // The millisecond count is truncated in double precision: seconds beyond the
  // 32-bit millisecond range (about 24 days) keep their true fraction instead
  // of the saturated count's.
  const double ms = std::trunc(static_cast<double>(1000.0f * seconds));
  const std::int32_t frac_ms = sat_f2i(std::fmod(ms, 1000.0));
  return {sat_f2i(seconds), static_cast<std::uint32_t>(frac_ms) * 1000u};
}

void TimeFields::pass() {
  CalendarTime t{};
  tohms(static_cast<std::uint32_t>(IN->sec), &t);
  *YEAR = static_cast<float>(t.year);
  *MONTH = static_cast<float>(t.month);
  *DAY = static_cast<float>(t.day);
  *HOUR = static_cast<float>(t.hour);
  *MIN = static_cast<float>(t.minute);
  *SEC = static_cast<float>(t.second);
  *MICROSEC = static_cast<float>(IN->usec);
}
