// Genset-controller link interface sheet. This application has no link to
// that device: its measurements are held at 0 on every pass (_R20_TASK_12),
// and the values the input routing may select from it (_R20_TASK_7, ahead of
// the routing that reads them in the same pass) are a kW of 0, a speed bias
// of 50 % and no communication fault, as no link is run that could fail; the
// kW fault follows the communication fault.
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_TOLM, "links") {
  PassSeq q{RateGroup::R20, 12, 700};  // after the board temperature copy
  for (const char* name : {"BUS_FREQ", "BUS_VOLTAGE", "CURRENT_1", "CURRENT_2", "CURRENT_3", "GEN_FREQ",
                           "POWER_FACTR", "REACTIV_POWER", "VOLTS_L1_L2", "VOLTS_L1_N", "VOLTS_L2_L3", "VOLTS_L2_N",
                           "VOLTS_L3_L1", "VOLTS_L3_N"})
    s.add<AName>(name, q, {0});

  PassSeq sel{RateGroup::R20, 7, 1500};
  s.add<AName>("REAL_POWER", sel, {0});
  s.add<AName>("SPEED_BIAS", sel, {50});
  s.add<BName>("COMM_FLT", sel, {0});
  s.add<Or<2>>("KW_FAULT", sel, {"COMM_FLT.B_NAME", 0});
}
