// Sheet ACT_MUX, 160 ms part: the channel that analog output 1 serves, 3 while
// it drives the HP2 valve, else 1.
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_ACT_MUX(AppDecl& app) {
  SheetDecl& s = app.sheet("ACT_MUX");
  // _R160_TASK_2, after the output-assignment compares of CNFG_DRIVER.
  PassSeq q{RateGroup::R160, 2, 900};
  s.add<ISw>("HP2_AO", q, {"CNFG_DRIVER.USE_AO1_HP2.AND", 3, 1});
}

}  // namespace

TC_REGISTER_SHEET(ACT_MUX, "analog_out", declare_ACT_MUX);
