// The exhaust-pressure controller sheet: the auto-tune supervision beside its PID and
// the 40 ms tuner enable, move limits and acceptance.
#include "application/ratio/process_tuner.h"
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

void declare_EXH_CTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("EXH_CTRL");
  OPTI_STATUS(s.instance("OPTI_STATUS"),
              {.status = "EXH_CTRL.EXH_PID.OPTI_STATUS",
               .fault = "EXH_CTRL.EXH_PID.OPTI_FAULT",
               .alarm = "EXH_CTRL.EXH_PID.OPTI_ALARM",
               .fault_reset = "EXH_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "EXH_CTRL.SP_MV.OR",
               .process = "IFACE_IN_EXH.EXH_INPUT.A_NAME",
               .droop = "EXH_CTRL.DROOP_SW.A_SW",
               .proc_mv_limit = "EXH_CTRL.PRC_MV_LMT.MULTIPLY",
               .droop_mv_limit = "EXH_CTRL.DRP_MV_LMT.MULTIPLY",
               .droop_in_use = "IFACE_IN_EXH.USE_DROOP.B_NAME"},
              {.fast = {RateGroup::R80, 52, 100}, .r40 = {RateGroup::R40, 18, 300}, .r160 = {RateGroup::R160, 174, 252}});

  process_tuner::exhaust_or_inlet(s, "IFACE_IN_EXH", {RateGroup::R40, 12, 200});
}

}  // namespace

TC_REGISTER_SHEET(EXH_CTRL, "ratio", declare_EXH_CTRL);
