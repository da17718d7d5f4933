// The speed setpoint, raise/lower and entered-setpoint sheets on the bench:
// the contact debounce and latches, the validity of an entered value, the go
// latch and its disables, the reversion of an invalid entry, the
// synchronising window, the tracking limits and the hold switches.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "executive/app_memory.h"
#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

std::vector<SheetFn> setpoint_sheets() {
  return sheets_named({"SPD_SETPT", "SPD_REF", "SPD_R_L", "ENTR_SETPT", "SUNCH_SEL"});
}

struct Setpoint : ::testing::Test {
  Tc3Bench b{setpoint_sheets()};
  void set(const std::string& n, double v) { b.set(n, v); }
  double get(const std::string& n) const { return b.get(n); }
};

// Raise contact: contacts selected, speed control active.
struct RaiseLower : Setpoint {
  void SetUp() override {
    set("RMT_LOCAL.SEL_CONT.B_SW", 1);
    set("SPDC.B00_STEP.SFC_STEP", 1);
    b.run_ms(200);
    ASSERT_EQ(get("SPD_R_L.SPD_CNTL_ACTIVE.OR"), 1);
  }
  // Contact `pin` closed for n 80 ms passes, then open; whether raise or
  // lower was seen.
  int press(const char* pin, const char* out, int n) {
    int seen = 0;
    set(pin, 1);
    for (int k = 0; k < n; ++k) {
      b.run_passes(R80, 1);
      seen += static_cast<int>(get(out));
    }
    set(pin, 0);
    for (int k = 0; k < 4; ++k) {
      b.run_passes(R80, 1);
      seen += static_cast<int>(get(out));
    }
    return seen;
  }
};

TEST_F(RaiseLower, AContactMustShowTwoPasses) {
  struct Case {
    const char* contact;
    const char* out;
  };
  for (const Case& c : {Case{"BI_MUX.SPD_RAISE_CONT.B_NAME", "SPD_R_L.SPD_RSE.AND"},
                        Case{"BI_MUX.SPD_LWR_CONT.B_NAME", "SPD_R_L.LWR.AND"}}) {
    EXPECT_EQ(press(c.contact, c.out, 1), 0) << c.contact;
    // Closed for two passes: seen from the second; released, it ends after
    // two passes open.
    EXPECT_EQ(press(c.contact, c.out, 2), 2) << c.contact;
    EXPECT_EQ(press(c.contact, c.out, 10), 10) << c.contact;
  }
}

