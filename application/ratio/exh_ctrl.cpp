// The exhaust-pressure controller sheet (the process-controller sheet of
// process_controller.h with the exhaust differences): its PID output is the R
// demand of the ratio limiter and, on single-valve units or as a limiter, an
// input of the speed low-signal select. Beside it the auto-tune supervision
// and the 40 ms tuner enable, move limits and acceptance; its tuner is never
// enabled (learning is switched off and the learn action held reset).
#include "application/ratio/process_controller.h"
#include "application/ratio/process_tuner.h"
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

const process_controller::Differences kExh{
    .x = "EXH",
    .config = "CNFG_EXHAUST",
    .pv_fault = "IFACE_IN_EXH.EXH_PV_FLT.B_NAME",
    .p_max = 100,
    .i_max = 50,
    // _R10_TASK_13 before the speed select; _R80_TASK_5 after the extraction
    // controller; _R160_TASK_112 before the first node's analog inputs.
    .r10 = {RateGroup::R10, 13, 40},
    .r20 = {RateGroup::R20, 11, 730},
    .r80 = {RateGroup::R80, 5, 300},
    .r160 = {RateGroup::R160, 112, 10},
};

TC_SHEET(EXH_CTRL, "ratio") {
  process_controller::opti_status(
      s, kExh, "DROOP_SW.A_SW", "PRC_MV_LMT.MULTIPLY",
      {.fast = {RateGroup::R80, 52, 100}, .r40 = {RateGroup::R40, 18, 300}, .r160 = {RateGroup::R160, 174, 252}});

  // _R80_TASK_5: the fault reset and the latched fault under reset, first.
  PassSeq fault{RateGroup::R80, 5, 290};
  process_controller::declare_fault_reset(s, fault);
  process_controller::declare_fault_and_reset(s, fault);

  process_controller::declare_parts(s, kExh);

  // _R20_TASK_11, after the process value's copy: the dead band; the
  // failed-input switch follows in _R20_TASK_12, after the extraction's.
  PassSeq pv = kExh.r20;
  process_controller::declare_process_value(s, pv, kExh);
  PassSeq sw{RateGroup::R20, 12, 240};
  process_controller::declare_input_switch(s, sw, kExh);

  // _R10_TASK_27, after the mode shown and the driver delays: the feedback
  // given to the PID (the speed select's output while it takes part in it,
  // else the LP demand), inverted for a reverse-acting controller.
  PassSeq fb{RateGroup::R10, 27, 610};
  process_controller::inverted_feedback(s, fb, kExh, process_controller::invert(kExh));

  process_tuner::exhaust_or_inlet(s, "IFACE_IN_EXH", {RateGroup::R40, 12, 200});
}

}  // namespace
