// ENTR_LOAD_SP: the entered load setpoint (kW under kW droop, else percent).
// A go command with a valid entry sets the go latch, and the entry becomes
// the speed-reference target that gives that load under droop: rated speed
// plus the entry's share of the speed span of full load, within the governor
// range. The latch drops with any disable condition, among them the reference
// reaching the target while no go command is held. When kW droop switches on
// or off, the entry is resampled from the load the present reference implies,
// in the new units; an entry left invalid reverts to the last accepted value.
#include "application/common/action_q.h"
#include "application/common/entry_range.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* KW_DROOP = "DROOP.KW_DROOP.AND";
constexpr const char* RATED_USED = "DROOP.RATED_USED.MULTIPLY";
constexpr const char* RPM_RANGE = "RMT_SETPT.RPM_RANGE.MULTIPLY";
constexpr const char* MAX_LOAD = "IFACE_IN_SPEED.MAX_LOAD.A_NAME";

TC_SHEET(ENTR_LOAD_SP, "speed") {
  // _R40_TASK_20: the reference has reached the target while no go command is held.
  PassSeq q{RateGroup::R40, 20, 150};
  s.add<And<2>>("ENTR_MTCHD", q, {"ENTR_LOAD_SP.NOT.NOT", "SPDC.SPEED_REF.P_LIM_12"});

  // _R160_TASK_80, after the speed span of full load (RMT_SETPT.RPM_RANGE).
  q = {RateGroup::R160, 80, 610};
  s.add<ASw>("MIN_LOAD_SP", q, {KW_DROOP, "SPDC.LOWER_LOAD.A_SW", "SPDC.LOWER_LOAD_PCT.A_SW"});
  s.add<Not>("NOT_KW_DROOP", q, {KW_DROOP});
  // True for one pass after each change of the droop type.
  s.add<TFlipflop>("DROOP_PARAM_CHANGE", q, {KW_DROOP, "NOT_KW_DROOP.NOT", "RESAMPLE_Z.ZMINUS1_B"});
  s.add<OneShot>("DROOP_CHANGE_OS", q, {"DROOP_PARAM_CHANGE.T_FLIPFLOP", 0.32, 0});
  // The load the present speed reference asks for.
  s.add<Subtract>("DROOP_BIAS", q, {"IFACE_OUT_SPEED.SPEED_REF.A_NAME", RATED_USED});
  s.add<Divide>("DROOP_PCT", q, {"DROOP_BIAS.SUBTRACT", RPM_RANGE});
  s.add<ASw>("MAX_LOAD_SP", q, {KW_DROOP, MAX_LOAD, 100});
  s.add<Multiply<2>>("LOAD_SP", q, {"DROOP_PCT.DIVIDE", "MAX_LOAD_SP.A_SW"});
  s.add<ASw>("RESAMP_VAL", q, {"DROOP_CHANGE_OS.ONE_SHOT", "LOAD_SP.MULTIPLY", "ENTRD_LOAD_Z.ZMINUS1"});
  entry_range::entered(s, q, "ENTR_LOAD_SP", 0, -1, 1e38, {.lo = -1, .hi = 1e38, .accepted = "RESAMP_VAL.A_SW"});
  // The entry is valid from the lowest load to the full load, both included.
  entry_range::declare(s, q, "MIN_LOAD_SP.A_SW", "ENTR_LOAD_SP.SAMP_TUNE", "MAX_LOAD_SP.A_SW");
  s.add<And<2>>("GOTO_LOAD_SP_AND", q, {"IFACE_IN_SPEED.GOTO_LOAD_SP.B_NAME", "NOT_LIMITED.NOT"});
  s.add<OneShot>("H_SER_OK", q, {"GOTO_LOAD_SP_AND.AND", 0.5, 0});
  s.add<ASw>("ENTR_KW_LSS_SW", q, {"H_SER_OK.ONE_SHOT", "ENTR_LOAD_SP.SAMP_TUNE", prev("ENTR_KW_LSS_SW.A_SW")});
  // The accepted load as a speed target.
  s.add<Multiply<3>>("LSS_SPD_BIAS", q, {"ENTR_KW_LSS_SW.A_SW", 0.01, RPM_RANGE});
  s.add<Divide>("KW_DEC", q, {"ENTR_KW_LSS_SW.A_SW", MAX_LOAD});
  s.add<Multiply<2>>("KW_SPD_BIAS", q, {"KW_DEC.DIVIDE", RPM_RANGE});
  s.add<ASw>("LOAD_TYPE_SEL", q, {KW_DROOP, "KW_SPD_BIAS.MULTIPLY", "LSS_SPD_BIAS.MULTIPLY"});
  s.add<Add<2>>("LOAD_ENTR_SP", q, {"LOAD_TYPE_SEL.A_SW", RATED_USED});
  s.add<UpperFirstLimiter>("A_LIMITER", q,
                  {"LOAD_ENTR_SP.ADD", "IFACE_IN_SPEED.MIN_GOV.A_NAME", "IFACE_IN_SPEED.MAX_GOV.A_NAME"});
  // The go latch; any disable condition drops it in the same pass.
  s.add<Or<11>>("H_SER_DIS", q,
                {"ENTR_MTCHD.AND", "ENTR_SETPT.IDL_RTD_OS.ONE_SHOT", "SPD_R_L.RSE_LWR.OR", "REMOTE.NOT_ENTR.NOT",
                 "ENTR_SETPT.AUTO_ST_OS.ONE_SHOT", "SPDC.OR_OSPD.OR", "SHUTDOWNS.ANY_SD.B_NAME",
                 "SPDC.Z01_STEP.SFC_STEP", "IFACE_IN_SPEED.NOT_DROOP_CTRL.B_NAME", "ENTR_SETPT.DIRECT_ENT.B_ACTION",
                 "DROOP_CHANGE_OS.ONE_SHOT"});
  s.add<LatchR>("GOTO_LOAD_SP", q, {"H_SER_OK.ONE_SHOT", "H_SER_DIS.OR"});
  auto& go = s.add<Or<2>>("GO_CMD_OR", q, {"IFACE_IN_SPEED.GOTO_LOAD_SP.B_NAME"});
  s.constant(go.IN[1], 0);
  s.add<Not>("NOT", q, {"GO_CMD_OR.OR"});
  auto& limited = s.add<Delay>("LIMITED", q, {"INVALID_SP.OR"});
  s.tunable(limited.DLY_TIME, 3, 0.1, 10);
  s.wire(limited.NEG_DTIME, 0);
  s.add<BAction>("LOAD_ENTRD_PULSE", q, {action_q::kPulse, 0, "GOTO_LOAD_SP.LATCH_R", 0, 0, 0});
  s.add<Or<2>>("SAMPLE", q, {"DROOP_PARAM_CHANGE.T_FLIPFLOP", "LIMITED.DELAY"});

  // End of the 160 ms pass.
  s.wire(s.block<ZMinus1B>("RESAMPLE_Z", RateGroup::R160).IN, "DROOP_PARAM_CHANGE.T_FLIPFLOP");
  s.wire(s.block<ZMinus1>("ENTRD_LOAD_Z", RateGroup::R160).IN, "ENTR_KW_LSS_SW.A_SW");
  s.wire(s.block<ZMinus1B>("SAMPLE_Z", RateGroup::R160).IN, "SAMPLE.OR");
}

}  // namespace
