// LP_MAN_RAMP: the manual LP valve demand (see man_ramp.h).
#include "application/speed/man_ramp.h"
#include "executive/registry.h"

namespace {

void declare_LP_MAN_RAMP(AppDecl& app) {
  man_ramp::declare(app, {.sheet = "LP_MAN_RAMP",
                          .iface = "IFACE_IN_LP_MAN",
                          .selected = "LP_DRIVER.LP_SD_SEL_3_Z.ZMINUS1_B",
                          .select_out = "IFACE_OUT_VLV.LP_SD_LSS.A_NAME",
                          .out = "LP_MAN_OUT",
                          // _R10_TASK_16: before the LP select, and after the LP driver.
                          .select = {RateGroup::R10, 16, 50},
                          .ramp = {RateGroup::R10, 16, 2000},
                          .commands = {RateGroup::R160, 103, 2000},
                          .entered = {RateGroup::R160, 117, 200},
                          .settings = {RateGroup::R160, 118, 110}});
}

}  // namespace

TC_REGISTER_SHEET(LP_MAN_RAMP, "speed", declare_LP_MAN_RAMP);
