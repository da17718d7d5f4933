// IFACE_IN_EXT: the extraction/admission controller's inputs: the service
// tool's start, stop and accept commands of its tuner (1 s each), its process
// value (simulated while the simulator runs) and the value's fault, the
// generator breaker contact, and the demand feedback (the LP demand in
// decoupled mode, else the ratio limiter's P feedback).
#include "application/ratio/process_iface_in.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_EXT(AppDecl& app) {
  // _R20_TASK_11, after the auxiliary controller's output: the fault.
  SheetDecl& s = process_iface::declare_in(app, "EXT", 102, "EXT_ADM_PV_FLT", 7, "AI_MUX.SIM_EXT_FLT_SW.B_SW");

  // _R20_TASK_12: the process value.
  process_iface::process_value(s, {RateGroup::R20, 12, 200}, "EXT_INPUT", "EXTRACT_SIM.SIM_EXT.A_NAME",
                               "AI_MUX.EXT_ADM_IN.A_NAME");

  // _R10_TASK_8, before the activation.
  PassSeq brkr{RateGroup::R10, 8, 300};
  s.add<BName>("GEN_BRKR", brkr, {"BI_MUX.GEN_BRKR_CONT.B_NAME"});

  // _R10_TASK_28, after the P feedback's copy.
  process_iface::feedback(s, {RateGroup::R10, 28, 130}, "F_DECUP", "IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME",
                          "IFACE_OUT_VLV.LP_SD_LSS.A_NAME", "IFACE_OUT_RATIO.P_FDBK.A_NAME");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXT, "ratio", declare_IFACE_IN_EXT);
