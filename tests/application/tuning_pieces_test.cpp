// The other pieces of the tuning task functions on the bench: feed-forward,
// speed-reference rate and limiter lags, the simulator's
// steam curve, and the channel, device and event pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/application/tuning_bench.h"

namespace {

// Drives parts of the tuning tasks one pass at a time and checks what they leave on their pins. A
// test writes input pins by their path on a TuningBench, runs passes of a rate group (10, 40 or 80
// ms of task time each) and reads output pins back. Pins and block states carry over from pass to
// pass, so the steps and table rows of a test often build on those before them and can't be
// reordered freely. The two fixtures preload the settings their tests share; the other tests start
// from a bench of their own.
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80;

// ---- Feed-forward ----

struct Forward : ::testing::Test {
  TuningBench b;
  double get(const std::string& n) { return b.get("FORWARD." + n); }
  void SetUp() override {
    // Both enables are on, and the numbers come back in the expected values: 100 is the output at
    // full action, 50 the rate limit in rpm/s and 2 the dead band in rpm.
    b.set("FORWARD_EN.ENBLE_EMRG.AND", 1);
    b.set("FORWARD_EN.EMERGCY_EN.AND", 1);
    b.set("FORWARD.SW_LAGEM.A_SW", 0.2);
    b.set("FORWARD.DELTA.SUBTRACT", 5);
    b.set("FORWARD.SPEED_ATMX.A_NAME", 100);
    b.set("FORWARD.MX_SPD_RTE.A_NAME", 50);
    b.set("IFACE_IN_LOAD.FWRD_CF.B_NAME", 1);
    b.set("FORWARD.FF_SPD_DB.A_NAME", 2);
  }
};

TEST_F(Forward, StepGivesATransientFollowedAtTheMaximumRate) {
  // Ten passes with no demand come first, so the step below starts from rest and the 0 in prev is
  // the true previous output.
  b.pass(R40, 10);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 50);
  double peak = 0.0, prev = 0.0, max_step = 0.0;
  for (int k = 0; k < 200; ++k) {
    b.pass(R40);
    peak = std::max(peak, get("SUB2_VLV.SUBTRACT"));
    // Only rises are measured here; the return to zero may be faster or slower without failing the
    // test.
    max_step = std::max(max_step, get("RAT_LIM.RATE_LIMIT") - prev);
    prev = get("RAT_LIM.RATE_LIMIT");
  }
  EXPECT_GT(peak, 5);                            // the rise above the minimum rate...
  EXPECT_NEAR(get("SUB2_VLV.SUBTRACT"), 0, 0.01);  // ...decays as the lags meet
  // One pass is 0.04 s, so 50 rpm/s allows 2 rpm per pass. Reaching 2 also proves that the step
  // was large enough to run into the limit.
  EXPECT_NEAR(max_step, 50 * 0.04, 1e-4);        // at most 50 rpm/s
  EXPECT_NEAR(get("RAT_LIM.RATE_LIMIT"), 0, 0.1);
  EXPECT_EQ(get("HOLD_EMEG.A_COMPARE"), 0);
}

TEST_F(Forward, ZeroDeltaGivesTheFullAction) {
  // With a zero divisor the division gives plus or minus 1e34 instead of an infinity. The limiter
  // then turns it into an action of 1 or 0, so the output is 1 x 100 here.
  b.set("FORWARD.DELTA.SUBTRACT", 0);
  b.pass(R40);
  EXPECT_FLOAT_EQ(get("DIV_DELTA.DIVIDE"), 1e34f);
  EXPECT_EQ(get("LIM_ACTION.A_LIMITER"), 1);
  EXPECT_EQ(get("MLT_MX.MULTIPLY"), 100);
  // There is no rise, so the numerator becomes 0 - 1 = -1. Divided by zero that gives -1e34, which
  // the limiter raises to 0.
  b.set("FORWARD.MIN_RATE.A_NAME", 1);  // rise below the minimum rate
  b.pass(R40);
  EXPECT_FLOAT_EQ(get("DIV_DELTA.DIVIDE"), -1e34f);
  EXPECT_EQ(get("LIM_ACTION.A_LIMITER"), 0);
}

