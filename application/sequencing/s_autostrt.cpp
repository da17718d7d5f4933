// Sheet S_AUTOSTRT: the hold times and rates in use and the hours since the
// trip, under short names for the speed reference and the Modbus map.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(S_AUTOSTRT, "sequencing") {
  // _R160_TASK_98, after RATE_TIME.
  PassSeq q{RateGroup::R160, 98, 3000};
  s.add<AName>("S1", q, {"RATE_TIME.DLY_LOW_A_SW.A_SW"});
  s.add<AName>("S2", q, {"RATE_TIME.RTE_LOW_A_SW.A_SW"});
  s.add<AName>("S3", q, {"RATE_TIME.DLY_HI_A_SW.A_SW"});
  s.add<AName>("S4", q, {"RATE_TIME.RTE_HI_A_SW.A_SW"});
  s.add<AName>("S5", q, {"RATE_TIME.DLY_HH_A_SW.A_SW"});
  s.add<AName>("S6", q, {"RATE_TIME.RTE_HH_A_SW.A_SW"});
  s.add<AName>("S7", q, {"TURB_TIME.TRIP_TIME.A_SW"});
}
