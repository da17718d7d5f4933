#include "blocks/rtc_block.h"

#include "platform/CLOCK.h"
#include "platform/TimeSupport.h"

namespace {

// Passes without clock progress that TOD is carried on the 10 ms estimate.
constexpr std::int32_t kForgivenPasses = 400;
constexpr std::uint32_t kPeriodUs = 10000;

// A command acts once per rising edge: on the first pass it is 1 after a pass
// in which it was 0.
template <class Set> void on_edge(std::int32_t command, std::int32_t& arm, Set set) {
  if (command == 1) {
    if (arm != 0) {
      arm = 0;
      set();
    }
  } else {
    arm = 1;
  }
}

}  // namespace

void RtcBlock::pass() {
  set_zone(*ZONE);
  get_time(&time);
  *YEARS = time.year;
  *MONTHS = time.month;
  *DAYS = time.day;
  *DAYOFWEEK = static_cast<std::int32_t>(time.day_of_week);
  *HOURS = time.hour;
  *MINUTES = time.minute;
  *SECONDS = time.second;
  const auto ms = static_cast<std::int32_t>(time.microseconds / 1000);
  *F_SECS = ms;

  TimerValue tod{static_cast<std::int32_t>(tontp(&time)), time.microseconds};
  if (ms == *LAST_MS) {
    if (*FORGIVE > kForgivenPasses)
      *FAULT = 1;
    else
      tod.usec += kPeriodUs;
    ++*FORGIVE;
    if (tod.usec > 999999) {
      tod.sec += 1;
      tod.usec -= 1000000;
    }
  } else {
    *LAST_MS = ms;
    *FORGIVE = 0;
    *FAULT = 0;
  }
  // One store, so that a reader never sees the seconds of one pass with the
  // microseconds of another.
  *TOD = tod;

  const std::int32_t set_date = *SET_DATE;
  on_edge(set_date, *ARM_YEAR, [&] { set_years(*YEAR_IN); });
  on_edge(set_date, *ARM_MONTH, [&] { set_months(*MONTH_IN); });
  on_edge(set_date, *ARM_DAY, [&] { set_days(*DAY_IN); });
  on_edge(set_date, *ARM_DOW, [&] { set_dow(*DOW_IN); });
  const std::int32_t set_time = *SET_TIME;
  on_edge(set_time, *ARM_HOUR, [&] { set_hours(*HOUR_IN); });
  on_edge(set_time, *ARM_MIN, [&] { set_minutes(*MIN_IN); });
  on_edge(set_time, *ARM_SEC, [&] { set_seconds(*SEC_IN); });
  on_edge(*RST, *ARM_RST, [&] {
    set_all(*YEAR_IN, *MONTH_IN, *DAY_IN, *HOUR_IN, *MIN_IN, *SEC_IN);
    set_dow(*DOW_IN);
  });
}
