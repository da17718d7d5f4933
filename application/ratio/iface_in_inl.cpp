// IFACE_IN_INL: the inlet-pressure controller's inputs: the service tool's
// start, stop and accept commands of its tuner (1 s each) and the process
// value's fault.
#include "application/ratio/process_iface_in.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_INL(AppDecl& app) {
  // _R20_TASK_11, after the auxiliary controller's output: the fault.
  process_iface::declare_in(app, "INL", 101, "INL_PV_FLT", 8, "AI_MUX.SIM_INL_FLT_SW.B_SW");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_INL, "ratio", declare_IFACE_IN_INL);
