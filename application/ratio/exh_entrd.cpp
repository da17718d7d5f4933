// EXH_ENTRD: the entered setpoint of the exhaust-pressure controller, from the
// display or from Modbus link 1, the target of the setpoint ramp's third
// preset (160 ms; the arrival flag at 80 ms).
#include "application/ratio/entered_setpoint.h"

namespace {

void declare_EXH_ENTRD(AppDecl& app) {
  SheetDecl& s = app.sheet("EXH_ENTRD");
  entered_setpoint::declare(
      s, {.sheet = "EXH_ENTRD",
          .entered = "ENTR_EXH_SP",
          .entry_item = "QT_GOTO_ENTR_SP",
          .min = "IFACE_IN_EXH.MIN_EXH_SETPT.A_NAME",
          .max = "IFACE_IN_EXH.MAX_EXH_SETPT.A_NAME",
          .modbus = "IFACE_IN_EXH.MOD_EXH_ENTRD_SCALE.A_NAME",
          .hundredths = false,
          .aw_dly = "IFACE_IN_EXH.EXH_ENTRD_AW_DLY.A_NAME",
          .mod_go = "IFACE_IN_EXH.MOD_EXH_ENTRD_GO_TO.B_NAME",
          .use_mod1 = "IFACE_IN_EXH.USE_MOD1.B_NAME",
          .link_alarm = "IFACE_IN_EXH.MOD_LINK_ALARM.B_NAME",
          .chg_os = "IFACE_IN_EXH.EXH_CHG_OS.B_NAME",
          .lk1_nt_pls = "IFACE_IN_EXH.MOD_LK1_NT_PLS.B_NAME",
          .msg_pwr_up = "IFACE_IN_EXH.MSG_PWR_UP_RST.B_NAME",
          .tun_ok = "IFACE_IN_EXH.EXH_TUN_OK.B_NAME",
          .sd_pulse = "IFACE_IN_EXH.SD_PULSE.B_NAME",
          .rmt_active = "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME",
          .present = "IFACE_OUT_EXH.EXH_SP.A_NAME",
          .both_or = "EXH_R_L.EXH_BOTH.OR",
          .arrived = "EXH_SETPT.SETPT.P_LIM_3",
          .extra_cancel = {"EXH_ACTIVE.DSBL_ENTER.AND"},
          .extra_m1_reset = {},
          .third_select = true,
          .sample_spare = false,
          // _R160_TASK_86, after the controller's rates and before its ramp
          // takes the latches; the arrival flag in _R80_TASK_9.
          .q160 = {RateGroup::R160, 86, 250},
          .q80 = {RateGroup::R80, 9, 200}});
}

}  // namespace

TC_REGISTER_SHEET(EXH_ENTRD, "ratio", declare_EXH_ENTRD);
