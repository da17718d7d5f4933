// The real-time clock block: fields and time of day, the 10 ms estimate and
// the stall fault, the set commands once per edge, the sync contact, the zone.
#include <gtest/gtest.h>

#include "lio1_bench.h"

namespace {

constexpr const char* kTod = "VANTAT92_IO.RTC.TOD";

TEST(Lio1Clock, PublishesTheCalendarFieldsAndTimeOfDay) {
  Lio1Bench b;
  b.clock(kLio1Noon, 123456789);
  b.run_ms(0);  // the first pass
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2026);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MONTHS"), 3);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYS"), 10);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYOFWEEK"), 3);  // a Tuesday, 1 = Sunday
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 12);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.SECONDS"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.F_SECS"), 123);
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon), 123456}));
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DST_ACTIVE"), 0);
}

// A reading that does not move: TOD is the reading plus 10 ms (carried into
// the seconds), not accumulated; from the 402nd such pass FAULT and the raw
// reading; a new reading clears it.
TEST(Lio1Clock, StalledClockRunsOnTheEstimateThenFaults) {
  Lio1Bench b;
  b.clock(kLio1Noon, 995123000);
  b.run_ms(0);  // the first pass
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon), 995123}));
  for (int pass = 1; pass <= 401; ++pass) {
    b.run_passes(RateGroup::R10);
    ASSERT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon + 1), 5123})) << pass;
    ASSERT_EQ(b.get("VANTAT92_IO.RTC.FAULT"), 0) << pass;
  }
  b.run_passes(RateGroup::R10);  // the 402nd
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.FAULT"), 1);
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon), 995123}));
  b.clock(kLio1Noon + 1, 7000000);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.FAULT"), 0);
  EXPECT_EQ(b.timer(kTod), (TimerValue{static_cast<std::int32_t>(kLio1Noon + 1), 7000}));
}

// Setting the clock moves this process's clock, once per rising edge of the
// command; the new time shows from the next pass.
TEST(Lio1Clock, SetCommandActsOncePerEdge) {
  Lio1Bench b;
  b.set("VANTAT92_IO.RTC.YEAR_IN", 30);
  b.set("VANTAT92_IO.RTC.MONTH_IN", 6);
  b.set("VANTAT92_IO.RTC.DAY_IN", 15);
  b.set("VANTAT92_IO.RTC.HOUR_IN", 8);
  b.set("VANTAT92_IO.RTC.MIN_IN", 30);
  b.set("VANTAT92_IO.RTC.SEC_IN", 5);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2026);  // a command at 1 from the start does nothing
  b.set("VANTAT92_IO.SET_CLOCK.IN", 0);
  b.run_passes(RateGroup::R10);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2030);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MONTHS"), 6);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYS"), 15);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 8);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 30);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.SECONDS"), 5);
  // Still 1: a new field value is not taken.
  b.set("VANTAT92_IO.RTC.YEAR_IN", 79);
  b.run_passes(RateGroup::R10, 3);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2030);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 0);
  b.run_passes(RateGroup::R10);
  b.set("VANTAT92_IO.SET_CLOCK.IN", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2079);
  // RST sets everything at once; 80 is 1980.
  b.set("VANTAT92_IO.RTC.YEAR_IN", 80);
  b.set("VANTAT92_IO.RTC.RST", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 1980);
}

// The sync contact (function 58) sets hour, minute and second and leaves the date.
TEST(Lio1Clock, SyncContactSetsTheTimeOfDayOnly) {
  Lio1Bench b;
  b.clock(kLio1Noon + 3723, 0);  // 13:02:03
  b.set("CNFG_BI.BI_08.FUNCT_INT_OUT", 58);
  b.set("VANTAT92_IO.RTC.YEAR_IN", 40);
  b.run_passes(RateGroup::R10, 2);
  b.set("CNFG_BI.BI_08.SIGNAL_OUT", 1);
  b.run_passes(RateGroup::R10, 2);
  EXPECT_EQ(b.get("BI_MUX.TIME_SYNC.B_NAME"), 1);
  EXPECT_EQ(b.get("VANTAT92_IO.SET_TIME.OR"), 1);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.SECONDS"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.YEARS"), 2026);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.DAYS"), 10);
}

TEST(Lio1Clock, ZoneOfWholeHoursAndAFraction) {
  Lio1Bench b;
  b.set("VANTAT92_IO.TIMEZONE.IN_1", -5);
  b.set("VANTAT92_IO.USE_HALF.CTRL", 1);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("VANTAT92_IO.ADD_HALF.ADD")), -4.5f);
  EXPECT_FLOAT_EQ(Global_Time_Zone, -4.5f);
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.HOURS"), 7);  // 12:00 UTC
  EXPECT_EQ(b.get("VANTAT92_IO.RTC.MINUTES"), 30);
  EXPECT_EQ(b.timer(kTod).sec, static_cast<std::int32_t>(kLio1Noon - 16200));
}

}  // namespace
