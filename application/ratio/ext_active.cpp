// EXT_ACTIVE: the extraction/admission controller is in use when it is
// configured, enabled, its process value is healthy, it is not inhibited, the
// breakers its configuration names are closed and the minimum-speed
// permissive stands; in control when, besides, it is configured with enable
// commands. The minimum-speed permissive, once the unit has started above the
// minimum speed, is held while the controller is in use until the speed
// reference falls 2 rpm below the level; a speed below the level for the
// off-delay time gives the speed-fall disable pulse. Beside it the
// breaker-open alarms and the automatic enable request from the LP valve
// limiter of extraction-only turbines.
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* IN = "IFACE_IN_EXT.";

std::string in(const char* pin) { return std::string(IN) + pin; }

TC_SHEET(EXT_ACTIVE, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_EXT");

  // _R160_TASK_81, first: configuration terms.
  PassSeq q{RateGroup::R160, 81, 100};
  const std::string gen_set = in("GEN_SET.B_NAME");
  s.add<And<2>>("GENRTR_DIS", q, {in("GEN_OPEN_EXT_DIS.B_NAME"), gen_set});
  s.add<And<2>>("GEN_OPEN_EXT_INH_AND", q, {in("GEN_OPEN_EXT_INH.B_NAME"), gen_set});
  s.add<And<2>>("UTIL_DIS", q, {in("TIE_OPEN_EXT_DIS.B_NAME"), gen_set});
  s.add<Not>("GEN_OPEN_NOT_DIS", q, {"GENRTR_DIS.AND"});
  s.add<Not>("GEN_OPEN_NOT_INH", q, {"GEN_OPEN_EXT_INH_AND.AND"});
  s.add<And<2>>("NOT_INH", q, {"GEN_OPEN_NOT_DIS.NOT", "GEN_OPEN_NOT_INH.NOT"});
  s.add<AMax<2>>("MIN_SPD_LVL", q, {in("MIN_SPD_ENBL.A_NAME"), "CNFG_SETPT.MIN_GOV.A_NAME"});
  auto& hyst = s.add<Multiply<3>>("PCT_OF_MINGOV", q, {"CNFG_SETPT.MIN_GOV.A_NAME"});
  s.tunable(hyst.IN[1], -4, -10, 5);
  s.wire(hyst.IN[2], 0.01);
  s.add<Not>("NOT_LP_AUTO_OPEN", q, {"LPLM.A02_STEP.SFC_STEP"});
  s.add<Or<2>>("MODBUS_EXT_INH", q, {"N_INHIB.NOT", "SYSTEM_RDY.AND"});
  s.add<Not>("MODBUS_EXT_INH_NOT", q, {"MODBUS_EXT_INH.OR"});

  // _R20_TASK_12, after the process value's copy.
  PassSeq pv{RateGroup::R20, 12, 220};
  s.add<Not>("EXT_N_FLD", pv, {"IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME"});

  // _R80_TASK_14, first: speed permissive and the LP limiter's enable
  // request, read by the enable sheet that follows.
  q = {RateGroup::R80, 14, 10};
  s.add<ACompare>("SPD_GT_MIN", q, {in("SPEED.A_NAME"), "MIN_SPD_LVL.A_MAX", "PCT_OF_MINGOV.MULTIPLY"});
  auto& low = s.add<Delay>("LOW_SPD_DLY", q, {"SPD_GT_MIN.A_COMPARE", 0});
  s.tunable(low.NEG_DTIME, 30, 0, 300);
  s.add<Not>("EXT_SPD_PERM_NOT", q, {"LOW_SPD_DLY.DELAY"});
  auto& fall = s.add<OneShot>("SPD_FALL_DSBL", q, {"EXT_SPD_PERM_NOT.NOT"});
  s.tunable(fall.DLY_TIME, 0.32, 0.08, 1);
  s.wire(fall.RST, 0);
  // The enable of the previous pass: the enable sheet runs after this one.
  s.add<And<2>>("EXT_SPD_DSBL", q, {"SPD_FALL_DSBL.ONE_SHOT", prev("EXT_ENBL.EXT_EN.B_SW")});
  s.wire(s.block<ZMinus1B>("SPD_FALL_DSBL_Z", RateGroup::R80).IN, "SPD_FALL_DSBL.ONE_SHOT");
  s.add<And<2>>("LO_SPD_ENBL", q, {in("STARTED.B_NAME"), "LOW_SPD_DLY.DELAY"});
  s.add<Latch>("LO_SPD_LATCH", q, {"LO_SPD_ENBL.AND", "EXT_NOT.NOT"});
  s.add<ACompare>("SPD_SP_GT_MIN", q, {"IFACE_OUT_SPEED.SPEED_REF.A_NAME", "MIN_SPD_LVL.A_MAX", -2});
  s.add<And<2>>("LO_SPD_PERM", q, {"SPD_SP_GT_MIN.A_COMPARE", "LO_SPD_LATCH.LATCH"});
  s.add<Not>("MIN_SPD_NOT_MET", q, {"LO_SPD_PERM.AND"});
  out.add<BName>("MIN_SPD_NOT_MET", q, {"EXT_ACTIVE.MIN_SPD_NOT_MET.NOT"});
  // On extraction-only turbines the LP limiter leaving its maximum, reaching
  // its minimum or coming under raise/lower control enables the controller.
  s.add<Not>("VLV_LMT_N_MX", q, {in("LP_LMT_AT_MAX.B_NAME")});
  s.add<OneShot>("PLS1", q, {"VLV_LMT_N_MX.NOT", 1.0, 0});
  s.add<Not>("NOT_LP_LIM_SNAP", q, {"LP_LIMTER.EXT_DSBL_OR_LST_SPD.OR"});
  s.add<And<2>>("LP_AT_MIN", q, {in("LP_LMT_AT_MIN.B_NAME"), "NOT_LP_LIM_SNAP.NOT"});
  s.add<OneShot>("PLS2", q, {"LP_AT_MIN.AND", 1.0, 0});
  auto& rl = s.add<Delay>("LP_RL_CNTRL_DELAY", q, {in("LP_RL_CNTRL.B_NAME")});
  s.tunable(rl.DLY_TIME, 0.5, 0, 5);
  s.wire(rl.NEG_DTIME, 0);
  s.add<OneShot>("PLS3", q, {"LP_RL_CNTRL_DELAY.DELAY", 1.0, 0});
  s.add<Or<3>>("ENBL_TRIGGER", q, {"PLS1.ONE_SHOT", "PLS2.ONE_SHOT", "PLS3.ONE_SHOT"});
  s.add<And<6>>("MAN_ENBL", q,
                {"EXT_N_FLD.NOT", "VLV_LMT_N_MX.NOT", in("EXTRACTION_ONLY.B_NAME"), in("NOT_SD.B_NAME"),
                 "ENBL_TRIGGER.OR", "NOT_LP_AUTO_OPEN.NOT"});

  // _R80_TASK_14, after the enable sheet: permissive and breaker alarms.
  q = {RateGroup::R80, 14, 500};
  s.add<And<3>>("EXT_PERM", q, {in("USE_EXT.B_NAME"), "EXT_ENBL.EXT_EN.B_SW", "EXT_N_FLD.NOT"});
  auto& perm = s.add<Delay>("EXT_PERM_DELAY", q, {"EXT_PERM.AND", 0});
  s.tunable(perm.NEG_DTIME, 0.16, 0.08, 1);
  s.add<Not>("N_INHIB", q, {"EXT_ENBL.INHIBITED.LATCH1"});
  s.add<And<3>>("GEN_OPN_AL", q, {"EXT_PERM_DELAY.DELAY", in("GEN_OP_PLS.B_NAME"), "GENRTR_DIS.AND"});
  s.add<And<3>>("TIE_OPN_AL", q, {"EXT_PERM_DELAY.DELAY", in("TIE_OP_PLS.B_NAME"), "UTIL_DIS.AND"});

  // _R10_TASK_8, after the generator breaker's copy: in use and in control.
  q = {RateGroup::R10, 8, 310};
  s.add<BSw>("TIE_DIS", q, {"UTIL_DIS.AND", in("UTIL_TIE.B_NAME"), 1});
  s.add<Or<2>>("GEN_BRK_NOT_INH", q, {in("GEN_BRKR.B_NAME"), "NOT_INH.AND"});
  s.add<And<3>>("SYSTEM_RDY", q, {"TIE_DIS.B_SW", "GEN_BRK_NOT_INH.OR", "LO_SPD_PERM.AND"});
  s.add<And<3>>("USE_EXT", q, {"EXT_PERM.AND", "N_INHIB.NOT", "SYSTEM_RDY.AND"});
  s.add<And<2>>("EXT_EN_CTL", q, {in("EXT_CTRL_EN.B_NAME"), "USE_EXT.AND"});
  s.add<And<2>>("EXT_EN_N_FLD", q, {"EXT_EN_CTL.AND", "EXT_N_FLD.NOT"});
  out.add<BName>("EXT_IN_CONTROL", q, {"EXT_ACTIVE.USE_EXT.AND"});
  out.add<BName>("EXT_EN_N_FLD", q, {"EXT_ACTIVE.EXT_EN_N_FLD.AND"});
  app.sheet("IFACE_IN_EXT_DMD").add<BName>("EXT_IN_CONTROL", q, {"EXT_ACTIVE.EXT_EN_N_FLD.AND"});

  // _R10_TASK_22: the in-control flag published.
  q = {RateGroup::R10, 22, 300};
  out.add<BName>("EXT_EN_CTL", q, {"EXT_ACTIVE.EXT_EN_CTL.AND"});

  // _R10_TASK_28, first: not in use, and the generator permissive.
  q = {RateGroup::R10, 28, 110};
  s.add<Not>("EXT_NOT", q, {"USE_EXT.AND"});
  s.add<Or<2>>("GEN_DIS", q, {in("GEN_BRKR.B_NAME"), "GEN_OPEN_NOT_DIS.NOT"});
}

}  // namespace
