// RATIO_ENBL: whether ratio control is enabled. Every 80 ms an enable latch is
// set (after a delay) when the extraction controller or the manual extraction
// demand becomes enabled and in control, and reset by disable commands (taken
// only in mode 0 and, on admission turbines, with the demand at its minimum),
// shutdowns, a controlled shutdown, and the two 10 ms loss conditions: mode 0
// with neither P source active, and speed control lost while on the map.
// Every 10 ms the speed PID's output is compared with the S feedback it should
// produce; a difference while speed has priority means speed control is lost.
#include "application/common/action_q.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* CSD = "IFACE_OUT_START.CSD_ENABLED.B_NAME";

TC_SHEET(RATIO_ENBL, "ratio") {
  // _R80_TASK_5: delay, enable request, disable command, enable latch. The
  // P-side enable and the generator-breaker term are formed at the end of the
  // pass and read here as the previous pass left them.
  PassSeq q{RateGroup::R80, 5, 2000};
  auto& dly = s.add<ASw>("EXT_ENBL_DLY", q, {prev("EXT_ENBL_GEN_OPEN.AND")});
  s.tunable(dly.NO, 0.42, 0, 1);
  s.tunable(dly.NC, 0, 0, 1);
  s.add<Delay>("P_ENABLED_DELAY", q, {prev("P_ENABLED.OR"), "EXT_ENBL_DLY.A_SW", 1});
  auto& or_en = s.add<Or<2>>("OR_ENABLE", q, {"P_ENABLED_DELAY.DELAY"});
  s.constant(or_en.IN[1], 0);
  s.add<Not>("NOT_NSD", q, {CSD});
  s.add<And<2>>("ENBL_RATIO", q, {"OR_ENABLE.OR", "NOT_NSD.NOT"});
  s.add<BAction>("PLS_ON", q, {action_q::kPulse, 0, "ENBL_RATIO.AND", 0, 0, 0});
  s.add<Or<3>>("DIS_MAN_P", q,
               {"EXT_DMD_ENBL.BI_OFF.B_ACTION", "IFACE_IN_EXT_DMD.MOD_EXT_DIS.B_NAME", "IFACE_IN_EXT_DMD.DIS.B_NAME"});
  s.add<And<2>>("P_ONLY", q, {"DIS_MAN_P.OR", "EXT_ENBL.OR_DISABLE.OR"});
  s.add<Or<3>>("DIS_CMD", q, {"P_ONLY.AND", "EXT_ENBL.LMTR_AT_MAX.AND", "EXT_ENBL.AUTO_DISBL_OR.OR"});
  // Mode 0 as the 10 ms group last saw it, frozen while an automatic disable stands.
  s.add<BSw>("MODE_0_ACT_Z_B_SW", q,
             {"EXT_ENBL.AUTO_DISBL_OR.OR", prev("MODE_0_ACT_Z_B_SW.B_SW"), "RATIO_LIM.MODE_0_ACT_Z.ZMINUS1_B"});
  auto& coup = s.add<Or<2>>("TEST_XFER_NOT_COUP", q, {"MODE_0_ACT_Z_B_SW.B_SW"});
  s.constant(coup.IN[1], 0);
  s.add<BSw>("AT_EA_0", q, {"IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", "EXT_DMD_RAMP.DEMAND.P_LIM_5", 1});
  s.add<And<3>>("COUPLED_DIS", q, {"DIS_CMD.OR", "TEST_XFER_NOT_COUP.OR", "AT_EA_0.B_SW"});
  auto& dis = s.add<Or<6>>("OR_DISABLE", q, {"COUPLED_DIS.AND", 0, "IFACE_IN_RATIO.SD_PULSE.B_NAME", CSD,
                                               "NO_EXT_MAN_P.AND", "EXT_DIS_PERM.AND"});
  s.constant(dis.IN[1], 0);
  s.add<LatchR>("ENABLED", q, {"PLS_ON.B_ACTION", "OR_DISABLE.OR"});
  s.add<And<2>>("RATIO_LIM_ACTIVE", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "ENABLED.LATCH_R"});
  app.sheet("IFACE_OUT_RATIO").add<BName>("RATIO_LIM_ACTIVE", q, {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND"});
  app.sheet("IFACE_IN_VLV").add<BName>("RATIO_LIM_ACTIVE", q, {"RATIO_ENBL.RATIO_LIM_ACTIVE.AND"});
  // Later in the pass: the negation the transfer reads, and the terms of the
  // next pass.
  q.position = 2100;
  s.add<Not>("NOT_ENBLED", q, {"ENABLED.LATCH_R"});
  q.position = 2150;
  s.add<Or<2>>("P_ENABLED", q, {"IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", "IFACE_OUT_EXT_DMD.DMD_EN_CTL.B_NAME"});
  s.add<And<2>>("EXT_ENBL_GEN_OPEN", q, {"EXT_ENBL.EXT_EN.B_SW", "NOT_GEN_DSBL.NOT"});

  // _R160_TASK_93: extraction stays enabled when the generator breaker opens.
  q = {RateGroup::R160, 93, 100};
  s.add<Not>("NOT_GEN_DSBL", q, {"CNFG_EXTRACT.GEN_OPEN_EXT_DIS.B_NAME"});

  // _R40_TASK_17: no speed auto-tune test running.
  q = {RateGroup::R40, 17, 900};
  s.add<Not>("NOT_OPTI_TEST", q, {"SPD_CTRL.ENA_OPTI_DELAY.DELAY"});

  // _R10_TASK_26, beside the transfer flags: difference between the S feedback
  // and the speed PID's output.
  q = {RateGroup::R10, 26, 650};
  s.add<Subtract>("FDBK_OUT_DIFF", q, {"IFACE_IN_SPEED.S_FDBK.A_NAME", "SPD_CTRL.SPD_PID.PID_OPTI"});
  s.add<Absolute>("ABS", q, {"FDBK_OUT_DIFF.SUBTRACT"});
  auto& lost = s.add<ACompare>("LOST_SPD_CTRL", q, {"ABS.ABSOLUTE"});
  s.tunable(lost.IN_2, 0.001, 0.00001, 1);

  // _R10_TASK_27, first: speed control lost on the map, the disable it may
  // cause, and mode 0 with neither P source active.
  q = {RateGroup::R10, 27, 40};
  s.add<Not>("NOT_HP_LIM", q, {"RATIO_LIM.RATIO_LIM2.MAX_HP_LMT"});
  s.add<Not>("NOT_AUX", q, {"IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME"});
  s.add<And<6>>("SPD_CNTRL_LOST", q,
                {"LOST_SPD_CTRL.A_COMPARE", "IFACE_OUT_RATIO.SPD_PRIO.B_NAME", "IFACE_OUT_MAN.DISABLED.B_NAME",
                 "NOT_HP_LIM.NOT", "NOT_OPTI_TEST.NOT", "NOT_AUX.NOT"});
  auto& lost_dly = s.add<Delay>("LOST_SPD_DLY", q, {"SPD_CNTRL_LOST.AND"});
  s.tunable(lost_dly.DLY_TIME, 0.02, 0, 10);
  s.wire(lost_dly.NEG_DTIME, 0);
  auto& perm = s.add<And<2>>("EXT_DIS_PERM", q, {"LOST_SPD_DLY.DELAY"});
  s.constant(perm.IN[1], 0);
  s.add<And<2>>("LOST_DSBL_DLY_AND", q, {"EXT_DIS_PERM.AND", "P_ENABLED.OR"});
  s.add<OneShot>("SPD_CNTL_LOST_OS", q, {"LOST_DSBL_DLY_AND.AND", 0.32, 0});
  auto& m0 = s.add<Delay>("MODE_0_ACTIVE_DELAY", q, {"RATIO_LIM.MODE_0_ACTIVE.NOT"});
  s.tunable(m0.DLY_TIME, 0.32, 0, 0.64);
  s.wire(m0.NEG_DTIME, 0);
  s.add<And<3>>("NO_EXT_MAN_P", q,
                {"EXT_ACTIVE.EXT_NOT.NOT", "EXT_DMD_ACTIVE.DMD_NOT_ACTIVE.NOT", "MODE_0_ACTIVE_DELAY.DELAY"});

  // End of the 10 ms pass.
  s.wire(s.block<ZMinus1B>("LOST_SPD_DLY_Z", RateGroup::R10).IN, "LOST_SPD_DLY.DELAY");
}

}  // namespace
