// The two-level analog alarm block on the bench: hysteresis on both sides and
// inverted, the delay counted in passes of each rate group, the speed
// threshold, the inhibits and the reset, level 2 routed to alarm or trip, the
// setpoint limit, and the RTD limit converted to the shown unit.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/ai3_bench.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80;

// The exhaust-pressure instance, level 1 in use, turbine running, healthy
// value, range top 1000, no delay.
struct ExhAlarm : ::testing::Test {
  Ai3Bench b;
  const std::string e = "AI_EVENT.EXH_PRESS.";
  void SetUp() override {
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set("AI_MUX.AI_MAX.OUT_18", 1000);
    b.set(e + "USE_SP1.IN", 1);
    b.set(e + "ALM_DLY.IN", 0);
  }
  void value(double v) {
    b.set("AI_MUX.AI_MUX.OUT_18", v);
    b.run(R40);
  }
};

TEST_F(ExhAlarm, HysteresisSignAndInversion) {
  struct Case {
    double hyster;
    bool invert;
    std::vector<std::pair<double, int>> steps;  // value, comparison after the pass
  };
  const Case cases[] = {
      {-3, false, {{59.9, 0}, {60, 1}, {57, 1}, {56.9, 0}, {59.9, 0}}},
      {3, false, {{62.9, 0}, {63, 1}, {60, 1}, {59.9, 0}}},
      {-3, true, {{60.1, 0}, {60, 1}, {63, 1}, {63.1, 0}}},
      {3, true, {{57.1, 0}, {57, 1}, {60, 1}, {60.1, 0}}},
  };
  for (const Case& c : cases) {
    ExhAlarm::SetUp();
    b.set(e + "HYSTER.IN", c.hyster);
    b.set(e + "INVERT_LVL1.IN", c.invert);
    for (const auto& [v, want] : c.steps) {
      value(v);
      EXPECT_EQ(b.get(e + "ALM_LVL1.A_COMPARE"), want) << c.hyster << (c.invert ? " inverted at " : " at ") << v;
    }
    // Back to a quiet state for the next case.
    value(c.invert ? 1000 : -1000);
    b.set("RESET.RESET.B_NAME", 1);
    value(c.invert ? 1000 : -1000);
    b.set("RESET.RESET.B_NAME", 0);
  }
}

TEST_F(ExhAlarm, LatchHoldsUntilAResetFindsTheConditionGone) {
  value(60);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1) << "no delay: the first pass at the setpoint";
  b.set("RESET.RESET.B_NAME", 1);
  value(61);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1) << "a reset while the condition holds";
  value(10);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  b.set("RESET.RESET.B_NAME", 0);
  // Taken out of use, or faulted, while latched: held until the reset.
  value(61);
  b.set(e + "USE_SP1.IN", 0);
  value(61);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
  EXPECT_EQ(b.get(e + "OVRD1.NAND"), 1);
  b.set("RESET.RESET.B_NAME", 1);
  value(61);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0) << "inhibited, so the reset clears it";
  b.set("RESET.RESET.B_NAME", 0);
  b.set(e + "USE_SP1.IN", 1);
  b.set("AI_MUX.AI_FLTS.OUT_18", 1);
  value(100);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0) << "a faulted value raises nothing";
}

TEST_F(ExhAlarm, DefaultsNeverRaiseAnything) {
  b.set(e + "USE_SP1.IN", 0);
  for (double v : {0.0, 100.0, 1e6, -1e6}) {
    value(v);
    for (const char* out : {"ALM_LVL1_OUT", "ALM_LVL2_OUT", "TRIP_LVL2_OUT"}) EXPECT_EQ(b.get(e + out), 0) << out;
  }
}

TEST_F(ExhAlarm, SpeedThresholdWithHysteresis) {
  const std::pair<double, int> steps[] = {{0, 0}, {109.9, 0}, {110, 1}, {100, 1}, {99.9, 0}, {105, 0}};
  for (const auto& [rpm, want] : steps) {
    b.set("MPU.TURB_SPD.A_NAME", rpm);
    value(0);
    EXPECT_EQ(b.get(e + "SPDENA.A_COMPARE"), want) << rpm;
  }
  // -1 rpm with hysteresis -10: allowed at standstill (a speed below 2 counts as 2).
  b.set(e + "SPEED_ENA.IN", -1);
  b.set(e + "SPDENA.HYSTER", -10);
  b.set("MPU.TURB_SPD.A_NAME", -50);
  value(0);
  EXPECT_EQ(b.get(e + "DIS_AT_ZERO.A_MAX"), 2);
  EXPECT_EQ(b.get(e + "SPDENA.A_COMPARE"), 1);
}

