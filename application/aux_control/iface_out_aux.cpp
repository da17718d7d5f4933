// IFACE_OUT_AUX: the auxiliary controller's outputs. The demand offered to
// the valve-demand select and the PID output (20 ms), the trip-on-failure
// flag, the tuner texts and flags (40 ms, the sheet's own tables, distinct
// from those of the supervision block) and the display copies of the
// limiter and use flags, rates and entered-setpoint flags (160 ms). The
// copies of the enabled, inhibit, active and setpoint pins stand with the
// blocks they copy.
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/texts.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_AUX, "aux_control") {
  // _R20_TASK_14, after the start temperatures: the demand and the PID
  // output, then the input-failure trip flag.
  PassSeq q{RateGroup::R20, 14, 400};
  s.add<AName>("AUX_PID_LSS", q, {"AUX_CTRL.AUX_USE_IT.A_SW"});
  s.add<AName>("AUX_PID", q, {"AUX_CTRL.AUX_MINLIM.A_MAX"});
  s.add<And<3>>("PV_FLT_SD_ENA", q,
                {"IFACE_IN_AUX.AUX_PV_FLT.B_NAME", "CNFG_AUX.AI_FLT_SD.B_NAME", "IFACE_IN_AUX.USE_AUX.B_NAME"});
  s.add<BName>("PV_FLT_SD", q, {"PV_FLT_SD_ENA.AND"});

  // _R160_TASK_101, after the language logic: display copies.
  q = {RateGroup::R160, 101, 300};
  s.add<BName>("AUX_IS_LIMITER", q, {"AUX_ENBL.NO_AUX_CTR.NOT"});
  s.add<BName>("NOT_USED", q, {"AUX_ENBL.NO_AUX.NOT"});
  s.add<AName>("ENTRD_RATE", q, {"AUX_RATE.ENTR_RATE.SAMP_TUNE"});
  s.add<AName>("RMT_N_MATCH_RATE", q, {"AUX_RATE.N_MTCH_RMT.SAMP_TUNE"});
  s.add<BName>("EN_ENTR_SETPT", q, {"AUX_SETPT.ENTER_SP.OR"});
  s.add<BName>("INVALID_SP", q, {"AUX_ENTRD.INVALID_SP.OR"});

  // _R40_TASK_12: tuner texts and flags.
  q = {RateGroup::R40, 12, 400};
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
