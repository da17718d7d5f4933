// Minimum load not configured, for the load chart's conditions (formed right
// after the minimum-load flag they read with it).
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(SPDC_REF, "speed") {
  // _R160_TASK_115, right after SPD_REF.USE_MINLD.
  PassSeq q{RateGroup::R160, 115, 910};
  s.add<Not>("N_MINLOAD", q, {"SPD_REF.USE_MINLD.B_NAME"});
}
