// Sheet IDLE_RATE: idle/rated selection of a running unit. A rated command
// (the contact closing outside remote mode, Modbus, a setting, the display)
// sets the rated latch; an idle command, a trip, the chart's stop
// transitions, a forced move to minimum or a configuration without idle/rated
// clears it. IDLE is the cleared latch where idle/rated is configured. Each
// command gives a pulse to the chart, also when it repeats the state in force.
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/charts.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

using seq_signals::REMOTE;

TC_SHEET(IDLE_RATE, "sequencing") {
  // _R160_TASK_98: idle/rated not configured, ramp-to-idle and idle-priority
  // negations.
  PassSeq q{RateGroup::R160, 98, 4000};
  s.add<Not>("NOT_USED", q, {"CNFG_CHECK.IDLE_RTD.B_NAME"});
  s.add<Not>("NOT_RBACK", q, {"IDLE_RTD.USE_IDLE.B_NAME"});
  s.add<BName>("NO_RBACK", q, {"NOT_RBACK.NOT"});
  s.add<Not>("NO_PRIOR", q, {"IDLE_RTD.IDL_PRIOR.B_NAME"});

  // _R80_TASK_26 (the synchronizer task), before its readers in _R80_TASK_44.
  q = {RateGroup::R80, 26, 2000};
  s.add<BName>("CONTACT", q, {"BI_MUX.IDLE_RATED_CONT.B_NAME"});
  family_enbl::pass_edges(s, q, {.contact = "CONTACT.B_NAME", .remote = REMOTE});
  auto& enable = s.add<Or<4>>("OR_ENABLE", q, {"BI_ON.B_ACTION", "MOD_BW.BW_CMD.SEL_11"});
  s.tunable(enable.IN[2], false);
  s.wire(enable.IN[3], "IFACE_IN_START.IR_EN.B_NAME");
  s.add<BAction>("PLS_ON", q, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  auto& disable = s.add<Or<9>>("OR_DISABLE", q,
                               {"BI_OFF.B_ACTION", "SHUTDOWNS.SD_SHOOT.ONE_SHOT", "MOD_BW.BW_CMD.SEL_12"});
  s.tunable(disable.IN[3], false);
  s.wire(disable.IN[4], "IFACE_IN_START.IR_DIS.B_NAME");
  s.wire(disable.IN[5], "SPDC.MV_REF.OR");
  s.wire(disable.IN[6], "NOT_USED.NOT");
  s.wire(disable.IN[7], "SPDC.Z01_STEP.SFC_STEP");
  s.wire(disable.IN[8], "CRIT_SPD.FRC_TOMIN.B_ACTION");
  s.add<LatchR>("RATED", q, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<Not>("RATE_LACT", q, {"RATED.LATCH_R"});
  s.add<And<2>>("IDLE", q, {"RATE_LACT.NOT", "IFACE_IN_START.USE_IDLE_RATED.B_NAME"});
  s.add<BAction>("IDLE_SH", q, {action_q::kPulse, 0, "IDLE.AND", 0, 0, 0});
  auto& repeat = s.add<Or<4>>("OR_PLS_RP", q, {"BI_OFF.B_ACTION", "MOD_BW.BW_CMD.SEL_12"});
  s.tunable(repeat.IN[2], false);
  s.wire(repeat.IN[3], "IFACE_IN_START.IR_DIS.B_NAME");
  s.add<BAction>("PLS_OFF", q, {action_q::kPulse, 0, "OR_PLS_RP.OR", 0, 0, 0});
  s.add<And<2>>("REPEAT_OFF", q, {"IDLE.AND", "PLS_OFF.B_ACTION"});
  s.add<Or<2>>("IDLE_PLS", q, {"IDLE_SH.B_ACTION", "REPEAT_OFF.AND"});
  s.add<And<2>>("REPEAT_ON", q, {"PLS_ON.B_ACTION", "RATED.LATCH_R"});
  s.add<BAction>("RATED_SH", q, {action_q::kPulse, 0, "RATED.LATCH_R", 0, 0, 0});
  s.add<Or<2>>("RATED_PLS", q, {"REPEAT_ON.AND", "RATED_SH.B_ACTION"});
  s.add<Or<2>>("OR_ATMIN", q, {"SPDC.A01_STEP.SFC_STEP", "SPDC.A02_STEP.SFC_STEP"});
  s.add<And<2>>("TOMIN_IR", q, {"OR_ATMIN.OR", "IDLE.AND"});
}

}  // namespace
