// EXT_DMD_ENTRD: the entered manual extraction demand, from the display or
// from Modbus link 1 (analog write 9 in hundredths of a percent), the target
// of the demand ramp's fourth row. It is pursued only while the demand is
// enabled and is dropped when the demand is reset after a loss of ratio
// control (160 ms; the arrival and enable flags at 80 ms).
#include "application/ratio/entered_setpoint.h"
#include "blocks/logic.h"

TC_SHEET(EXT_DMD_ENTRD, "ratio") {
  // _R80_TASK_9: the demand's enable latch, inverted, before the arrival flag.
  PassSeq q80{RateGroup::R80, 9, 300};
  s.add<Not>("NOT_ENBL", q80, {"EXT_DMD_ENBL.ENABLED.LATCH_R"});
  entered_setpoint::declare(
      s, {.sheet = "EXT_DMD_ENTRD",
          .entry_item = "QT_GOTO_ENTR_SP",
          .min = "CNFG_EXT_DMD.MIN_DMD_SETPT.A_NAME",
          .max = "CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME",
          .modbus = "IFACE_IN_EXT_DMD.MOD_ENTRD_SCALE.A_NAME",
          .hundredths = true,
          .aw_dly = "IFACE_IN_EXT_DMD.ENTRD_AW_DLY.A_NAME",
          .mod_go = "IFACE_IN_EXT_DMD.MOD_EXT_ENTRD_GO_TO.B_NAME",
          .use_mod1 = "IFACE_IN_EXT_DMD.USE_MOD1.B_NAME",
          .link_alarm = "IFACE_IN_EXT_DMD.MOD_LINK_ALARM.B_NAME",
          .chg_os = "",
          .lk1_nt_pls = "IFACE_IN_EXT_DMD.MOD_LK1_NT_PLS.B_NAME",
          .msg_pwr_up = "IFACE_IN_EXT_DMD.MSG_PWR_UP_RST.B_NAME",
          .tun_ok = "IFACE_IN_EXT_DMD.TUN_OK.B_NAME",
          .sd_pulse = "IFACE_IN_EXT_DMD.SD_PULSE.B_NAME",
          .rmt_active = "IFACE_OUT_EXT_DMD.RMT_DMD_ACTIVE.B_NAME",
          .present = "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME",
          .both_or = "EXT_DMD_R_L.EXT_BOTH.OR",
          .arrived = "EXT_DMD_RAMP.DEMAND.P_LIM_4",
          .extra_cancel = {"EXT_DMD_RAMP.P_RESETTING.LATCH", "NOT_ENBL.NOT"},
          .extra_m1_reset = {"EXT_DMD_RAMP.P_RESETTING.LATCH"},
          .third_select = true,
          .sample_spare = true,
          // _R160_TASK_90, after the demand's enable and before its ramp.
          .q160 = {RateGroup::R160, 90, 200},
          .q80 = {RateGroup::R80, 9, 310}});
}
