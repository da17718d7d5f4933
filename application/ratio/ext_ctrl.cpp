// The extraction/admission controller sheet (the process-controller sheet of
// process_controller.h with the extraction differences): its PID output is the
// P demand that the extraction demand ramp tracks; the PID is tuned under the
// ratio tuner. Beside it the auto-tune supervision and the 40 ms part of the
// tuner enable and move limits.
#include "application/ratio/process_controller.h"
#include "application/ratio/process_tuner.h"
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

const process_controller::Differences kExt{
    .x = "EXT",
    .config = "CNFG_EXTRACT",
    .pv_fault = "IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME",
    .p_max = 200,
    .i_max = 100,
    // _R10_TASK_9 after the off-ratio flag; _R80_TASK_5; _R160_TASK_110.
    .r10 = {RateGroup::R10, 9, 1000},
    .r20 = {RateGroup::R20, 12, 230},
    .r80 = {RateGroup::R80, 5, 100},
    .r160 = {RateGroup::R160, 110, 100},
};

TC_SHEET(EXT_CTRL, "ratio") {
  process_controller::declare_parts(s, kExt);

  // _R20_TASK_12, after the process value's copy and its healthy flag: dead
  // band and failed-input switch.
  PassSeq pv = kExt.r20;
  process_controller::declare_process_value(s, pv, kExt);
  process_controller::declare_input_switch(s, pv, kExt);

  // _R10_TASK_28, first, after the feedback selection: the feedback given to
  // the PID, inverted in decoupled mode or for a reverse-acting controller.
  // The PID reads it in the next pass, as it would if it came first.
  PassSeq fb{RateGroup::R10, 28, 140};
  process_controller::inverted_feedback(s, fb, kExt, "INRT_FDBK.OR");
  process_controller::opti_status(
      s, kExt, "DROOP.A_SW", "EXT_MV_LMT.MULTIPLY",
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