TEST_F(Forward, DeadBandAndItsHold) {
  // Outside the band the width is taken off, so the output has no jump at the edge: 5 gives 5 - 2
  // = 3 and -7 gives -7 + 2 = -5. The edges 2 and -2 still give 0.
  const std::pair<double, double> band[] = {{0, 0}, {1.5, 0}, {2, 0}, {5, 3}, {-2, 0}, {-7, -5}};
  for (const auto& [demand, out] : band) {
    b.set("FORWARD.DIRECT.A_SW", demand);
    b.pass(R40);
    EXPECT_FLOAT_EQ(get("DB_RPM.A_DEADBAND"), out) << demand;
  }
  // With this flag off the dead band keeps its last output while the sum before it still follows
  // the demand. The -5 expected below comes from the last row of the table, so that row must stay
  // last.
  b.set("IFACE_IN_LOAD.FWRD_CF.B_NAME", 0);
  b.set("FORWARD.DIRECT.A_SW", 10);
  b.pass(R40);
  EXPECT_FLOAT_EQ(get("ADD_DMD.ADD"), 10);
  EXPECT_FLOAT_EQ(get("DB_RPM.A_DEADBAND"), -5);
}

TEST_F(Forward, DisabledPathHoldsItsOutputs) {
  b.set("FORWARD.DELTA.SUBTRACT", 0);
  b.pass(R40);
  EXPECT_EQ(get("MLT_MX.MULTIPLY"), 100);
  // The maximum drops from 100 to 30 while the path is off. A path still calculating would show it
  // in MLT_MX; the held 100 proves that it doesn't. The copy of the analog input is outside the
  // hold and follows to 50.
  b.set("FORWARD_EN.ENBLE_EMRG.AND", 0);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 50);
  b.set("FORWARD.SPEED_ATMX.A_NAME", 30);
  b.pass(R40, 5);
  EXPECT_EQ(get("LAG2_FW.LAG_2"), 0);
  EXPECT_EQ(get("MLT_MX.MULTIPLY"), 100);
  EXPECT_EQ(get("AI_FW.A_NAME"), 50);
  // The output switch and the bias switch.
  b.set("FORWARD_EN.EMERGCY_EN.AND", 0);
  // With this flag on, the bias switch passes the decoupling limiter's 7.
  b.set("FORWARD_EN.ACTIVE.B_ACTION", 1);
  b.set("FORWARD.LIM_DCPL.A_LIMITER", 7);
  b.pass(R40);
  EXPECT_EQ(get("SW_ON.A_SW"), 0);
  EXPECT_EQ(get("SW_DPC_FW.A_SW"), 7);
}

// ---- Speed-reference rate, hold, compensation, limiter lags ----

TEST(SpeedRef, TrackingRateSelection) {
  TuningBench b;
  b.set("REMOTE.RMT_RATE_SW.A_SW", 30);
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.INT_SEL"), 0);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.A_MUX_HSS"), 0);
  // Until now no source was selected and the rate stayed 0 although 30 was waiting at the input.
  // Selecting the remote makes the selector read 2 and lets the 30 through.
  b.set("REMOTE.REM_SEL_SW.B_SW", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.INT_SEL"), 2);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.A_MUX_HSS"), 30);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.RMT_MAX_RATE_SEL.B_NAME"), 1);
  // The remote selection is still on, so this also checks priority: selection 8 with its rate of
  // 200 wins over selection 2, and the remote flag drops.
  b.set("IFACE_OUT_MAN.ENABLED.B_NAME", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.INT_SEL"), 8);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.A_MUX_HSS"), 200);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.RMT_MAX_RATE_SEL.B_NAME"), 0);
  // The rate and the reference reach their unit delays at the end of the
  // pass (the reference of a unit shut down: -1 rpm).
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.SPEED_REF.RAMP"), -1);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), -1);
  EXPECT_EQ(b.get("SPDC.ZRATETRACK.ZMINUS1"), 200);
  EXPECT_EQ(b.get("SPDC.Z_SETPOINT.ZMINUS1"), -1);
  // With these two inputs set, the published reference leaves -1 and takes the minimum reference,
  // 3000.
  b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  b.set("SPDC.MIN_REF.A_MIN", 3000);
  b.pass(R40);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), 3000);
}

