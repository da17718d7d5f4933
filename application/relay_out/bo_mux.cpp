// Sheet BO_MUX: what the relay outputs can follow. The relay-state list
// SEL_STATES (10 ms) gathers the 80 relay-function states, entry n for relay
// function n, from constants, the list's own saved inputs and the tags of
// this sheet (named copies of other sheets' status signals, each written in
// its source's rate group and read here through its transfer slot); the
// level-switch list SEL_LSW (80 ms) gathers the 35 analog values a relay's
// level switch can watch.
#include <initializer_list>
#include <string>

#include "blocks/bool_list.h"
#include "blocks/device_link.h"
#include "blocks/inverted_gate.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

// Source of each relay-state entry 1 ... 80: a pin, or a constant (0 or 1),
// or the list's own saved input (IN_31 ... IN_34, IN_48).
struct StateEntry {
  const char* source;  // null: constant or saved input
  int constant;        // -1: the list's saved input
};

constexpr int kSaved = -1;

constexpr StateEntry kStateEntries[80] = {
    {nullptr, 0},                                    // 1 --- Not Used ---
    {"BO_MUX.TRIPPED.B_NAME", 0},                    // 2
    {"BO_MUX.TRIP_RLY.B_NAME", 0},                   // 3
    {"BO_MUX.ALARM.B_NAME", 0},                      // 4 (40 ms)
    {"BO_MUX.ALARM_R.B_NAME", 0},                    // 5 (40 ms)
    {nullptr, 1},                                    // 6 Control Status OK
    {"BO_MUX.OSPD_TRIP.B_NAME", 0},                  // 7
    {"BO_MUX.OSPD_TEST.B_NAME", 0},                  // 8 (80 ms)
    {"IN_CNTL_PID.SPD_PID_CTRL.B_NAME", 0},          // 9
    {"BO_MUX.RMT_ENBLD.B_NAME", 0},                  // 10 (80 ms)
    {"BO_MUX.RMT_CTRL.B_NAME", 0},                   // 11 (80 ms)
    {"SPDC.UNDER_SPD.B_SW", 0},                      // 12 (160 ms)
    {"BO_MUX.AUTO_HALT.B_NAME", 0},                  // 13 (80 ms)
    {"BO_MUX.ON_LINE.B_NAME", 0},                    // 14
    {"BO_MUX.LOCAL_MODE.B_NAME", 0},                 // 15 (160 ms)
    {"BO_MUX.FREQ_ARMD.B_NAME", 0},                  // 16 (80 ms)
    {"BO_MUX.ISOCH_CTRL.B_NAME", 0},                 // 17
    {"BO_MUX.SYNC_EN.B_NAME", 0},                    // 18 (80 ms)
    {"BO_MUX.SYNC_LDSHR.B_NAME", 0},                 // 19 (80 ms)
    {"BO_MUX.LD_SHR.B_NAME", 0},                     // 20 (80 ms)
    {"BO_MUX.CASC_ENBLD.B_NAME", 0},                 // 21 (80 ms)
    {"BO_MUX.CASC_ACTIV.B_NAME", 0},                 // 22 (160 ms)
    {"BO_MUX.RMTCASC_EN.B_NAME", 0},                 // 23 (80 ms)
    {"BO_MUX.RMTCAS_ACT.B_NAME", 0},                 // 24 (160 ms)
    {"BO_MUX.AUX_ENBLD.B_NAME", 0},                  // 25 (80 ms)
    {"BO_MUX.AUX_ACTIVE.B_NAME", 0},                 // 26
    {"BO_MUX.AUX_CTRL.B_NAME", 0},                   // 27
    {"BO_MUX.RMT_AUX_EN.B_NAME", 0},                 // 28 (80 ms)
    {"BO_MUX.RMTAUX_ACT.B_NAME", 0},                 // 29 (80 ms)
    {"BO_MUX.STARTED.B_NAME", 0},                    // 30 (80 ms)
    {nullptr, kSaved},                               // 31 Spare 31
    {nullptr, kSaved},                               // 32
    {nullptr, kSaved},                               // 33
    {nullptr, kSaved},                               // 34
    {"IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", 0},        // 35
    {"MOD.MOD1.BW_V_41", 0},                         // 36 (160 ms; no relay reads it)
    {"BO_MUX.RST_PLS.B_NAME", 0},                    // 37 (80 ms)
    {"BO_MUX.OPN_GEN.B_NAME", 0},                    // 38 (80 ms)
    {"FORWARD_EN.ENABLED.LATCH_R", 0},               // 39 (80 ms)
    {"FORWARD_EN.ACTIVE.B_ACTION", 0},               // 40 (80 ms)
    {"BO_MUX.CASC_CTRL.B_NAME", 0},                  // 41 (160 ms)
    {"BO_MUX.READY_TO_START.AND", 0},                // 42 (80 ms)
    {nullptr, 0},                                    // 43 Spare 43
    {nullptr, 0},                                    // 44 Spare 44
    {"BO_MUX.BO_OTH_OK.B_NAME", 0},                  // 45
    {"BO_MUX.RMT_KW_ENABLED.B_NAME", 0},             // 46 (80 ms)
    {"BO_MUX.RMT_KW_CTRL.B_NAME", 0},                // 47 (80 ms)
    {nullptr, kSaved},                               // 48 Manual Relay Control
    {"IFACE_OUT_ISOL.AUTO_ENBLED.B_NAME", 0},        // 49 (20 ms)
    {"BO_MUX.LP_LIMITER_IN_CTRL.B_NAME", 0},         // 50 (40 ms)
    {"BO_MUX.EXT_ADM_CTRL_ENBLD.B_NAME", 0},         // 51 (80 ms)
    {"BO_MUX.EXT_ADM_CTRL_ACTIVE.B_NAME", 0},        // 52
    {"BO_MUX.EXT_ADM_PID_IN_CTRL.B_NAME", 0},        // 53
    {"BO_MUX.RMT_EXT_ADM_SP_ENBLD.B_NAME", 0},       // 54 (80 ms)
    {"BO_MUX.RMT_EXT_ADM_SP_ACTV.B_NAME", 0},        // 55 (80 ms)
    {"BO_MUX.INL_PRES_CTRL_ENBLD.B_NAME", 0},        // 56 (80 ms)
    {"BO_MUX.INL_PRES_CTRL_ACTIVE.B_NAME", 0},       // 57
    {"BO_MUX.INL_PRES_PID_IN_CTRL.B_NAME", 0},       // 58
    {"BO_MUX.RMT_INL_SP_ENBLD.B_NAME", 0},           // 59 (80 ms)
    {"BO_MUX.RMT_INL_SP_ACTIVE.B_NAME", 0},          // 60 (80 ms)
    {"BO_MUX.EXH_CTRL_ENBLD.B_NAME", 0},             // 61 (80 ms)
    {"BO_MUX.EXH_CTRL_ACTIVE.B_NAME", 0},            // 62
    {"BO_MUX.EXH_PID_IN_CTRL.B_NAME", 0},            // 63
    {"BO_MUX.RMT_EXH_SP_ENBLD.B_NAME", 0},           // 64 (80 ms)
    {"BO_MUX.RMT_EXH_SP_ACTIVE.B_NAME", 0},          // 65 (80 ms)
    {"BO_MUX.PRIORITY_SEL.B_NAME", 0},               // 66
    {"BO_MUX.ALT_MODE_ENABLED.B_NAME", 0},           // 67
    {"ALARMS.ALM_128.B_ALARM", 0},                   // 68 (40 ms)
    {"BO_MUX.PRIORITY_ACTIVE.B_NAME", 0},            // 69
    {"BO_MUX.EXT_ADM_IN_FLT.B_NAME", 0},             // 70 (20 ms)
    {"BO_MUX.INLET_PRES_IN_FLT.B_NAME", 0},          // 71 (20 ms)
    {"BO_MUX.EXH_PRES_IN_FLT.B_NAME", 0},            // 72 (20 ms)
    {"CNFG_SPEED.ZERO_SPEED.AND", 0},                // 73 (40 ms)
    {"IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME", 0},  // 74 extraction demand in control
    {"IFACE_OUT_EXT_DMD.RMT_DMD_IN_CONTROL.B_NAME", 0},  // 75 (80 ms) remote extraction demand
    {nullptr, 0},                                    // 76 Spare_76
    {nullptr, 0},                                    // 77
    {nullptr, 0},                                    // 78
    {nullptr, 0},                                    // 79
    {nullptr, 0},                                    // 80
};