TEST_F(RaiseLower, ModbusRaiseCancelsTheLatchButRaises) {
  set("BI_MUX.SPD_RAISE_CONT.B_NAME", 1);
  b.run_passes(R80, 3);
  ASSERT_EQ(get("SPD_R_L.RSE_LTCH.LATCH"), 1);
  set("MOD_BW.BW_CMD.SEL_10", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SPD_R_L.RSE_LTCH.LATCH"), 0);
  EXPECT_EQ(get("SPD_R_L.SPD_RSE.AND"), 1);
  // The contact held through the cancel does not resume.
  set("MOD_BW.BW_CMD.SEL_10", 0);
  b.run_passes(R80, 3);
  EXPECT_EQ(get("SPD_R_L.SPD_RSE.AND"), 0);
  // Without speed control active nothing is raised, but the fast-rate timer
  // still runs on the raise request.
  set("SPDC.B00_STEP.SFC_STEP", 0);
  set("MOD_BW.BW_CMD.SEL_10", 1);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_R_L.RAISE.OR"), 1);
  EXPECT_EQ(get("SPD_R_L.SPD_RSE.AND"), 0);
  EXPECT_EQ(get("SPD_R_L.FAST.OR"), 1);  // fast-rate delay 0 (stub)
}

// Entered setpoint: idle 1 is the minimum control speed, maximum governor
// 3800, band 1 from 2000 to 2500 rpm.
struct Entered : Setpoint {
  void SetUp() override {
    set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
    set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    set("IFACE_IN_START.SET_LOW1.A_NAME", 2000);
    set("CNFG_SETPT.CRIT_SPD_1_MAX.A_NAME", 2500);
    set("CNFG_CHECK.CRIT_BAND1.B_NAME", 1);
    set("IFACE_IN_START.SET_LOW2.A_NAME", 3000);
    set("CNFG_SETPT.CRIT_SPD_2_MAX.A_NAME", 3100);
    b.run_passes(R160, 1);
  }
  void enter(double v) {
    set("ENTR_SETPT.ENTR_SETPT.TUNE", v);
    b.run_passes(R160, 2);  // the band test reaches the invalid flag one pass late
  }
};

TEST_F(Entered, ValidFromMinimumToMaximumOutsideBands) {
  const std::pair<double, bool> entries[] = {
      {1000, false}, {999, true},   {3800, false}, {3801, true}, {2000, true},
      {2500, true},  {2250, true},  {1999, false}, {2501, false},
      {3050, false},  // band 2 is not in use
  };
  for (const auto& [v, invalid] : entries) {
    enter(v);
    EXPECT_EQ(get("ENTR_SETPT.INVALID_SP.OR"), invalid) << v;
  }
  set("CNFG_CHECK.CRIT_BAND2.AND", 1);
  enter(3050);
  EXPECT_EQ(get("ENTR_SETPT.INVALID_SP.OR"), 1);
  // At rated the minimum control speed is minimum governor or minimum load.
  set("SPDC.A08_STEP.SFC_STEP", 1);
  set("SPDC.MIN_GOV_MIN_LOAD.A_SW", 3400);
  enter(1000);
  EXPECT_EQ(get("ENTR_SETPT.INVALID_SP.OR"), 1);
}

TEST_F(Entered, GoLatchesTheTargetUntilReached) {
  enter(3000);
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("ENTR_SETPT.H_SER_OK.ONE_SHOT"), 1);
  EXPECT_EQ(get("ENTR_SETPT.H_SER_LAT.LATCH_R"), 1);
  EXPECT_EQ(get("ENTR_SETPT.DIRECT_ENT.B_ACTION"), 1);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT_A_SW.A_SW"), 3000);
  EXPECT_EQ(get("ENTR_SETPT.IN_OVRSPD.B_SW"), 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("ENTR_SETPT.DIRECT_ENT.B_ACTION"), 0);  // a one-pass pulse
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 0);
  b.run_passes(R160, 4);  // the go pulse is over
  EXPECT_EQ(get("ENTR_SETPT.B_H_SER_OK_NOT.NOT"), 1);
  // A new entry does not move the accepted target.
  enter(3200);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT_A_SW.A_SW"), 3000);
  // The reference reaches the target: the latch drops.
  set("SPDC.SPEED_REF.P_LIM_12", 1);
  b.run_ms(800);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_MTCHD.AND"), 1);
  EXPECT_EQ(get("ENTR_SETPT.H_SER_LAT.LATCH_R"), 0);
  EXPECT_EQ(get("ENTR_SETPT.IN_OVRSPD.B_SW"), 0);
}

TEST_F(Entered, GoDuringAShutdownDoesNotLatch) {
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  enter(3000);
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 1);
  for (int k = 0; k < 6; ++k) {
    b.run_passes(R160, 1);
    EXPECT_EQ(get("ENTR_SETPT.H_SER_LAT.LATCH_R"), 0);
    EXPECT_EQ(get("ENTR_SETPT.IN_OVRSPD.B_SW"), 0);
  }
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT_A_SW.A_SW"), 3000);  // taken during the go pulse
  // An invalid value is not taken at all.
  set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 0);
  enter(2200);
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 1);
  b.run_passes(R160, 4);
  EXPECT_EQ(get("ENTR_SETPT.GOTO_CMD.AND"), 0);
  EXPECT_EQ(get("ENTR_SETPT.H_SER_LAT.LATCH_R"), 0);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT_A_SW.A_SW"), 3000);
}

