// The extraction/admission controller sheet: the auto-tune supervision beside
// its PID and the 40 ms part of its tuner enable and move limits (its learn,
// accept and in-control blocks run in the 80 ms group).
#include "application/ratio/process_tuner.h"
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

void declare_EXT_CTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("EXT_CTRL");
  OPTI_STATUS(s.instance("OPTI_STATUS"),
              {.status = "EXT_CTRL.EXT_PID.OPTI_STATUS",
               .fault = "EXT_CTRL.EXT_PID.OPTI_FAULT",
               .alarm = "EXT_CTRL.EXT_PID.OPTI_ALARM",
               .fault_reset = "EXT_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "EXT_CTRL.SP_MV.OR",
               .process = "IFACE_IN_EXT.EXT_INPUT.A_NAME",
               .droop = "EXT_CTRL.DROOP.A_SW",
               .proc_mv_limit = "EXT_CTRL.EXT_MV_LMT.MULTIPLY",
               .droop_mv_limit = "EXT_CTRL.DRP_MV_LMT.MULTIPLY",
               .droop_in_use = "IFACE_IN_EXT.USE_DROOP.B_NAME"},
              {.fast = {RateGroup::R10, 36, 200}, .r40 = {RateGroup::R40, 18, 200}, .r160 = {RateGroup::R160, 174, 251}});

  // _R40_TASK_11, after the combined ratio tuning's enable and pulse.
  PassSeq q{RateGroup::R40, 11, 300};
  process_tuner::sample(s, q, "EXT_SAMP", "ENA_OPTI_TEST.B_NAME");
  process_tuner::move_limit(s, q, "DRP_MV_LMT", "IFACE_IN_EXT.OPID_DRP_MV.A_NAME", "EXT_SAMP.OUT_2");
  auto& ena = process_tuner::enable<2, 7>(s, q, 400, 900, false);
  s.wire(ena.IN[0], "LEARN.AND");
  s.wire(ena.IN[1], "OPTI_RATIO.TUNE_BOTH_OS.ONE_SHOT");
  s.wire(ena.RST[0], "IFACE_IN_EXT.ANLYZ.OUT_2");
  s.wire(ena.RST[1], "NOT_INCTRL.NOT");
  s.wire(ena.RST[3], "RST_OS.ONE_SHOT");
  s.wire(ena.RST[4], "OPTI_RATIO.ORATIO_FLT.NOT");
  s.wire(ena.RST[5], "IFACE_IN_RATIO.ANLYZ.OUT_2");
  s.wire(ena.RST[6], "OPTI_RATIO.TUNE_S_ONLY_Z.ZMINUS1_B");
  s.add<Delay>("ENA_OPTI_DELAY", q, {"ENA_OPTI_TEST.B_NAME", 0.1});
  process_tuner::move_limit(s, q, "EXT_MV_LMT", "IFACE_IN_EXT.OPID_PRC_MV.A_NAME", "EXT_SAMP.OUT_1");
  // The combined tuning's inverse enable runs after these blocks: this pass
  // reads the value it left in the previous pass.
  s.add<And<2>>("RST_ENA", q, {"OPTI_OFF.DELAY", prev("OPTI_RATIO.ENBL_BOTH_NOT.NOT")});
  s.add<Or<2>>("RST_OPTIRATIO", q, {"OPTI_OFF.DELAY", "IFACE_IN_EXT.ANLYZ.OUT_2"});
}

}  // namespace

TC_REGISTER_SHEET(EXT_CTRL, "ratio", declare_EXT_CTRL);