// The level-switch values 2 ... 30: the tag of each and the value it copies,
// the same value the analog-output function of that meaning offers (entries
// 1, 10, 11, 31 ... 35 are the list's saved input and constants).
struct LevelEntry {
  const char* tag;     // null: saved input or constant
  const char* source;
};

constexpr LevelEntry kLevelSources[35] = {
    {nullptr, nullptr},  // 1 --- Not Used ---: saved input IN_1
    {"LSW_ACTUAL_SPEED", "AO_MUX.SPEED.A_NAME"},  // 2
    {"LSW_SPEED_SETPOINT", "AO_MUX.SPD_SETPT.A_NAME"},  // 3
    {"LSW_KW_INPUT", "AO_MUX.KW_UNIT_LOAD_NAME.A_NAME"},  // 4
    {"LSW_SYNC_LOAD_SHARE_INPUT", "AO_MUX.LD_SHARE.A_NAME"},  // 5
    {"LSW_CASCADE_INPUT", "AO_MUX.CASC_IN_NAME.A_NAME"},  // 6
    {"LSW_CASCADE_SETPOINT", "AO_MUX.CASC_SETPT.A_NAME"},  // 7
    {"LSW_AUXILIARY_INPUT", "AO_MUX.AUX_INPUT.A_NAME"},  // 8
    {"LSW_AUXILIARY_SETPOINT", "AO_MUX.AUX_SETPT.A_NAME"},  // 9
    {nullptr, nullptr},  // 10 Spare 10
    {nullptr, nullptr},  // 11 Spare 11
    {"LSW_HP_VALVE_LIMITER", "AO_MUX.VALVE_LMT_NAME.A_NAME"},  // 12
    {"LSW_LSS_VALUE", "AO_MUX.LSS_VALUE.A_NAME"},  // 13
    {"LSW_HP_VALVE_DEMAND_OUTPUT", "AO_MUX.HP_DMD.A_SW"},  // 14
    {"LSW_HP2_VALVE_DEMAND_OUTPUT", "AO_MUX.HP2_DMD.A_SW"},  // 15
    {"LSW_INLET_PRESSURE", "AO_MUX.INLET_PRES_NAME.A_NAME"},  // 16
    {"LSW_EXHAUST_PRESSURE", "AO_MUX.EXHAUST_PRES.A_NAME"},  // 17
    {"LSW_CUSTOMER_MONITOR_1", "AO_MUX.SIG_MON_1.A_NAME"},  // 18
    {"LSW_CUSTOMER_MONITOR_2", "AO_MUX.SIG_MON_2.A_NAME"},  // 19
    {"LSW_CUSTOMER_MONITOR_3", "AO_MUX.SIG_MON_3.A_NAME"},  // 20
    {"LSW_LP_VALVE_LIMITER", "IFACE_OUT_VLV.LP_LMT.A_NAME"},  // 21
    {"LSW_LP_VALVE_DEMAND", "AO_MUX.LP_DMD.A_SW"},  // 22
    {"LSW_S_DEMAND", "AO_MUX.S_TERM_DEMAND.A_NAME"},  // 23
    {"LSW_EXTR_ADM_INPUT", "AO_MUX.EXT_ADM.A_NAME"},  // 24
    {"LSW_EXTR_ADM_SETPOINT", "AO_MUX.EXT_ADM_SP.A_NAME"},  // 25
    {"LSW_P_DEMAND", "AO_MUX.P_TERM_DEMAND.A_NAME"},  // 26
    {"LSW_INLET_PRESSURE_SETPOINT", "AO_MUX.INLET_PRESS_SP.A_NAME"},  // 27
    {"LSW_Q_DEMAND", "AO_MUX.Q_TERM_DEMAND.A_NAME"},  // 28
    {"LSW_EXHAUST_PRESSURE_SETPOINT", "AO_MUX.EXH_PRESS_SP.A_NAME"},  // 29
    {"LSW_R_DEMAND", "AO_MUX.R_TERM_DEMAND.A_NAME"},  // 30
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr},  // 31 ... 35 Spare_31 ... Spare_35
};

