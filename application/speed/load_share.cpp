// Load-sharing sheet: the synchronizer or load-sharing input (0 ... 100 %)
// turned into a speed bias in rpm while load sharing is in control. 160 ms:
// the gain (reloaded from the droop at power-up), the bias limits that keep
// rated speed plus bias within the governor range, the display setpoint.
// 80 ms: load sharing in control and the pulses at its entry and exit.
// 40 ms: the bias itself: the input mapped onto a symmetric range, scaled,
// limited, held over a failed input, lagged and passed through a backlash
// deadband; and its copies into the load interface sheet.
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/reference_blocks.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// Pieces computed only while a synchronizer or load-sharing input is
// configured; they keep their values otherwise.
constexpr const char* SYNC_LDSHR = "CNFG_CHECK.SYNC_LDSHR.OR";

TC_SHEET(LOAD_SHARE, "speed") {
  SheetDecl& out = app.sheet("IFACE_OUT_LOAD");

  // _R160_TASK_99, after the synchronizer's configuration flags.
  PassSeq q{RateGroup::R160, 99, 200};
  s.add<AMax<2>>("DROOP_PCT", q, {"DROOP.SPD_DRP.A_NAME", 3.0});
  auto& limits = s.add<EnabledGroup>("SYNC_LDSHR:LIMITS", q, {SYNC_LDSHR});
  s.add<Subtract>("HIGH_LIMIT", limits.members, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", "DROOP.RATED.A_NAME"});
  s.add<Subtract>("LOW_LIMIT", limits.members, {"CNFG_SETPT.MIN_GOV.A_NAME", "DROOP.RATED.A_NAME"});
  s.add<Multiply<3>>("RATED_DIV", limits.members, {0.01, "DROOP.RATED.A_NAME", 0.01});
  s.add<BSw>("H_LDSHR_S", q, {"IFACE_IN_LOAD.HOLD_CHANGES.B_NAME", 0, "RESET.PWR_UP_RST.ONE_SHOT"});
  settings::sampled(s, q, "LS_GAIN", 5, 0, 100, {},
                    {.enter = 0, .lo = 0, .hi = 100, .load = "H_LDSHR_S.B_SW", .value = "DROOP_PCT.A_MAX"});
  s.add<Multiply<2>>("LS_RPM_RANGE", q, {"RATED_DIV.MULTIPLY", "LS_GAIN.SAMP_TUNE"});
  s.add<Not>("USE_LD_SHR_NOT", q, {"CNFG_CHECK.USE_LD_SHR.B_NAME"});
  // The limited bias as the 160 ms group last saw it, for the hold.
  s.wire(s.block<ZMinus1>("ZLSH", RateGroup::R160).IN, "BIAS_LIMIT.A_LIMITER");

  // _R160_TASK_89, with the general messages, after the megawatt selection:
  // the setpoint shown with the load-sharing status.
  q = {RateGroup::R160, 89, 520};
  s.add<ASw>("DSPLY_SP", q, {"LS_CTRL.AND", "IFACE_OUT_SPEED.SPD_REF.A_NAME", "SPD_CTRL.SPD_SETPT.A_NAME"});

  // _R80_TASK_16: load sharing in control.
  q = {RateGroup::R80, 16, 100};
  s.add<And<2>>("LS_CTRL", q, {"SYNC_SEL.ENBL_LS.NOR", "IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"});

  // _R80_TASK_43: entry and exit pulses, four 80 ms passes each.
  q = {RateGroup::R80, 43, 100};
  s.add<OneShot>("LS_PLS", q, {"LS_CTRL.AND", 0.25, 0});
  s.add<Not>("N_LS_CTRL", q, {"LS_CTRL.AND"});
  s.add<OneShot>("N_LS_PLS", q, {"N_LS_CTRL.NOT", 0.25, 0});

  // _R40_TASK_16: the bias.
  q = {RateGroup::R40, 16, 700};
  s.add<ASw>("LDSHR_SYNC", q,
             {"CNFG_CHECK.USE_SYNC.B_NAME", "AI_MUX.SYNC_INPUT_PCT.A_NAME", "AI_MUX.SYNC_LD_SHARE_PCT.A_NAME"});
  s.add<And<2>>("ISOCH_SYNC", q, {"SYNC.SYNC_ENABLED.B_NAME", "USE_LD_SHR_NOT.NOT"});
  s.add<Or<2>>("GEN_OPEN_OR", q, {"BRKR_LOGIC.GEN_OPEN.NOT", "ISOCH_SYNC.AND"});
  // The bias range: narrow while the breaker is open or the synchronizer
  // alone is enabled, else the full 100 %.
  auto& range = s.add<ASw>("BIAS_RANGE_SW", q, {"GEN_OPEN_OR.OR"});
  s.tunable(range.NO, 20, 1, 100);
  s.wire(range.NC, 100);
  s.add<Multiply<2>>("MIN_MULT", q, {-1, "BIAS_RANGE_SW.A_SW"});
  auto& span = s.add<EnabledGroup>("SYNC_LDSHR:GAIN_LS", q, {SYNC_LDSHR});
  s.add<Subtract>("SUB_LS", span.members, {"BIAS_RANGE_SW.A_SW", "MIN_MULT.MULTIPLY"});
  s.add<Divide>("DIV_LS", span.members, {"SUB_LS.SUBTRACT", 100});
  s.add<Multiply<2>>("GAIN_LS", span.members, {"DIV_LS.DIVIDE", "LDSHR_SYNC.A_SW"});
  // 0 % gives minus the range, 50 % nothing, 100 % the range.
  s.add<Add<2>>("LD_SHARE", q, {"GAIN_LS.MULTIPLY", "MIN_MULT.MULTIPLY"});
  auto& scale = s.add<EnabledGroup>("SYNC_LDSHR:SCALING", q, {SYNC_LDSHR});
  s.add<Multiply<2>>("SCALING", scale.members, {"LD_SHARE.ADD", "LS_RPM_RANGE.MULTIPLY"});
  // Rated speed plus bias stays within minimum and maximum governor.
  s.add<UpperFirstLimiter>("BIAS_LIMIT", scale.members, {"SCALING.MULTIPLY", "LOW_LIMIT.SUBTRACT", "HIGH_LIMIT.SUBTRACT"});
  // While a failed input's hold pulse lasts, the bias from before the failure.
  s.add<ASw>("SW_HOLD", q, {"SUNCH_SEL.SH_HDL.ONE_SHOT", "ZLSH.ZMINUS1", "BIAS_LIMIT.A_LIMITER"});
  s.add<ASw>("LSHR_SW", q, {"LS_CTRL.AND", "SW_HOLD.A_SW", 0});
  auto& lagged = s.add<EnabledGroup>("SYNC_LDSHR:LAG", q, {SYNC_LDSHR});
  auto& lag = s.add<Lag>("LAG", lagged.members);
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  s.wire(lag.IN, "LSHR_SW.A_SW");
  // Backlash: the output moves only when the lagged bias leaves the band
  // around it.
  s.add<ADeadband>("LD_SHR_DB", lagged.members,
                   {"LAG.LAG", "IFACE_IN_LOAD.LS_BIAS_DB.A_NAME", prev("LD_SHR_DB.A_DEADBAND")});

  // _R40_TASK_20, with the other load interface copies.
  PassSeq copies{RateGroup::R40, 20, 170};
  out.add<AName>("LD_SHR_BIAS", copies, {"LOAD_SHARE.LD_SHR_DB.A_DEADBAND"});
  out.add<AName>("MAX_LS", copies, {"LOAD_SHARE.BIAS_RANGE_SW.A_SW"});
  out.add<AName>("MIN_LS", copies, {"LOAD_SHARE.MIN_MULT.MULTIPLY"});
}

}  // namespace
