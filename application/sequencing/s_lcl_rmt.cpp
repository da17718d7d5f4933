// Sheet S_LCL_RMT: the setting that forces the contacts as the command source
// and a status copy of the contact selection.
#include "application/common/settings.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(S_LCL_RMT, "sequencing") {
  // _R160_TASK_73.
  PassSeq q{RateGroup::R160, 73, 2050};
  settings::boolean(s, q, "S2", false);
  s.add<BName>("S3", q, {"RMT_LOCAL.SEL_CONT.B_SW"});
}
