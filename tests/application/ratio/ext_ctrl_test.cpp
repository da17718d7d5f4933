// Outputs of the process and auxiliary controllers, the map display's
// operating point and the extraction demand's PID tags that the service tool
// reads by name: each is served under its own name with its type, read-only.
// And the ratio tuner's restart, which reaches the extraction PID's record and
// no other.
//
// The three process controllers on the bench: the process value's dead band
// and failed-input substitute, the span scaling, the gain clamps and the
// output offered to the speed select, each case run on every controller it
// concerns.
//
// The process controllers, their enables and the ratio-mode sheets in the
// whole application: the stubs they still read, the task functions of the
// pieces whose place is given, and their settings with the initial values and
// limits of the sheets.
//
// The process controllers' setpoints on the bench, for each of the three
// instances: raise at the normal and fast rate, the step test with its limit,
// tracking while not active, the power-up jump, the negative-minimum offset.
//
// Tuner enables on the bench: the exhaust and inlet controllers' start, stop
// and accept, the extraction controller's 40 ms part, the auxiliary tuner
// texts and the combined ratio tuning.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "application/ratio/ratio_tuning_fns.h"
#include "blocks/custom_fn.h"
#include "blocks/pid_opti_block.h"
#include "executive/link.h"
#include "executive/rederive.h"
#include "support/link_checks.h"
#include "tests/application/ratio/ratio.h"
#include "tests/application/speed/speed.h"

