// The three process controllers on the bench: the process value's dead band
// and failed-input substitute, the span scaling, the gain clamps and the
// output offered to the speed select, each case run on every controller it
// concerns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/application/tc5_bench.h"

namespace {

struct Controller {
  const char* x;
  const char* pv;     // where its process value comes from
  const char* fault;  // where its input fault comes from
  const char* config;
};

const Controller kControllers[] = {
    {"EXT", "AI_MUX.EXT_ADM_IN.A_NAME", "AI_MUX.SIM_EXT_FLT_SW.B_SW", "CNFG_EXTRACT"},
    {"INL", "IFACE_IN_INL.INL_INPUT.A_NAME", "AI_MUX.SIM_INL_FLT_SW.B_SW", "CNFG_INLET"},
    {"EXH", "AI_MUX.EXHAUST_PRES.A_NAME", "AI_MUX.SIM_EXH_FLT_SW.B_SW", "CNFG_EXHAUST"},
};

std::string ctrl(const Controller& c, const std::string& pin) { return std::string(c.x) + "_CTRL." + pin; }
std::string iface(const Controller& c, const std::string& pin) { return std::string("IFACE_IN_") + c.x + "." + pin; }

// Configured, input range 0 ... 200 (half span 100, factor 0.5).
void configure(Tc5Bench& b, const Controller& c, bool inverted = false) {
  b.set(iface(c, std::string("USE_") + c.x + ".B_NAME"), 1);
  b.set(iface(c, std::string(c.x) + "_AI_MAX.A_NAME"), 200);
  b.set(iface(c, std::string("INVERT_") + c.x + ".B_NAME"), inverted);
}

TEST(ProcessControllers, DeadBandGivesTheSetpointInsideTheBandAndCutsTheErrorOutside) {
  const struct {
    double pv, band, sp, seen;
  } cases[] = {
      {50, 1, 53, 51},     // 3 outside a band of 1: an error of 2
      {50, 1, 50.5, 50.5}, // inside: no error
      {100, 2, 101, 101},  {100, 2, 110, 102}, {100, 2, 90, 98}, {100, 0, 150, 100},
      {49, 2, 50, 50},     {45, 2, 50, 47},
  };
  for (const Controller& c : kControllers) {
    Tc5Bench b;
    configure(b, c);
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(c.x) + " pv " + std::to_string(k.pv) + " sp " + std::to_string(k.sp));
      b.set(c.pv, k.pv);
      b.set(std::string(c.config) + "." + c.x + "_DB.A_NAME", k.band);
      b.set(std::string(c.x) + "_SETPT.SETPT.RAMP", k.sp);
      b.run_ms(400);
      EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string(c.x) + "_INPUT.A_SW")), k.seen);
      // The PID's error, in percent of span: (setpoint - seen) x 0.5.
      EXPECT_NEAR(b.get(ctrl(c, "SP.A_SW")) - b.get(ctrl(c, "PROC_MULT.MULTIPLY")), (k.sp - k.seen) * 0.5, 1e-4);
    }
  }
}

TEST(ProcessControllers, FailedInputGivesHalfSpanInvertedElseMinusFullSpan) {
  for (const Controller& c : kControllers)
    for (const bool inverted : {false, true}) {
      SCOPED_TRACE(std::string(c.x) + (inverted ? " inverted" : ""));
      Tc5Bench b;
      configure(b, c, inverted);
      b.set(c.pv, 120);
      b.set(std::string(c.x) + "_SETPT.SETPT.RAMP", 120);
      b.run_ms(400);
      b.run_passes(RateGroup::R20);
      b.set(c.fault, 1);
      b.run_passes(RateGroup::R20);
      // The extraction controller sees the fault one 20 ms pass late.
      const bool late = std::string(c.x) == "EXT";
      EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string(c.x) + "_INPUT.A_SW")), late ? 120 : (inverted ? 100 : -200));
      b.run_passes(RateGroup::R20);
      EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string(c.x) + "_INPUT.A_SW")), inverted ? 100 : -200);
      b.run_ms(40);
      EXPECT_FLOAT_EQ(b.get(ctrl(c, "PROC_MULT.MULTIPLY")), inverted ? 50 : -100);
    }
}

