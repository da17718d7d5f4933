// Sheet CNFG_ACT: the two board actuator channels ACT_01 and ACT_02, their
// board output blocks VANTAT92_IO.ACT_01 / ACT_02 and the sheet's own pieces.
// - 10 ms: ACT_01's demand inputs and readout function in _R10_TASK_15, its
//   readout and demand selection in _R10_TASK_16; in _R10_TASK_17 its forcing
//   override and simulation switch, then the driver shutdowns (DRVR_SCALE,
//   DRVR_REDUN, DRVR_LP), its shutdown selection, board output block and fault
//   summary, then all of ACT_02 from step 2 on; the display copies in
//   _R10_TASK_24 and the readout-function texts in _R10_TASK_38.
// - 160 ms: the function numbers in _R160_TASK_13, the readout functions in
//   _R160_TASK_43, ACT_01's stage and current range in _R160_TASK_60/61, the
//   sheet's gains, offsets, offset percentages, scale checks (the condition of
//   the actuator scaling trip), force rate and readout wizard functions in
//   _R160_TASK_61, then each channel's dither, texts and forcing
//   (_R160_TASK_174/175 for ACT_01, _R160_TASK_180 for ACT_02).
#include <string>

#include "application/analog_out/act_channel.h"
#include "application/local_io/vantat92_actuators.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "executive/registry.h"

