// AUX_ENTRD: the entered auxiliary setpoint. A value entered on the display
// or the tool is taken on the go command when it lies within the setpoint
// range (an invalid entry is set back to the last taken value after a
// while); a value received on Modbus link 1 becomes the target once it has
// differed from the taken one for the link's delay, or at once on its go-to
// coil. Either go-to cancels the other; the entered mode ends on reaching the
// target, raise, lower, power-up, a trip, remote selection, deactivation in
// controller mode and a change of the Modbus scale.
#include "application/common/family_entrd.h"
#include "executive/registry.h"

namespace {

void declare_AUX_ENTRD(AppDecl& app) {
  family_entrd::declare(app, {.sheet = "AUX_ENTRD",
                              .entered = "ENTR_AUX_SP",
                              .min = "IFACE_IN_AUX.MIN_AUX_SETPT.A_NAME",
                              .max = "IFACE_IN_AUX.MAX_AUX_SETPT.A_NAME",
                              .scale_change = "IFACE_IN_AUX.AUX_CHG_OS.B_NAME",
                              .link_alarm = "IFACE_IN_AUX.MOD_LINK_ALARM.B_NAME",
                              .tun_ok = "IFACE_IN_AUX.AUX_TUN_OK.B_NAME",
                              .modbus_z = "M1_AW2_Z",
                              .modbus = "IFACE_IN_AUX.MOD_AUX_ENTRD_SCALE.A_NAME",
                              .aw_dly = "IFACE_IN_AUX.AUX_ENTRD_AW_DLY.A_NAME",
                              .mod_go = "IFACE_IN_AUX.MOD_AUX_ENTRD_GO_TO.B_NAME",
                              .go_coil_first = true,
                              .use_mod1 = "IFACE_IN_AUX.USE_MOD1.B_NAME",
                              .scale_sample = "",
                              .msg_pwr_up = "IFACE_IN_AUX.MSG_PWR_UP_RST.B_NAME",
                              .lk1_nt_pls = "IFACE_IN_AUX.MOD_LK1_NT_PLS.B_NAME",
                              .resets = {"IFACE_IN_AUX.SD_PULSE.B_NAME", "IFACE_OUT_AUX.RMT_AUX_ACTIVE.B_NAME",
                                         "AT_ENTRED.AND", "AUX_R_L.AUX_BOTH.OR", "AUX_ACTIVE.DSBL_ENTER.AND",
                                         "IFACE_IN_AUX.AUX_CHG_OS.B_NAME"},
                              .spare_first = false,
                              .present = "IFACE_OUT_AUX.AUX_SP.A_NAME",
                              .spare_select = true,
                              .q160 = {RateGroup::R160, 59, 400},  // after the rates
                              .q80 = {RateGroup::R80, 46, 600},    // after the ramp
                              .arrived = "AUX_SETPT.SETPT.P_LIM_3"});
}

}  // namespace

TC_REGISTER_SHEET(AUX_ENTRD, "aux_control", declare_AUX_ENTRD);