namespace {

TEST(ProcessOutputs, ServedByNameWithTypeAndNoWriteAccess) {
  const LinkReport& r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  std::map<std::string, const VarInfo*> served;
  for (const VarInfo& v : app->vars) served[v.full_name] = &v;

  constexpr VarType R = VarType::Real, I = VarType::Int, B = VarType::Bool;
  const struct {
    const char* pin;
    VarType type;
  } rows[] = {
      // The feedback lag's rate of change.
      {"EXT_CTRL.EXT_LAG.DERIV", R},
      {"INL_CTRL.INL_LAG.DERIV", R},
      {"EXH_CTRL.EXH_LAG.DERIV", R},
      {"AUX_CTRL.AUX_LAG.DERIV", R},
      // The tuner speed as a whole number, before its copy FAST_SLOW.
      {"EXT_CTRL.I_TO_AN.OUT_1", R},
      {"INL_CTRL.I_TO_AN.OUT_1", R},
      {"EXH_CTRL.I_TO_AN.OUT_1", R},
      {"AUX_CTRL.I_TO_AN.OUT_1", R},
      // Process-type codes and the code given to the PID.
      {"EXT_CTRL.FULL_DECUP.I_SW", I},
      {"EXT_CTRL.ON_RATIO.I_SW", I},
      {"EXT_CTRL.PROCTYP_SW.I_SW", I},
      {"INL_CTRL.SINGLE_VLV.I_SW", I},
      {"INL_CTRL.ON_RATIO.I_SW", I},
      {"INL_CTRL.PROCTYP_SW.I_SW", I},
      {"EXH_CTRL.SINGLE_VLV.I_SW", I},
      {"EXH_CTRL.ON_RATIO.I_SW", I},
      {"EXH_CTRL.PROCTYP_SW.I_SW", I},
      {"AUX_CTRL.SINGLE_VLV.I_SW", I},
      {"AUX_CTRL.ON_RATIO.I_SW", I},
      {"AUX_CTRL.PROCTYP_SW.I_SW", I},
      // The operating point of the map display.
      {"IFACE_OUT_RATIO.S_DSPLY.A_NAME", R},
      {"IFACE_OUT_RATIO.HP_DSPLY.A_NAME", R},
      // The extraction demand's PID tags, constant 0.
      {"IFACE_OUT_EXT_DMD.EXT_PID.A_NAME", R},
      {"IFACE_OUT_EXT_DMD.EXT_PID_LSS.A_NAME", R},
      // Auxiliary controller active in controller mode with a healthy input.
      {"IFACE_OUT_AUX.AUX_EN_N_FLD.B_NAME", B},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = served.find(row.pin);
    ASSERT_NE(it, served.end()) << "not served";
    const VarInfo& v = *it->second;
    EXPECT_EQ(v.type, row.type);
    ASSERT_NE(v.pin, nullptr);
    EXPECT_FALSE(v.pin->tunable || v.pin->written_outside) << "writable";
    EXPECT_EQ(v.pin->extra ? v.pin->extra->service.write_level : 0, 0);
  }
  // The old name of the tuner speed's whole number is gone.
  for (const char* old : {"EXT_CTRL.I_TO_AN.I_TO_AN", "INL_CTRL.I_TO_AN.I_TO_AN", "EXH_CTRL.I_TO_AN.I_TO_AN",
                          "AUX_CTRL.I_TO_AN.I_TO_AN"})
    EXPECT_EQ(served.count(old), 0u) << old;
}

const pid_opti_vars& record_of(const std::string& pid) {
  const auto& pins = loaded_app()->pins;
  const auto it = pins.find(pid + ".PID_OPTI");
  if (it == pins.end()) throw std::runtime_error("no " + pid);
  return block_object<PidOptiBlock>(*it->second.first)->vars;
}

// The ratio tuner's body with a restart of the extraction loop asked on its
// type output (real output 8) while `ask` is set; otherwise the body as
// installed. The block as built always answers 0 there, so a restart can only
// be driven through it this way.
bool g_ask_extraction_restart = false;
void opti_ratio_asking_restart(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
                               const std::int32_t* bi, float* const* ao, std::int32_t* const* io,
                               std::int32_t* const* bo, double period) {
  ratio_tuning::opti_ratio(name, rpt, ai, ii, bi, ao, io, bo, period);
  if (g_ask_extraction_restart) *ao[7] = 1.0f;
}
struct RestartingRatioTuner {
  RestartingRatioTuner() { custom_fn_install("opti_ratio", opti_ratio_asking_restart); }
  ~RestartingRatioTuner() {
    custom_fn_install("opti_ratio", ratio_tuning::opti_ratio);
    g_ask_extraction_restart = false;
  }
};

TEST(ProcessOutputs, RatioTunerRestartReachesOnlyTheExtractionPid) {
  {
    // The block as built asks for no restart in a run.
    TuningBench b;
    b.pass(RateGroup::R10, 3);
    ASSERT_EQ(b.get("OPTI_RATIO.RUN_OPTI_RATIO.STATUS"), 1);  // the ratio tuner runs, ready
    EXPECT_EQ(b.get("OPTI_RATIO.RUN_OPTI_RATIO.OPID_TYPE_VAR1_P"), 0);
    EXPECT_EQ(record_of("EXT_CTRL.EXT_PID").RESTART, 0.0f);
  }
  RestartingRatioTuner tuner;  // installed before the bench declares the block
  TuningBench b;
  b.pass(RateGroup::R10, 3);
  const pid_opti_vars& ext = record_of("EXT_CTRL.EXT_PID");
  const pid_opti_vars& inl = record_of("INL_CTRL.INL_PID");
  const pid_opti_vars& exh = record_of("EXH_CTRL.EXH_PID");
  ASSERT_EQ(ext.RESTART, 0.0f);

  // The block asks in one pass; its unit delay hands the request on at the end
  // of that pass, and the extraction PID's record takes it in the next.
  g_ask_extraction_restart = true;
  b.pass(RateGroup::R10);
  EXPECT_EQ(b.get("OPTI_RATIO.RUN_OPTI_RATIO.OPID_TYPE_VAR1_P"), 1);
  EXPECT_EQ(b.get("OPTI_RATIO.VAR1_P_Z.ZMINUS1"), 1);
  EXPECT_EQ(ext.RESTART, 0.0f) << "a pass late, through the unit delay";
  g_ask_extraction_restart = false;
  b.pass(RateGroup::R10);
  EXPECT_EQ(ext.RESTART, 1.0f);
  EXPECT_EQ(inl.RESTART, 0.0f);
  EXPECT_EQ(exh.RESTART, 0.0f);
  // The request withdrawn: its 0 returns through the delay.
  EXPECT_EQ(b.get("OPTI_RATIO.VAR1_P_Z.ZMINUS1"), 0);
  b.pass(RateGroup::R10);
  EXPECT_EQ(ext.RESTART, 0.0f);
}

}  // namespace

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

