// MAN_ENBL: whether manual valve demand is enabled. An enable command sets
// the latch unless a ratio transfer or an alternative ratio mode inhibits it
// (an edge that arrives while inhibited is lost); the latch drops on the
// disable command, when the function is not configured, on a shutdown,
// before the start is complete, outside the governor speed range, on a
// generator set unless both breakers are closed, and after a time without
// any manual command. The display status stays on a few seconds after
// disable.
#include "application/common/action_q.h"
#include "blocks/action_n.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(MAN_ENBL, "speed") {
  // _R10_TASK_11: disable conditions and the latch (the latch's copy into
  // IFACE_OUT_MAN follows at 820).
  PassSeq q{RateGroup::R10, 11, 810};
  auto& lt = s.add<ACompare>("LT_MIN_GOV", q, {"IFACE_IN_HP_MAN.MIN_GOV.A_NAME", "IFACE_IN_HP_MAN.TURB_SPD.A_NAME"});
  s.tunable(lt.HYSTER, 10, -180, 180);
  auto& gt = s.add<ACompare>("GT_MAX_GOV", q, {"IFACE_IN_HP_MAN.TURB_SPD.A_NAME", "IFACE_IN_HP_MAN.MAX_GOV.A_NAME"});
  s.tunable(gt.HYSTER, -1, -180, 180);
  s.add<Not>("BOTH_BRKRS_NOT", q, {"IFACE_IN_HP_MAN.BOTH_BRKRS.B_NAME"});
  s.add<And<2>>("BOTH_BRKRS_NOT_AND", q, {"BOTH_BRKRS_NOT.NOT", "IFACE_IN_HP_MAN.USE_GENSET.B_NAME"});
  s.add<Or<8>>("OR_DISABLE", q,
               {"IFACE_IN_HP_MAN.DISABLE.B_NAME", "NOT_USED.NOT", "IFACE_IN_HP_MAN.ANY_SD.B_NAME",
                "START_COMP_NOT.NOT", "LT_MIN_GOV.A_COMPARE", "GT_MAX_GOV.A_COMPARE", "BOTH_BRKRS_NOT_AND.AND",
                "SH_OFF.ONE_SHOT"});
  s.add<LatchR>("ENABLED", q, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  // Before the valve drivers.
  q = {RateGroup::R10, 11, 830};
  s.add<Not>("DISABLED", q, {"ENABLED.LATCH_R"});
  // A ratio transfer in progress: the transfer ramp at neither end.
  s.add<Nor<2>>("NO_RATIO_XFER", q, {"RATIO_XFER.RATIO_XFER.P_LIM_1", "RATIO_XFER.RATIO_XFER.P_LIM_2"});
  s.add<And<2>>("RATIO_MODE_0", q,
                {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "IFACE_OUT_RATIO.ALT_MODE_ENABLED.B_NAME"});

  // _R80_TASK_47: start not complete.
  q = {RateGroup::R80, 47, 510};
  s.add<Not>("START_COMP_NOT", q, {"IFACE_IN_HP_MAN.START_COMP.B_NAME"});

  // _R160_TASK_103, after both sides' commands: the enable pulse and the
  // time without commands.
  q = {RateGroup::R160, 103, 3000};
  s.add<Or<1>>("OR_ENABLE", q, {"IFACE_IN_HP_MAN.ENABLE.B_NAME"});
  s.add<BActionN<1, 2>>("PLS_ON", q, {action_q::kPulse, 0, "OR_ENABLE.OR", "RATIO_MODE_0.AND", "NO_RATIO_XFER.NOR"});
  s.add<Or<7>>("MV_REF", q,
               {"HP_MAN_RAMP.LOWER.B_ACTION", "HP_MAN_RAMP.RAISE.B_ACTION", "HP_MAN_RAMP.GOTO_CMD.B_ACTION",
                "PLS_ON.B_ACTION", "LP_MAN_RAMP.LOWER.B_ACTION", "LP_MAN_RAMP.RAISE.B_ACTION",
                "LP_MAN_RAMP.GOTO_CMD.B_ACTION"});
  s.add<Not>("NO_MV", q, {"MV_REF.OR"});
  s.add<Delay>("DLY_NOMOV", q, {"NO_MV.NOT", "IFACE_IN_HP_MAN.NOMOV_DLY.A_NAME", 0});

  // _R160_TASK_118, after the ramps' settings: not configured, the display
  // status and the automatic disable pulse.
  q = {RateGroup::R160, 118, 130};
  s.add<Not>("NOT_USED", q, {"IFACE_IN_HP_MAN.USE_MAN_DMD.B_NAME"});
  auto& status = s.add<Delay>("QT_STATUS", q, {"ENABLED.LATCH_R", 0});
  s.tunable(status.NEG_DTIME, 3, 1, 10);
  auto& off = s.add<OneShot>("SH_OFF", q, {"DLY_NOMOV.DELAY", 1.0});
  s.tunable(off.RST, false);
}
