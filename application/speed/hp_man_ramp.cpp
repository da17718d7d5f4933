// HP_MAN_RAMP: the manual HP valve demand (see man_ramp.h).
#include "application/speed/man_ramp.h"
#include "executive/registry.h"

namespace {

void declare_HP_MAN_RAMP(AppDecl& app) {
  man_ramp::declare(app, {.sheet = "HP_MAN_RAMP",
                          .iface = "IFACE_IN_HP_MAN",
                          .selected = "HP_DRIVER.HP_LSS_SEL_3_Z.ZMINUS1_B",
                          .select_out = "IFACE_OUT_VLV.HP_LSS_OUT.A_NAME",
                          .out = "HP_MAN_OUT",
                          // _R10_TASK_15: before the HP path, and after it (before the LP path).
                          .select = {RateGroup::R10, 15, 250},
                          .ramp = {RateGroup::R10, 15, 700},
                          .commands = {RateGroup::R160, 103, 1000},
                          .entered = {RateGroup::R160, 117, 100},
                          .settings = {RateGroup::R160, 118, 100}});
}

}  // namespace

TC_REGISTER_SHEET(HP_MAN_RAMP, "speed", declare_HP_MAN_RAMP);