namespace {

using Tc5Whole = test_support::WholeAppLink;

TEST_F(Tc5Whole, GivenPiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> task_of;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    task_of[what] = task;
  }
  const std::pair<const char*, const char*> given[] = {
      {"EXT_ACTIVE.USE_EXT", "_R10_TASK_8"},          {"IFACE_IN_EXT.GEN_BRKR", "_R10_TASK_8"},
      {"RATIO_MODE.EXT_CTRL_MODE", "_R10_TASK_8"},    {"IFACE_OUT_EXT.EXT_EN_CTL", "_R10_TASK_22"},
      {"IFACE_IN_EXT.EXT_INPUT", "_R20_TASK_12"},     {"EXT_CTRL.PROC_DB", "_R20_TASK_12"},
      {"EXH_CTRL.EXH_INPUT", "_R20_TASK_12"},         {"EXH_CTRL.PROC_DB", "_R20_TASK_11"},
      {"INL_CTRL.PROC_DB", "_R20_TASK_14"},           {"INL_ACTIVE.INL_N_FLD", "_R20_TASK_14"},
      {"EXT_CTRL.RMP_FBCK", "_R10_TASK_28"},          {"EXT_ENBL.EXT_DMD_ENBL", "_R10_TASK_28"},
      {"RATIO_MODE.EXT_CTRL_MODE_ON_OS", "_R10_TASK_28"}, {"EXH_CTRL.RMP_FBCK", "_R10_TASK_27"},
      {"EXH_ACTIVE.EXH_EN_N_FLD", "_R10_TASK_27"},
      {"INL_ENBL.WHY_INHIBIT", "_R80_TASK_32"},       {"RATIO_MODE.EXH_CTRL_MODE_OFF_OS", "_R10_TASK_32"},
      {"IFACE_OUT_RATIO.EXH_CTRL_DIS", "_R10_TASK_32"}, {"IFACE_IN_EXH.EXH_PV_FLT", "_R20_TASK_11"},
      {"IFACE_IN_EXT.EXT_ADM_PV_FLT", "_R20_TASK_11"}, {"IFACE_IN_INL.INL_PV_FLT", "_R20_TASK_11"},
      {"EXT_CTRL.EXT_PID", "_R10_TASK_9"},            {"INL_CTRL.INL_PID", "_R10_TASK_12"},
      {"EXH_CTRL.EXH_PID", "_R10_TASK_13"},           {"RATIO_MODE_REQ.MODE_XFER_REQ", "_R80_TASK_23"},
      {"RATIO_MODE_REQ.FORCE_MODE_0", "_R10_TASK_13"}, {"INL_CTRL.OPTI_STATUS.OPTI_CMPLT", "_R80_TASK_32"},
      {"INL_CTRL.OPTI_FLT_RST", "_R80_TASK_32"},
  };
  for (const auto& [step, task] : given) {
    EXPECT_EQ(task_of[step], task) << step;
  }
}

