// The isolated controller on the bench: first use, automatic, the failed
// process value in automatic and in manual, raise and lower, span scaling and
// the remote setpoint.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/application/aux_control/aux_control.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R80 = RateGroup::R80;

double valve(const Ctrl2Bench& b) { return b.get("IFACE_OUT_ISOL.ISOL_VLV_DMD.A_NAME"); }
double setpoint(const Ctrl2Bench& b) { return b.get("IFACE_OUT_ISOL.SP.A_NAME"); }
bool automatic(const Ctrl2Bench& b) { return b.get("IFACE_OUT_ISOL.AUTO_ENBLED.B_NAME") != 0; }

// Configured and in automatic with the process value at the setpoint.
void running(Ctrl2Bench& b, bool hold_last = true, bool to_max = false) {
  b.set("IFACE_IN_ISOL.VLV_MAX.IN", 90);
  b.set("IFACE_IN_ISOL.VLV_MIN.IN", 10);
  b.set("AI_MUX.ISO_PV.A_NAME", 40);
  b.configure_isolated(true, hold_last, to_max);
  b.run_ms(2000);
  ASSERT_TRUE(automatic(b));
}

TEST(Isolated, NotConfiguredGivesZeroAndFirstUseJumpsToTheInitialValues) {
  Ctrl2Bench b;
  b.set("IFACE_IN_ISOL.VLV_INIT.IN", 25);
  b.set("AI_MUX.AI_MIN.OUT_22", -100);
  b.set("AI_MUX.AI_MAX.OUT_22", 100);
  b.set("AI_MUX.ISO_PV.A_NAME", -30);  // below the setpoint of 0: the output rises
  b.run_ms(800);
  EXPECT_EQ(valve(b), 0);
  EXPECT_EQ(setpoint(b), 0);
  EXPECT_EQ(b.get("AO_MUX.ISO_VLV_DMD.A_NAME"), 0);
  EXPECT_EQ(b.get("AO_MUX.ISO_PID_PV.A_NAME"), -30);
  EXPECT_NE(b.get("IFACE_OUT_ISOL.PID_OUT.A_NAME"), 0);  // still computed and shown

  b.set("AI_MUX.ISO_PV.A_NAME", 40);  // at the initial setpoint: the output settles
  b.configure_isolated();
  bool jumped = false;
  for (int k = 0; k < 40 && !jumped; ++k) {
    b.run_passes(R20);
    jumped = valve(b) == 25 && setpoint(b) == 40;
    if (jumped) {
      EXPECT_FALSE(automatic(b));
    }
  }
  EXPECT_TRUE(jumped);
  b.run_ms(2000);
  EXPECT_TRUE(automatic(b));
  EXPECT_EQ(setpoint(b), 40);
  EXPECT_FLOAT_EQ(valve(b), b.get("ISOL_CNTRL.PID.PID_OPTI"));
  EXPECT_EQ(b.get("AO_MUX.ISO_VLV_DMD.A_NAME"), valve(b));
  EXPECT_EQ(b.get("AO_MUX.ISO_PID_SP.A_NAME"), setpoint(b));
}

TEST(Isolated, FailureInAutomaticMovesAtTheValveRateToTheConfiguredValue) {
  const struct {
    bool hold_last, to_max;
    double target;  // < 0: the lagged demand of two passes before
  } rows[] = {{true, false, -1}, {false, true, 90}, {false, false, 10}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target);
    Ctrl2Bench b;
    b.set("IFACE_IN_ISOL.VP_RATE.IN", 10);  // percent per second: 0.2 a 20 ms pass
    running(b, row.hold_last, row.to_max);
    const double before = valve(b);
    b.set("AI_MUX.ISO_PID_PV_FLT.B_NAME", 1);
    double last = valve(b);
    for (int k = 0; k < 50; ++k) {
      b.run_passes(R20);
      EXPECT_LE(std::fabs(valve(b) - last), 0.2 + 1e-3);
      last = valve(b);
    }
    b.run_ms(10000);
    EXPECT_EQ(b.get("ISOL_CNTRL.FLT_TO_MAN.LATCH"), 1);
    EXPECT_FALSE(automatic(b));
    if (row.target < 0) {
      EXPECT_NEAR(valve(b), b.get("ISOL_CNTRL.LAGFLT.LAG_2"), 1e-3);
      EXPECT_NEAR(valve(b), before, 1e-3);
    } else {
      EXPECT_FLOAT_EQ(valve(b), row.target);
    }
    // A healthy value again clears the latch; manual stays until left.
    b.set("AI_MUX.ISO_PID_PV_FLT.B_NAME", 0);
    b.run_ms(160);
    EXPECT_EQ(b.get("ISOL_CNTRL.FLT_TO_MAN.LATCH"), 0);
    EXPECT_FALSE(automatic(b));
  }
}

