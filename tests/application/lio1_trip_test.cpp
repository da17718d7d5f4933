// Trip time-stamp routing: the trip edge of each input into the slot of its
// trip number, the clock time elsewhere and during the power-up window.
#include <gtest/gtest.h>

#include <string>

#include "lio1_bench.h"

namespace {

constexpr const char* kClock = "VANTAT92_IO.RTC.TOD";
constexpr const char* kPowerUp = "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT";
const TimerValue kOpen{1773143000, 250000};
const TimerValue kClose{1773143500, 750000};

std::string source(int k) { return std::string("BI_MUX.BI_TRIP_TS") + (k < 10 ? "0" : "") + std::to_string(k) + ".T_SW"; }

// Channel 5 on function 35 (external trip 4) with edges captured earlier.
struct TripBench : Lio1Bench {
  TripBench() {
    set("CNFG_BI.BI_05.FUNCT_INT_OUT", 35);
    set_timer("CNFG_BI.BI_05_VANTA.LO_TIME", kOpen);
    set_timer("CNFG_BI.BI_05_VANTA.HI_TIME", kClose);
  }
};

TEST(Lio1Trip, OpeningEdgeOfTheTripChannel) {
  TripBench b;
  b.run_passes(RateGroup::R160, 2);  // trip numbers through the 160-to-10 ms transfer
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("BI_MUX.BI_05_TRIP.I_MUX_N_1"), 4);
  EXPECT_EQ(b.timer(source(4)), kOpen);
  const TimerValue clock = b.timer(kClock);
  EXPECT_NE(clock, kOpen);
  EXPECT_EQ(b.timer(source(1)), TimerValue{});  // input 1 feeds trip 1: nothing captured
  for (int k = 2; k <= 15; ++k) {
    if (k != 4) {
      EXPECT_EQ(b.timer(source(k)), clock) << k;
    }
  }
  EXPECT_EQ(b.timer("BI_MUX.BI_TRIP_TS.OUT_16"), TimerValue{});
  // The clock runs on; the trip time stays.
  b.clock(kLio1Noon + 60, 0);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(4)), kOpen);
  EXPECT_EQ(b.timer(source(5)), (TimerValue{static_cast<std::int32_t>(kLio1Noon + 60), 0}));
}

TEST(Lio1Trip, InvertedChannelTakesTheClosingEdge) {
  TripBench b;
  b.set("CNFG_BI.BI_05.SIG_INVERTED", 1);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(4)), kClose);
  EXPECT_EQ(b.timer("BI_MUX.BI_05_TIME.T_SW"), kClose);
}

// A trip number outside 1 ... 16 writes nowhere; a function outside 1 ... 100
// keeps the last trip number; a function that is no trip goes to slot 16.
TEST(Lio1Trip, TripNumbersOutOfRangeGiveTheClockTime) {
  for (const int number : {0, 17}) {
    TripBench b;
    b.set("BI_MUX.BI_05_TRIP.IN_35", number);
    b.run_passes(RateGroup::R160, 2);
    b.run_passes(RateGroup::R10);
    EXPECT_EQ(b.timer(source(4)), b.timer(kClock)) << number;
    EXPECT_EQ(b.timer("BI_MUX.BI_TRIP_TS.OUT_16"), TimerValue{}) << number;
  }
  TripBench b;
  b.run_passes(RateGroup::R160);
  b.set("CNFG_BI.BI_05.FUNCT_INT_OUT", 101);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("BI_MUX.BI_05_TRIP.I_MUX_N_1"), 4);
  b.set("CNFG_BI.BI_05.FUNCT_INT_OUT", 2);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("BI_MUX.BI_05_TRIP.I_MUX_N_1"), 16);
  EXPECT_EQ(b.timer("BI_MUX.BI_TRIP_TS.OUT_16"), kOpen);
  EXPECT_EQ(b.timer(source(4)), b.timer(kClock));
}

// The external trips 11 to 15 (functions 89 to 93) carry their edge times too.
TEST(Lio1Trip, LaterExternalTripsAreRouted) {
  TripBench b;
  b.set("CNFG_BI.BI_05.FUNCT_INT_OUT", 90);
  b.set("CNFG_BI.BI_20.FUNCT_INT_OUT", 93);
  b.set_timer("CNFG_BI.BI_20_VANTA.LO_TIME", kClose);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(12)), kOpen);
  EXPECT_EQ(b.timer(source(15)), kClose);
}

// The time sources show the clock time during the power-up pulse and until the
// twelfth pass after it; input 1 always feeds trip 1.
TEST(Lio1Trip, PowerUpWindowEndsOnTheTwelfthPass) {
  TripBench b;
  b.set_timer("CNFG_BI.BI_01_VANTA.LO_TIME", kClose);
  b.set(kPowerUp, 1);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(1)), b.timer(kClock));
  EXPECT_EQ(b.timer(source(4)), b.timer(kClock));
  b.set(kPowerUp, 0);
  for (int pass = 1; pass <= 11; ++pass) {
    b.run_passes(RateGroup::R10);
    ASSERT_EQ(b.get("BI_MUX.PWR_UP_TS.DELAY"), 1) << pass;
    ASSERT_EQ(b.timer(source(4)), b.timer(kClock)) << pass;
  }
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("BI_MUX.PWR_UP_TS.DELAY"), 0);
  EXPECT_EQ(b.timer(source(4)), kOpen);
  EXPECT_EQ(b.timer(source(1)), kClose);
}

}  // namespace
