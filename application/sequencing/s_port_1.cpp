// Sheet S_PORT_1: the Modbus link 1 trip settings: trip command enabled, the
// two-step trip, and the trip command also honoured in local mode; and the
// port's exception flag and error number of the link's slave block, for the
// display.
#include "application/common/settings.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(S_PORT_1, "sequencing") {
  // _R160_TASK_132, before the link's command sheet reads them.
  PassSeq q{RateGroup::R160, 132, 100};
  settings::boolean(s, q, "S4", true);
  settings::boolean(s, q, "S5", false);
  settings::boolean(s, q, "S7", false);

  // _R160_TASK_137, first lines (keys 20-29, after S_MPU_OVRD.S4): display
  // copies of port 1's exception flag and error number.
  q = {RateGroup::R160, 137, 20};
  s.add<BName>("S2", q, {"MOD.MOD1.EX_ERR_1"});
  s.add<IName>("S3", q, {"MOD.MOD1.ERR_NUM_1"});
}
