// The wall clock: reading with zone and daylight saving, the setters, the
// platform types of setTTime, and the battery-clock write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "host/rtc.h"
#include "platform/CLOCK.h"
#include "platform/TimeSupport.h"

namespace {

// The fixture's source reads this on each call, so a test moves the simulated clock by assigning
// to it.
timespec g_now{};

const std::uint32_t k2016_07_01_noon = 1467374400;  // UTC

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::rtc_reset();
    // The extra 250 ms lets tests see whether a setter clears the sub-second part or a refusal
    // leaves it untouched.
    g_now = {static_cast<std::time_t>(k2016_07_01_noon), 250000000};
    host::rtc_set_source([] { return g_now; });
    Global_Time_Zone = 0.0f;
    dst_mode = dst_is_active = dst_hours = 0;
    dst_start_month = dst_start_day = dst_start_hour = dst_end_month = dst_end_day = dst_end_hour = 0;
    dst_start_week = dst_end_week = 0;
    I2C_ClockNeedsUpdated = 0;
    platform_type = 12;
  }
  // The zone, the daylight-saving variables and the platform type are globals that outlive a test,
  // so they are put back for whichever test runs next.
  void TearDown() override {
    host::rtc_reset();
    Global_Time_Zone = 0.0f;
    dst_mode = dst_is_active = dst_hours = 0;
    I2C_ClockNeedsUpdated = 0;
    platform_type = 12;
  }

  static timespec rtc() {
    timespec t{};
    host::rtc_gettime(&t);
    return t;
  }

  // Second Sunday of March to first Sunday of November, both at 02:00, with weekday 1 as Sunday.
  // dst_is_active is left alone, because deciding it is what the callers test.
  static void use_us_rule() {
    dst_mode = 1;
    dst_hours = 1;
    dst_start_month = 3;
    dst_start_week = 2;
    dst_start_day = 1;
    dst_start_hour = 2;
    dst_end_month = 11;
    dst_end_week = 1;
    dst_end_day = 1;
    dst_end_hour = 2;
  }
};

TEST_F(ClockTest, GetTimeAppliesTheZone) {
  // Noon UTC less 5.5 hours gives the 06:30 expected below.
  set_zone(-5.5);
  CalendarTime rec{};
  get_time(&rec);
  EXPECT_EQ(rec.year, 2016);
  EXPECT_EQ(rec.month, 7);
  EXPECT_EQ(rec.day, 1);
  EXPECT_EQ(rec.hour, 6);
  EXPECT_EQ(rec.minute, 30);
  EXPECT_EQ(rec.second, 0);
  EXPECT_EQ(rec.microseconds, 250000u);
  EXPECT_EQ(rec.day_of_week, 6u);  // Friday
  EXPECT_EQ(current_year, 16);
  EXPECT_EQ(current_hour, 6);

  std::uint32_t posix = 0;
  EXPECT_EQ(get_time_posix(&posix), 0);
  // The seconds are shifted to local time as well: 5.5 h is 19800 s.
  EXPECT_EQ(posix, k2016_07_01_noon - 19800);
}

// Daylight saving moves the fields (here over midnight into the next day);
// the current-date bytes keep standard time.
TEST_F(ClockTest, GetTimeAddsDaylightSavingOnlyWhenOnAndInForce) {
  g_now.tv_sec = k2016_07_01_noon + 11 * 3600 + 1800;  // 23:30 UTC
  dst_hours = 1;
  // Both flags must be set for the hour to be added: 23:30 on the 1st then becomes 00:30 on the
  // 2nd. With either flag off the record stays on the 1st.
  struct Case {
    std::uint8_t mode, active;
    std::uint16_t day, hour;
  } cases[] = {{0, 1, 1, 23}, {1, 0, 1, 23}, {1, 1, 2, 0}};
  for (const Case& c : cases) {
    dst_mode = c.mode;
    dst_is_active = c.active;
    CalendarTime rec{};
    get_time(&rec);
    EXPECT_EQ(rec.day, c.day) << int(c.mode) << int(c.active);
    EXPECT_EQ(rec.hour, c.hour) << int(c.mode) << int(c.active);
    EXPECT_EQ(rec.microseconds, 250000u);
    EXPECT_EQ(current_day, 1);
    EXPECT_EQ(current_hour, 23);
    std::uint32_t posix = 0;
    get_time_posix(&posix);
    // The seconds value follows the shifted record, not the current-date bytes, so it gains 3600
    // in the last case.
    EXPECT_EQ(posix, g_now.tv_sec + (c.mode && c.active ? 3600u : 0u));
  }
}