TEST_F(Tc5Whole, SettingsCarryTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  auto pins = test_support::linked_pins();
  const struct {
    const char* pin;
    double init, min, max;
  } tunables[] = {
      {"EXT_CTRL.EXT_LAG.LAG_TAU", 0.5, 0, 100},         {"INL_CTRL.INL_LAG_LAG.LAG_TAU", 0.5, 0, 100},
      {"EXT_CTRL.EXT_PID.P_PI_PID", 3, 1, 3},            {"EXH_CTRL.EXH_PID.LSS_HSS", 1, 0, 2},
      {"EXT_CTRL.RST_DLY.DLY_TIME", 0, 0, 0.04},         {"EXT_CTRL.ENA_OPTI.D_TIME", 400, 10, 900},
      {"INL_CTRL.ENA_OPTI.D_TIME", 300, 10, 600},        {"INL_CTRL.NFLD_DLY.DLY_TIME", 2, 0, 10},
      {"EXT_CTRL.P_GAIN.TUNE", 1, 0, 200},               {"INL_CTRL.P_GAIN.TUNE", 1, 0, 100},
      {"EXT_CTRL.I_GAIN.TUNE", 0.3, 0.001, 100},         {"EXH_CTRL.I_GAIN.TUNE", 0.3, 0.001, 50},
      {"EXT_CTRL.D_GAIN.TUNE", 100, 0.01, 100},          {"EXT_CTRL.RTD_SETPT.TUNE", 0, -1e38, 1e38},
      {"EXT_CTRL.FAST_SLOW_RAMP.P_SP_2", 100, 100, 200}, {"EXT_CTRL.FAST_SLOW_RAMP.R_SP_1", 2, 0.1, 20},
      {"EXT_CTRL.RATLIM_SW.NO", 1000, 0.1, 10000},       {"EXH_CTRL.FAST_SLOW_RAMP.P_SP_3", 25, 1, 200},
      {"INL_CTRL.INL_DLY.DLY_TIME", 0, 0, 10},           {"EXH_CTRL.DSBL_TIME.NC", 0.5, 0, 10},
      {"INL_CTRL.DSBL_TIME.NO", 1.25, 0, 10},            {"EXT_ACTIVE.EXT_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1},
      {"EXT_ACTIVE.LOW_SPD_DLY.NEG_DTIME", 30, 0, 300},  {"EXT_ACTIVE.PCT_OF_MINGOV.IN_2", -4, -10, 5},
      {"EXT_ACTIVE.SPD_FALL_DSBL.DLY_TIME", 0.32, 0.08, 1}, {"EXT_ACTIVE.LP_RL_CNTRL_DELAY.DLY_TIME", 0.5, 0, 5},
      {"EXT_ENBL.BI_OFF_DELAY.NEG_DTIME", 0.16, 0, 1},   {"EXT_ENBL.LP_IN_MANUAL.DLY_TIME", 3, 0, 5},
      {"EXT_ENBL.LP_LIM_RAISE.NEG_DTIME", 3, 0, 5},      {"EXT_ENBL.USER_CMD_DELAY.NEG_DTIME", 0.32, 0.16, 1},
      {"EXT_ENBL.LP_AUTO_ABORT.DLY_TIME", 1, 0.16, 5},   {"INL_ACTIVE.INL_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1},
      {"EXH_ACTIVE.EXH_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1},
  };
  for (const auto& t : tunables) {
    SCOPED_TRACE(t.pin);
    ASSERT_TRUE(pins.count(t.pin));
    const PinDecl* p = pins[t.pin];
    EXPECT_TRUE(p->tunable && p->saved);
    EXPECT_DOUBLE_EQ(p->init, t.init);
    ASSERT_TRUE(p->extra);
    EXPECT_DOUBLE_EQ(p->extra->min, t.min);
    EXPECT_DOUBLE_EQ(p->extra->max, t.max);
  }
  // Fixed wiring: saved, not tunable.
  const std::pair<const char*, double> constants[] = {
      {"EXT_CTRL.EXT__DROOP.CTRL", 0},       {"INL_CTRL.INL__DROOP.CTRL", 0},   {"EXH_CTRL.PID_RST_OS.TRIGGER", 0},
      {"EXT_CTRL.ZERO_ERROR_PERM.IN_2", 0},  {"INL_CTRL.PID_RST.IN_2", 0},      {"EXT_CTRL.LEARN.IN_1", 1},
      {"EXT_CTRL.TEST_ENA.IN_1", 0},         {"EXT_CTRL.ALLOW_LP_RST.CTRL", 1}, {"EXT_CTRL.ALLOW_LP_RST.NO", 1},
      {"EXT_CTRL.RATLIM_SW.CTRL", 0},        {"INL_CTRL.FAST_SLOW_RAMP.P_SEL_3", 1},
      {"EXT_ENBL.INHIBITED.RST", 1},         {"EXT_ENBL.INHIBITED.IN_7", 0},    {"EXT_ENBL.LOAD_RJCT.IN_2", 0},
      {"EXT_ENBL.OR_ENABLE.IN_4", 0},        {"EXT_ENBL.OR_DISABLE.IN_6", 0},   {"INL_ENBL.INHIBITED.RST", 1},
      {"EXH_ENBL.OR_DISABLE.IN_20", 0},      {"INL_ENBL.OR_ENABLE.IN_5", 0},
      {"RATIO_MODE_REQ.ALLOW_MODE0_FORCE.IN_2", 1}, {"RATIO_MODE_REQ.MODE_0.IN_1", 0},
  };
  for (const auto& [name, value] : constants) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pins.count(name));
    EXPECT_TRUE(pins[name]->saved && !pins[name]->tunable);
    EXPECT_DOUBLE_EQ(pins[name]->init, value);
  }
}

}  // namespace

