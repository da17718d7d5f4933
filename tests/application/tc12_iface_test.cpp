// The process controllers' and the extraction demand's interface sheets on
// the bench: the gauge tick by its code, the display's raise held past its
// limit, the inlet tuner's status flags, the exhaust remote fault under
// simulation, the valve arrangement's feedback choice and the failed-input
// options of the extraction controller.
#include <gtest/gtest.h>

#include <string>

#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

namespace {

struct Bench {
  AppBench b{sheets_named({"IFACE_IN_EXT_TABLES", "IFACE_IN_INL_TABLES", "IFACE_IN_EXH_TABLES", "IFACE_IN_EXT_DMD",
                           "IFACE_OUT_EXT", "IFACE_OUT_INL", "IFACE_OUT_EXH", "IFACE_OUT_EXT_DMD"})};
  Bench() {
    b.start();
    b.run_ms(0);
  }
  // A write by the display or the service tool, re-derived as the service
  // protocol does.
  void write(const std::string& name, double v) {
    b.set(name, v);
    special_case_tune(b.address(name));
  }
};

TEST(Tc12Iface, GaugeTickByItsCode) {
  Bench t;
  const double ticks[] = {0.01, 0.1, 1, 10, 100, 1000};
  for (const char* x : {"EXT", "INL", "EXH"}) {
    const std::string sheet = std::string("IFACE_IN_") + x;
    EXPECT_EQ(t.b.get(sheet + ".TICK_CONFIG.A_MUX_N_1"), 1) << x;  // code 3 at first
    for (int code = 1; code <= 6; ++code) {
      t.write(sheet + ".GAUGE_TICK_CONFIG.IN", code);
      t.b.run_passes(RateGroup::R160, 1);
      EXPECT_FLOAT_EQ(static_cast<float>(t.b.get(sheet + ".TICK_CONFIG.A_MUX_N_1")),
                      static_cast<float>(ticks[code - 1]))
          << x << " " << code;
    }
  }
}

// A raise written once and not released ends by itself after 60 s; the
// demand's raise likewise, in its 80 ms group.
TEST(Tc12Iface, DisplayRaiseEndsAfterSixtySeconds) {
  const struct {
    const char* in;
    const char* used;
  } cases[] = {{"IFACE_IN_EXT.RSE_LWR.IN_1", "IFACE_IN_EXT.EXT_RSE.B_NAME"},
               {"IFACE_IN_INL.RSE_LWR.IN_2", "IFACE_IN_INL.INL_LWR.B_NAME"},
               {"IFACE_IN_EXT_DMD.RSE_LWR.IN_1", "IFACE_IN_EXT_DMD.RSE.B_NAME"}};
  for (const auto& k : cases) {
    Bench t;
    t.write(k.in, 1);
    t.b.run_ms(1000);
    EXPECT_EQ(t.b.get(k.used), 1) << k.in;
    t.b.run_ms(58000);
    EXPECT_EQ(t.b.get(k.used), 1) << k.in;
    t.b.run_ms(1500);
    EXPECT_EQ(t.b.get(k.used), 0) << k.in;
    EXPECT_EQ(t.b.get(k.in), 0) << k.in;
  }
}

// Status n sets flag n alone; 0 and values above 16 set none.
TEST(Tc12Iface, InletTunerStatusFlags) {
  Bench t;
  const struct {
    int status;
    const char* on;  // "" for none
  } cases[] = {{0, ""},
               {1, "OPTI_RDY"},
               {4, "OPTI_STEPS_ALYZ"},
               {12, "OPTI_AT_SETPT"},
               {13, "OPTI_STEP_GAINS"},
               {16, "OPTI_CMPLT"},
               {17, ""}};
  const char* flags[] = {"OPTI_RDY",       "OPTI_SETTLING", "OPTI_STEPS_ALYZ",  "OPTI_STEPS_THRESH", "OPTI_CALC_GAINS",
                         "OPTI_AT_SETPT",  "OPTI_STEP_GAINS", "OPTI_FAULT_ABORT", "OPTI_STEADY",      "OPTI_CMPLT"};
  for (const auto& k : cases) {
    t.b.set("INL_CTRL.INL_PID.OPTI_STATUS", k.status);
    t.b.run_passes(RateGroup::R160, 2);
    for (const char* f : flags)
      EXPECT_EQ(t.b.get(std::string("IFACE_OUT_INL.") + f + ".B_NAME"), std::string(f) == k.on) << k.status << " " << f;
  }
}

TEST(Tc12Iface, SimulationHoldsTheExhaustRemoteFaultOff) {
  Bench t;
  t.b.set("AI_MUX.RMT_EXH_PRES_SP_FLT.B_NAME", 1);
  t.b.set("AI_MUX.RMT_INL_PRES_SP_FLT.B_NAME", 1);
  t.b.run_ms(40);
  EXPECT_EQ(t.b.get("IFACE_IN_EXH.RMT_EXH_FLT.B_NAME"), 1);
  t.b.set("SPEED_SIM.ENA__SIM.B_NAME", 1);
  t.b.set("EXTRACT_SIM.SIM_INL.A_NAME", 42);
  t.b.run_ms(40);
  EXPECT_EQ(t.b.get("IFACE_IN_EXH.RMT_EXH_FLT.B_NAME"), 0);
  // The inlet's remote fault is the input's own; its process value the
  // simulator's.
  EXPECT_EQ(t.b.get("IFACE_IN_INL.RMT_INL_FLT.B_NAME"), 1);
  EXPECT_EQ(t.b.get("IFACE_IN_INL.INL_INPUT.A_NAME"), 42);
}

// The inlet PID's feedback and in-control flag: the valve select's on a
// single-valve turbine, the HP demand and the HP select's winner otherwise;
// in control: the PID's own flag under the steam map.
TEST(Tc12Iface, InletFeedbackByValveArrangement) {
  Bench t;
  t.b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 30);
  t.b.set("IFACE_OUT_RATIO.HP_DMD.A_NAME", 70);
  t.b.set("IFACE_OUT_VLV.ACT_LSS_SEL_3.B_NAME", 1);
  t.b.set("IN_CNTL_PID.INL_PID_CTRL.B_NAME", 0);
  for (const bool single : {true, false}) {
    t.b.set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", single);
    t.b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", !single);
    t.b.run_ms(20);
    EXPECT_EQ(t.b.get("IFACE_IN_INL.FEEDBACK.A_NAME"), single ? 30 : 70) << single;
    EXPECT_EQ(t.b.get("IFACE_IN_INL.FEEDBACK1.B_NAME"), single ? 1 : 0) << single;
    EXPECT_EQ(t.b.get("IFACE_IN_INL.INL_INCTRL.B_NAME"), single ? 1 : 0) << single;
  }
}

// A failed process input: manual P (the saved default) or the LP valve to
// its maximum or minimum when manual P is off.
TEST(Tc12Iface, FailedInputOptions) {
  const struct {
    bool man_p, open, close, lp_max, lp_min;
  } cases[] = {{true, true, true, false, false}, {false, true, false, true, false}, {false, false, true, false, true}};
  for (const auto& k : cases) {
    Bench t;
    EXPECT_EQ(t.b.get("IFACE_IN_EXT.PV_FLD_MAN_P.B_NAME"), 1);
    t.write("IFACE_IN_EXT.PV_FLD_MAN_P.IN", k.man_p);
    t.write("IFACE_IN_EXT.PV_FLD_LP_OPN.IN", k.open);
    t.write("IFACE_IN_EXT.PV_FLD_LP_CLOSE.IN", k.close);
    t.b.run_passes(RateGroup::R160, 2);
    EXPECT_EQ(t.b.get("IFACE_IN_EXT.PV_FLD_LP_MAX.AND"), k.lp_max);
    EXPECT_EQ(t.b.get("IFACE_IN_EXT.PV_FLD_LP_MIN.AND"), k.lp_min);
  }
}

}  // namespace