// The time read back is the time entered, whatever the zone and with daylight
// saving in force; each setting raises one battery-clock request.
TEST_F(ClockTest, SetAllReadsBackAsEntered) {
  for (float zone : {0.0f, -5.5f, 10.0f, 5.75f}) {
    for (std::uint8_t active : {0, 1}) {
      set_zone(zone);
      dst_mode = 1;
      dst_hours = 1;
      // The flag is set by hand and no rule is filled in, so the pass depends on the flag alone
      // and not on the date.
      dst_is_active = active;
      I2C_ClockNeedsUpdated = 0;
      ASSERT_EQ(set_all(16, 3, 13, 2, 30, 15), 0);
      EXPECT_EQ(I2C_ClockNeedsUpdated, 1);
      // Setting the time starts a whole second: the 250 ms from the fixture is gone.
      EXPECT_EQ(rtc().tv_nsec, 0);
      CalendarTime rec{};
      get_time(&rec);
      EXPECT_EQ(rec.year, 2016) << zone << " " << int(active);
      EXPECT_EQ(rec.month, 3) << zone << " " << int(active);
      EXPECT_EQ(rec.day, 13) << zone << " " << int(active);
      EXPECT_EQ(rec.hour, 2) << zone << " " << int(active);
      EXPECT_EQ(rec.minute, 30) << zone << " " << int(active);
      EXPECT_EQ(rec.second, 15) << zone << " " << int(active);
    }
  }
  // The clock itself keeps UTC: 02:30:15 local at +5.75 h, shift 1 h in force.
  CalendarTime entered{2016, 3, 13, 2, 30, 15, 0, 0};
  // The clock still holds the loop's last pass, zone 5.75 with the shift on. 5.75 h is 20700 s, so
  // the stored time is 19:45:15 UTC on 12 March.
  EXPECT_EQ(static_cast<std::uint32_t>(rtc().tv_sec), tontp(&entered) - 20700 - 3600);
}

