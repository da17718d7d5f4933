// INL_ENTRD: the entered setpoint of the inlet-pressure controller, from the
// display or from Modbus link 1, the target of the setpoint ramp's third
// preset (160 ms; the arrival flag at 80 ms).
#include "application/ratio/entered_setpoint.h"

namespace {

void declare_INL_ENTRD(AppDecl& app) {
  SheetDecl& s = app.sheet("INL_ENTRD");
  entered_setpoint::declare(
      s, {.sheet = "INL_ENTRD",
          .entered = "ENTR_INL_SP",
          .entry_item = "QT_GOTO_ENTR_SP",
          .min = "IFACE_IN_INL.MIN_INL_SETPT.A_NAME",
          .max = "IFACE_IN_INL.MAX_INL_SETPT.A_NAME",
          .modbus = "IFACE_IN_INL.MOD_INL_ENTRD_SCALE.A_NAME",
          .hundredths = false,
          .aw_dly = "IFACE_IN_INL.INL_ENTRD_AW_DLY.A_NAME",
          .mod_go = "IFACE_IN_INL.MOD_INL_ENTRD_GO_TO.B_NAME",
          .use_mod1 = "IFACE_IN_INL.USE_MOD1.B_NAME",
          .link_alarm = "IFACE_IN_INL.MOD_LINK_ALARM.B_NAME",
          .chg_os = "IFACE_IN_INL.INL_CHG_OS.B_NAME",
          .lk1_nt_pls = "IFACE_IN_INL.MOD_LK1_NT_PLS.B_NAME",
          .msg_pwr_up = "IFACE_IN_INL.MSG_PWR_UP_RST.B_NAME",
          .tun_ok = "IFACE_IN_INL.INL_TUN_OK.B_NAME",
          .sd_pulse = "IFACE_IN_INL.SD_PULSE.B_NAME",
          .rmt_active = "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME",
          .present = "IFACE_OUT_INL.INL_SP.A_NAME",
          .both_or = "INL_R_L.INL_BOTH.OR",
          .arrived = "INL_SETPT.SETPT.P_LIM_3",
          .extra_cancel = {"INL_ACTIVE.DSBL_ENTER.AND"},
          .extra_m1_reset = {},
          .third_select = true,
          .sample_spare = false,
          // _R160_TASK_85, after the controller's rates and before its ramp
          // takes the latches; the arrival flag early in
          // _R80_TASK_32, after the inhibit text, before the RTD channels.
          .q160 = {RateGroup::R160, 85, 250},
          .q80 = {RateGroup::R80, 32, 280}});
}

}  // namespace

TC_REGISTER_SHEET(INL_ENTRD, "ratio", declare_INL_ENTRD);
