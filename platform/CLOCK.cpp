// The module's wall clock and its setters.
#include "platform/CLOCK.h"

#include <ctime>

#include "host/rtc.h"
#include "platform/TimeSupport.h"
#include "platform/daylight_saving_time.h"
#include "platform/ztosfind.h"

namespace {

// Daylight shift in seconds while daylight saving is on and in force, else 0.
std::uint32_t active_dst_seconds() {
  return dst_mode != 0 && dst_is_active != 0 ? dst_hours * 3600u : 0u;
}

// Seconds and nanoseconds of the real-time clock, seconds taken as the
// module's unsigned 32-bit count since 1970.
std::uint32_t read_rtc(long* nanoseconds) {
  timespec now{};
  host::rtc_gettime(&now);
  *nanoseconds = now.tv_nsec;
  return static_cast<std::uint32_t>(now.tv_sec);
}

// Removes the zone, raises the battery-clock request and sets the real-time
// clock (UTC) with 0 nanoseconds.
void set_rtc_from_local(std::uint32_t local_seconds) {
  std::uint32_t utc = local_seconds - static_cast<std::uint32_t>(zone_seconds());
  I2C_ClockNeedsUpdated += 1;
  timespec to{};
  to.tv_sec = static_cast<std::time_t>(utc);
  to.tv_nsec = 0;
  host::rtc_settime(&to);
}

int set_field(std::uint16_t CalendarTime::* field, int value) {
  CalendarTime record{};
  get_time(&record);
  record.*field = static_cast<std::uint16_t>(value);
  return set_time(&record);
}

int full_year(int year) { return year > 79 ? year + 1900 : year + 2000; }

// Month values that index the month tables.
bool valid_month(int month) { return month >= 1 && month <= 12; }

}  // namespace

void get_time(CalendarTime* record) {
  long nanoseconds = 0;
  std::uint32_t local = read_rtc(&nanoseconds) + static_cast<std::uint32_t>(zone_seconds());
  tohms(local, record);
  record->microseconds = static_cast<std::uint32_t>(nanoseconds / 1000);
  current_year = static_cast<std::uint8_t>(record->year % 100);
  current_month = static_cast<std::uint8_t>(record->month);
  current_day = static_cast<std::uint8_t>(record->day);
  current_hour = static_cast<std::uint8_t>(record->hour);
  if (dst_mode != 0 && dst_is_active != 0) {
    tohms(local + dst_hours * 3600u, record);
    record->microseconds = static_cast<std::uint32_t>(nanoseconds / 1000);
  }
}

int get_time_posix(std::uint32_t* seconds) {
  long nanoseconds = 0;
  *seconds = read_rtc(&nanoseconds) + static_cast<std::uint32_t>(zone_seconds()) + active_dst_seconds();
  return 0;
}

int set_time(const CalendarTime* record) {
  if (!valid_month(record->month)) return -1;
  return setTimeOfDay(tontp(record));
}

int set_seconds(int seconds) { return set_field(&CalendarTime::second, seconds); }
int set_minutes(int minutes) { return set_field(&CalendarTime::minute, minutes); }
int set_hours(int hours) { return set_field(&CalendarTime::hour, hours); }
int set_days(int day) { return set_field(&CalendarTime::day, day); }
int set_months(int month) { return valid_month(month) ? set_field(&CalendarTime::month, month) : -1; }
int set_years(int year) { return set_field(&CalendarTime::year, full_year(year)); }

int set_all(int year, int month, int day, int hour, int minute, int second) {
  if (!valid_month(month)) return -1;
  CalendarTime record{};
  record.year = static_cast<std::uint16_t>(full_year(year));
  record.month = static_cast<std::uint16_t>(month);
  record.day = static_cast<std::uint16_t>(day);
  record.hour = static_cast<std::uint16_t>(hour);
  record.minute = static_cast<std::uint16_t>(minute);
  record.second = static_cast<std::uint16_t>(second);
  record.microseconds = 0;
  return set_time(&record);
}

int setTimeOfDay(std::uint32_t local_seconds) {
  setTTime(local_seconds);
  return 0;
}

void set_time_posix(std::uint32_t local_seconds) { setTTime(local_seconds); }

void setTTime(std::uint32_t local_seconds) {
  switch (platform_type) {
    case 2: case 3: case 4: case 5: case 8: case 9: case 12:
      // The time entered is local time as shown, daylight saving included:
      // take the shift off so that the time read back is the time entered.
      set_rtc_from_local(local_seconds - active_dst_seconds());
      break;
    case 10: case 11: {
      if (dst_mode != 0) {
        CalendarTime record{};
        tohms(local_seconds, &record);
        dst_is_active = static_cast<std::uint8_t>(
            dst_check(dst_start_month, dst_start_week, dst_start_day, dst_start_hour, dst_end_month, dst_end_week,
                      dst_end_day, dst_end_hour, record.year % 100, record.month, record.day, record.hour, dst_mode));
        if (dst_is_active == 1) local_seconds -= dst_hours * 3600u;
      }
      set_rtc_from_local(local_seconds);
      // Tell the platform's time synchronisation that the clock was set.
      if (void* sync = ZTOS_FindSymbol("ZTsetTimeSyncState")) {
        reinterpret_cast<int (*)(int)>(sync)(1);
      }
      break;
    }
    default:
      break;
  }
}

void SetI2C_Clock() {
  long nanoseconds = 0;
  std::time_t seconds = static_cast<std::time_t>(read_rtc(&nanoseconds));
  // The operating system keeps its clock and calendar in UTC (the module
  // applies its zone itself), so its local-time conversion is a UTC one.
  std::tm broken_down{};
  gmtime_r(&seconds, &broken_down);
  if (ZTRTCSetTime(&broken_down) != 0) ZTRTCSetTime(&broken_down);
}