namespace {

constexpr RateGroup R80 = RateGroup::R80;

struct Inst {
  std::string x;        // sheet prefix
  std::string droop;    // the droop term tracking adds
};
const Inst kInstances[] = {{"EXT", "EXT_CTRL.DROOP.A_SW"}, {"INL", "INL_CTRL.DROOP_SW.A_SW"},
                           {"EXH", "EXH_CTRL.DROOP_SW.A_SW"}};

struct Setpoint {
  const Inst& i;
  Tc4Bench b;
  explicit Setpoint(const Inst& in)
      : i(in), b(sheets_named({in.x + "_R_L", in.x + "_SETPT", in.x + "_RATE"})) {
    for (const auto& [pin, v] : std::vector<std::pair<std::string, double>>{
             {"USE_%", 1}, {"MIN_%_SETPT", 0}, {"MAX_%_SETPT", 100}, {"%_RATE", 5}, {"FAST_RATE_DLY", 3},
             {"%_INCTRL", 1}, {"%_CTRL_EN", 1}})
      in_pin(pin, v);
    b.set("IFACE_OUT_" + i.x + "." + i.x + "_IN_CONTROL.B_NAME", 1);
  }
  std::string sub(const std::string& pattern) const {
    std::string r;
    for (char c : pattern) r += c == '%' ? i.x : std::string(1, c);
    return r;
  }
  void in_pin(const std::string& pattern, double v) {
    b.set("IFACE_IN_" + i.x + "." + sub(pattern) + (pattern.find("RATE") != std::string::npos ||
                                                            pattern.find("SETPT") != std::string::npos ||
                                                            pattern.find("INPUT") != std::string::npos ||
                                                            pattern.find("AI_MIN") != std::string::npos ||
                                                            pattern.find("DLY") != std::string::npos ||
                                                            pattern.find("SP_INI") != std::string::npos
                                                        ? ".A_NAME"
                                                        : ".B_NAME"),
          v);
  }
  void write(const std::string& name, double v) {
    b.set(name, v);
    special_case_tune(b.bench().address(name));
  }
  double sp() const { return b.get(i.x + "_SETPT.SETPT.RAMP"); }
};

TEST(ProcessSetpoint, RaiseNormalThenFast) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.b.run_ms(400);
    ASSERT_EQ(t.sp(), 0) << in.x;
    t.in_pin("%_RSE", 1);
    t.b.run_passes(R80, 25);  // 2 s at 5 per second
    EXPECT_NEAR(t.sp(), 10, 1e-3) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.MOVING_UP"), 1) << in.x;
    t.b.run_ms(10000);  // past the 3 s delay: the fast rate (10 per second) up to the maximum
    EXPECT_EQ(t.sp(), 100) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.P_LIM_5"), 1) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.MOVING_UP"), 0) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.RAMP_RATE.INT_SEL"), 1) << in.x;  // fast
    EXPECT_EQ(t.b.get("IFACE_OUT_" + in.x + "." + in.x + "_SP.A_NAME"), 100) << in.x;
    // Raise and lower at once: lower wins, towards the minimum.
    t.in_pin("%_LWR", 1);
    t.b.run_ms(400);
    EXPECT_LT(t.sp(), 100) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.POS_SEL"), 4) << in.x;
  }
}

TEST(ProcessSetpoint, StepLimitedToAQuarterOfTheRange) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.b.run_ms(400);
    const double start = t.sp();
    t.write(in.x + "_R_L.GO_STEP_SP.IN_2", 1);  // enable
    t.b.run_ms(400);
    ASSERT_EQ(t.b.get(in.x + "_R_L.IFENA_STEPTEST.B_ACTION"), 1) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_R_L.SP_STEP.EN_ENT_OUT"), 1) << in.x;
    t.b.set(in.x + "_R_L.SP_STEP.TUNE", 40);
    t.b.run_ms(400);
    EXPECT_EQ(t.b.get(in.x + "_R_L.SP_STEP.SAMP_TUNE"), 25) << in.x;
    t.write(in.x + "_R_L.GO_STEP_SP.IN_1", 1);  // go
    t.b.run_ms(400);
    EXPECT_NEAR(t.sp(), std::min(start + 25, 100.0), 1e-3) << in.x;
    t.b.run_ms(1000);
    EXPECT_NEAR(t.sp(), std::min(start + 25, 100.0), 1e-3) << in.x;
    // The PID leaving control ends the test.
    t.in_pin("%_INCTRL", 0);
    t.b.run_ms(200);
    EXPECT_EQ(t.b.get(in.x + "_R_L.IFENA_STEPTEST.B_ACTION"), 0) << in.x;
  }
}

TEST(ProcessSetpoint, TracksProcessValuePlusDroopWhileNotActive) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.in_pin("%_INPUT", 40);
    t.b.set(in.droop, 2);
    t.b.set("IFACE_OUT_" + in.x + "." + in.x + "_IN_CONTROL.B_NAME", 0);
    t.b.run_ms(1000);  // at 75 x 5 per second
    EXPECT_NEAR(t.sp(), 42, 1e-3) << in.x;
    // Limited to the setpoint range.
    t.in_pin("%_INPUT", 140);
    t.b.run_ms(1000);
    EXPECT_NEAR(t.sp(), 100, 1e-3) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.RAMP_RATE.INT_SEL"), 5) << in.x;
  }
}

TEST(ProcessSetpoint, PowerUpJumpsToTheInitialSetpointAndPresetsTheRates) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.in_pin("%_CTRL_EN", 0);  // limiter function: the initial setpoint
    t.in_pin("SP_INI", 30);
    t.in_pin("%_RATE", 4);
    t.in_pin("PWR_UP_RST", 1);
    t.b.run_ms(400);
    EXPECT_EQ(t.sp(), 30) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.ENTR_RATE.SAMP_TUNE"), 4) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.FST_RATE.SAMP_TUNE"), 12) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.N_MTCH_RMT.SAMP_TUNE"), 4) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.TRACK_RATE.MULTIPLY"), 300) << in.x;
  }
}