TEST(SpeedRef, SpeedHoldIsLimited) {
  TuningBench b;
  // The result is the larger of the held value and the present speed, cut at 20000. A speed of
  // 2000 leaves a held 3000 alone, 25000 gives 20000 with the high-limit flag, and -5 loses to the
  // held 0. The held value is written again for each row, so the rows don't depend on each other.
  const std::tuple<double, double, double, int> rows[] = {
      {0, 3000, 3000, 0}, {3000, 2000, 3000, 0}, {3000, 25000, 20000, 1}, {0, -5, 0, 0}};
  for (const auto& [held, speed, out, hi] : rows) {
    b.set("OSPD.LP_BRKR.ZMINUS1", held);
    b.set("IFACE_IN_SPEED.SPEED.A_NAME", speed);
    b.pass(R40);
    EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPEED_HOLD.A_NAME"), out) << speed;
    EXPECT_EQ(b.get("OSPD.SPEED_HOLD.HI_LIM_I"), hi) << speed;
  }
}

TEST(SpeedRef, CompensationRampTakes1000SecondsPerUnit) {
  TuningBench b;
  // A target of 0 makes the ramp run down from 1. One pass moves it 0.04 s / 1000 s = 0.00004.
  b.set("HP_DRIVER.P_COMP_CRV.CURVES_2", 0);
  b.pass(R40);
  EXPECT_NEAR(b.get("HP_DRIVER.P_COMP_MULT.RAMP"), 1 - 0.00004, 1e-6);  // from 1 at power-up
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.MOVING_DN"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.POS_SEL"), 2);
  // With the first pass this makes 12500 passes, or 500 s, which is half the way. The tolerance
  // leaves room for the rounding of that many small steps.
  b.pass(R40, 12499);
  EXPECT_NEAR(b.get("HP_DRIVER.P_COMP_MULT.RAMP"), 0.5, 0.01);
  // The second half needs 12500 passes. The 100 extra make sure that the ramp reaches its end
  // exactly despite rounding, where it stops and the moving flag clears.
  b.pass(R40, 12600);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.RAMP"), 0);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.P_LIM_2"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.MOVING_DN"), 0);
  b.set("HP_DRIVER.DISABLE_P_COMP.OR", 1);  // target 1.0
  b.pass(R40);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.POS_SEL"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.MOVING_UP"), 1);
}

TEST(SpeedRef, LimiterLagsAndCopies) {
  TuningBench b;
  b.set("HP_LIMTER.HP_RAMP.RAMP", 40);
  b.set("LP_LIMTER.LP_RAMP.RAMP", std::numeric_limits<float>::quiet_NaN());
  // The reference of a unit shut down (-1 rpm) equals its entered preset
  // and its lower limit.
  b.set("MOD_SPD_SP.ENTRD_MUX.A_MUX_HSS", -1);
  b.set("ENTR_SETPT.B_H_SER_OK_NOT.NOT", 1);
  b.set("SPDC.LOWER_SP.A_SW", -1);
  b.pass(R40);
  const double first = b.get("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME");  // the shortest lag at the default 0
  // A value strictly between these bounds shows that the ramp is lagged and not just copied. After
  // 20 more passes, or 0.8 s, it has settled on 40.
  EXPECT_GT(first, 10);
  EXPECT_LT(first, 40);
  EXPECT_EQ(b.get("IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME"), 0);     // not finite: 0
  EXPECT_EQ(b.get("ENTR_SETPT.ENTR_MTCHD.AND"), 1);
  // The entered load has its own comparison, which must not follow the match of the entered speed.
  EXPECT_EQ(b.get("ENTR_LOAD_SP.ENTR_MTCHD.AND"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.REF_LOW_LMT.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_LOAD.MIN_LS.A_NAME"), -100);  // the full bias range with the breaker closed
  EXPECT_EQ(b.get("IFACE_KB7.GBRKR_FLT.B_NAME"), 0);
  b.pass(R40, 20);
  EXPECT_FLOAT_EQ(b.get("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME"), 40);
}

// ---- Simulator steam curve ----

struct SteamCurve : ::testing::Test {
  TuningBench b;
  void SetUp() override {
    // These three speeds set the height of the curve: 6000 is reached at a demand of 100, 5700 at
    // 95 and 300 at 3.
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 6000);
    b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 5700);
    b.set("SPEED_SIM.CURVES_2.Y_2", 300);
    // The shortest lags, which settle on their input exactly.
    b.set("SPEED_SIM.LAG_2.LAG_TAU", 0.0063694264);
    b.set("SPEED_SIM.LAG_2ND.LAG_TAU", 0.0063694264);
  }
  // The curve's input is the HP demand through the two valve lags: held
  // until they have settled.
  double at(double demand) {
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", demand);
    b.pass(R10, 100);
    // Guards the reading below: if the lags had not settled, the curve would be read at some other
    // demand than the one asked for.
    EXPECT_FLOAT_EQ(b.get("SPEED_SIM.LAG_2ND.LAG_2"), demand);
    return b.get("SPEED_SIM.STEAM_MAP_SW.A_SW");
  }
};

