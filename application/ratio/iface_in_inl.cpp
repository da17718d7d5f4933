// IFACE_IN_INL: the inlet-pressure controller's inputs: the service tool's
// start, stop and accept commands of its tuner (1 s each) and the process
// value's fault.
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_INL(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_INL");
  PassSeq q{RateGroup::R40, 11, 101};
  auto& cmd = s.add<HmiVal<3, 1>>("ANLYZ", q);
  for (auto& in : cmd.IN) s.named(in);

  // _R20_TASK_11, after the auxiliary controller's output: the fault.
  PassSeq flt{RateGroup::R20, 11, 8};
  s.add<BName>("INL_PV_FLT", flt, {"AI_MUX.SIM_INL_FLT_SW.B_SW"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_INL, "ratio", declare_IFACE_IN_INL);
