// Sheet CNFG_CAN1: network A's block NETWORK1 (first in _R10_TASK_25), and the
// valve-positioner device instances' 10 ms pieces run late in the pass: the
// function text, the tag and the copies the display reads.
//
// In the 160 ms pass, beside the valve-driver checks: whether network A and
// each positioner are used (configuration lists, so they change only in
// configuration mode), and whether a used positioner on a used network drives
// the LP valve.
#include <string>

#include "application/can_nodes/network1.h"
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;

const Entry kCan1Used[1] = {{"QT_CAN1", 0}};
const Entry kQkt1Used[3] = {{"QT_QKT1", 0}, {"QT_QKT1_A_BKUP", 0}, {"QT_QKT1_A_PRIM", 0}};
const Entry kQkt2Used[3] = {{"QT_QKT2", 0}, {"QT_QKT2_A_BKUP", 1}, {"QT_QKT2_A_PRIM", 1}};

void positioner_texts(SheetDecl& dev, PassSeq& q, const char* tag) {
  auto& fn = dev.add<IToStr<4>>("ACT_FUNC_SEL_STRG", q, {"ACT_FUNCTION.SAMP_ITUNE"});
  fn.text = {"Not Used", "HP Demand", "HP2 Demand (Split Valve)", "LP Demand"};
  fn.dflt = "Not Used";
  auto& act_tag = dev.add<SName>("ACT_TAG", q);
  dev.text_tunable(act_tag.IN, tag);
  dev.add<AName>("FORCE_SP", q, {"FORCE_SETPT.RAMP"});
  dev.add<IName>("FUNCT_INT", q, {"ACT_FUNCTION.SAMP_ITUNE"});
  dev.add<SName>("FUNCT_STRG", q, {"ACT_FUNC_SEL_STRG.I_TO_STR"});
}

// A positioner's use flags: used, not used, and not usable (itself or network
// A not used).
void positioner_use(SheetDecl& s, PassSeq& q, const std::string& qkt, const Entry (&rows)[3]) {
  cfg::list<VarType::Bool>(s, ("CNFG_B_" + qkt).c_str(), q, rows);
  s.add<BName>(qkt + "_USED", q, {"CNFG_B_" + qkt + ".LIST_1"});
  s.add<Not>(qkt + "_NOT_USED", q, {qkt + "_USED.B_NAME"});
  s.add<Or<2>>("CAN1_" + qkt + "_NOT_USED", q, {"CAN1_NOT_USED.NOT", qkt + "_NOT_USED.NOT"});
}

// A positioner drives the LP valve (function 4) while it and network A are used.
void positioner_lp(SheetDecl& s, PassSeq& q, const std::string& qkt) {
  s.add<BDecode<4>>("FUNCT_" + qkt, q, {qkt + "_FUNCT_INT.I_NAME"});
  s.add<BName>(qkt + "_LP", q, {"FUNCT_" + qkt + ".OUT_4"});
  s.add<And<3>>("LP_" + qkt, q, {qkt + "_USED.B_NAME", qkt + "_LP.B_NAME", "CAN1_USE.B_NAME"});
}

void declare_CNFG_CAN1(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN1");
  declare_NETWORK1(s);
  PassSeq q{RateGroup::R10, 37, 200};
  positioner_texts(s.instance("QKT_DEVICE_1"), q, "QKT 1");
  positioner_texts(s.instance("QKT_DEVICE_2"), q, "QKT 2");

  // _R160_TASK_42, after the analog-output checks and before the HP-driver
  // check of CNFG_CHECK_ACT: the use flags.
  q = {RateGroup::R160, 42, 10000};
  cfg::list<VarType::Bool>(s, "CAN1_USED", q, kCan1Used);
  s.add<BName>("CAN1_USE", q, {"CAN1_USED.LIST_1"});
  s.add<Not>("CAN1_NOT_USED", q, {"CAN1_USE.B_NAME"});
  positioner_use(s, q, "QKT1", kQkt1Used);
  positioner_use(s, q, "QKT2", kQkt2Used);

  // _R160_TASK_43, after the load-source checks of CNFG_CHECK: the LP drivers
  // among the positioners.
  q = {RateGroup::R160, 43, 5000};
  positioner_lp(s, q, "QKT1");
  positioner_lp(s, q, "QKT2");
  s.add<Or<2>>("LP_CAN", q, {"LP_QKT1.AND", "LP_QKT2.AND"});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_CAN1, "can_nodes", declare_CNFG_CAN1);

// The positioners' redundancy flags of the 160 ms pass, declared into this
// sheet by the header beside this file.
#include "application/can_nodes/cnfg_can1_redund.h"
TC_REGISTER_SHEET(CNFG_CAN1_REDUND, "can_nodes", declare_CNFG_CAN1_REDUND);