// The process range's lower end against 0 with a hysteresis of 1.
TEST(ProcessSetpoint, NegativeMinimumHysteresis) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    for (const auto& [m, neg, offset] : {std::tuple{-0.5, 0, 0.0}, std::tuple{-1.0, 1, -1.0},
                                         std::tuple{-0.5, 1, -0.5}, std::tuple{0.0, 1, 0.0},
                                         std::tuple{0.1, 0, 0.0}}) {
      t.in_pin("%_AI_MIN", m);
      t.b.run_ms(160);
      EXPECT_EQ(t.b.get(in.x + "_SETPT.NEG_MIN.A_COMPARE"), neg) << in.x << " " << m;
      EXPECT_FLOAT_EQ(t.b.get(in.x + "_SETPT.NEG_OFFSET.A_SW"), offset) << in.x << " " << m;
    }
  }
}

}  // namespace

namespace {

constexpr RateGroup R40 = RateGroup::R40;

// Number of 40 ms passes a timer of `seconds` runs, in single precision.
int passes_of(float seconds) {
  int n = 0;
  for (float t = 0.0f; t < seconds; t += 0.04f) ++n;
  return n;
}

struct Exhaust : ::testing::Test {
  TuningBench b;
  void SetUp() override {
    b.set("IFACE_IN_EXH.FEEDBACK1.B_NAME", 1);  // the PID is in control
    b.set("EXH_CTRL.LEARN.IN_1", 1);
    b.set("EXH_CTRL.ENA_OPTI.RST_3", 0);
    b.set("EXH_CTRL.PROC_MULT.MULTIPLY", 50);
    b.set("EXH_CTRL.DROOP_MULT.MULTIPLY", 4);
    b.set("IFACE_IN_EXH.OPID_PRC_MV.A_NAME", 2);
    b.set("IFACE_IN_EXH.OPID_DRP_MV.A_NAME", 10);
    b.pass(R40);
  }
  double get(const std::string& n) { return b.get("EXH_CTRL." + n); }
  void command(int k) { b.write("IFACE_IN_EXH.ANLYZ.IN_" + std::to_string(k), 1); }
  // Passes until the start command has expired.
  void start() {
    command(1);
    b.pass(R40, 30);
  }
};

TEST_F(Exhaust, StartEnablesTheTunerAndSamplesTheLimits) {
  command(1);
  b.pass(R40);
  EXPECT_EQ(get("LEARN.AND"), 1);
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 0);  // the tuner enable, 0.1 s later
  EXPECT_FLOAT_EQ(get("PRC_MV_LMT.MULTIPLY"), 1.0f);  // 2 x 0.01 x 50
  EXPECT_FLOAT_EQ(get("DRP_MV_LMT.MULTIPLY"), 0.4f);  // 10 x 0.01 x 4
  b.set("EXH_CTRL.PROC_MULT.MULTIPLY", 80);  // sampled at the enable only
  b.pass(R40, 2);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 0);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 1);  // the fourth pass
  EXPECT_FLOAT_EQ(get("PRC_MV_LMT.MULTIPLY"), 1.0f);
  EXPECT_EQ(get("ENA_OPTI.ACT_OUT"), 8);
}

TEST_F(Exhaust, DefaultsAndResetsKeepTheTunerOff) {
  struct Case {
    const char* what;
    const char* pin;
    double value;
  };
  const Case cases[] = {
      {"reset 3 at its default", "EXH_CTRL.ENA_OPTI.RST_3", 1},
      {"PID not in control", "IFACE_IN_EXH.FEEDBACK1.B_NAME", 0},
      {"learning not allowed", "EXH_CTRL.LEARN.IN_1", 0},
      {"tuner fault reset", "EXH_CTRL.OPTI_FLT.AND", 1},
      {"pulse reset", "EXH_CTRL.ONE_SHOT.ONE_SHOT", 1},
  };
  for (const Case& c : cases) {
    TuningBench t;
    t.set("IFACE_IN_EXH.FEEDBACK1.B_NAME", 1);
    t.set("EXH_CTRL.LEARN.IN_1", 1);
    t.set("EXH_CTRL.ENA_OPTI.RST_3", 0);
    t.set(c.pin, c.value);
    t.pass(R40);
    t.write("IFACE_IN_EXH.ANLYZ.IN_1", 1);
    int on = 0;
    for (int k = 0; k < 30; ++k) {
      t.pass(R40);
      on += static_cast<int>(t.get("EXH_CTRL.ENA_OPTI.B_ACTION"));
    }
    EXPECT_EQ(on, 0) << c.what;
  }
}

