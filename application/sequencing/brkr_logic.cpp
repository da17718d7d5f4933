// Sheet BRKR_LOGIC: the generator and utility-tie breaker contacts as the
// state and pulse signals of the load, synchronizing and frequency control.
// The 160 ms latches hold each breaker's state one frame late, so an opening
// pulse comes only for an opening seen within a frame of the breaker having
// been closed, and only with the speed setpoint at or above the level that
// makes the opening meaningful.
#include "application/common/settings.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* SETPOINT = "SPD_CTRL.SPD_SETPT.A_NAME";

TC_SHEET(BRKR_LOGIC, "sequencing") {
  // _R10_TASK_7: breaker contacts and the opening pulses.
  PassSeq q{RateGroup::R10, 7, 600};
  s.add<BName>("GEN_BRKR", q, {"BI_MUX.GEN_BRKR_CONT.B_NAME"});
  s.add<Not>("GEN_OPEN", q, {"GEN_BRKR.B_NAME"});
  s.add<BName>("UTIL_TIE", q, {"BI_MUX.CONT_MUX.OUT_6"});
  s.add<Not>("TIE_OPEN", q, {"UTIL_TIE.B_NAME"});
  s.add<And<2>>("BOTH_BRKRS", q, {"GEN_BRKR.B_NAME", "UTIL_TIE.B_NAME"});
  auto& gen = s.add<And<4>>("GEN_OP_PLS", q, {"GEN_OPEN.NOT", "GEN_BRKFLT.LATCH", "SP_BLWSYNC.A_COMPARE"});
  s.tunable(gen.IN[3], true);
  settings::real(s, q, "GEN_OP_OS_T", 2.0, 0.0, 5.0);
  s.add<OneShot>("GEN_OP_OS", q, {"GEN_OP_PLS.AND", "GEN_OP_OS_T.A_NAME", 0});
  s.add<And<3>>("TIE_OP_PLS", q, {"TIE_LTCH.LATCH", "TIE_OPEN.NOT", "SPD_FREQ.A_COMPARE"});
  auto& util = s.add<OneShot>("UTIL_OP_OS", q, {"TIE_OP_PLS.AND"});
  s.tunable(util.DLY_TIME, 2.0, 0.0, 5.0);
  s.add<And<2>>("ISO_TO_DROOP", q, {"UTIL_TIE.B_NAME", "ISO_LDSH_STEP.DELAY"});

  // _R10_TASK_24: both breakers open.
  q = {RateGroup::R10, 24, 4700};
  s.add<And<2>>("BOTH_OPEN", q, {"GEN_OPEN.NOT", "TIE_OPEN.NOT"});

  // _R40_TASK_10, after the relay signals: one 0.1 s pulse as isochronous
  // control begins.
  q = {RateGroup::R40, 10, 1000};
  s.add<OneShot>("RTD_OS", q, {"FREQ.ISOCH.AND", 0.1, 0});

  // _R80_TASK_19: the rated latch of the speed control.
  q = {RateGroup::R80, 19, 3700};
  s.add<And<2>>("LS_CTRL_AND", q, {"LOAD_SHARE.LS_CTRL.AND", "GEN_BRKR.B_NAME"});
  auto& ls = s.add<OneShot>("LS_CTRL_ONE_SHOT", q, {"LS_CTRL_AND.AND"});
  s.tunable(ls.DLY_TIME, 0.16, 0.0, 1.0);
  s.add<And<2>>("USE_SYNC_R", q, {"IFACE_IN_LOAD.TIE_OPEN_RAMP.B_NAME", "RTD_OS.ONE_SHOT"});
  s.add<Or<2>>("USE_SYNC_R_OR", q, {"LS_CTRL_ONE_SHOT.ONE_SHOT", "USE_SYNC_R.AND"});
  s.add<Or<5>>("SYNC_RESET", q,
               {"SHUTDOWNS.ANY_SD.B_NAME", "GEN_OPEN.NOT", "SPD_R_L.RSE_LWR.OR", "FREQ.N_FREQ_CTR.NOT",
                "SPDC.SPEED_REF.P_LIM_7"});
  s.add<Latch>("RTD_LTCH", q, {"USE_SYNC_R_OR.OR", "SYNC_RESET.OR"});

  // _R160_TASK_73: the breaker states one frame late and the setpoint
  // comparisons.
  q = {RateGroup::R160, 73, 3100};
  s.add<Latch>("GEN_BRKFLT", q, {"GEN_BRKR.B_NAME", "GEN_OPEN.NOT"});
  s.add<Latch>("TIE_LTCH", q, {"UTIL_TIE.B_NAME", "TIE_OPEN.NOT"});
  auto& freq = s.add<ACompare>("SPD_FREQ", q, {SETPOINT, "DROOP.RATED_USED.MULTIPLY"});
  s.tunable(freq.HYSTER, -2.0, -10.0, 10.0);
  auto& sync = s.add<ACompare>("SP_BLWSYNC", q, {SETPOINT, "SPD_SETPT.BELOW_SYNC.SAMP_TUNE"});
  s.tunable(sync.HYSTER, -2.0, -10.0, 10.0);
  auto& step = s.add<Delay>("ISO_LDSH_STEP", q, {"LOAD.A03_STEP.SFC_STEP", 0});
  s.tunable(step.NEG_DTIME, 0.16, 0.0, 1.0);
}

}  // namespace
