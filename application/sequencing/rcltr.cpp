// Sheet RCLTR: the cascade is enabled while the control-sequence chart stands
// in one of its cascade steps; offered to the cascade controller and to the
// relay functions.
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(RCLTR, "sequencing") {
  // _R160_TASK_73.
  PassSeq q{RateGroup::R160, 73, 3200};
  s.add<Or<2>>("OR_CASCADE", q, {"SPDC.B02_STEP.SFC_STEP", "SPDC.B03_STEP.SFC_STEP"});
}
