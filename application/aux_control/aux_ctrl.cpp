// Auxiliary controller sheet: the auto-tune supervision beside the auxiliary
// PID. Its droop check uses the instance's own tunable (DROOP_ACTIVE).
#include "blocks/autotune_sup.h"
#include "executive/registry.h"

namespace {

void declare_AUX_CTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("AUX_CTRL");
  OPTI_STATUS(s.instance("OPTI_INFO"),
              {.status = "AUX_CTRL.AUX_PID.OPTI_STATUS",
               .fault = "AUX_CTRL.AUX_PID.OPTI_FAULT",
               .alarm = "AUX_CTRL.AUX_PID.OPTI_ALARM",
               .fault_reset = "AUX_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "AUX_CTRL.SP_MV.OR",
               .process = "IFACE_IN_AUX.AUX_INPUT.A_NAME",
               .droop = "AUX_CTRL.AUX_DROOP.MULTIPLY",
               .proc_mv_limit = "IFACE_IN_AUX.OPID_PRC_MV.A_NAME",
               .droop_mv_limit = "IFACE_IN_AUX.OPID_DRP_MV.A_NAME"},
              {.fast = {RateGroup::R80, 52, 300}, .r40 = {RateGroup::R40, 18, 500}, .r160 = {RateGroup::R160, 174, 254}});
}

}  // namespace

TC_REGISTER_SHEET(AUX_CTRL, "aux_control", declare_AUX_CTRL);
