// IFACE_IN_EXH: the exhaust-pressure controller's inputs: the service tool's
// start, stop and accept commands of its tuner (1 s each), its process value
// (simulated while the simulator runs) and the value's fault, and the demand
// feedback (the speed select's output while the controller takes part in it,
// else the LP demand).
#include "application/ratio/process_iface_in.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_EXH(AppDecl& app) {
  // _R20_TASK_11, after the auxiliary controller's output: the fault; later
  // in the task, after the healthy flag, the process value.
  SheetDecl& s = process_iface::declare_in(app, "EXH", 100, "EXH_PV_FLT", 6, "AI_MUX.SIM_EXH_FLT_SW.B_SW");
  process_iface::process_value(s, {RateGroup::R20, 11, 710}, "EXH_INPUT", "EXTRACT_SIM.SIM_EXH.A_NAME",
                               "AI_MUX.EXHAUST_PRES.A_NAME");

  // _R10_TASK_27, after the in-control flag with a healthy value.
  process_iface::feedback(s, {RateGroup::R10, 27, 600}, "A_PID_FDBK", "EXH_CTRL.ENA_SPDLSS.OR",
                          "IFACE_OUT_VLV.LSS_OUT.A_NAME", "IFACE_OUT_VLV.LP_SD_LSS.A_NAME");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXH, "ratio", declare_IFACE_IN_EXH);
