// Sheet START: start modes, start permissives with the first-out display of
// start inhibits, the start sources and the run command with its stop
// conditions, the start pulse, the started latch and the time since start,
// and the setpoint-below-minimum-governor check.
//
// The run command is a reset-dominant latch: a start request in a pass in
// which a shutdown, a stop condition or a shown start inhibit is present does
// not latch. The inhibit display is rebuilt in every pass before the latch
// while no run command exists, and freezes once one is given.
#include "application/common/action_q.h"
#include "application/sequencing/sequence_signals.h"
#include "blocks/alarm_display.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using seq_signals::ANY_SD;

TC_SHEET(START, "sequencing") {
  // End of the 80 ms pass: the shown inhibit and the run command of this pass.
  auto& zperm = s.block<ZMinus1B>("ZPERM", RateGroup::R80);
  s.wire(zperm.IN, "STRT_IH.LATCH1");
  auto& zstrtr = s.block<ZMinus1B>("ZSTRTR", RateGroup::R80);
  s.wire(zstrtr.IN, "RUN_CMD.LATCH_R");

  // _R160_TASK_74: start modes (manual wins over automatic, semi-automatic
  // only when neither), the power-up and shutdown permissives.
  PassSeq q{RateGroup::R160, 74, 100};
  s.add<BName>("MAN_START", q, {"CNFG_START.MAN_START.B_NAME"});
  s.add<Not>("NOT_MAN", q, {"MAN_START.B_NAME"});
  s.add<And<2>>("AUTO_START", q, {"NOT_MAN.NOT", "CNFG_START.AUTO_START.B_NAME"});
  s.add<Nor<2>>("NO_OTHER", q, {"AUTO_START.AND", "MAN_START.B_NAME"});
  s.add<And<2>>("SEMI_AUTO", q, {"IFACE_IN_START.SEMI_AUTO_START.B_NAME", "NO_OTHER.NOR"});
  s.add<Nor<3>>("NO_STR_CF", q, {"AUTO_START.AND", "MAN_START.B_NAME", "SEMI_AUTO.AND"});
  s.add<Not>("PWRUP_PERM", q, {"PWR_UP_MSG.N_ERR_DLY.DELAY"});
  s.add<Delay>("STRT_PRM_D", q, {ANY_SD, 0, 1.5});
  s.add<Not>("NOT_STRTD", q, {"ZSTRTR.ZMINUS1_B"});
  s.add<Not>("NO_RUN_PLS", q, {"V1_STRT.ONE_SHOT"});
  s.add<Not>("NOT_MAX", q, {"LP_LIMTER.DLY_MAX.DELAY"});
  s.add<BSw>("LP_LIM_PERM", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "NOT_MAX.NOT", 0});
  s.add<Not>("NO_START", q, {"RUN_CMD.LATCH_R"});

  // _R80_TASK_19: permissives, inhibit display, stop conditions, start
  // sources, the run command and the start pulse.
  q = {RateGroup::R80, 19, 2000};
  s.add<BAction>("RST_START", q, {action_q::kPulse, 0, "SPDC.A00_STEP.SFC_STEP", 0, 0, 0});
  s.add<Or<2>>("OR_NOSTRT", q, {"NOT_STRTD.NOT", "ZPERM.ZMINUS1_B"});
  s.add<BName>("START_PERM", q, {"BI_MUX.START_PERM_CONT.B_NAME"});
  s.add<Not>("NO_BI_PERM", q, {"START_PERM.B_NAME"});
  s.add<AlarmDisplay<6>>("STRT_IH", q,
                         {"STRT_PRM_D.DELAY", "NO_STR_CF.NOR", "NO_BI_PERM.NOT", 0, "PWRUP_PERM.NOT", 0,
                          "OR_NOSTRT.OR", "ZSTRTR.ZMINUS1_B"});
  app.sheet("IFACE_OUT_START").add<BName>("STRT_INH", q, {"START.STRT_IH.LATCH1"});
  // The stop request of the chart's first step and the -1.0 reference edge
  // are computed further down; their previous pass counts here.
  s.add<Or<6>>("OR_SD", q,
               {ANY_SD, prev("PLS_OFF.B_ACTION"), "SPDC.Z01_STEP.TRAN_2", "RST_START.B_ACTION", "DLY_OF.DELAY",
                "STRT_IH.LATCH1"});
  s.add<Not>("SD_CLEAR", q, {"OR_SD.OR"});
  app.sheet("IFACE_OUT_START").add<BName>("SD_CLEAR", q, {"START.SD_CLEAR.NOT"});
  auto& pb_pos = s.add<And<2>>("AND_PB_POS", q, {0});
  s.tunable(pb_pos.IN[1], false);
  s.add<OneShot>("TRACKING", q, {"AND_PB_POS.AND", 0.5, 0});
  s.add<OneShot>("START_OS", q, {"BI_MUX.EXT_RUN_CONT.B_NAME", 0.5, 0});
  s.add<And<2>>("RUN", q, {"START_OS.ONE_SHOT", "RMT_LOCAL.SEL_CONT.B_SW"});
  auto& start = s.add<Or<6>>("START", q, {"RUN.AND", "IFACE_IN_START.START_KEY.B_NAME"});
  s.tunable(start.IN[2], false);
  s.wire(start.IN[3], "TRACKING.ONE_SHOT");
  s.wire(start.IN[4], "MOD_BW.BW_CMD.SEL_6");
  s.wire(start.IN[5], "UNIT_DEMO1.B_CMDS.LIST_1");
  s.add<OneShot>("V1_STRT", q, {"START.OR", 0.5, "RST_START.B_ACTION"});
  s.add<LatchR>("RUN_CMD", q, {"V1_STRT.ONE_SHOT", "OR_SD.OR"});

  // Still _R80_TASK_19, after the run-command pulse of AUTO_SEQ: the -1.0
  // reference edge, the start pulse, idle and the started flags.
  q = {RateGroup::R80, 19, 2200};
  s.add<ACompare>("CP_REFNLUL", q, {"IFACE_OUT_SPEED.SPEED_REF.A_NAME", -1.0, 0});
  s.add<BAction>("PLS_OFF", q, {action_q::kPulse, 0, "CP_REFNLUL.A_EQUAL", 0, 0, 0});
  s.add<OneShot>("PULSE", q, {"RUN_CMD.LATCH_R", 1.0, 0});
  s.add<And<2>>("AND_H_MIN", q, {"SPDC.Z01_STEP.SFC_STEP", "SPDC.SR__GE_L1.A_COMPARE"});
  s.add<Or<3>>("IDLE", q, {"AND_H_MIN.AND", "SPDC.A01_STEP.SFC_STEP", "SPDC.A11_STEP.SFC_STEP"});
  s.add<Or<2>>("OR_STARTED", q, {"NO_RUN_PLS.NOT", "ZSTRTR.ZMINUS1_B"});
  auto& semi = s.add<RouteSw<VarType::Bool>>("SEMI_START", q, {"SEMI_AUTO.AND"});
  semi.nc_when_ctrl = false;
  s.wire(semi.IN, "PULSE.ONE_SHOT");
  app.sheet("IFACE_OUT_START").add<BName>("UNIT_STARTED", q, {"START.RUN_CMD.LATCH_R"});

  // _R40_TASK_8: a run command that stays with the reference at -1.0 drops
  // again after 3 s.
  q = {RateGroup::R40, 8, 2000};
  s.add<And<2>>("PB_LTCH", q, {"RUN_CMD.LATCH_R", "CP_REFNLUL.A_EQUAL"});
  s.add<Delay>("DLY_OF", q, {"PB_LTCH.AND", 3.0, 0});

  // _R160_TASK_71: started from the start pulse until idle (where used) or
  // minimum governor, or a trip; minutes since the start.
  q = {RateGroup::R160, 71, 10};  // before the slow data log copies STARTED
  s.add<Or<2>>("USE_IDLE", q, {"CNFG_CHECK.IDLE_RTD.B_NAME", "CNFG_CHECK.AUTO_SEQX.AND"});
  s.add<And<2>>("RST_STRT", q, {"USE_IDLE.OR", "MPU.SPD_GT_IDL.A_COMPARE"});
  s.add<Or<3>>("STRT_RST", q, {"RST_STRT.AND", "MPU.SPD_GT_MIN.A_COMPARE", ANY_SD});
  s.add<Latch>("STARTED", q, {"PULSE.ONE_SHOT", "STRT_RST.OR"});
  app.sheet("IFACE_OUT_START").add<BName>("STARTED", q, {"START.STARTED.LATCH"});
  s.add<Latch>("TMR_STRT", q, {"PULSE.ONE_SHOT", ANY_SD});
  auto& minutes = s.add<Ramp<2, 1>>("MINUTES", q);
  s.wire(minutes.DFLT_RATE, 0.016667);
  s.wire(minutes.R_SEL[0], ANY_SD);
  s.wire(minutes.R_SP[0], 32500);
  s.wire(minutes.P_SEL[0], ANY_SD);
  s.wire(minutes.P_SP[0], 0);
  s.wire(minutes.P_SEL[1], "TMR_STRT.LATCH");
  s.wire(minutes.P_SP[1], 32500);
  s.add<Divide>("RUN_HRS", q, {"MINUTES.RAMP", 60});

  // _R160_TASK_73: the 160 ms copy of the inhibit display, latching only
  // while no start is under way.
  q = {RateGroup::R160, 73, 2000};
  s.add<AlarmDisplay<6>>("ALM_DSPL", q,
                         {"STRT_IH.SEL_1", "STRT_IH.SEL_2", "STRT_IH.SEL_3", "STRT_IH.SEL_4", "STRT_IH.SEL_5",
                          "STRT_IH.SEL_6", 1, "OR_STARTED.OR"});

  // _R160_TASK_76, after the control messages: the held setpoint below the
  // minimum-governor speed.
  q = {RateGroup::R160, 76, 450};
  s.add<Subtract>("MIN_GOV_1", q, {"CNFG_SETPT.MIN_GOV.A_NAME", 1.0});
  auto& sp_mingov = s.add<ACompare>("SP_MINGOV", q, {"MIN_GOV_1.SUBTRACT", "IFACE_IN_START.Z_SETPOINT.A_NAME"});
  s.tunable(sp_mingov.HYSTER, 1.0, 0, 50);
  s.add<Not>("SP_MIN_NOT", q, {"SP_MINGOV.A_COMPARE"});
}

}  // namespace
