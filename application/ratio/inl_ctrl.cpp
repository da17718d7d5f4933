// The inlet-pressure controller sheet: the auto-tune supervision beside its PID and
// the 40 ms tuner enable, move limits and acceptance.
#include "application/ratio/process_tuner.h"
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

void declare_INL_CTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("INL_CTRL");
  OPTI_STATUS(s.instance("OPTI_STATUS"),
              {.status = "INL_CTRL.INL_PID.OPTI_STATUS",
               .fault = "INL_CTRL.INL_PID.OPTI_FAULT",
               .alarm = "INL_CTRL.INL_PID.OPTI_ALARM",
               .fault_reset = "INL_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "INL_CTRL.SP_MV.OR",
               .process = "IFACE_IN_INL.INL_INPUT.A_NAME",
               .droop = "INL_CTRL.DROOP_SW.A_SW",
               .proc_mv_limit = "INL_CTRL.PRC_MV_LMT.MULTIPLY",
               .droop_mv_limit = "INL_CTRL.DRP_MV_LMT.MULTIPLY",
               .droop_in_use = "IFACE_IN_INL.USE_DROOP.B_NAME"},
              {.fast = {RateGroup::R80, 52, 200}, .r40 = {RateGroup::R40, 18, 400}, .r160 = {RateGroup::R160, 174, 253}});

  process_tuner::exhaust_or_inlet(s, "IFACE_IN_INL", {RateGroup::R40, 12, 300});
}

}  // namespace

TC_REGISTER_SHEET(INL_CTRL, "ratio", declare_INL_CTRL);
