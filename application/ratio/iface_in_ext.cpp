// IFACE_IN_EXT: the extraction/admission controller's inputs: the service
// tool's start, stop and accept commands of its tuner (1 s each), its process
// value (simulated while the simulator runs) and the value's fault, the
// generator breaker contact, and the demand feedback (the LP demand in
// decoupled mode, else the ratio limiter's P feedback).
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_IN_EXT(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_EXT");
  PassSeq q{RateGroup::R40, 11, 102};
  auto& cmd = s.add<HmiVal<3, 1>>("ANLYZ", q);
  for (auto& in : cmd.IN) s.named(in);

  // _R20_TASK_11, after the auxiliary controller's output: the fault.
  PassSeq flt{RateGroup::R20, 11, 7};
  s.add<BName>("EXT_ADM_PV_FLT", flt, {"AI_MUX.SIM_EXT_FLT_SW.B_SW"});

  // _R20_TASK_12: the process value.
  PassSeq pv{RateGroup::R20, 12, 200};
  s.add<ASw>("SIM_SW", pv, {"SPEED_SIM.ENA__SIM.B_NAME", "EXTRACT_SIM.SIM_EXT.A_NAME", "AI_MUX.EXT_ADM_IN.A_NAME"});
  s.add<AName>("EXT_INPUT", pv, {"SIM_SW.A_SW"});

  // _R10_TASK_8, before the activation.
  PassSeq brkr{RateGroup::R10, 8, 300};
  s.add<BName>("GEN_BRKR", brkr, {"BI_MUX.GEN_BRKR_CONT.B_NAME"});

  // _R10_TASK_28, after the P feedback's copy.
  PassSeq fb{RateGroup::R10, 28, 130};
  s.add<ASw>("F_DECUP", fb,
             {"IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", "IFACE_OUT_VLV.LP_SD_LSS.A_NAME", "IFACE_OUT_RATIO.P_FDBK.A_NAME"});
  s.add<AName>("FEEDBACK", fb, {"F_DECUP.A_SW"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXT, "ratio", declare_IFACE_IN_EXT);