TEST_F(SteamCurve, PointsAndExtrapolation) {
  // Between points the curve is linear: 45 lies midway between 40 and 50 and gives (3600 + 4500) /
  // 2 = 4050. Beyond the ends the outer segments continue: 110 gives 6000 + 10 x 60 = 6600 and -10
  // gives -10 x 100 = -1000.
  const std::pair<double, double> rows[] = {{95, 5700},   {100, 6000}, {40, 3600}, {50, 4500}, {45, 4050},
                                            {3, 300},     {-10, -1000}, {110, 6600}, {0, 0}};
  for (const auto& [demand, speed] : rows) EXPECT_FLOAT_EQ(at(demand), speed) << demand;
  EXPECT_EQ(b.get("SPEED_SIM.CURVES_2.LIMIT_ALM"), 0);
  // The switch now passes the extraction simulator's speed instead of the curve's 4500 for the
  // same demand.
  b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 1);
  b.set("EXTRACT_SIM.SPEED_SIM.A_NAME", 1234);
  EXPECT_EQ(at(50), 1234);
}

TEST_F(SteamCurve, EqualPointsAreMovedApart) {
  // Point 7 now has the same X as the point at 100, which would leave a segment of zero width. The
  // block separates them by a tiny amount and reports the index: 100 still gives 6000, while 0.001
  // below it the curve is already at about 5700.
  b.set("SPEED_SIM.CURVES_2.X_7", 100);
  EXPECT_NEAR(at(100), 6000, 0.01);
  EXPECT_EQ(b.get("SPEED_SIM.CURVES_2.LIMIT_ALM"), 1);
  EXPECT_EQ(b.get("SPEED_SIM.CURVES_2.FIRST_X_A"), 7);
  EXPECT_NEAR(at(99.999), 5700, 0.5);
}

// ---- Channel, device and event pieces ----

TEST(DevicePieces, PositionerFunctionTexts) {
  TuningBench b;
  // Functions outside 2 to 4 read as not used, but the number itself is passed on unchanged, even
  // 5.
  const std::pair<int, const char*> rows[] = {
      {0, "Not Used"}, {1, "Not Used"}, {2, "HP Demand"}, {3, "HP2 Demand (Split Valve)"}, {4, "LP Demand"},
      {5, "Not Used"}};
  for (const auto& [fn, txt] : rows) {
    b.set("CNFG_CAN1.QKT_DEVICE_2.ACT_FUNCTION.SAMP_ITUNE", fn);
    b.pass(R10);
    EXPECT_EQ(b.text("CNFG_CAN1.QKT_DEVICE_2.FUNCT_STRG.S_NAME"), txt) << fn;
    EXPECT_EQ(b.get("CNFG_CAN1.QKT_DEVICE_2.FUNCT_INT.I_NAME"), fn);
  }
  EXPECT_EQ(b.text("CNFG_CAN1.QKT_DEVICE_1.ACT_TAG.S_NAME"), "QKT 1");
  EXPECT_EQ(b.text("CNFG_CAN1.QKT_DEVICE_2.ACT_TAG.S_NAME"), "QKT 2");
}

TEST(DevicePieces, AnalogOutputFunctionSwitch) {
  TuningBench b;
  b.set("CNFG_AO.AO_05.FUNCT.I_NAME", 3);
  b.set("CNFG_AO.AO_05.WIZ_FUNCT.I_NAME", 7);
  b.set("AO_MUX.SEL_OUTS.LIST_1", 55);  // the entry of the function in effect (1)
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_05.AO_SW.I_SW"), 3);
  EXPECT_EQ(b.get("CNFG_AO.AO_05.VAL.A_NAME"), 55);
  // The enable belongs to one channel: output 5 changes over from 3 to 7, and output 1 stays at 0.
  b.set("CNFG_AO.AO_05.WIZ_ENA.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_05.AO_SW.I_SW"), 7);
  EXPECT_EQ(b.get("CNFG_AO.AO_01.AO_SW.I_SW"), 0);
}