TEST(ProcessControllers, ZeroHalfSpanGivesTheLargeFactorAndUnconfiguredKeepsTheLast) {
  for (const Controller& c : kControllers) {
    SCOPED_TRACE(c.x);
    Tc5Bench b;
    configure(b, c);
    b.run_ms(320);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string("INV_MX_") + c.x + ".DIVIDE")), 0.5f);
    b.set(iface(c, std::string(c.x) + "_AI_MAX.A_NAME"), 0);
    b.run_ms(320);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string("INV_MX_") + c.x + ".DIVIDE")), 1e34f);
    // Not configured: the factor keeps its last value.
    b.set(iface(c, std::string("USE_") + c.x + ".B_NAME"), 0);
    b.set(iface(c, std::string(c.x) + "_AI_MAX.A_NAME"), 400);
    b.run_ms(320);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string("INV_MX_") + c.x + ".DIVIDE")), 1e34f);
  }
}

TEST(ProcessControllers, GainsAreCutToTheirLimitsOnlyOnceEveryGroupHasRun) {
  for (const Controller& c : kControllers) {
    SCOPED_TRACE(c.x);
    Tc5Bench b;
    b.set(ctrl(c, "P_GAIN.TUNE"), 150);
    b.set(ctrl(c, "I_GAIN.TUNE"), 80);
    b.run_ms(320);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, "P_GAIN.SAMP_TUNE")), 150);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, "I_GAIN.SAMP_TUNE")), 80);
    b.all_groups_ran();
    b.run_passes(RateGroup::R160);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, "P_GAIN.TUNE")), 100);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, "P_GAIN.SAMP_TUNE")), 100);
    EXPECT_FLOAT_EQ(b.get(ctrl(c, "I_GAIN.SAMP_TUNE")), 50);
    EXPECT_EQ(b.get(ctrl(c, "P_GAIN.LIMITED")), 1);
  }
}

TEST(ProcessControllers, OutputIsInvertedAndRaisedToTheMinimum) {
  for (const Controller& c : kControllers)
    for (const bool inverted : {false, true})
      for (const double minimum : {0.0, 60.0}) {
        SCOPED_TRACE(std::string(c.x) + (inverted ? " inverted" : "") + " min " + std::to_string(minimum));
        Tc5Bench b;
        configure(b, c, inverted);
        b.set(iface(c, "PID_MIN.A_NAME"), minimum);
        b.run_ms(200);
        const double pid = b.get(ctrl(c, std::string(c.x) + "_PID.PID_OPTI"));
        const double sent = std::max(minimum, inverted ? 100 - pid : pid);
        EXPECT_FLOAT_EQ(b.get(ctrl(c, std::string(c.x) + "_MINLIM.A_MAX")), sent);
        EXPECT_FLOAT_EQ(b.get(ctrl(c, "SUB_INVRT.SUBTRACT")), 100 - pid);
        if (std::string(c.x) == "EXT") {
          EXPECT_FLOAT_EQ(b.get("IFACE_OUT_EXT.EXT_PID.A_NAME"), sent);
          EXPECT_FLOAT_EQ(b.get("IFACE_IN_EXT_DMD.INPUT.A_NAME"), sent);
          EXPECT_FLOAT_EQ(b.get("IFACE_IN_EXT_DMD.PID_INV.A_NAME"), 100 - pid);
        }
      }
}