// A tag: a named copy (BName) of another sheet's status signal. A row that
// names a place (rate group, task function, key) starts a new sequence there;
// one without follows the block declared before it.
struct Tag {
  const char* name;
  const char* source;
  RateGroup group = RateGroup::R10;
  int task_fn = 0;  // 0: after the previous block
  int key = 0;
};

void tags(SheetDecl& s, PassSeq& q, std::initializer_list<Tag> rows) {
  for (const Tag& t : rows) {
    if (t.task_fn != 0) q = {t.group, t.task_fn, t.key};
    s.add<BName>(t.name, q, {t.source});
  }
}

TC_SHEET(BO_MUX, "relay_out") {
  constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                      R160 = RateGroup::R160;

  // 10 ms tags, _R10_TASK_23, around the frequency-control tag.
  PassSeq q{R10, 23, 140};
  tags(s, q,
       {{"ON_LINE", "SPD_DYN.SW_DYN.B_SW"},
        {"ISOCH_CTRL", "FREQ.ISOCH_CTRL.OR", R10, 23, 150},
        {"AUX_ACTIVE", "AUX_ACTIVE.USE_AUX.AND", R10, 23, 160},
        {"BO_OTH_OK", "SHUTDOWNS.NOT_SD.NOT"},
        {"EXT_ADM_PID_IN_CTRL", "IN_CNTL_PID.DLY_EXT_CNTRL.DELAY"},
        {"INL_PRES_PID_IN_CTRL", "IN_CNTL_PID.INL_DLY.DELAY"},
        {"EXH_PID_IN_CTRL", "IN_CNTL_PID.EXH_DLY.DELAY"},
        {"PRIORITY_SEL", "RATIO_LIM_PRIORITY.MODE_PRIO_SEL.B_MUX_N_1"},
        {"ALT_MODE_ENABLED", "RATIO_LIM.RATIO_LIM2.ALT_MODE_ACT"}});
  s.add<BNameAnd>("PRIORITY_ACTIVE", q, {"RATIO_LIM.RATIO_LIM2.MAP_LIMITD", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"});

  // The relay-state list, _R10_TASK_24: after the speed-PID in-control
  // indication, before the board relays.
  q = {R10, 24, 800};
  auto& states = s.add<BoolList<80>>("SEL_STATES", q);
  for (int n = 1; n <= 80; ++n) {
    const StateEntry& e = kStateEntries[n - 1];
    PinB& in = states.IN[static_cast<std::size_t>(n - 1)];
    if (e.source != nullptr)
      s.wire(in, e.source);
    else if (e.constant == kSaved)
      s.tunable(in, false, {.write_level = 2});
    else
      s.wire(in, e.constant);
  }

  tags(s, q,
       {// 10 ms: the process controllers in control, after their activation.
        {"EXT_ADM_CTRL_ACTIVE", "EXT_ACTIVE.EXT_EN_CTL.AND", R10, 8, 400},
        {"INL_PRES_CTRL_ACTIVE", "INL_ACTIVE.INL_EN_CTL.AND", R10, 12, 40},
        {"EXH_CTRL_ACTIVE", "EXH_ACTIVE.EXH_EN_CTL.AND", R10, 13, 30},
        // 20 ms, _R20_TASK_11, after the interface copies of the same faults
        // and the network's port: the process inputs' faults.
        {"EXH_PRES_IN_FLT", "AI_MUX.SIM_EXH_FLT_SW.B_SW", R20, 11, 300},
        {"EXT_ADM_IN_FLT", "AI_MUX.SIM_EXT_FLT_SW.B_SW"},
        {"INLET_PRES_IN_FLT", "AI_MUX.SIM_INL_FLT_SW.B_SW"},
        // 40 ms tags, _R40_TASK_10: the summary alarm and its inverse, and the
        // LP limiter's in-control flag.
        {"ALARM", "ALARMS.BLINK.B_SW", R40, 10, 500}});
  s.add<Not>("REV_ALM", q, {"ALARMS.BLINK.B_SW"});
  tags(s, q,
       {{"ALARM_R", "REV_ALM.NOT"},
        {"LP_LIMITER_IN_CTRL", "IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME"},
        // 80 ms tags.
        {"AUTO_HALT", "AUTO_SEQ.HALT.AND", R80, 13, 280},
        {"AUX_ENBLD", "AUX_ENBL.AUX_EN.B_SW", R80, 13, 290},
        {"CASC_ENBLD", "IFACE_OUT_CASC.ENABLED.B_NAME", R80, 13, 300},
        {"FREQ_ARMD", "FREQ.FREQ_ARMD.B_SW", R80, 14, 120},
        {"EXT_ADM_CTRL_ENBLD", "EXT_ENBL.EXT_EN.B_SW", R80, 14, 900},
        {"INL_PRES_CTRL_ENBLD", "INL_ENBL.INL_EN.B_SW"},
        {"EXH_CTRL_ENBLD", "EXH_ENBL.EXH_EN.B_SW", R80, 15, 300},
        {"OSPD_TEST", "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", R80, 16, 300},
        {"RMT_CTRL", "REMOTE.REM_SEL.AND"},
        {"RMTCASC_EN", "RMT_CAS_EN.ENABLED.LATCH_R"},
        {"RMT_AUX_EN", "RMT_AUX_EN.ENABLED.LATCH_R"},
        {"RMTAUX_ACT", "IFACE_OUT_AUX.RMT_AUX_ACTIVE.B_NAME"}});
  s.add<AndInv<0b10, 2>>("READY_TO_START", q, {"SPDC.A00_STEP.SFC_STEP", "START.STRT_IH.LATCH1"});
  tags(s, q,
       {// After the controlled stop's breaker-open command.
        {"OPN_GEN", "CNTRL_STOP.OR_OPEN.OR", R80, 19, 1600},
        {"RMT_ENBLD", "RMT_ENBL.ENABLED.LATCH_R", R80, 17, 300},
        {"STARTED", "START.RUN_CMD.LATCH_R"}});
  s.add<OneShot>("RST_PLS2", q, {"RESET.RST_OR.OR", 2.0, 0});
  tags(s, q,
       {{"RST_PLS", "RST_PLS2.ONE_SHOT"},
        {"RMT_KW_ENABLED", "RMT_ENBL.ENABLED_KW.LATCH_R"},
        {"RMT_KW_CTRL", "RMT_ENBL.REM_SEL.AND"},
        {"RMT_INL_SP_ENBLD", "RMT_INL_EN.ENABLED.LATCH_R"},
        {"RMT_INL_SP_ACTIVE", "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"},
        {"RMT_EXH_SP_ENBLD", "RMT_EXH_EN.ENABLED.LATCH_R"},
        {"RMT_EXH_SP_ACTIVE", "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"},
        {"RMT_EXT_ADM_SP_ENBLD", "RMT_EXT_EN.ENABLED.LATCH_R"},
        {"RMT_EXT_ADM_SP_ACTV", "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}});

  // The level-switch values, then the list, _R80_TASK_17, after the tags.
  for (const LevelEntry& e : kLevelSources)
    if (e.tag != nullptr) s.add<AName>(e.tag, q, {e.source});
  auto& levels = s.add<RealList<35>>("SEL_LSW", q);
  for (int g = 1; g <= 35; ++g) {
    PinR& in = levels.IN[static_cast<std::size_t>(g - 1)];
    if (g == 1)
      s.constant(in, 0.0);
    else if (kLevelSources[g - 1].tag != nullptr)
      s.wire(in, std::string("BO_MUX.") + kLevelSources[g - 1].tag + ".A_NAME");
    else
      s.wire(in, 0.0);
  }

  // 160 ms, _R160_TASK_24: cascade control active (the control-sequence
  // chart in B02 or B03, formed by RCLTR), the cascade PID in control (the
  // speed PID in control while cascade is active), the local interface mode
  // (remote not selected on the previous pass) and the remote cascade
  // setpoint active (chart step B03); the relay-state list takes them at 10 ms.
  tags(s, q, {{"CASC_ACTIV", "RCLTR.OR_CASCADE.OR", R160, 24, 100}});
  s.add<And<2>>("SPD_CASC", q, {"IN_CNTL_PID.SPD_PID_CTRL.B_NAME", "CASC_ACTIV.B_NAME"});
  tags(s, q, {{"CASC_CTRL", "SPD_CASC.AND"}});
  s.add<Not>("NOT_REMOTE", q, {"RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B"});
  tags(s, q, {{"LOCAL_MODE", "NOT_REMOTE.NOT"}, {"RMTCAS_ACT", "SPDC.B03_STEP.SFC_STEP"}});

  // Flags computed elsewhere, each in its source's task function right after
  // the source: whether the HP valve limiter wins the HP select (after the
  // speed-PID in-control flag), load sharing in control, the synchronizer's
  // enable latch, synchronizer or load sharing in control.
  tags(s, q, {{"VLVLMT_CTL", "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", R10, 24, 700}});
  // The auxiliary PID in control: it wins the S select, through the same
  // 0.5 s pick-up and drop-out delay as the speed PID's in-control flag.
  auto& aux_dly = s.add<Delay>("DLY_LSS2", q, {"IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME"});
  s.tunable(aux_dly.DLY_TIME, 0.5, 0, 3);
  s.tunable(aux_dly.NEG_DTIME, 0.5, 0, 3);
  tags(s, q,
       {{"AUX_CTRL", "DLY_LSS2.DELAY"},
        {"LD_SHR", "LOAD_SHARE.LS_CTRL.AND", R80, 16, 101},
        {"SYNC_EN", "SYNC.ENABLED.LATCH_R", R80, 12, 385},
        {"SYNC_LDSHR", "SYNC_SEL.SYNCLDSHR.OR", R80, 50, 305}});
}

}  // namespace
