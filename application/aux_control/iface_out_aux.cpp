// Tuner texts and flags of the auxiliary controller's interface sheet (40 ms),
// from the auxiliary PID's tuner codes: the sheet's own tables, distinct from
// those of the supervision block.
#include "blocks/compare.h"
#include "blocks/texts.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_AUX(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_AUX");
  PassSeq q{RateGroup::R40, 12, 400};
  s.add<ICompare>("FLT_FLAG", q, {"AUX_CTRL.AUX_PID.OPTI_FAULT"});
  auto& alms = s.add<IToStr<6>>("OPID_ALMS", q, {"AUX_CTRL.AUX_PID.OPTI_ALARM"});
  alms.text = {"Rate group not fast enough", "Exceeded overshoot on test step",
               "Process didn't reach ref on test step", "Act Movement was limited", "High relative deadtime",
               "High process movement in Droop"};
  alms.dflt = "No Alarms";
  auto& flts = s.add<IToStr<20>>("OPID_FLTS", q, {"AUX_CTRL.AUX_PID.OPTI_FAULT"});
  flts.text = {"RESET_PID toggled",      "PRC_MV limit low",     "Hi Response time variant",
               "PRC_MV vs Act wrong",    "PRC_MV > MV_LMT",      "Test Timeout",
               "DRP_MV > MV_LMT",        "RATE_CTRL was True",   "FEEDBACK1 was False",
               "PROC_MV_LMT was changed", "ACT_MV_LMT was changed", "RESP_TO was changed",
               "PID Type was changed",   "FAST_SLOW changed",    "PROC_TYPE changed",
               "SDR crossed 1 in either direction", "SP changed", "TYPE_VAR_1 changed",
               "SYSCON failed",          "DRP_MV_LMT changed"};
  flts.dflt = "None";
  auto& stat = s.add<IToStr<10>>("OPID_STATUS", q, {"AUX_CTRL.AUX_PID.OPTI_STATUS"});
  stat.text = {"Ready",
               "Settling",
               "Step Up Analysis",
               "Step Down Analysis",
               "Step Up to Threshold",
               "Step Down to Threshold",
               "Calculating Gains",
               "Fault - Analysis Aborted",
               "Step Test with OPID Gains",
               "Complete - Using New OPID Gains"};
  stat.dflt = "OFF";
  auto& dyn = s.add<ICompare>("OPTIDYN_ON", q, {"AUX_CTRL.AUX_PID.OPTI_STATUS"});
  s.tunable(dyn.IN_2, 8, 7, 12);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_AUX, "aux_control", declare_IFACE_OUT_AUX);
