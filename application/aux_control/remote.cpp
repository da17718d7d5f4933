// REMOTE: selection of the remote speed or load setpoint and what the speed
// reference takes from it. The selection of the configured channel, the
// match window around the remote target and the not-matched latch (at least
// 1 s after each selection, then until the speed reference comes within the
// window), the permission of the entered speed setpoint; at 160 ms the
// contacts' deselection by the local/remote selection and the rates of the
// speed reference with the remote setpoint, in speed units also for the load
// channel, with the not-matched rates re-derived at power-up.
#include "application/aux_control/remote_speed_pins.h"
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace remote_speed_pins;

constexpr const char* SLOW_RATE = "CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME";
constexpr const char* TARGET = "SPDC.RMT_SPD_KW_SW.A_SW";
constexpr const char* SPEED_REF = "SPDC.SPEED_REF.RAMP";

// A not-matched rate: loaded on the rising edge of the hold pulse with the
// value clamped to [0.0099, load_hi], held within [0.01, 1000].
void not_matched_rate(SheetDecl& s, PassSeq& q, const char* name, const char* item, double load_hi,
                      const char* value) {
  settings::sampled(s, q, name, 15, 0.0099, load_hi, {.item = item, .write_level = 2},
                    {.lo = 0.01, .hi = 1000, .load = "RMT_SETPT.HOLD_VALS.B_SW", .value = value});
}

TC_SHEET(REMOTE, "aux_control") {
  // _R160_TASK_55, right after the local/remote selection and before every
  // enable sheet's contact pulses: the contacts are deselected while they do
  // not have control (so a contact held at power-up gives no pulse).
  PassSeq q{RateGroup::R160, 55, 7900};
  s.add<BName>("REMOTE", q, {"RMT_LOCAL.DSBL_DI.NOT"});

  // _R160_TASK_96, after the ranges: the rates. For the load channel the kW
  // rates are turned into speed rates through the speed span of full load.
  q = {RateGroup::R160, 96, 8600};
  s.add<Multiply<2>>("SLOW_KW", q, {SLOW_RATE, MAX_LOAD});
  s.add<Divide>("SLOW_KW_RATE", q, {"SLOW_KW.MULTIPLY", RPM_RANGE});
  not_matched_rate(s, q, "N_MCH_RATE", "QT_RMT_SPD_N_MTCH_RT", 1000, SLOW_RATE);
  not_matched_rate(s, q, "N_MCH_KW_RATE", "QT_N_MCH_KW_RATE", 33333, "SLOW_KW_RATE.DIVIDE");
  s.add<AName>("RMT_RATE", q, {"CNFG_SETPT.RMT_SPD_SP_MAX_RT.A_NAME"});
  s.add<Divide>("RMT_KW_RATE", q, {"CNFG_SETPT.RMT_KW_SP_MAX_RT.A_NAME", MAX_LOAD});
  s.add<Multiply<2>>("KW_RATE_RPM", q, {"RMT_KW_RATE.DIVIDE", RPM_RANGE});
  s.add<ASw>("RMT_RATE_SW", q, {USE_KW, "KW_RATE_RPM.MULTIPLY", "RMT_RATE.A_NAME"});
  s.add<Multiply<2>>("KW_N_MTCH", q, {RPM_RANGE, "N_MCH_KW_RATE.SAMP_TUNE"});
  s.add<Divide>("RMT_KW_N_MTCH_RATE", q, {"KW_N_MTCH.MULTIPLY", MAX_LOAD});
  s.add<ASw>("RMT_N_MTCH_RATE", q, {USE_KW, "RMT_KW_N_MTCH_RATE.DIVIDE", "N_MCH_RATE.SAMP_TUNE"});

  // _R80_TASK_8, after the enable latches: selection, match and the entered
  // setpoint's permission.
  q = {RateGroup::R80, 8, 8400};
  s.add<And<2>>("REM_SEL", q, {"RMT_ENBL.ENABLED.LATCH_R", "SPD_DYN.HI_GAINS.OR"});
  s.add<BSw>("REM_SEL_SW", q, {USE_KW, "RMT_ENBL.REM_SEL.AND", "REM_SEL.AND"});
  s.add<Not>("NOT_RMT", q, {"REM_SEL_SW.B_SW"});
  // The match window is a fraction of the remote target, taken by magnitude
  // so that a negative target matches too.
  auto& window = s.add<Multiply<2>>("MATCH_WINDOW", q, {TARGET});
  s.tunable(window.IN[1], 0.0005, -0.01, 0.01);
  s.add<Absolute>("WINDOW_ABS", q, {"MATCH_WINDOW.MULTIPLY"});
  s.add<Add<2>>("HI_MATCH", q, {TARGET, "WINDOW_ABS.ABSOLUTE"});
  s.add<Subtract>("LO_MATCH", q, {TARGET, "WINDOW_ABS.ABSOLUTE"});
  s.add<ACompare>("MATCH_HI", q, {"HI_MATCH.ADD", SPEED_REF, 0});
  s.add<ACompare>("MATCH_LO", q, {SPEED_REF, "LO_MATCH.SUBTRACT", 0});
  s.add<And<3>>("IN_CNTRL", q, {"REM_SEL_SW.B_SW", "MATCH_HI.A_COMPARE", "MATCH_LO.A_COMPARE"});
  s.wire(s.block<ZMinus1B>("ZSEL", RateGroup::R80).IN, "IN_CNTRL.AND");
  s.add<Or<2>>("DISABLE", q, {"ZSEL.ZMINUS1_B", "NOT_RMT.NOT"});
  s.add<OneShot>("LATCH_RMT", q, {"REM_SEL_SW.B_SW", 1.0, 0});
  s.add<Latch>("N_MTCH_RTE", q, {"LATCH_RMT.ONE_SHOT", "DISABLE.OR"});
  s.add<Not>("AUX_N_CRTL", q, {"IFACE_OUT_AUX.AUX_EN_CTL.B_NAME"});
  // IN_6 is an unused input (constant true); IN_7 the saved permission.
  auto& entr = s.add<And<7>>("ENTR_ENBL", q,
                             {"NOT_RMT.NOT", "CASC_RATE.N_CASC_EN.NOT", "START.RUN_CMD.LATCH_R",
                              "LOAD_SHARE.N_LS_CTRL.NOT", "AUX_N_CRTL.NOT", 1});
  s.tunable(entr.IN[6], true);
  s.add<Not>("NOT_ENTR", q, {"ENTR_ENBL.AND"});
}

}  // namespace