namespace {

// ACT_01's demand inputs are written by the valve drivers' sheets.
const ActWiring kWiring[2] = {
    {1, "", "", "", "DRVR_SCALE.SELFPWR_SD.B_SW", "DRVR_REDUN.N_SD_DRVB.AND", "DRVR_LP.N_SD_DRVRS.AND"},
    {2, "IFACE_OUT_VLV.HP_DMD.A_NAME", "IFACE_OUT_VLV.HP2_DMD.A_NAME", "IFACE_OUT_VLV.LP_DMD.A_NAME",
     "DRVR_SCALE.SDDRV_HP.B_NAME", "DRVR_REDUN.N_SD_DRVB.AND", "DRVR_LP.SDDRV.B_NAME"},
};

std::string act(int n) { return "ACT_0" + std::to_string(n); }

// The board output block of channel n, then the fault summary of the sheet.
void board_output(AppDecl& app, SheetDecl& s, PassSeq& q, int n) {
  vantat92_actuators::declare(app, q, n);
  const std::string blk = "VANTAT92_IO." + act(n) + ".";
  s.add<BName>(act(n) + "_SRC_FLT", q, {blk + "RB_SRC_FLT"});
  s.add<BName>(act(n) + "_RDBK_FLT", q, {blk + "RB_RET_FLT"});
  auto& any = s.add<Or<3>>(act(n) + "_FLT_ANY", q, {act(n) + "_SRC_FLT.B_NAME", act(n) + "_RDBK_FLT.B_NAME"});
  s.tunable(any.IN[2], false);
}

// The simulation switch of channel n: 0 % while the turbine simulator runs.
void sim_switch(SheetDecl& s, PassSeq& q, int n) {
  s.add<ASw>("SIM_MODE" + std::to_string(n), q, {"SPEED_SIM.SIM_MODE_ACTS.B_NAME", 0, "CNFG_ACT." + act(n) + ".DEMAND.A_NAME"});
}

// The wizard's actuator function for channel n.
void wizard_function(SheetDecl& s, PassSeq& q, int n) {
  auto& wiz = s.add<IName>("WIZFUN_ACT" + std::to_string(n), q);
  s.tunable(wiz.IN, 1, 1, 20, {.write_level = 3});
}

// Channel n's scale check: the current at 0 % at or above the one at 100 % on
// a channel that drives a valve.
void scale_check(SheetDecl& s, PassSeq& q, int n) {
  const std::string ch = "CNFG_ACT." + act(n) + ".";
  const std::string p = "ACT" + std::to_string(n) + "_";
  s.add<ACompare>(p + "SCALE_CHECK", q, {ch + "MA_0.A_NAME", ch + "MA_100.A_NAME", 0});
  auto& sel = s.add<BMuxN1<5>>(p + "SCALE_ERR_SD", q);
  s.wire(sel.SEL, ch + "FUNCT_INT.I_NAME");
  const int valve[5] = {0, 1, 1, 0, 1};
  for (int f = 0; f < 5; ++f) s.wire(sel.IN[static_cast<std::size_t>(f)], valve[f]);
  s.add<And<2>>(p + "SCALE_SD", q, {p + "SCALE_ERR_SD.B_MUX_N_1", p + "SCALE_CHECK.A_COMPARE"});
}

// Channel n's current range and its offset as a fraction and a percentage of it.
void offset_percent(SheetDecl& s, PassSeq& q, int n) {
  const std::string ch = "CNFG_ACT." + act(n) + ".";
  const std::string range = "RANGE" + std::to_string(n);
  const std::string dec = n == 1 ? "MA_TO_DEC" : "ACT2_MA_TO_DEC";
  s.add<Subtract>(range, q, {ch + "MA_100.A_NAME", ch + "MA_0.A_NAME"});
  s.add<Divide>(dec, q, {act(n) + "_OFFSET.A_NAME", range + ".SUBTRACT"});
  s.add<Multiply<2>>(n == 1 ? "MA_TO_PCT" : "ACT2_MA_TO_PCT", q, {dec + ".DIVIDE", 100});
}

void gain(SheetDecl& s, PassSeq& q, int n) {
  auto& g = s.add<AName>(act(n) + "_GAIN", q);
  s.tunable(g.IN, 1, 0, 2, {.item = "QT_" + act(n) + "_GAIN", .write_level = 2});
}

void offset(SheetDecl& s, PassSeq& q, int n) {
  auto& o = s.add<AName>(act(n) + "_OFFSET", q);
  s.tunable(o.IN, 0, -200, 200, {.item = "QT_" + act(n) + "_OFFSET", .write_level = 2});
}

TC_SHEET(CNFG_ACT, "analog_out") {
  SheetDecl& a1 = s.instance("ACT_01");
  SheetDecl& a2 = s.instance("ACT_02");

  // _R10_TASK_15, after the valve drivers (which hand ACT_01 its HP, HP2 and
  // LP demands): ACT_01's force setpoint and readout function; ACT_02's force
  // setpoint.
  PassSeq q{RateGroup::R10, 15, 9000};
  act_fast_force_sp(a1, q);
  act_fast_readout_function(a1, q);
  q = {RateGroup::R10, 15, 9100};
  act_fast_force_sp(a2, q);
  // _R10_TASK_16, after the function list: ACT_01's readout and demand
  // selection.
  q = {RateGroup::R10, 16, 9000};
  act_fast_demand(a1, q);
  // _R10_TASK_17: ACT_01 up to the simulation switch; the driver shutdowns
  // follow at keys 5000 .. 5199 (their own sheets); then ACT_01's shutdown
  // and board output, then ACT_02.
  q = {RateGroup::R10, 17, 1000};
  act_fast_force(a1, q);
  sim_switch(s, q, 1);
  q = {RateGroup::R10, 17, 5200};
  act_fast_shutdown(a1, q, kWiring[0]);
  board_output(app, s, q, 1);
  q = {RateGroup::R10, 17, 5300};
  act_fast_readout_function(a2, q);
  act_fast_demand_inputs(a2, q, kWiring[1]);
  act_fast_demand(a2, q);
  act_fast_force(a2, q);
  sim_switch(s, q, 2);
  act_fast_shutdown(a2, q, kWiring[1]);
  board_output(app, s, q, 2);
  // _R10_TASK_24: the display copies, actuator 1 then 2.
  q = {RateGroup::R10, 24, 9000};
  for (int n = 1; n <= 2; ++n) {
    const std::string blk = "VANTAT92_IO." + act(n) + ".";
    s.add<AName>(act(n) + "_DISPLAY", q, {blk + "ACT_VANTA"});
    s.add<AName>(act(n) + "_RDBK", q, {blk + "RDBK_RET"});
    s.add<AName>(act(n) + "_SRC", q, {blk + "RDBK_SRC"});
  }
  // _R10_TASK_38: the readout-function texts.
  q = {RateGroup::R10, 38, 9000};
  act_fast_text(a1, q);
  act_fast_text(a2, q);

  // _R160_TASK_13, before the function list's used flags read them: the
  // function numbers, ACT_01 then ACT_02.
  q = {RateGroup::R160, 13, 2500};
  wizard_function(s, q, 1);
  act_slow_function(a1, q, 1);
  wizard_function(s, q, 2);
  act_slow_function(a2, q, 2);
  // _R160_TASK_43, inside the readout checks of CNFG_CHECK_ACT (each after
  // the check's compare of its actuator's function with 4, before the check
  // reads it): the readout functions in force.
  q = {RateGroup::R160, 43, 1110};
  act_slow_readout_function(a1, q);
  q = {RateGroup::R160, 43, 1210};
  act_slow_readout_function(a2, q);
  // _R160_TASK_60/61: ACT_01's stage and current range, the current at 100 %
  // in _R160_TASK_61, where the sheet's pieces follow in their order.
  PassSeq head{RateGroup::R160, 60, 5000};
  q = {RateGroup::R160, 61, 2000};
  act_slow_range(a1, head, q);
  scale_check(s, q, 1);
  offset(s, q, 2);
  act_slow_range(a2, q, q);
  offset_percent(s, q, 2);
  scale_check(s, q, 2);
  gain(s, q, 1);
  offset(s, q, 1);
  gain(s, q, 2);
  auto& rate = s.add<SampledTune>("ACT_FORCE_RATE", q);
  s.tunable(rate.TUNE, 1.0, 0.1, 100.0, {.item = "QT_ACT_FRC_RATE", .write_level = 2});
  s.tunable(rate.ENBL_ENTER, true);
  s.preset(rate.LO_LIM, 0.1);
  s.preset(rate.HI_LIM, 100.0);
  s.add<Or<2>>("ACT_SCALE_SD", q, {"ACT1_SCALE_SD.AND", "ACT2_SCALE_SD.AND"});
  offset_percent(s, q, 1);
  for (int n = 1; n <= 2; ++n) {
    auto& ro = s.add<IName>("RO_WIZFUN_ACT" + std::to_string(n), q);
    s.tunable(ro.IN, 1, 1, 32, {.write_level = 3});
  }
  // ACT_01: dither in _R160_TASK_174, texts and forcing in _R160_TASK_175;
  // ACT_02: both in _R160_TASK_180; each before the node channels' texts
  // there.
  q = {RateGroup::R160, 174, 1000};
  act_slow_dither(a1, q);
  q = {RateGroup::R160, 175, 50};
  act_slow_forcing(a1, q, 1);
  q = {RateGroup::R160, 180, 50};
  act_slow_dither(a2, q);
  act_slow_forcing(a2, q, 2);
  act_slow_delays(a1);
  act_slow_delays(a2);
}

}  // namespace
