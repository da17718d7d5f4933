// Sheet AUTO_ENBL: the start configuration's halt of the automatic sequence at
// each idle step, as the sequence reads it.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_AUTO_ENBL(AppDecl& app) {
  SheetDecl& s = app.sheet("AUTO_ENBL");

  // _R160_TASK_25, after the start configuration list.
  PassSeq q{RateGroup::R160, 25, 9500};
  s.add<BName>("AUTO_HALT", q, {"CNFG_START.AUTO_HALT_AT_IDLE.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(AUTO_ENBL, "sequencing", declare_AUTO_ENBL);
