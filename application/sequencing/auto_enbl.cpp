// Sheet AUTO_ENBL: the start configuration's halt of the automatic sequence at
// each idle step, as the sequence reads it.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(AUTO_ENBL, "sequencing") {
  // _R160_TASK_25, after the start configuration list.
  PassSeq q{RateGroup::R160, 25, 9500};
  s.add<BName>("AUTO_HALT", q, {"CNFG_START.AUTO_HALT_AT_IDLE.B_NAME"});
}