TEST_F(Entered, InvalidEntryRevertsOnceAfterThreeSeconds) {
  // The initial entry 0 is invalid: after 3 s it reverts to the last
  // accepted target, 0 after power-up.
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT.SAMP_TUNE"), 0);
  EXPECT_EQ(get("ENTR_SETPT.INVALID_SP.OR"), 1);
  b.run_passes(R160, 17);
  EXPECT_EQ(get("ENTR_SETPT.LIMITED.DELAY"), 0);
  b.run_passes(R160, 3);
  EXPECT_EQ(get("ENTR_SETPT.LIMITED.DELAY"), 1);
  // Still invalid: no further edge, so another invalid entry stays.
  enter(500);
  b.run_ms(5000);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT.TUNE"), 500);
  // Accept 3000, then an invalid entry returns to it after 3 s.
  enter(3000);
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 1);
  b.run_passes(R160, 5);
  set("IFACE_IN_SPEED.GOTO_ENTR_SP.B_NAME", 0);
  set("ENTR_SETPT.ENTR_SETPT.TUNE", 4000);
  b.run_ms(2500);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT.TUNE"), 4000);
  b.run_ms(1500);
  EXPECT_EQ(get("ENTR_SETPT.ENTR_SETPT.TUNE"), 3000);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("ENTR_SETPT.INVALID_SP.OR"), 0);
}

