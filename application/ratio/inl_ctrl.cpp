// The inlet-pressure controller sheet (the process-controller sheet of
// process_controller.h with the inlet differences): its PID output is the Q
// demand of the ratio limiter and, on single-valve units or as a limiter, an
// input of the speed low-signal select. Beside it the auto-tune supervision
// and the 40 ms tuner enable, move limits and acceptance; its tuner is never
// enabled (learning is switched off and the learn action held reset).
#include "application/ratio/process_controller.h"
#include "application/ratio/process_tuner.h"
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

const process_controller::Differences kInl{
    .x = "INL",
    .config = "CNFG_INLET",
    .pv_fault = "IFACE_IN_INL.INL_PV_FLT.B_NAME",
    .p_max = 100,
    .i_max = 50,
    // _R10_TASK_12; _R80_TASK_32 after the tuning supervision's fault latch;
    // _R160_TASK_111.
    .r10 = {RateGroup::R10, 12, 100},
    .r20 = {RateGroup::R20, 14, 910},
    .r80 = {RateGroup::R80, 32, 300},
    .r160 = {RateGroup::R160, 111, 100},
};

TC_SHEET(INL_CTRL, "ratio") {
  // _R80_TASK_32, first: the fault reset, the supervision's 80 ms part, the
  // latched fault under reset; then the setpoint and the select delays.
  PassSeq first{RateGroup::R80, 32, 5};
  process_controller::declare_fault_reset(s, first);
  process_controller::opti_status(
      s, kInl, "DROOP_SW.A_SW", "PRC_MV_LMT.MULTIPLY",
      {.fast = {RateGroup::R80, 32, 10}, .r40 = {RateGroup::R40, 18, 400}, .r160 = {RateGroup::R160, 174, 253}});
  PassSeq fault{RateGroup::R80, 32, 290};
  process_controller::declare_fault_and_reset(s, fault);

  process_controller::declare_parts(s, kInl);

  // _R20_TASK_14, after the healthy flag: dead band and failed-input switch.
  PassSeq pv = kInl.r20;
  process_controller::declare_process_value(s, pv, kInl);
  process_controller::declare_input_switch(s, pv, kInl);

  process_tuner::exhaust_or_inlet(s, "IFACE_IN_INL", {RateGroup::R40, 12, 300});
}

}  // namespace
