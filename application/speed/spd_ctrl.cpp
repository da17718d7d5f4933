// Speed controller sheet: the auto-tune supervision beside the speed PID.
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

void declare_SPD_CTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("SPD_CTRL");
  OPTI_STATUS(s.instance("OPTI_STATUS"),
              {.status = "SPD_CTRL.SPD_PID.OPTI_STATUS",
               .fault = "SPD_CTRL.SPD_PID.OPTI_FAULT",
               .alarm = "SPD_CTRL.SPD_PID.OPTI_ALARM",
               .fault_reset = "SPD_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "SPD_CTRL.SP_MV.OR",
               .process = "IFACE_IN_SPEED.SPEED.A_NAME",
               .droop = "SPD_CTRL.DROOP_VAL.A_SW",
               .proc_mv_limit = "IFACE_IN_SPEED.PRCMV_PCT.A_NAME",
               .droop_mv_limit = "IFACE_IN_SPEED.DRPMV_PCT.A_NAME",
               .droop_in_use = "IFACE_IN_SPEED.DROOP_CTRL.B_NAME"},
              {.fast = {RateGroup::R10, 36, 100}, .r40 = {RateGroup::R40, 18, 100}, .r160 = {RateGroup::R160, 174, 250}});
}

}  // namespace

TC_REGISTER_SHEET(SPD_CTRL, "speed", declare_SPD_CTRL);
