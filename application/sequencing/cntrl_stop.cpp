// Sheet CNTRL_STOP: the controlled (normal) stop. A stop command (operator,
// contact outside remote mode, Modbus or setting) sets the enabled latch while
// the function is in use and the unit runs; any abort clears it. Once any
// extraction/admission demand is at zero the stop is in control: the start
// chart ramps down, the valve limiters close, the generator breaker is opened
// at minimum load (or below the minimum governor speed less 5 rpm) and, where
// configured, the stop completes into a trip. One second after both limiters
// have closed the latch resets itself.
#include "application/common/action_q.h"
#include "application/common/family_enbl.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* USE = "USE_STOP.B_NAME";
using seq_signals::REMOTE;
constexpr const char* STEAM_MAP = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
constexpr const char* Z01 = "SPDC.Z01_STEP.SFC_STEP";
constexpr const char* HP_CLOSED = "HP_LIMTER.HP_RAMP.P_LIM_1";

TC_SHEET(CNTRL_STOP, "sequencing") {
  // _R160_TASK_73: configuration, the function in use, and the end of the
  // stop 1 s after the limiters have closed.
  PassSeq q{RateGroup::R160, 73, 3000};
  s.add<BName>("CSD_TRIP", q, {"CNFG_OPERATE.CSD_TRIP.B_NAME"});
  s.add<Or<2>>("LP_CSD_TRIP_ADM", q, {"CSD_TRIP.B_NAME", "IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME"});
  s.add<BName>("USE_STOP", q, {"IFACE_IN_START.USE_STOP_CMD.B_NAME"});
  s.add<Not>("NOT_USED", q, {USE});
  s.add<BName>("REV_PWR_PROT", q, {"IFACE_IN_SPEED.REV_PWR_PROT.B_NAME"});
  s.add<Delay>("RST_LTCH", q, {"Z_HPRPLIM.ZMINUS1_B", 1.0, 0});

  // _R10_TASK_7: the ratio limiter holds an alternative mode on the steam map.
  q = {RateGroup::R10, 7, 3000};
  s.add<And<3>>("MODE_NSD_PERM", q,
                {STEAM_MAP, "RATIO_LIM.RATIO_LIM2.MODE_XFER_INH", "IFACE_OUT_RATIO.ALT_MODE_ENABLED.B_NAME"});

  // _R40_TASK_10: the speed setpoint at or below minimum load.
  q = {RateGroup::R40, 10, 2050};
  s.add<ACompare>("CP_MNLD", q, {"SPD_REF.MIN_LOAD.ADD", "IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 0});

  // _R80_TASK_19: commands, aborts, the latch, the limiter-close commands and
  // the generator-breaker open command.
  q = {RateGroup::R80, 19, 1500};
  s.add<BName>("CONTACT", q, {"BI_MUX.CONTL_SD_CONT.B_NAME"});
  family_enbl::contact_edges(s, q, {.group = "USE_STOP:BI_ON", .enable = USE, .contact = "CONTACT.B_NAME", .remote = REMOTE});
  auto& en = s.add<Or<4>>("OR_ENABLE", q, {"IFACE_IN_START.CNTRL_ST.B_NAME", "BI_ON.B_ACTION", "MOD_BW.BW_CMD.SEL_3"});
  s.tunable(en.IN[3], false);
  auto& on = s.add<EnabledGroup>("USE_STOP:PLS_ON", q, {USE});
  s.add<BAction>("PLS_ON", on.members, {action_q::kPulse, 0, "OR_ENABLE.OR", 0, 0, 0});
  auto& dis = s.add<Or<10>>("OR_DISABLE", q,
                            {"BI_OFF.B_ACTION", "IFACE_IN_START.ANY_SD.B_NAME", "MOD_BW.BW_CMD.SEL_4", 0,
                             "NOT_USED.NOT", "SPDC.MV_REF.OR", "IFACE_IN_START.CSD_ABORT.B_NAME", "RST_LTCH.DELAY",
                             "START.NOT_STRTD.NOT", "MODE_NSD_PERM.AND"});
  s.tunable(dis.IN[3], false);
  auto& latch = s.add<EnabledGroup>("USE_STOP:ENABLED", q, {USE});
  s.add<LatchR>("ENABLED", latch.members, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<BSw>("AT_EA_0", q, {"IFACE_OUT_VLV.ANY_ADM_MAP_USED.AND", "EXT_DMD_RAMP.DEMAND.P_LIM_5", 1});
  s.add<And<2>>("NSD_ENABLED", q, {"ENABLED.LATCH_R", "AT_EA_0.B_SW"});
  s.add<Not>("DISABLED", q, {"NSD_ENABLED.AND"});
  SheetDecl& out = app.sheet("IFACE_OUT_START");
  out.add<BName>("CSD_DISABLED", q, {"CNTRL_STOP.DISABLED.NOT"});
  out.add<BName>("CSD_LATCH_ENABLED", q, {"CNTRL_STOP.ENABLED.LATCH_R"});
  out.add<BName>("CSD_ENABLED", q, {"CNTRL_STOP.NSD_ENABLED.AND"});
  s.add<Or<2>>("OR_STRT", q, {"SPDC.A01_STEP.SFC_STEP", "IFACE_OUT_SPEED.BELOW_MIN.B_NAME"});
  s.add<And<2>>("CLS_LMTR", q, {"OR_STRT.OR", Z01});
  s.add<And<3>>("CLS_LP_LMTR", q, {STEAM_MAP, "CSD_TRIP.B_NAME", "CLS_LMTR.AND"});
  s.add<Or<2>>("OR_EQUAL", q, {"CP_MNLD.A_COMPARE", "CP_MNLD.A_EQUAL"});
  s.add<And<2>>("OPN_NSD", q, {Z01, "OR_EQUAL.OR"});
  s.add<Delay>("DLY_OPN1", q, {"OPN_NSD.AND", 1.0, 2.0});
  s.add<Subtract>("SUB_OFS", q, {"CNFG_SETPT.MIN_GOV.A_NAME", 5.0});
  s.add<ACompare>("MINSPD_LV", q, {"SUB_OFS.SUBTRACT", "IFACE_IN_START.Z_SETPOINT.A_NAME", 0});
  s.add<Delay>("DLY_OPN2", q, {"MINSPD_LV.A_COMPARE", 0.5, 2.0});
  s.add<Or<2>>("OR_OPEN", q, {"DLY_OPN1.DELAY", "DLY_OPN2.DELAY"});

  // _R80_TASK_20, after the open-wire test: the completion flags.
  q = {RateGroup::R80, 20, 5000};
  s.add<And<2>>("CSD_SEQ", q, {"NSD_ENABLED.AND", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  out.add<BName>("CSD_SEQ_ENABLED", q, {"CNTRL_STOP.CSD_SEQ.AND"});
  s.add<BSw>("LP_CSD_POS", q, {"LP_CSD_TRIP_ADM.OR", "LP_LIMTER.LP_RAMP.P_LIM_1", "LP_LIMTER.LP_RAMP.P_LIM_3"});
  s.add<BSw>("LP_CSD", q, {STEAM_MAP, "LP_CSD_POS.B_SW", 1});
  s.add<And<2>>("HP_LP_LIM_CLSD", q, {HP_CLOSED, "LP_CSD.B_SW"});
  s.add<And<4>>("STP_CPLT", q, {HP_CLOSED, "CLS_LMTR.AND", "CSD_TRIP.B_NAME", "LP_CSD.B_SW"});
  s.wire(s.block<ZMinus1B>("Z_HPRPLIM", RateGroup::R80).IN, "HP_LP_LIM_CLSD.AND");
}

}  // namespace
