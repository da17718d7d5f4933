// CASC_ENTRD: the entered cascade setpoint. A value entered on the service
// tool is taken on the go command when it lies within the setpoint range (an
// invalid entry is set back to the last taken value after a while); a value
// received on Modbus link 1 becomes the target once it has stood unchanged
// for the link's delay, or at once on its go-to coil. Either go-to cancels
// the other; the entered move ends on reaching the target, raise, lower, a
// trip, tracking, remote selection and a change of the Modbus scale.
#include "application/common/family_entrd.h"
#include "executive/registry.h"

namespace {

void declare_CASC_ENTRD(AppDecl& app) {
  family_entrd::declare(app, {.sheet = "CASC_ENTRD",
                              .entered = "ENTR_CASC_SP",
                              .min = "CASC_SETPT.MIN_SETPT.A_NAME",
                              .max = "CASC_SETPT.MAX_SETPT.A_NAME",
                              .scale_change = "MOD_SCALE.CAS_CHG_OS.ONE_SHOT",
                              .link_alarm = "IFACE_IN_CASC.MOD_LINK_ALARM.B_NAME",
                              .tun_ok = "IFACE_IN_CASC.CAS_TUN_OK.B_NAME",
                              .modbus_z = "M1_AW3_Z",
                              .modbus = "MOD_SCALE.CASC_MOD1.DIVIDE",
                              .aw_dly = "MOD.AW_DLY.A_NAME",
                              .mod_go = "MOD_BW.BW_CMD.SEL_29",
                              .go_coil_first = false,
                              .use_mod1 = "RMT_LOCAL.ANY_MOD_EN.OR",
                              .scale_sample = "MOD_SCALE.CAS_RST_OR.OR",  // also after a change of the scale
                              .msg_pwr_up = "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT",
                              .lk1_nt_pls = "ALARMS.LK1_NT_PLS.ONE_SHOT",
                              .resets = {"SHUTDOWNS.ANY_SD.B_NAME", "IFACE_OUT_CASC.REM_CAS_SEL.B_NAME",
                                         "CASC_RATE.EN_TRACK.AND", "CASC_R_L.RSE_OR_LWR.OR", "AT_ENTRED.AND",
                                         "MOD_SCALE.CAS_CHG_OS.ONE_SHOT"},
                              .spare_first = true,
                              .present = "CASC_SETPT.SETPT_Z.ZMINUS1",  // the setpoint of the last frame
                              .spare_select = false,
                              .q160 = {RateGroup::R160, 15, 3400},  // after the rates
                              .q80 = {RateGroup::R80, 3, 3900},     // last
                              .arrived = "CASC_SETPT.SETPT.P_LIM_3"});
}

}  // namespace

TC_REGISTER_SHEET(CASC_ENTRD, "aux_control", declare_CASC_ENTRD);
