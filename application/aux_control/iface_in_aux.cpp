// IFACE_IN_AUX: the auxiliary controller's inputs. Copies of contacts,
// breaker and speed-control signals (10 ms), the process value (20 ms),
// Modbus coils and sequencing pulses (80 ms), configuration and the operator's
// settings (160 ms); the service tool's momentary commands (raise and lower,
// tuner start, abort and accept, tuner response) and the display-only gauge
// and trend settings.
#include "application/common/iface.h"
#include "application/common/settings.h"
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

struct Copy {
  const char* name;
  const char* source;
};

template <class T> void copies(SheetDecl& s, PassSeq& q, std::initializer_list<Copy> list) {
  for (const Copy& c : list) s.add<T>(c.name, q, {c.source});
}

TC_SHEET(IFACE_IN_AUX, "aux_control") {
  // _R10_TASK_20, after the speed path's feedback selection: the valve
  // feedback the droop and the PID's select feedback use.
  PassSeq q{RateGroup::R10, 20, 4100};
  s.add<AName>("FEEDBACK", q, {"IFACE_IN_SPEED.S_FDBK_CNFG.A_SW"});

  // _R10_TASK_32, before the activation and the output copies.
  q = {RateGroup::R10, 32, 100};
  copies<BName>(s, q,
                {{"ANY_SD", "SHUTDOWNS.ANY_SD.B_NAME"},
                 {"AUX_ENBL_DI", "BI_MUX.AUX_ENBL_CONT.B_NAME"},
                 {"AUX_LWR_CONT", "BI_MUX.AUX_LWR_CONT.B_NAME"},
                 {"AUX_RAISE_CONT", "BI_MUX.AUX_RAISE_CONT.B_NAME"},
                 {"RMT_AUX_EN_DI", "BI_MUX.RMT_AUX_ENBL_CONT.B_NAME"},
                 {"FEEDBACK1", "IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME"},
                 {"GEN_OP_PLS", "BRKR_LOGIC.GEN_OP_PLS.AND"},
                 {"TIE_OP_PLS", "BRKR_LOGIC.TIE_OP_PLS.AND"},
                 {"GEN_BRKR", "BI_MUX.GEN_BRKR_CONT.B_NAME"},
                 {"UTIL_TIE", "BI_MUX.UTL_BRKR_CONT.B_NAME"},
                 {"ISOCH", "FREQ.ISOCH.AND"},
                 {"ISOCH_CTRL", "IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"},
                 {"MAN_ENABLED", "IFACE_OUT_MAN.ENABLED.B_NAME"},
                 {"SD_PULSE", "SHUTDOWNS.SD_SHOOT.ONE_SHOT"}});

  // _R20_TASK_10, first: the process value and its fault.
  q = {RateGroup::R20, 10, 100};
  s.add<BName>("AUX_PV_FLT", q, {"AI_MUX.AUX_PV_FLT.B_NAME"});
  s.add<AName>("AUX_INPUT", q, {"AI_MUX.AUX_PV.A_NAME"});

  // _R20_TASK_13: the remote setpoint input and its fault.
  q = {RateGroup::R20, 13, 300};
  s.add<BName>("RMT_AUX_FLT", q, {"AI_MUX.RMT_AUX1_FLT.B_NAME"});
  s.add<AName>("RMT_AUX_SP", q, {"AI_MUX.RMT_AUX_SP.A_NAME"});

  // _R40_TASK_11: the tuner's start, abort and accept commands (1 s each).
  q = {RateGroup::R40, 11, 103};
  auto& anlyz = s.add<HmiVal<3, 1>>("ANLYZ", q);
  iface::momentary(s, anlyz.IN, {"QT_ENBL_OPTI", "QT_ABORT_OPTI", "QT_ACCPT_GAINS"});

  // _R80_TASK_18, after the network pins: Modbus link 1 coils, sequencing
  // pulses and the display's raise and lower.
  q = {RateGroup::R80, 18, 500};
  copies<BName>(s, q,
                {{"MOD_AUX_DIS", "MOD_BW.BW_CMD.SEL_32"},
                 {"MOD_AUX_ENBL", "MOD_BW.BW_CMD.SEL_31"},
                 {"AUX_LWR_MOD", "MOD_BW.BW_CMD.SEL_33"},
                 {"AUX_RSE_MOD", "MOD_BW.BW_CMD.SEL_34"},
                 {"BW_RMT_AUX_EN", "MOD_BW.BW_CMD.SEL_35"},
                 {"BW_RMT_AUX_DIS", "MOD_BW.BW_CMD.SEL_36"},
                 {"MOD_AUX_ENTRD_GO_TO", "MOD_BW.BW_CMD.SEL_37"},
                 {"STEP_NSD", "SPDC.Z01_STEP.SFC_STEP"},
                 {"EM_MIN", "SPDC.EMERG_MIN.OR"},
                 {"PWR_UP_RST", "RESET.PWR_UP_RST.ONE_SHOT"},
                 {"MSG_PWR_UP_RST", "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT"},
                 {"SD_CLEAR", "IFACE_OUT_START.SD_CLEAR.B_NAME"},
                 {"AUX_RSE", "RSE_LWR.OUT_1"},
                 {"AUX_LWR", "RSE_LWR.OUT_2"},
                 {"RMT_SPD_PLS_ENABL", "RMT_ENBL.PLS_ENABL.B_ACTION"},
                 {"CASC_PLS_ENABL", "CASC_ENBL.PLS_ENABL.B_ACTION"}});

  // _R160_TASK_58, first: configuration, signals of other sheets and the
  // operator's settings.
  q = {RateGroup::R160, 58, 100};
  copies<BName>(s, q,
                {{"USE_AUX", "CNFG_AUX.CONFIG_B.LIST_1"},
                 {"INVERT_AUX", "CNFG_AUX.CONFIG_B.LIST_3"},
                 {"AUX_CTRL_EN", "CNFG_AUX.CONFIG_B.LIST_4"},
                 {"GEN_SET", "CNFG_OPERATE.USE_GEN.B_NAME"},
                 {"GEN_OPEN_AUX_DIS", "CNFG_AUX.GEN_OPEN_AUX_DIS.B_NAME"},
                 {"TIE_OPEN_AUX_DIS", "CNFG_AUX.TIE_OPEN_AUX_DIS.B_NAME"},
                 {"AUX_RMT", "CNFG_AUX.RMT_SP_USED.B_SW"}});
  copies<AName>(s, q,
                {{"MAX_AUX_SETPT", "CNFG_AUX.CONFIG_A.LIST_2"},
                 {"MIN_AUX_SETPT", "CNFG_AUX.CONFIG_A.LIST_1"},
                 {"SP_INI", "CNFG_AUX.CONFIG_A.LIST_3"},
                 {"AUX_RATE", "CNFG_AUX.SP_RATE.A_NAME"},
                 {"RMT_MAX_RATE", "CNFG_AUX.RMT_MAX_RATE.A_NAME"},
                 {"DROOP", "CNFG_AUX.DROOP.A_NAME"}});
  s.add<IName>("AUX_INPUT_INT", q, {"CNFG_AUX.INPUT.I_NAME"});
  copies<AName>(s, q,
                {{"AUX_AI_MAX", "AI_MUX.AUX_MAX.A_NAME"},
                 {"AUX_AI_MIN", "AI_MUX.AUX_MIN.A_NAME"},
                 {"RMT_AUX_AI_MAX", "AI_MUX.RMT_AUX_SP_MAX.A_NAME"},
                 {"RMT_AUX_AI_MIN", "AI_MUX.RMT_AUX_SP_MIN.A_NAME"}});
  copies<BName>(s, q,
                {{"ENBL_CONT_USED", "BI_MUX.BI_FUNC_USED.OUT_24"},
                 {"USE_MOD1", "RMT_LOCAL.ANY_MOD_EN.OR"},
                 {"MOD_LINK_ALARM", "ALARMS.ANY_MOD1_ALM.AND"},
                 {"MOD_LK1_NT_PLS", "ALARMS.LK1_NT_PLS.ONE_SHOT"},
                 {"AUX_CHG_OS", "MOD_SCALE.AUX_CHG_OS.ONE_SHOT"},
                 {"AUX_RST_OR", "MOD_SCALE.AUX_RST_OR.OR"}});
  copies<AName>(s, q,
                {{"MOD_AUX_ENTRD_SCALE", "MOD_SCALE.AUX_MOD1.DIVIDE"}, {"AUX_ENTRD_AW_DLY", "MOD.AW_DLY.A_NAME"}});
  copies<BName>(s, q,
                {{"INITIAL_LOAD_STEP", "LOAD.A01_STEP.SFC_STEP"},
                 {"IN_CRIT", "CRIT_SPD.IN_CRIT.OR"},
                 {"SEL_CONT", "RMT_LOCAL.SEL_CONT.B_SW"},
                 {"REMOTE", "RMT_LOCAL.DSBL_DI.NOT"},
                 {"STEP_RMT_AUX", "SPDC.B05_STEP.SFC_STEP"}});
  s.add<AName>("SW_AUXSET", q, {0});
  settings::booleans(s, q,
                    {{"AUX_DIS", "QT_AUX_DIS", 1},
                     {"AUX_ENB", "QT_AUX_ENB", 1},
                     {"AUX_TUN_OK", "QT_AUX_TUN_OK", 1},
                     {"HOLD_CHANGES", "QT_HOLD_CHANGES", 2},
                     {"HOLD_CHANGES_RMT", "QT_HOLD_CHANGES_RMT", 2},
                     {"RMT_AUX_DIS", "QT_RMT_AUX_DIS", 1},
                     {"RMT_AUX_ENBL", "QT_RMT_AUX_ENBL", 1}});
  settings::reals(s, q,
                 {{"FAST_RATE_DLY", 3, 0, 100, "QT_FAST_RATE_DLY"},
                  {"OPID_DRP_MV", 5, 0, 100, "QT_DRP_LMT"},
                  {"OPID_PRC_MV", 10, -100, 100, "QT_PRC_LMT"},
                  {"PID_MIN", 0, 0, 50, "QT_PID_MIN"},
                  {"RMT_DB", 0, 0, 500, "QT_RMT_DB"},
                  {"THRESH_CTRL", 100, 0, 110, "QT_THRESH_CTRL"},
                  {"THRESH_LIM", 10, 0, 110, "QT_THRESH_LIM"}});
  // The display's raise and lower (held 60 s) and the tuner response
  // commands (held 100 s), cleared by this group.
  auto& rl = s.add<HmiVal<2, 60>>("RSE_LWR", q);
  iface::momentary(s, rl.IN, {"QT_AUX_RSE", "QT_AUX_LWR"});
  auto& fs = s.add<HmiVal<2, 100>>("ADJ_FAST_SLOW", q);
  iface::momentary(s, fs.IN, {"QT_FS_LWR", "QT_FS_RSE"});

  // _R160_TASK_130: display-only settings: trend scale and the gauge's tick
  // step (1 ... 6: 0.01 ... 1000; any other value keeps the last).
  q = {RateGroup::R160, 130, 500};
  settings::reals(s, q,
                 {{"TREND1_Y_MAX", 100, -20000, 20000},
                  {"TREND1_Y_MIN", 0, -20000, 20000}});
  auto& tick = s.add<IName>("GAUGE_TICK_CONFIG", q);
  s.tunable(tick.IN, 3, 1, 6);
  s.add<AMuxN1<6>>("TICK_CONFIG", q, {"GAUGE_TICK_CONFIG.I_NAME", 0.01, 0.1, 1, 10, 100, 1000});
}

}  // namespace