TEST(DevicePieces, EventMessages) {
  TuningBench b;
  b.pass(R40);
  b.pass(R80);
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"AI_EVENT.EXH_PRESS", "Exhaust Steam PR ALM1", "Exhaust Steam PR ALM2"},
      {"AI_EVENT.INLET_PRESS", "Inlet Steam PR ALM1", "Inlet Steam PR ALM2"},
      {"AI_EVENT.PV1", "PV1 Event1 Message", "PV1 Event2 Message"},
      {"AI_EVENT.PV3", "PV3 Event1 Message", "PV3 Event2 Message"},
      {"KO3_RTD.RTD_1_EVENT", "KO3_RTD_1 Event1 Message", "KO3_RTD_1 Event2 Message"},
      {"KO3_RTD.RTD_8_EVENT", "KO3_RTD_8 Event1 Message", "KO3_RTD_8 Event2 Message"},
  };
  for (const auto& [inst, m1, m2] : rows) {
    EXPECT_EQ(b.text(std::string(inst) + ".MSG.LIST_1"), m1);
    EXPECT_EQ(b.text(std::string(inst) + ".MSG.LIST_2"), m2);
  }
  EXPECT_EQ(b.text("KO3_RTD.CNFG_RTD_8.TAG.S_NAME"), "RTD_8");
  EXPECT_EQ(b.text("KO3_RTD.CNFG_RTD_8.USAGE.S_NAME"), "RTD_8 Description");
  // PV2's level 2, reported as a trip: its substitute value 50 reaches the
  // setpoint, itself limited to the substitute range top 50.
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  for (const char* setting : {"USE_SP2.IN", "TRIP_SP2.IN"}) b.set(std::string("AI_EVENT.PV2.") + setting, 1);
  // Without a delay, the single pass below is enough for the trip to show.
  b.set("AI_EVENT.PV2.ALM_DLY.IN", 0);
  b.pass(R40);
  EXPECT_EQ(b.get("AI_EVENT.PV2.TRIP_LVL2.B_NAME"), 1);
}

TEST(DevicePieces, RelaySelectionsHoldOutsideTheirRanges) {
  TuningBench b;
  const std::string r = "KO5_BO.RELAY_01.";
  // Entries 80 and 35 are the last ones the selectors accept. Their values are not zero, so a
  // selector that fell back to 0 on a bad index would be noticed.
  b.set("BO_MUX.SEL_STATES.LIST_80", 1);
  b.set("BO_MUX.SEL_LSW.LIST_35", 42);
  b.set(r + "RLY_FUNCTION.SAMP_ITUNE", 80);
  b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", 35);
  b.pass(R40);
  EXPECT_EQ(b.get(r + "RLY_SEL_STAT.B_MUX_N_1"), 1);
  EXPECT_EQ(b.get(r + "RLY_SEL_LSW.A_MUX_N_1"), 42);
  // Each pair lies just outside the ranges 1 to 80 and 1 to 35. The index is ignored and the last
  // valid selection stays on the output.
  for (const auto& [fn, lsw] : {std::pair{0, 0}, std::pair{81, 36}, std::pair{-1, -1}}) {
    b.set(r + "RLY_FUNCTION.SAMP_ITUNE", fn);
    b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", lsw);
    b.pass(R40);
    EXPECT_EQ(b.get(r + "RLY_SEL_STAT.B_MUX_N_1"), 1) << fn;
    EXPECT_EQ(b.get(r + "RLY_SEL_LSW.A_MUX_N_1"), 42) << lsw;
  }
  // Options and inversion.
  EXPECT_EQ(b.get(r + "RLY_INVERT.XOR"), 1);
  // The selected state is still 1, so inverting it gives 1 XOR 1 = 0.
  b.set(r + "INVERTED.LATCH", 1);
  b.pass(R40);
  EXPECT_EQ(b.get(r + "RLY_INVERT.XOR"), 0);
}