TEST_F(Setpoint, SynchronisingWindowAndRate) {
  set("IFACE_IN_SPEED.GEN_SET.B_NAME", 1);
  set("BRKR_LOGIC.GEN_OPEN.NOT", 1);
  set("DROOP.RATED.A_NAME", 3600);
  set("IFACE_IN_SPEED.SYNC_WINDOW.A_NAME", 10);
  struct Case {
    double speed;
    int raise, lower, window, far;
  };
  const Case cases[] = {{3590, 0, 0, 1, 0}, {3610, 0, 0, 1, 0}, {3589, 1, 0, 0, 0},
                        {3611, 0, 1, 0, 0}, {3499, 1, 0, 0, 1}, {3700, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    set("IFACE_IN_SPEED.SPEED.A_NAME", c.speed);
    b.run_passes(R80, 1);
    EXPECT_EQ(get("SPD_SETPT.SYNC_DB.RAISE_VAL"), c.raise) << c.speed;
    EXPECT_EQ(get("SPD_SETPT.SYNC_DB.LOWER_VAL"), c.lower) << c.speed;
    EXPECT_EQ(get("SPD_SETPT.SYNC_DB.EXCD_DB_2"), c.far) << c.speed;
    EXPECT_EQ(get("SPD_SETPT.SYNCH_RATE.OR"), c.window) << c.speed;
  }
  // Not a generator: in the window, but the rate follows isochronous control.
  set("IFACE_IN_SPEED.GEN_SET.B_NAME", 0);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SPD_SETPT.IN_WINDOW.NOR"), 1);
  EXPECT_EQ(get("SPD_SETPT.SYNCH_RATE.OR"), 0);
  set("IFACE_IN_SPEED.ISOCH_CTRL.B_NAME", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SPD_SETPT.SYNCH_RATE.OR"), 1);
}

TEST_F(Setpoint, TrackingValueLimitsAndSpeedLag) {
  set("IFACE_IN_SPEED.SPEED.A_NAME", 3000);
  set("DROOP.DROOP.MULTIPLY", 50);
  set("MPU_OVRD.MIN_LVL_1.ADD", 200);
  set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
  b.run_ms(40000);  // 16 time constants of the tracking lag
  EXPECT_NEAR(get("SPD_SETPT.LIM_RSTTR.A_LIMITER"), 3050, 0.05);
  EXPECT_NEAR(get("SPD_SETPT.ADD_2RPM.ADD"), 3052, 0.05);
  // Crossed limits: maximum governor above it, the lower limit otherwise.
  set("MPU_OVRD.MIN_LVL_1.ADD", 4000);
  b.run_ms(500);
  EXPECT_EQ(get("SPD_SETPT.LIM_RSTTR.A_LIMITER"), 4000);
  set("IFACE_IN_SPEED.SPEED.A_NAME", 4500);
  b.run_ms(5000);
  EXPECT_EQ(get("SPD_SETPT.LIM_RSTTR.A_LIMITER"), 3800);
  // The speed lag with a time constant of 0 runs at its smallest one:
  // coefficient 0.08 / (2 x 0.05095541 + 0.08), about 0.44 per pass.
  set("SPD_SETPT.SW_LAG.NC", 0);
  set("MPU.TURB_SPD.A_NAME", 0);
  b.run_ms(3000);
  set("MPU.TURB_SPD.A_NAME", 1000);
  b.run_passes(R80, 1);
  const double k = 0.08 / (2 * 0.05095541 + 0.08);
  EXPECT_NEAR(get("SPD_SETPT.SPD_LAG.LAG_2"), 1000 * k, 1);
  EXPECT_NEAR(get("SPD_SETPT.SPD_LAG.DERIV"), 1000 * k / 0.08, 20);
}

TEST_F(Setpoint, HoldsAndMinimumLoadSetpoint) {
  set("SPD_CTRL.SETPT_FB.ZMINUS1", 3600);
  set("DROOP.F_MIN_LOAD.SAMP_TUNE", 20);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_REF.MIN_LOAD.ADD"), 3620);
  set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  set("SPD_CTRL.SETPT_FB.ZMINUS1", 3700);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_REF.HOLDMINRPM.NO"), 3700);
  EXPECT_EQ(get("SPD_REF.HOLDMINRPM.NC"), 3600);  // held from before the closure
  EXPECT_EQ(get("SPD_REF.MIN_LOAD.ADD"), 3620);
  // Minimum load in force with the tie and the generator breaker closed.
  set("IFACE_IN_SPEED.USE_MIN_LOAD.B_NAME", 1);
  set("IFACE_IN_SPEED.UTIL_TIE.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(get("SPD_REF.USE_MINLD.B_NAME"), 1);
  EXPECT_EQ(get("SPD_REF.USE_MIN_LD.AND"), 1);
  // The setback target holds while the setback command is on.
  set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
  set("LOAD_SHARE.LD_SHR_DB.A_DEADBAND", -100);
  b.run_ms(400);
  const double held = get("SPD_SETPT.ISOCH_LS_SETBCK_LIM.A_LIMITER");
  EXPECT_EQ(held, 100);  // sampled speed 0 less the load-sharing bias
  set("SPDC.SH_LDSH.ONE_SHOT", 1);
  set("LOAD_SHARE.LD_SHR_DB.A_DEADBAND", -200);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_REF.NO_HOLD.B_ACTION"), 1);
  EXPECT_EQ(get("SPD_SETPT.ISOCH_LS_SETBCK_LIM.A_LIMITER"), held);
  set("SPDC.SH_LDSH.ONE_SHOT", 0);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_SETPT.HOLD_FRE.A_SW"), get("SPD_REF.SUB_DCP.SUBTRACT"));
}

TEST_F(Setpoint, SynchronisingFailureHoldPulse) {
  set("SYNC_SEL.FLT_HOLD.B_SW", 1);
  int n = 0;
  for (int k = 0; k < 8; ++k) {
    b.run_passes(R40, 1);
    n += static_cast<int>(get("SUNCH_SEL.SH_HDL.ONE_SHOT"));
  }
  EXPECT_EQ(n, 4);
}

TEST_F(Setpoint, BelowSyncPresetAtPowerUp) {
  set("DROOP.RATED_USED.MULTIPLY", 3600);
  set("DROOP.RATED.A_NAME", 3600);
  set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  set("SPD_SETPT.RTD_SUB.IN_2", 50);
  set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  b.run_passes(R160, 1);
  set("RESET.PWR_UP_RST.ONE_SHOT", 0);
  AllRgExecutedwMMM = 1;  // every group has run: the running limits apply
  b.run_passes(R160, 1);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.SAMP_TUNE"), 3550);
  // Limited to rated and minimum governor, except in configuration mode.
  set("SPD_SETPT.BELOW_SYNC.TUNE", 3700);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.SAMP_TUNE"), 3600);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.LIMITED"), 1);
  // Crossed limits: minimum governor, applied last, wins.
  set("CNFG_SETPT.MIN_GOV.A_NAME", 3700);
  set("SPD_SETPT.BELOW_SYNC.TUNE", 3650);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.SAMP_TUNE"), 3700);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.HI_LIM_OUT"), 3700);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.LO_LIM_OUT"), 3700);
  set("SPD_SETPT.BELOW_SYNC.TUNE", 2000);
  set("MASTER.IO_LOCK.B_NAME", 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("SPD_SETPT.BELOW_SYNC.SAMP_TUNE"), 2000);
  set("SPDC.MN_REF.ZMINUS1", 3580);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_SETPT.MIN_REF.A_MIN"), 2000);
  AllRgExecutedwMMM = 0;
}

}  // namespace
