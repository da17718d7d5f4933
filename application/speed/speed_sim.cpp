// Speed simulator sheet: in simulation mode the HP valve demand, delayed one
// pass and lagged twice, is mapped to a simulated speed by an 8-point curve
// whose upper points come from the overspeed settings (extraction and
// admission turbines take the speed of their own simulator instead); the
// speed reaches the speed selection five passes later. The 80 ms part
// switches simulation on and off, the 160 ms part prepares the scales that
// the external simulator reads.
#include <utility>

#include "application/common/settings.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/curves.h"
#include "blocks/hmi.h"
#include "blocks/int_to_an.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

void fast_part(SheetDecl& s) {
  // End of _R10_TASK_1, before the speed selection: the simulated speed it
  // takes, 0 in calibration mode and while simulation is off.
  PassSeq used{RateGroup::R10, 1, 90000};
  s.add<ASw>("TURB_SPD_A_SW", used, {"CALMODE.CALMODE.B_NAME", 0.0, "SPD_Z5.ZMINUS1"});
  s.add<ASw>("ENA_SIMSPD", used, {"ENA__SIM.B_NAME", "TURB_SPD_A_SW.A_SW", 0.0});

  // _R10_TASK_30: the valve lags and the lower speed points of the curve.
  PassSeq lags{RateGroup::R10, 30, 2000};
  auto& lag1 = s.add<Lag2>("LAG_2", lags, {0.0, "VLV_PERCENT.ZMINUS1"});
  s.tunable(lag1.LAG_TAU, 0.5, 0.1, 10);
  s.named(lag1.DERIV);
  auto& lag2 = s.add<Lag2>("LAG_2ND", lags, {0.0, "LAG_2.LAG_2"});
  s.tunable(lag2.LAG_TAU, 0.1, 0.01, 10);
  s.named(lag2.DERIV);
  for (auto [name, factor] : {std::pair{"MULT_PT25", 0.25}, std::pair{"MULT_PT5", 0.5}})
    s.add<Multiply<2>>(name, lags, {factor, "CNFG_SETPT.OST_LIMIT.A_NAME"});

  // End of the pass: five passes of transport delay of the speed, and the HP
  // demand taken one pass late.
  const char* chain[5] = {"STEAM_MAP_SW.A_SW", "SPD_Z1.ZMINUS1", "SPD_Z2.ZMINUS1", "SPD_Z3.ZMINUS1",
                          "SPD_Z4.ZMINUS1"};
  const char* names[5] = {"SPD_Z1", "SPD_Z2", "SPD_Z3", "SPD_Z4", "SPD_Z5"};
  for (int k = 0; k < 5; ++k) {
    auto& z = s.block<ZMinus1>(names[k], RateGroup::R10);
    s.wire(z.IN, chain[k]);
  }
  auto& vlv = s.block<ZMinus1>("VLV_PERCENT", RateGroup::R10);
  s.wire(vlv.IN, "IFACE_OUT_VLV.HP_DMD.A_NAME");
}

void enable_part(SheetDecl& s) {
  // _R80_TASK_1, after the synchronizer link's reset: the service tool's
  // momentary commands (enable, disable simulation; enable, disable the
  // demonstration mode).
  PassSeq cmds{RateGroup::R80, 1, 1000};
  auto& cmd = s.add<HmiVal<4, 1>>("INTERNAL_SIM", cmds);
  for (PinB& in : cmd.IN) s.tunable(in, false);

  // _R80_TASK_1, after the display's access level: the enable, only while a
  // shutdown is latched, simulation is permitted and the turbine stands.
  PassSeq q{RateGroup::R80, 1, 1200};
  s.add<And<3>>("ENA_SW_SIM", q, {"SHUTDOWNS.ANY_SD.B_NAME", "IFACE_MODE.SIM_PERM.B_NAME", "INTERNAL_SIM.OUT_1"});
  s.add<AMax<2>>("REAL_SPD", q, {"MPU.TSS_01.A_SW", "MPU.SPEED_SW.A_SW"});
  s.add<ACompare>("SPD_GT_1", q, {"REAL_SPD.A_MAX", 1.0});
  auto& ena = s.add<BActionN<1, 4>>("ENA_SIM", q);
  s.constant(ena.ACT_Q, 2);
  s.wire(ena.IN[0], "ENA_SW_SIM.AND");
  s.wire(ena.RST[0], "INTERNAL_SIM.OUT_2");
  s.tunable(ena.RST[1], false);
  s.wire(ena.RST[2], "CNFG_BI.BI_01_VANTA.BI_VANTA");
  s.wire(ena.RST[3], "SPD_GT_1.A_COMPARE");
  // After the demonstration mode's latch.
  PassSeq on{RateGroup::R80, 1, 1400};
  s.add<BName>("ENA__SIM", on, {"ENA_SIM.B_ACTION"});

  // _R80_TASK_47: the actuators reported as simulated.
  PassSeq acts{RateGroup::R80, 47, 3000};
  auto& dis = s.add<And<2>>("DIS_ACT_MA", acts, {"ENA_SIM.B_ACTION"});
  s.tunable(dis.IN[1], true);
  s.add<BName>("SIM_MODE_ACTS", acts, {"DIS_ACT_MA.AND"});
  s.add<Not>("ACTFLTS_DIS", acts, {"DIS_ACT_MA.AND"});
}