TEST(DevicePieces, RelayLevelSwitch) {
  TuningBench b;
  const std::string r = "KO5_BO.RELAY_01.";
  b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", 2);
  b.set(r + "USE_LVL_SW.B_NAME", 1);
  struct Row {
    double on, off, value;
    int out, reversed;
  };
  // The rows run in order on one relay and rely on the state left by the row before: 45 between
  // the levels gives 0 at first, but 1 after 50 has switched the relay on. An on level below the
  // off level reverses the direction, so the relay then switches on at 40 and off at 50.
  const Row rows[] = {
      {50, 40, 45, 0, 0}, {50, 40, 50, 1, 0}, {50, 40, 45, 1, 0},  // hysteresis
      {50, 40, 40, 0, 0}, {40, 50, 40, 1, 1}, {40, 50, 45, 1, 1},  // reversed direction
      {40, 50, 50, 0, 1}, {45, 45, 45, 0, 0},                      // off wins on equal levels
  };
  for (const Row& w : rows) {
    b.set(r + "LVL_ON.A_NAME", w.on);
    b.set(r + "LVL_OFF.A_NAME", w.off);
    b.set("BO_MUX.SEL_LSW.LIST_2", w.value);
    b.pass(R40);
    EXPECT_EQ(b.get(r + "LSW_CALC.B_OUT_1"), w.out) << w.on << " " << w.off << " " << w.value;
    EXPECT_EQ(b.get(r + "LSW_CALC.B_OUT_2"), w.reversed);
    EXPECT_EQ(b.get(r + "RLY_OPTIONS.B_SW"), w.out);
  }
  // The value is still 45 from the last row, above the new on level 0, so the calculation itself
  // switches on. The switch behind it must still give 0 because the level function is marked as
  // not used.
  b.set(r + "LSW_NOT_USED.EQ", 1);
  b.set(r + "LVL_ON.A_NAME", 0);
  b.set(r + "LVL_OFF.A_NAME", -1);
  b.pass(R40);
  EXPECT_EQ(b.get(r + "LSW_CALC.B_OUT_1"), 1);
  EXPECT_EQ(b.get(r + "LSW_CALC_NOT_USED.B_SW"), 0);
}

TEST(DevicePieces, RelayDevicePowerFactorAndCurrents) {
  TuningBench b;
  const std::string v = "IFACE_VQR.VQR300.";
  const std::string out = v + "VQR300_TPDO3_DATA._C_FUNC.";
  b.set(v + "TPDO3_MUX_ID.IOUT", 4);  // an index the demultiplexer leaves alone: the test writes its outputs
  // The 16-bit word is read as signed and scaled by 0.001: 65000 - 65536 = -536 gives -0.536, and
  // 32768 becomes -32.768. A negative sign counts as leading; zero doesn't.
  const std::tuple<int, double, int> rows[] = {{65000, -0.536, 1}, {1000, 1.0, 0}, {32768, -32.768, 1}, {0, 0, 0}};
  for (const auto& [word, pf, leading] : rows) {
    b.set(out + "I_OUT_4", word);
    b.pass(R80);
    EXPECT_FLOAT_EQ(b.get(v + "MPLY_PF.MULTIPLY"), pf) << word;
    EXPECT_FLOAT_EQ(b.get(v + "ABS_PF.ABSOLUTE"), std::fabs(pf)) << word;
    EXPECT_EQ(b.get(v + "GT_EQ_PF.OR"), leading) << word;
  }
  EXPECT_EQ(b.get(out + "B_OUT_1"), 1);  // the custom function ran
  b.set(out + "I_OUT_14", 120);
  b.set(out + "I_OUT_6", 400);
  b.set(out + "I_OUT_7", 690);
  b.pass(R80);
  EXPECT_EQ(b.get(v + "CURRENT_L1_A.OUT_1"), 120);
  EXPECT_EQ(b.get(v + "DELTA_WYE_SW.I_SW"), 400);
  // The control input changes the source from output 6 (400) to output 7 (690).
  b.set(v + "DELTA_WYE_SW.CTRL", 1);
  b.pass(R80);
  EXPECT_EQ(b.get(v + "DELTA_WYE_SW.I_SW"), 690);
}

}  // namespace
