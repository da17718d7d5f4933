// The manual extraction/admission demand on the bench: tracking the PID's
// output, the enable latch with its pulses and the return to the PID, the
// inhibit reasons, raise with the fast rate, the shutdown ramp, the resets
// (ready-to-start, ratio control lost) and the fully decoupled mode.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/ratio/ratio.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80, R160 = RateGroup::R160;
constexpr const char* DMD_SP = "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME";
constexpr const char* PID_OUT = "EXT_CTRL.EXT_MINLIM.A_MAX";
constexpr const char* LATCH = "EXT_DMD_ENBL.ENABLED.LATCH_R";

// A used demand with enable commands on an extraction-only turbine under
// ratio control, its breakers and permissives made, the PID in control.
struct Demand : ::testing::Test {
  Tc7Bench b;
  void SetUp() override {
    const std::pair<const char*, double> settings[] = {
        {"CNFG_EXT_DMD.USE_EXT_DMD.B_NAME", 1},       {"CNFG_EXT_DMD.DMD_CTRL_EN.B_NAME", 1},
        {"CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME", 100},   {"CNFG_EXT_DMD.DMD_RATE.A_NAME", 0.5},
        {"EXT_ACTIVE.SYSTEM_RDY.AND", 1},              {"EXT_ACTIVE.GEN_DIS.OR", 1},
        {"EXT_ACTIVE.TIE_DIS.B_SW", 1},                {"IFACE_IN_EXT_DMD.FAST_RATE_DLY.A_NAME", 3},
        {"IFACE_IN_EXT_DMD.EXT_ADM_NO_FLT.NOT", 1},    {"IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1},
        {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 1}, {"IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE.NOT", 0},
    };
    for (const auto& [pin, v] : settings) b.set(pin, v);
    pid_in_control(true);
    b.run_ms(1000);
  }
  void pid_in_control(bool on) {
    b.set("EXT_ACTIVE.EXT_EN_N_FLD.AND", on);
    b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", on);
  }
  // A display command held for 0.48 s, then released.
  void command(const char* pin, int ms = 480) {
    b.set(pin, 1);
    b.run_ms(ms);
    b.set(pin, 0);
    b.run_ms(480);
  }
  double demand() { return b.get(DMD_SP); }
  // The demand enabled by the display while tracking the PID at `at` %.
  void enable_at(double at) {
    b.set(PID_OUT, at);
    b.run_ms(100);
    command("IFACE_IN_EXT_DMD.ENB.B_NAME");
    pid_in_control(false);
    b.run_ms(160);
  }
};

// The tracking value is limited upper limit first: with a minimum above the
// maximum, a value above the maximum gives the maximum and any other the
// minimum.
TEST_F(Demand, TracksThePidOutputLimitedToTheDemandRangeInOnePass) {
  const struct {
    double pid, min, max, expected;
  } cases[] = {{20, 60, 40, 60},     {50, 60, 40, 40}, {70, 60, 40, 40},  {37, 0, 100, 37},
               {62.5, 0, 100, 62.5}, {-5, 0, 100, 0},  {4, 10, 100, 10}, {120, 0, 100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pid << " in " << c.min << " ... " << c.max);
    b.set("CNFG_EXT_DMD.MIN_DMD_SETPT.A_NAME", c.min);
    b.set("CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME", c.max);
    b.set(PID_OUT, c.pid);
    b.run_passes(R10, 1);
    EXPECT_EQ(demand(), c.expected);
  }
  // A failed process value stops the tracking: the demand holds.
  b.set("IFACE_IN_EXT_DMD.EXT_ADM_NO_FLT.NOT", 0);
  b.set(PID_OUT, 50);
  b.run_ms(200);
  EXPECT_EQ(demand(), 100);
}

TEST_F(Demand, EnableAndDisableInOnePassLeaveItDisabled) {
  b.set("IFACE_IN_EXT_DMD.ENB.B_NAME", 1);
  b.set("IFACE_IN_EXT_DMD.DIS.B_NAME", 1);
  b.run_ms(480);
  b.set("IFACE_IN_EXT_DMD.ENB.B_NAME", 0);
  b.set("IFACE_IN_EXT_DMD.DIS.B_NAME", 0);
  b.run_ms(480);
  EXPECT_EQ(b.get(LATCH), 0);
  command("IFACE_IN_EXT_DMD.ENB.B_NAME");
  EXPECT_EQ(b.get(LATCH), 1);
  EXPECT_EQ(b.get("IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME"), 1);
}

TEST_F(Demand, EnablingPulsesThePidOffAndHoldsTheLastPidValue) {
  b.set(PID_OUT, 42);
  b.run_ms(100);
  b.set("IFACE_IN_EXT_DMD.ENB.B_NAME", 1);
  int pulses = 0, pulse_at = -1, latch_at = -1;
  for (int n = 1; n <= 8; ++n) {
    b.run_passes(R80, 1);
    if (latch_at < 0 && b.get(LATCH) == 1) latch_at = n;
    if (b.get("IFACE_IN_EXT.MAN_ENABLED.B_NAME") == 1) {
      ++pulses;
      pulse_at = n;
    }
  }
  // One pulse, in the pass after the latch set.
  EXPECT_EQ(pulses, 1);
  ASSERT_GT(latch_at, 0);
  EXPECT_EQ(pulse_at, latch_at + 1);
  b.set("IFACE_IN_EXT_DMD.ENB.B_NAME", 0);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.DMD_EN_CTL.AND"), 1);
  b.set(PID_OUT, 80);
  b.run_ms(500);
  EXPECT_EQ(demand(), 42);
}

TEST_F(Demand, HeldRaiseMovesAtTheNormalRateThenFromThe39thPassAtTheFastRate) {
  enable_at(40);
  ASSERT_EQ(demand(), 40);
  b.set("IFACE_IN_EXT_DMD.RSE.B_NAME", 1);
  int passes = 0;
  while (b.get("EXT_DMD_R_L.PNL_MD_RDL.DELAY") == 0 && passes < 100) {
    b.run_passes(R80, 1);
    ++passes;
  }
  EXPECT_EQ(passes, 39);
  // 0.5 %/s until then (about 3 s).
  EXPECT_NEAR(demand(), 41.5, 0.1);
  const double at_fast = demand();
  b.run_ms(1280);
  // 10 %/s once the 160 ms group has seen the delay.
  EXPECT_GT(demand() - at_fast, 9.0);
  EXPECT_LT(demand() - at_fast, 12.9);
  b.set("IFACE_IN_EXT_DMD.RSE.B_NAME", 0);
  b.run_ms(160);
  const double held = demand();
  b.run_ms(1000);
  EXPECT_EQ(demand(), held);
}

TEST_F(Demand, DisableReturnsToThePidThroughAOneSecondPulseWhetherEnabledOrNot) {
  enable_at(40);
  for (const bool was_enabled : {true, false}) {
    SCOPED_TRACE(was_enabled);
    EXPECT_EQ(b.get(LATCH), was_enabled);
    b.set("IFACE_IN_EXT_DMD.DIS.B_NAME", 1);
    int pulse = 0;
    for (int n = 0; n < 30; ++n) {
      b.run_passes(R80, 1);
      pulse += static_cast<int>(b.get("EXT_DMD_ENBL.ENA_EXT_OS.ONE_SHOT"));
    }
    b.set("IFACE_IN_EXT_DMD.DIS.B_NAME", 0);
    b.run_ms(480);
    EXPECT_EQ(pulse, 13);
    EXPECT_EQ(b.get(LATCH), 0);
  }
}

TEST_F(Demand, ShutdownRampsFrom40ToZeroInEightySecondsAndDisables) {
  enable_at(40);
  b.set("IFACE_IN_EXT_DMD.SD_PULSE.B_NAME", 1);
  b.set("IFACE_IN_EXT_DMD.ANY_SD.B_NAME", 1);
  b.run_ms(160);
  b.set("IFACE_IN_EXT_DMD.SD_PULSE.B_NAME", 0);
  EXPECT_EQ(b.get(LATCH), 0);
  EXPECT_EQ(b.text("EXT_DMD_ENBL.WHY_INHIBIT.I_TO_STR"), "Unit is TRIPPED");
  b.run_ms(40000 - 160);
  EXPECT_NEAR(demand(), 20, 0.01);
  b.run_ms(39900);
  EXPECT_GT(demand(), 0);
  b.run_ms(200);
  EXPECT_EQ(demand(), 0);
  EXPECT_EQ(b.get("EXT_DMD_RAMP.DEMAND.P_LIM_1"), 1);
}

TEST_F(Demand, InhibitReasonsInListOrderTakeItOutOfUseButKeepItEnabled) {
  enable_at(40);
  ASSERT_EQ(b.get("IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME"), 1);
  EXPECT_EQ(b.text("EXT_DMD_ENBL.WHY_INHIBIT.I_TO_STR"), "Not Inhibited");
  const std::pair<const char*, const char*> reasons[] = {
      {"IFACE_IN_EXT_DMD.INITIAL_LOAD_STEP.B_NAME", "Initial Load Step Active"},
      {"IFACE_IN_EXT_DMD.ISOCH.B_NAME", "Unit in Freq/Speed Control"},
  };
  for (const auto& [pin, text] : reasons) {
    SCOPED_TRACE(pin);
    b.set(pin, 1);
    b.run_ms(160);
    EXPECT_EQ(b.text("EXT_DMD_ENBL.WHY_INHIBIT.I_TO_STR"), text);
    EXPECT_EQ(b.get("IFACE_OUT_EXT_DMD.INHIBITED.B_NAME"), 1);
    EXPECT_EQ(b.get("IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME"), 0);
    EXPECT_EQ(b.get(LATCH), 1);
  }
  // Both at once: the first in list order names the reason.
  EXPECT_EQ(b.text("EXT_DMD_ENBL.WHY_INHIBIT.I_TO_STR"), "Unit in Freq/Speed Control");
  b.set("IFACE_IN_EXT_DMD.INITIAL_LOAD_STEP.B_NAME", 0);
  b.set("IFACE_IN_EXT_DMD.ISOCH.B_NAME", 0);
  b.run_ms(160);
  EXPECT_EQ(b.get("IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME"), 1);
}

TEST_F(Demand, ReadyToStartHeldHalfASecondJumpsToTheLowerTarget) {
  enable_at(40);
  b.set("CNFG_EXT_DMD.MIN_DMD_SETPT.A_NAME", 5);
  b.set("SPDC.A00_STEP.SFC_STEP", 1);
  b.run_ms(480);
  EXPECT_GT(demand(), 39);
  b.run_ms(320);
  EXPECT_EQ(demand(), 5);
}

TEST_F(Demand, RatioControlLostResetsAtTheNormalRateUntilARaise) {
  enable_at(40);
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 0);
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  b.run_ms(2000);
  EXPECT_EQ(b.get("EXT_DMD_RAMP.P_RESETTING.LATCH"), 1);
  EXPECT_NEAR(demand(), 39, 0.1);
  const double before = demand();
  command("IFACE_IN_EXT_DMD.RSE.B_NAME", 800);
  EXPECT_EQ(b.get("EXT_DMD_RAMP.P_RESETTING.LATCH"), 0);
  EXPECT_GT(demand(), before);
  const double raised = demand();
  b.run_ms(1000);
  EXPECT_EQ(demand(), raised);
}

