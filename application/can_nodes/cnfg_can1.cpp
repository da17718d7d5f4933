// Sheet CNFG_CAN1: network A's block NETWORK1 (first in _R10_TASK_25), and the
// valve-positioner device instances' 10 ms pieces run late in the pass: the
// function text, the tag and the copies the display reads.
#include "application/can_nodes/network1.h"
#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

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

void declare_CNFG_CAN1(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN1");
  declare_NETWORK1(s);
  PassSeq q{RateGroup::R10, 37, 200};
  positioner_texts(s.instance("QKT_DEVICE_1"), q, "QKT 1");
  positioner_texts(s.instance("QKT_DEVICE_2"), q, "QKT 2");
}

}  // namespace

TC_REGISTER_SHEET(CNFG_CAN1, "can_nodes", declare_CNFG_CAN1);