// Each setter replaces one local field and keeps the others. Two-digit years split at 80: 79 gives
// 2079, 80 gives 1980 and 0 gives 2000.
TEST_F(ClockTest, SingleFieldSetters) {
  set_zone(2.0);  // local 2016-07-01 14:00:00
  struct Case {
    int (*setter)(int);
    int value;
    CalendarTime want;
  } cases[] = {
      {set_seconds, 42, {2016, 7, 1, 14, 0, 42, 0, 0}},
      {set_minutes, 7, {2016, 7, 1, 14, 7, 0, 0, 0}},
      {set_hours, 3, {2016, 7, 1, 3, 0, 0, 0, 0}},
      {set_days, 31, {2016, 7, 31, 14, 0, 0, 0, 0}},
      {set_months, 2, {2016, 2, 1, 14, 0, 0, 0, 0}},
      {set_years, 79, {2079, 7, 1, 14, 0, 0, 0, 0}},
      {set_years, 80, {1980, 7, 1, 14, 0, 0, 0, 0}},
      {set_years, 0, {2000, 7, 1, 14, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The previous case moved the clock, so source and time both go back to noon; otherwise its
    // changed field would show up in this one.
    g_now.tv_sec = k2016_07_01_noon;
    host::rtc_set_source([] { return g_now; });
    timespec at{static_cast<std::time_t>(k2016_07_01_noon), 0};
    host::rtc_settime(&at);
    I2C_ClockNeedsUpdated = 0;
    ASSERT_EQ(c.setter(c.value), 0);
    EXPECT_EQ(I2C_ClockNeedsUpdated, 1);
    CalendarTime rec{};
    get_time(&rec);
    // Comparing through tontp checks date and time as one number; the expected rows leave the
    // weekday at 0, so they could not be matched field by field.
    EXPECT_EQ(tontp(&rec), tontp(&c.want)) << c.value << ": " << rec.year << "-" << rec.month << "-" << rec.day
                                           << " " << rec.hour << ":" << rec.minute << ":" << rec.second;
  }
}

// A four-digit year is taken as two digits: 2016 + 1900.
TEST_F(ClockTest, FourDigitYearIsNotRecognised) {
  ASSERT_EQ(set_years(2016), 0);
  CalendarTime want{3916, 7, 1, 12, 0, 0, 0, 0};
  // The year 3916 lies some 61 billion seconds after 1970, beyond 32 bits, so the cast compares
  // just the low 32 bits.
  EXPECT_EQ(static_cast<std::uint32_t>(rtc().tv_sec), tontp(&want));
}

TEST_F(ClockTest, MonthsOutsideTheTableAreRefused) {
  // 65537 has 1 in its low 16 bits, so it would pass for January if the month were narrowed to 16
  // bits before the check.
  for (int month : {0, 13, -1, 65537}) {
    EXPECT_EQ(set_months(month), -1) << month;
    EXPECT_EQ(set_all(16, month, 1, 0, 0, 0), -1) << month;
  }
  CalendarTime bad{2016, 13, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(set_time(&bad), -1);
  // A refusal must leave no trace: no battery-clock request, the same second, and the 250 ms that
  // a successful set_all would have cleared.
  EXPECT_EQ(I2C_ClockNeedsUpdated, 0);
  EXPECT_EQ(rtc().tv_sec, static_cast<std::time_t>(k2016_07_01_noon));
  EXPECT_EQ(rtc().tv_nsec, 250000000);
}

TEST_F(ClockTest, PlatformTypesTenAndElevenDecideDaylightSavingFromTheRule) {
  use_us_rule();
  set_zone(-5.0);
  for (std::uint32_t type : {10u, 11u}) {
    platform_type = type;
    // The last row is the first moment of the rule, 02:00 on the second Sunday of March, and
    // already counts as daylight saving.
    struct Case {
      CalendarTime local;
      std::uint8_t active;
    } cases[] = {
        {{2016, 7, 1, 12, 0, 0, 0, 0}, 1},
        {{2016, 1, 15, 12, 0, 0, 0, 0}, 0},
        {{2016, 3, 13, 2, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
      I2C_ClockNeedsUpdated = 0;
      setTTime(tontp(&c.local));
      EXPECT_EQ(dst_is_active, c.active) << type << " month " << c.local.month;
      EXPECT_EQ(I2C_ClockNeedsUpdated, 1);
      // The argument is local time: going to UTC adds the zone's 5 h and takes off the hour in
      // force, so noon in July is stored as 16:00 UTC.
      EXPECT_EQ(static_cast<std::uint32_t>(rtc().tv_sec), tontp(&c.local) + 18000 - c.active * 3600u);
      CalendarTime back{};
      get_time(&back);
      EXPECT_EQ(tontp(&back), tontp(&c.local));
    }
  }
}

TEST_F(ClockTest, OtherPlatformTypesLeaveTheClockAlone) {
  for (std::uint32_t type : {0u, 1u, 6u, 7u, 13u}) {
    platform_type = type;
    setTTime(1000);
    EXPECT_EQ(rtc().tv_sec, static_cast<std::time_t>(k2016_07_01_noon)) << type;
    EXPECT_EQ(I2C_ClockNeedsUpdated, 0);
  }
  for (std::uint32_t type : {2u, 3u, 4u, 5u, 8u, 9u, 12u}) {
    platform_type = type;
    // Adding the type makes each value different, so a pass cannot succeed on the time left by the
    // one before.
    setTTime(1000 + type);
    EXPECT_EQ(rtc().tv_sec, static_cast<std::time_t>(1000 + type));
  }
}

// The battery clock gets UTC whatever the machine's zone, and a refused write
// is tried once more, then dropped.
TEST_F(ClockTest, BatteryClockWrite) {
  const char* old_tz = std::getenv("TZ");
  // The copy is needed because setenv may invalidate the pointer getenv returned; afterwards
  // old_tz serves only to tell whether TZ was set.
  std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "NZST-12NZDT,M9.5.0,M4.1.0/3", 1);
  tzset();
  // The process zone is 12 h ahead and the platform zone 3 h, so either one leaking into the write
  // would show as a different offset.
  set_zone(3.0);

  SetI2C_Clock();
  std::time_t utc = 0;
  ASSERT_TRUE(host::rtc_battery_last(&utc));
  EXPECT_EQ(utc, static_cast<std::time_t>(k2016_07_01_noon));
  EXPECT_EQ(host::rtc_battery_calls(), 1);

  g_now.tv_sec += 60;
  // One refusal costs two calls, taking the count from 1 to 3, and the second call delivers the
  // new time.
  host::rtc_battery_fail_next(1);
  SetI2C_Clock();
  host::rtc_battery_last(&utc);
  EXPECT_EQ(utc, static_cast<std::time_t>(k2016_07_01_noon + 60));
  EXPECT_EQ(host::rtc_battery_calls(), 3);

  g_now.tv_sec += 60;
  // With both tries refused the count still rises by two, but the battery clock keeps the time of
  // the previous write.
  host::rtc_battery_fail_next(2);
  SetI2C_Clock();
  host::rtc_battery_last(&utc);
  EXPECT_EQ(utc, static_cast<std::time_t>(k2016_07_01_noon + 60));
  EXPECT_EQ(host::rtc_battery_calls(), 5);

  if (old_tz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(ClockTest, ReadClockTimeCountsSubSecondMicroseconds) {
  g_now = {100, 200000000};
  std::uint32_t start = ZTOS_ReadClockTime();
  g_now = {100, 700000000};
  EXPECT_EQ(ZTOS_ReadClockTime() - start, 500000u);
  g_now = {101, 100000000};  // the sub-second part wrapped
  EXPECT_EQ(ZTOS_ReadClockTime() - start, 900000u);
  // A second reading at the same instant must give the same value, so the wrap is not counted
  // twice.
  EXPECT_EQ(ZTOS_ReadClockTime() - start, 900000u);
}

TEST_F(ClockTest, SetClockResolutionReportsOnTheConsole) {
  testing::internal::CaptureStdout();
  setClockResolution(0, 5000000);
  // After the call with -1 the first printed number is -1, while the last still shows the 5000000
  // set before.
  setClockResolution(0, -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The new resolution is 0, 0, 0, 5000000\n"
            "The new resolution is -1, 0, 0, 5000000\n");
}

}  // namespace