// The fully decoupled mode, 160 ms pass by pass.
TEST_F(Demand, FullyDecoupledModeEntryAndExit) {
  const char* mode = "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME";
  pid_in_control(false);
  b.set("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE.NOT", 1);
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 0);
  b.set("IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", 1);
  b.run_ms(2000);
  EXPECT_EQ(b.get(mode), 0);  // not configured
  b.set("IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", 0);
  b.set("IFACE_IN_EXT_DMD.USE_FULL_DECUP.IN", 1);
  b.run_passes(R160, 2);
  b.set("IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", 1);
  int passes = 0;
  while (b.get("EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION") == 0 && passes < 20) {
    b.run_passes(R160, 1);
    ++passes;
  }
  EXPECT_EQ(passes, 5);
  EXPECT_EQ(b.get(mode), 1);
  EXPECT_EQ(b.get("IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT"), 0);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.FULL_DECUP_ON_MSG.AND"), 0);  // neither the PID nor the demand controls
  b.set("RATIO_ENBL.P_ENABLED.OR", 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.FULL_DECUP_ON_MSG.AND"), 1);

  // The PID in control: the demand follows 100 minus its raw output, at the
  // tracking rate and outside the demand range.
  b.set("CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME", 60);
  b.set("IFACE_IN_EXT_DMD.PID_INV.A_NAME", 70);
  b.set("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE.NOT", 0);
  pid_in_control(true);
  b.run_ms(320);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.FULL_DECUP_ON.AND"), 1);
  EXPECT_EQ(demand(), 70);
  // Withdrawing the request while the PID controls keeps the mode; once the
  // PID is out of control, the same pass ends it.
  b.set("IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", 0);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get(mode), 1);
  pid_in_control(false);
  b.set("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE.NOT", 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"), 0);

  // Ratio control ends it too.
  b.set("IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", 1);
  b.run_ms(1000);
  ASSERT_EQ(b.get(mode), 1);
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get(mode), 0);
}