TEST_F(Exhaust, TimeLimitAndRestart) {
  b.set("EXH_CTRL.ENA_OPTI.D_TIME", 10);
  start();
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  b.pass(R40, passes_of(10) - 30);  // the enable stands for the passes that reach the time
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 0);
  EXPECT_FLOAT_EQ(get("ENA_OPTI.R_TIME"), 0);
  // A second start without a reset does nothing; after a stop it acts.
  start();
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 0);
  command(2);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI.E_TIME"), 0);
  b.pass(R40, 30);
  start();
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  // The stop command ends a run.
  command(2);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 0);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 0);
}

TEST_F(Exhaust, AcceptOnlyWhileTheSupervisionReportsCompletion) {
  command(3);
  b.pass(R40, 30);
  EXPECT_EQ(get("ACPT_OPTI.AND"), 0);
  EXPECT_EQ(get("OPTI_OFF.DELAY"), 0);
  // Completion: status 16 of the exhaust tuner, seen by the 80 ms domain.
  b.set("EXH_CTRL.EXH_PID.OPTI_STATUS", 16);
  b.pass(R80);
  EXPECT_EQ(get("OPTI_STATUS.OPTI_CMPLT_EQ"), 1);
  command(3);
  int accept = 0, off = 0, first_off = -1;
  for (int k = 0; k < 40; ++k) {
    b.pass(R40);
    accept += static_cast<int>(get("ACPT_OPTI.AND"));
    off += static_cast<int>(get("OPTI_OFF.DELAY"));
    if (first_off < 0 && get("OPTI_OFF.DELAY") == 1) first_off = k;
  }
  EXPECT_EQ(accept, passes_of(1));  // for as long as the command stands
  EXPECT_EQ(first_off, 3);           // three passes (0.12 s) after the accept
  EXPECT_EQ(off, accept - 3);
}

TEST(Inlet, SameLogicOnItsOwnSheets) {
  TuningBench b;
  b.set("IFACE_IN_INL.FEEDBACK1.B_NAME", 1);
  b.set("INL_CTRL.LEARN.IN_1", 1);
  b.pass(R40);
  b.write("IFACE_IN_INL.ANLYZ.IN_1", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("INL_CTRL.ENA_OPTI.B_ACTION"), 0);  // RST_3 true by default
  b.set("INL_CTRL.ENA_OPTI.RST_3", 0);
  b.pass(R40);
  EXPECT_EQ(b.get("INL_CTRL.ENA_OPTI.B_ACTION"), 1);
  EXPECT_EQ(b.get("EXH_CTRL.ENA_OPTI.B_ACTION"), 0);
}

TEST(Extraction, EnabledByItsLearnOrTheRatioPulseAndDelayed) {
  TuningBench b;
  b.set("EXT_CTRL.PROC_MULT.MULTIPLY", 200);
  b.set("IFACE_IN_EXT.OPID_PRC_MV.A_NAME", 5);
  b.pass(R40);
  b.set("EXT_CTRL.LEARN.AND", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 1);
  EXPECT_FLOAT_EQ(b.get("EXT_CTRL.ENA_OPTI.D_TIME"), 400);
  // The test enable (from the 10 ms group) samples the limits; the tuner
  // enable follows 0.1 s later.
  b.set("EXT_CTRL.ENA_OPTI_TEST.B_NAME", 1);
  b.pass(R40);
  EXPECT_FLOAT_EQ(b.get("EXT_CTRL.EXT_MV_LMT.MULTIPLY"), 10);  // 5 x 0.01 x 200
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI_DELAY.DELAY"), 0);
  b.pass(R40, 2);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI_DELAY.DELAY"), 0);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI_DELAY.DELAY"), 1);
  // The ratio stop command is one of its resets.
  b.set("EXT_CTRL.LEARN.AND", 0);
  b.write("IFACE_IN_RATIO.ANLYZ.IN_2", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 0);
  EXPECT_EQ(b.get("EXT_CTRL.RST_OPTIRATIO.OR"), 0);
  b.write("IFACE_IN_EXT.ANLYZ.IN_2", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.RST_OPTIRATIO.OR"), 1);
}

