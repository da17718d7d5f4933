// EXT_ENTRD: the entered setpoint of the extraction/admission controller, from the
// display or from Modbus link 1, the target of the setpoint ramp's third
// preset (160 ms; the arrival flag at 80 ms).
#include "application/ratio/entered_setpoint.h"

namespace {

void declare_EXT_ENTRD(AppDecl& app) {
  SheetDecl& s = app.sheet("EXT_ENTRD");
  entered_setpoint::declare(
      s, {.sheet = "EXT_ENTRD",
          .entry_item = "QT_GOTO_ENTR_SP",
          .min = "IFACE_IN_EXT.MIN_EXT_SETPT.A_NAME",
          .max = "IFACE_IN_EXT.MAX_EXT_SETPT.A_NAME",
          .modbus = "IFACE_IN_EXT.MOD_EXT_ENTRD_SCALE.A_NAME",
          .hundredths = false,
          .aw_dly = "IFACE_IN_EXT.EXT_ENTRD_AW_DLY.A_NAME",
          .mod_go = "IFACE_IN_EXT.MOD_EXT_ENTRD_GO_TO.B_NAME",
          .use_mod1 = "IFACE_IN_EXT.USE_MOD1.B_NAME",
          .link_alarm = "IFACE_IN_EXT.MOD_LINK_ALARM.B_NAME",
          .chg_os = "IFACE_IN_EXT.EXT_CHG_OS.B_NAME",
          .lk1_nt_pls = "IFACE_IN_EXT.MOD_LK1_NT_PLS.B_NAME",
          .msg_pwr_up = "IFACE_IN_EXT.MSG_PWR_UP_RST.B_NAME",
          .tun_ok = "IFACE_IN_EXT.EXT_TUN_OK.B_NAME",
          .sd_pulse = "IFACE_IN_EXT.SD_PULSE.B_NAME",
          .rmt_active = "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME",
          .present = "IFACE_OUT_EXT.EXT_SP.A_NAME",
          .both_or = "EXT_R_L.EXT_BOTH.OR",
          .arrived = "EXT_SETPT.SETPT.P_LIM_3",
          .extra_cancel = {},
          .extra_m1_reset = {},
          .third_select = false,
          .sample_spare = false,
          // _R160_TASK_84, after the controller's rates and before its ramp
          // takes the latches; the arrival flag in _R80_TASK_9.
          .q160 = {RateGroup::R160, 84, 250},
          .q80 = {RateGroup::R80, 9, 100}});
}

}  // namespace

TC_REGISTER_SHEET(EXT_ENTRD, "ratio", declare_EXT_ENTRD);