TEST_F(Demand, AdmissionTurbineEntersOnlyWithTheLpLimiterAtItsMinimum) {
  pid_in_control(false);
  b.set("IFACE_IN_EXT_DMD.EXT_NOT_ACTIVE.NOT", 1);
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 0);
  b.set("IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", 1);
  b.set("IFACE_OUT_VLV.LP_LMT_NOT_MIN.NOT", 1);
  b.set("IFACE_IN_EXT_DMD.USE_FULL_DECUP.IN", 1);
  b.set("IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", 1);
  b.run_ms(2000);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"), 0);
  b.set("IFACE_OUT_VLV.LP_LMT_NOT_MIN.NOT", 0);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"), 1);
  b.set("IFACE_OUT_VLV.LP_LMT_NOT_MIN.NOT", 1);
  b.run_ms(1000);
  EXPECT_EQ(b.get("EXT_DMD_ACTIVE.ENTER_FULL.B_ACTION"), 1);
}

TEST_F(Demand, NotUsedReadsZeroAndKeepsItsMemory) {
  enable_at(40);
  b.set("CNFG_EXT_DMD.USE_EXT_DMD.B_NAME", 0);
  b.run_ms(160);
  EXPECT_EQ(demand(), 0);
  b.set("CNFG_EXT_DMD.USE_EXT_DMD.B_NAME", 1);
  b.run_passes(R10, 1);
  EXPECT_EQ(demand(), 40);
}

}  // namespace
