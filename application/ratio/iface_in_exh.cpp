// IFACE_IN_EXH: the exhaust-pressure controller's inputs: the service tool's
// start, stop and accept commands of its tuner (1 s each), its process value
// (simulated while the simulator runs) and the value's fault, and the demand
// feedback (the speed select's output while the controller takes part in it,
// else the LP demand).
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_EXH(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_EXH");
  PassSeq q{RateGroup::R40, 11, 100};
  auto& cmd = s.add<HmiVal<3, 1>>("ANLYZ", q);
  for (auto& in : cmd.IN) s.named(in);

  // _R20_TASK_11, after the auxiliary controller's output: the fault; later
  // in the task, after the healthy flag, the process value.
  PassSeq flt{RateGroup::R20, 11, 6};
  s.add<BName>("EXH_PV_FLT", flt, {"AI_MUX.SIM_EXH_FLT_SW.B_SW"});
  PassSeq pv{RateGroup::R20, 11, 710};
  s.add<ASw>("SIM_SW", pv, {"SPEED_SIM.ENA__SIM.B_NAME", "EXTRACT_SIM.SIM_EXH.A_NAME", "AI_MUX.EXHAUST_PRES.A_NAME"});
  s.add<AName>("EXH_INPUT", pv, {"SIM_SW.A_SW"});

  // _R10_TASK_27, after the in-control flag with a healthy value.
  PassSeq fb{RateGroup::R10, 27, 600};
  s.add<ASw>("A_PID_FDBK", fb,
             {"EXH_CTRL.ENA_SPDLSS.OR", "IFACE_OUT_VLV.LSS_OUT.A_NAME", "IFACE_OUT_VLV.LP_SD_LSS.A_NAME"});
  s.add<AName>("FEEDBACK", fb, {"A_PID_FDBK.A_SW"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXH, "ratio", declare_IFACE_IN_EXH);
