// Sheet NV_MEM: whether the turbine runs at or above the minimum governor
// speed, the condition for counting run hours.
#include "blocks/compare.h"
#include "executive/registry.h"

TC_SHEET(NV_MEM, "sequencing") {
  // _R160_TASK_136, before the condition monitor's run-hour blocks.
  PassSeq q{RateGroup::R160, 136, 900};
  s.add<ACompare>("ABV_IDLE", q, {"DATALOG_SLOW.SPEED.A_NAME", "DATALOG_SLOW.MIN_GOV.A_NAME", 0});
}