TEST_F(ExhAlarm, Level2RoutedToAlarmOrTripWithoutTouchingTheLatch) {
  b.set(e + "USE_SP2.IN", 1);
  b.set(e + "TRIP_SP2.IN", 1);
  value(75);
  b.run(R40);  // the trip copy runs later in the pass, after the alarm latches
  EXPECT_EQ(b.get(e + "TRIP_LVL2_OUT"), 1);
  EXPECT_EQ(b.get(e + "ALM_LVL2_OUT"), 0);
  value(0);
  b.set(e + "TRIP_SP2.IN", 0);
  value(0);
  EXPECT_EQ(b.get(e + "TRIP_LVL2_OUT"), 0);
  EXPECT_EQ(b.get(e + "ALM_LVL2_OUT"), 1) << "the latched state moves to the alarm output";
}

TEST_F(ExhAlarm, SetpointsLimitedToTheRangeTop) {
  b.set("AI_MUX.AI_MAX.OUT_18", 100);
  b.set(e + "ALM_SP1.IN", 120);
  value(99.9);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 100);
  EXPECT_EQ(b.get(e + "ALM_SP2_OUT"), 70);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  value(100);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
}

// Delay 2 s: the latch sets on the 52nd pass at 40 ms, the 102nd at 20 ms and
// the 26th at 80 ms (single-precision sums of the period stay just below 2).
TEST(AlarmDelay, CountsWholePassesOfTheGroup) {
  struct Case {
    const char* instance;
    RateGroup group;
    int passes;
  };
  const Case cases[] = {
      {"AI_EVENT.PV1", R40, 52}, {"KO1_AIO.AI_1_EVENT", R20, 102}, {"KO3_RTD.RTD_1_EVENT", R80, 26}};
  for (const Case& c : cases) {
    Ai3Bench b;
    const std::string e = std::string(c.instance) + ".";
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set(e + "USE_SP1.IN", 1);
    // Below any value the watched channels give on the bench.
    b.set(e + "ALM_SP1.IN", -90000);
    int passes = 0;
    while (b.get(e + "ALM_LVL1_OUT") == 0 && passes < 200) {
      b.run(c.group);
      ++passes;
    }
    EXPECT_EQ(passes, c.passes) << c.instance;
  }
}

// PV1 watching a function no channel serves: value 0, range top 0, both
// setpoints limited to 0; with the default hysteresis both comparisons are on.
TEST(AlarmUnservedFunction, LatchesAfterTheDelay) {
  Ai3Bench b;
  const std::string e = "AI_EVENT.PV1.";
  b.set("AI_EVENT.PV1_SEL.IN", 20);  // its slot is a stub reading 0
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.set(e + "USE_SP1.IN", 1);
  b.set(e + "USE_SP2.IN", 1);
  b.run(R40, 51);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 0);
  EXPECT_EQ(b.get(e + "ALM_SP2_OUT"), 0);
  EXPECT_EQ(b.get(e + "ALM_LVL1.A_COMPARE"), 1);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  b.run(R40);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
  EXPECT_EQ(b.get(e + "ALM_LVL2_OUT"), 1);
}

// An RTD shown in degrees Fahrenheit, range top 200 C: the limit is 392 F, so
// a 300 F setpoint stays 300 F and the alarm comes at 300 F.
TEST(RtdAlarmLimit, ConvertedToTheShownUnit) {
  Ai3Bench b;
  const std::string e = "KO3_RTD.RTD_2_EVENT.";
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 1);
  b.set("CNFG_CAN2.KO_NODE3_RTD_8C.ACTIVE", 1);
  b.set("KO3_RTD.CNFG_RTD_2.RANGE_HI.IN", 200);
  b.set(e + "USE_SP1.IN", 1);
  b.set(e + "ALM_DLY.IN", 0);
  b.set(e + "ALM_SP1.IN", 300);
  b.set(e + "ALM_SP2.IN", 500);
  // 148.875 C = 299.975 F, then 149 C = 300.2 F.
  b.set("KO3_RTD.RTD_2.RAW_IN", 148.875 * 16);
  b.set("KO3_RTD.CNFG_RTD_2.CH_FILTR.IN", 0);
  b.run(R80, 40);
  EXPECT_FLOAT_EQ(b.get(e + "RANGE_TOP.A_SW"), 392);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 300);
  EXPECT_EQ(b.get(e + "ALM_SP2_OUT"), 392);
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 0);
  b.set("KO3_RTD.RTD_2.RAW_IN", 149 * 16);
  b.run(R80, 40);
  EXPECT_GE(b.get("KO3_RTD.RTD2.A_SW"), 300) << b.get("KO3_RTD.RTD_2.KO_RTD") << " " << b.get("KO3_RTD.CNFG_RTD_2.TEMP_F.A_NAME") << " " << b.get("KO3_RTD.RTD_2.RAW_IN");
  EXPECT_EQ(b.get(e + "ALM_LVL1_OUT"), 1);
  // Shown in Celsius the limit is the range top itself.
  b.set("CNFG_CAN2.USE_DEG_F.B_NAME", 0);
  b.run(R80);
  EXPECT_EQ(b.get(e + "ALM_SP1_OUT"), 200);
}

}  // namespace