TEST(AuxTexts, InterfaceTablesOfTheAuxiliaryTuner) {
  TuningBench b;
  struct Row {
    const char* pin;
    const char* out;
    int value;
    const char* text;
  };
  const Row rows[] = {
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 0, "No Alarms"},
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 3, "Process didn't reach ref on test step"},
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 6, "High process movement in Droop"},
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 7, "No Alarms"},
      {"OPTI_FAULT", "OPID_FLTS.I_TO_STR", 1, "RESET_PID toggled"},
      {"OPTI_FAULT", "OPID_FLTS.I_TO_STR", 18, "TYPE_VAR_1 changed"},
      {"OPTI_FAULT", "OPID_FLTS.I_TO_STR", 21, "None"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 0, "OFF"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 2, "Settling"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 10, "Complete - Using New OPID Gains"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 16, "OFF"},
  };
  for (const Row& r : rows) {
    b.set(std::string("AUX_CTRL.AUX_PID.") + r.pin, r.value);
    b.pass(R40);
    EXPECT_EQ(b.text(std::string("IFACE_OUT_AUX.") + r.out), r.text) << r.pin << " " << r.value;
  }
  b.set("AUX_CTRL.AUX_PID.OPTI_FAULT", 4);
  b.set("AUX_CTRL.AUX_PID.OPTI_STATUS", 9);
  b.pass(R40);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.FLT_FLAG.GT"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.OPTIDYN_ON.GT"), 1);
}

// The combined ratio tuning.
struct Ratio : ::testing::Test {
  TuningBench b;
  double get(const std::string& n) { return b.get("OPTI_RATIO." + n); }
  void start() {
    b.write("IFACE_IN_RATIO.ANLYZ.IN_1", 1);
    b.pass(R40);
  }
};

TEST_F(Ratio, FirstPassResetsUnlessBothAreTuned) {
  b.pass(R40);
  EXPECT_EQ(get("RST_OPTI_RATIO_S.B_ACTION"), 1);
  EXPECT_EQ(get("RST_OPTI_RATIO_P.B_ACTION"), 1);
  EXPECT_EQ(get("RST_OPTI_RATIO_S.ACT_OUT"), 5);
  b.pass(R40);
  EXPECT_EQ(get("RST_OPTI_RATIO_S.B_ACTION"), 0);

  TuningBench tuned;
  tuned.set("OPTI_RATIO.TUNED_BOTH.AND", 1);
  tuned.pass(R40);
  EXPECT_EQ(tuned.get("OPTI_RATIO.RST_OPTI_RATIO_S.B_ACTION"), 0);
  EXPECT_EQ(tuned.get("OPTI_RATIO.RST_OPTI_RATIO_P.B_ACTION"), 0);
}

TEST_F(Ratio, StartPulsesBothTunersForOneSecond) {
  b.pass(R40);
  start();
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 1);
  EXPECT_EQ(get("ENBL_BOTH_NOT.NOT"), 0);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 1);  // the pulse activates the extraction tuner
  int pulse = 1;
  for (int k = 0; k < 40; ++k) {
    if (k == 4) b.write("IFACE_IN_RATIO.ANLYZ.IN_2", 1);  // stopped early: the pulse runs on
    b.pass(R40);
    pulse += static_cast<int>(get("TUNE_BOTH_OS.ONE_SHOT"));
  }
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
  EXPECT_EQ(pulse, 25);
}

TEST_F(Ratio, NoRunWhileRatioControlIsOff) {
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  b.pass(R40);
  start();
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
}

TEST_F(Ratio, RunEndsAtItsTimeLimitAndNeedsAReset) {
  b.set("OPTI_RATIO.ENA_OPTI.D_TIME", 10);
  b.pass(R40);
  start();
  b.pass(R40, passes_of(10) - 1);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 1);
  b.pass(R40);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
  start();
  b.pass(R40, 30);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
  // The extraction tuner, requested by the first run's pulse, now tunes on
  // its own, which keeps a new run reset; its own stop command ends it.
  EXPECT_EQ(get("TUNE_P_ONLY_Z.ZMINUS1_B"), 1);
  b.write("IFACE_IN_EXT.ANLYZ.IN_2", 1);
  b.pass(R40, 30);
  EXPECT_EQ(get("TUNE_P_ONLY_Z.ZMINUS1_B"), 0);
  b.set("OPTI_RATIO.ENA_TO.A_EQUAL", 1);  // the time-out from the 80 ms group resets
  b.pass(R40);
  b.set("OPTI_RATIO.ENA_TO.A_EQUAL", 0);
  start();
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 1);
  // A single-loop tuning seen through its unit delay ends the run.
  b.set("OPTI_RATIO.TUNE_S_ONLY_Z.ZMINUS1_B", 1);
  b.pass(R40);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
}

}  // namespace