// Inlet and exhaust as limiters on a single-valve unit: the output enters the
// speed select 2 s after the value is healthy and the controller in use, and
// leaves it 0.5 s (1.25 s with a generator set) after it stops taking part.
TEST(ProcessControllers, PressureControllersEnterAndLeaveTheSpeedSelect) {
  for (const Controller& c : {kControllers[1], kControllers[2]})
    for (const bool gen_set : {false, true}) {
      SCOPED_TRACE(std::string(c.x) + (gen_set ? " generator set" : ""));
      Tc5Bench b;
      const std::string lss = std::string("IFACE_OUT_") + c.x + "." + c.x + "_PID_LSS.A_NAME";
      configure(b, c);
      b.set(iface(c, "GEN_SET.B_NAME"), gen_set);
      b.set(iface(c, "SINGLE_VLV.B_NAME"), 1);
      b.run_ms(1600);
      EXPECT_EQ(b.get(lss), 101);
      b.run_ms(800);
      EXPECT_FLOAT_EQ(b.get(lss), b.get(ctrl(c, std::string(c.x) + "_MINLIM.A_MAX")));
      if (std::string(c.x) == "EXH") {
        EXPECT_FLOAT_EQ(b.get("IFACE_IN_VLV.EXH_USE.A_NAME"), b.get(lss));
      }
      b.set(iface(c, "SINGLE_VLV.B_NAME"), 0);
      b.run_ms(gen_set ? 1120 : 400);
      EXPECT_NE(b.get(lss), 101);
      b.run_ms(480);
      EXPECT_EQ(b.get(lss), 101);
    }
}

}  // namespace

namespace {

// The feedback given to the PID: the extraction controller's is the ratio
// limiter's P feedback, or the LP demand in decoupled mode, inverted in
// decoupled mode or for a reverse-acting controller; the exhaust
// controller's is the speed select's output while it takes part in it, else
// the LP demand, inverted for a reverse-acting controller.
TEST(ProcessControllers, FeedbackIsSelectedAndInverted) {
  const struct {
    const char* x;
    const char* select;  // the pin choosing the other source
    bool selected, inverted;
    double fed;
  } cases[] = {
      {"EXT", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", false, false, 30},
      {"EXT", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", false, true, 70},
      {"EXT", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", true, false, 40},  // decoupled: inverted LP demand
      {"EXH", "IFACE_IN_EXH.SINGLE_VLV.B_NAME", false, false, 60},
      {"EXH", "IFACE_IN_EXH.SINGLE_VLV.B_NAME", false, true, 40},
      {"EXH", "IFACE_IN_EXH.SINGLE_VLV.B_NAME", true, true, 80},  // the select's 20 % as 80 %
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.x) + (k.selected ? " selected" : "") + (k.inverted ? " inverted" : ""));
    Tc5Bench b;
    b.set("IFACE_OUT_RATIO.P_FDBK.A_NAME", 30);
    b.set("IFACE_OUT_VLV.LP_SD_LSS.A_NAME", 60);
    b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 20);
    b.set(k.select, k.selected);
    b.set(std::string("IFACE_IN_") + k.x + ".INVERT_" + k.x + ".B_NAME", k.inverted);
    b.run_ms(400);
    EXPECT_FLOAT_EQ(b.get(std::string(k.x) + "_CTRL.RMP_FBCK.A_SW"), k.fed);
  }
}

}  // namespace

namespace {

// The extraction controller's learn request ends at its time limit; the
// remaining time counts down to 0 and the 1 s reset pulse follows, which
// clears the learn action for the next request.
TEST(ProcessControllers, ExtractionLearnRequestEndsAtItsTimeLimit) {
  Tc5Bench b;
  b.set("IFACE_IN_EXT.FEEDBACK1.B_NAME", 1);
  b.set("EXT_CTRL.ENA_OPTI.D_TIME", 10);
  b.run_ms(1600);  // past the reset pulse of the first pass, which sees no time left
  b.write("IFACE_IN_EXT.ANLYZ.IN_1", 1);
  b.run_ms(400);
  ASSERT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 1);
  int ms = 400, ended = -1, pulse = 0;
  while (ms < 13000) {
    b.run_ms(40);
    ms += 40;
    if (ended < 0 && b.get("EXT_CTRL.ENA_OPTI.B_ACTION") == 0) ended = ms;
    pulse += static_cast<int>(b.get("EXT_CTRL.RST_OS.ONE_SHOT"));
  }
  EXPECT_NEAR(ended, 10400, 200);  // started within the first 0.4 s
  EXPECT_GT(pulse, 0);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.E_TIME"), 0);  // cleared by the pulse
  EXPECT_FLOAT_EQ(b.get("EXT_CTRL.ENA_OPTI.R_TIME"), 10);
}

}  // namespace
