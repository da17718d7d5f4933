// Sheet MOD_IO: values the input registers of Modbus link 1 carry for the
// board's channels; here the actuators' source-current readbacks x 100.
#include "blocks/arith.h"
#include "executive/registry.h"

namespace {

void declare_MOD_IO(AppDecl& app) {
  SheetDecl& s = app.sheet("MOD_IO");

  // _R160_TASK_119, after the link status of the network ports.
  PassSeq q{RateGroup::R160, 119, 3100};
  s.add<Multiply<2>>("ACT1_100", q, {"CNFG_ACT.ACT_01_SRC.A_NAME", 100});
  s.add<Multiply<2>>("ACT2_100", q, {"CNFG_ACT.ACT_02_SRC.A_NAME", 100});
}

}  // namespace

TC_REGISTER_SHEET(MOD_IO, "links", declare_MOD_IO);