void scales_part(SheetDecl& s) {
  // _R160_TASK_133: load and flow scales for the external simulator.
  PassSeq q{RateGroup::R160, 133, 3000};
  constexpr const char* SEL_MW = "GENERAL_MESS.SEL_MW.B_NAME";
  s.add<Divide>("AI_KW_TO_MW", q, {"CNFG_AI.AI_03.MAX.SAMP_TUNE", 1000.0});
  s.add<ASw>("AI_LOAD_MW", q, {SEL_MW, "CNFG_AI.AI_03.MAX.SAMP_TUNE", "AI_KW_TO_MW.DIVIDE"});
  s.add<Divide>("KW_TO_MW", q, {"CNFG_OPERATE.KW_MAX_LOAD.A_NAME", 1000.0});
  s.add<ASw>("MW_SEL", q, {SEL_MW, "CNFG_OPERATE.KW_MAX_LOAD.A_NAME", "KW_TO_MW.DIVIDE"});
  settings::real(s, q, "MD_PWR", 5, 0, 100);
  // The generator flag of the SIM sheet is computed later in this task
  // function: the previous pass's value.
  s.add<ASw>("LOAD_MW", q, {prev("SIM.GEN_UNIT.B_NAME"), "MW_SEL.A_SW", "MD_PWR.A_NAME"});
  settings::integer(s, q, "FLOW_MULT_SEL", 2, 1, 5);
  settings::integer(s, q, "PWR_MULT_SEL", 2, 1, 5);
  s.add<AMuxN1<5>>("MAX_FLOW_MULT", q, {"FLOW_MULT_SEL.I_NAME", 0.01, 0.1, 1.0, 10.0, 100.0});
  s.add<AMuxN1<5>>("MAX_POWER_MULT", q, {"PWR_MULT_SEL.I_NAME", 0.01, 0.1, 1.0, 10.0, 100.0});
  s.add<IToAnN<2>>("I_TO_AN", q, {"PWR_MULT_SEL.I_NAME", "FLOW_MULT_SEL.I_NAME"});
  s.add<IToAnN<1>>("TURBINE_TYPE", q, {"IFACE_IN_RATIO.TURBINE_TYPE.I_NAME"});
}

TC_SHEET(SPEED_SIM, "speed") {
  fast_part(s);
  enable_part(s);
  scales_part(s);

  // _R10_TASK_36: the curve and the selection against the extraction simulator.
  PassSeq q{RateGroup::R10, 36, 300};
  for (auto [name, factor] : {std::pair{"MULT_PT6", 0.6}, std::pair{"MULT_PT75", 0.75}})
    s.add<Multiply<2>>(name, q, {factor, "CNFG_SETPT.OST_LIMIT.A_NAME"});

  auto& curve = s.add<Curves2<8>>("CURVES_2", q, {"LAG_2ND.LAG_2"});
  const double x[8] = {0, 3, 10, 20, 40, 50, 95, 100};
  for (std::size_t k = 1; k < 8; ++k) s.tunable(curve.X[k], x[k], 0, 100);
  s.tunable(curve.Y[1], 0, 0, 5000);
  const char* y[] = {"MULT_PT25.MULTIPLY", "MULT_PT5.MULTIPLY", "MULT_PT6.MULTIPLY", "MULT_PT75.MULTIPLY",
                     "CNFG_SETPT.OSPD_TRIP.A_NAME", "CNFG_SETPT.OST_LIMIT.A_NAME"};
  for (std::size_t k = 2; k < 8; ++k) s.wire(curve.Y[k], y[k - 2]);

  s.add<ASw>("STEAM_MAP_SW", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "EXTRACT_SIM.SPEED_SIM.A_NAME",
                                 "CURVES_2.CURVES_2"});
  // The failed-speed override copy into S_MPU_OVRD runs with the speed sheets.
}

}  // namespace
