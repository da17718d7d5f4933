// Sheet ACT_MUX, 160 ms part: the channel that analog output 1 serves, 3 while
// it drives the HP2 valve, else 1. 10 ms part: the readback fault of analog
// output 1 as a fault of the HP2 actuator while that output drives it.
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_ACT_MUX(AppDecl& app) {
  SheetDecl& s = app.sheet("ACT_MUX");
  // _R160_TASK_2, after the output-assignment compares of CNFG_DRIVER.
  PassSeq q{RateGroup::R160, 2, 900};
  s.add<ISw>("HP2_AO", q, {"CNFG_DRIVER.USE_AO1_HP2.AND", 3, 1});
  // _R10_TASK_18, after output 1's readback fault (the actuator fault routing
  // reads it later in the same pass).
  q = {RateGroup::R10, 18, 1000};
  s.add<And<2>>("HP2_AO_01_FLT", q, {"CNFG_AO.AO_01.DBK_FLT.B_NAME", "CNFG_DRIVER.USE_AO1_HP2.AND"});
}

}  // namespace

TC_REGISTER_SHEET(ACT_MUX, "analog_out", declare_ACT_MUX);