TEST(Isolated, FailureInManualSetsNoLatchAndLeavesTheValve) {
  Ctrl2Bench b;
  running(b);
  b.write("IFACE_IN_ISOL.DISPL_TOGCMD.IN_3", 1);  // select manual
  b.run_ms(1000);
  ASSERT_FALSE(automatic(b));
  const double held = valve(b);
  b.set("AI_MUX.ISO_PID_PV_FLT.B_NAME", 1);
  b.run_ms(1000);
  EXPECT_EQ(b.get("ISOL_CNTRL.FLT_TO_MAN.LATCH"), 0);
  EXPECT_EQ(valve(b), held);
}

TEST(Isolated, RaiseAndLowerTogetherLowerWins) {
  Ctrl2Bench b;
  running(b);
  b.write("IFACE_IN_ISOL.RSE_LWR.IN_3", 1);
  b.write("IFACE_IN_ISOL.RSE_LWR.IN_4", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("ISOL_SP.PID_SP.POS_SEL"), 3);
  EXPECT_LT(setpoint(b), 40);
  // Held past the hold time the fast rate applies.
  EXPECT_EQ(b.get("IFACE_IN_ISOL.PID_SPRT.A_SW"), 1);
  b.run_ms(5000);
  EXPECT_EQ(b.get("IFACE_IN_ISOL.PID_SPRT.A_SW"), 3);
}

TEST(Isolated, ProcessValueIsLimitedToTheSpanAndAZeroSpanGivesPlusOrMinus1e34) {
  Ctrl2Bench b;
  running(b);
  const struct {
    double pv_min, pv_max, sp_min, pv, limited, share;
  } rows[] = {
      {0, 100, 0, 150, 100, 1.0},     // above the span
      {100, 0, 0, 50, 50, 1e34},      // swapped limits put in order; no span
      {50, 50, 0, 70, 50, 1e34},      // no span, value above the minimum setpoint
      {50, 50, 60, 70, 50, -1e34},    // no span, value below it
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pv);
    b.set("AI_MUX.AI_MIN.OUT_22", row.pv_min);
    b.set("AI_MUX.AI_MAX.OUT_22", row.pv_max);
    b.set("IFACE_IN_ISOL.CONFIG_A.LIST_2", row.sp_min);
    b.set("AI_MUX.ISO_PV.A_NAME", row.pv);
    b.run_ms(480);
    EXPECT_EQ(b.get("ISOL_CNTRL.LIM_PV.A_LIMITER"), row.limited);
    EXPECT_FLOAT_EQ(b.get("ISOL_CNTRL.LIM_PV_PCT.DIVIDE"), static_cast<float>(row.share));
  }
}

TEST(Isolated, RemoteSetpointIsUsedAsItComesUntilItsInputFails) {
  Ctrl2Bench b;
  b.set("IFACE_IN_ISOL.RMT_RATE.IN", 100000);
  running(b);
  b.set("AI_MUX.ISO_RMT_SP.A_NAME", 250);  // above the setpoint maximum of 100
  b.write("IFACE_IN_ISOL.DISPL_TOGCMD.IN_5", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("IFACE_OUT_ISOL.RMT_SP_ENBLED.B_NAME"), 1);
  EXPECT_EQ(setpoint(b), 250);
  b.set("AI_MUX.ISO_PID_SP_FLT.B_NAME", 1);
  b.run_ms(160);
  EXPECT_EQ(b.get("IFACE_OUT_ISOL.RMT_SP_ENBLED.B_NAME"), 0);
}

}  // namespace
