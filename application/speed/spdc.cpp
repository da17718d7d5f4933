// Speed-control sheet. 40 ms part: the speed reference, a ramp that moves at
// a selected rate toward one of fourteen preset targets chosen by fixed
// priority, with the conditions, the rates and the tracking rate that select
// them, the reference handed to the display, and their copies into the speed
// interface sheet. 10 ms part: the one-pass-old copy of the reference, the
// reference used at a generator-breaker opening and the minimum-speed
// detection. 80 ms part: the sequence targets of the reference, its default
// rate, restart value and lower limit, the emergency minimum and minimum-load
// requests and the online flag; and the start-sequence chart, which takes
// the turbine from shutdown through the idle levels to rated speed, holds and
// resumes the sequence, lowers back to idle, runs the overspeed test and
// follows a controlled stop; with its gate, idle hold timers, compares and
// delays. 160 ms part: the control-mode chart, which records the function
// that owns the reference (speed control, the remote setpoint or one of four
// process controllers, each with its local or remote setpoint), the idle and
// rated targets, the lagged speed, the rate tunables
// reloaded at power-up, the minimum-speed level, underspeed and the rate shown
// to the Modbus map.
#include <string>
#include <utility>
#include <vector>

#include "application/common/settings.h"
#include "application/common/chart.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/inverted_gate.h"
#include "blocks/lags.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/or_inverted.h"
#include "blocks/reference_blocks.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

void declare_start_chart(SheetDecl& s);
void declare_reference(SheetDecl& s);
void declare_targets(SheetDecl& s);
void declare_levels(SheetDecl& s);
void declare_mode_chart(SheetDecl& s);

TC_SHEET(SPDC, "speed") {
  SheetDecl& out = app.sheet("IFACE_OUT_SPEED");
  PassSeq q{RateGroup::R40, 20, 100};

  auto& rate = s.add<AMuxHss<8>>("TRACK_RATE", q);
  const char* conditions[] = {"ENTR_SETPT.IN_OVRSPD.B_SW", "REMOTE.REM_SEL_SW.B_SW", "REMOTE.N_MTCH_RTE.LATCH",
                              "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "CASC_RATE.N_MATCHED.LATCH",
                              "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME"};
  const char* values[] = {"SPDC.SW_ENTRD_O.A_SW", "REMOTE.RMT_RATE_SW.A_SW", "REMOTE.RMT_N_MTCH_RATE.A_SW",
                          "CNFG_CASC.SPD_MAX_RATE.A_NAME", "CASC_RATE.N_MTCHD.SAMP_TUNE"};
  for (std::size_t k = 0; k < 6; ++k) s.wire(rate.SEL[k], conditions[k]);
  for (std::size_t k = 0; k < 5; ++k) s.wire(rate.IN[k], values[k]);
  s.tunable(rate.IN[5], 200, 0.0099, 500);
  // Input 7 is switched by a saved constant (false), not by the service tool.
  s.constant(rate.SEL[6], 0);
  s.tunable(rate.IN[6], 200, 0.0099, 500);
  s.wire(rate.SEL[7], "IFACE_OUT_MAN.ENABLED.B_NAME");
  s.tunable(rate.IN[7], 200, 0.0099, 500);
  s.add<ICompare>("RMT_MAX_RATE_SEL", q, {"TRACK_RATE.INT_SEL", 2});
  s.add<ICompare>("RMT_N_MTCH_RATE_SEL", q, {"TRACK_RATE.INT_SEL", 3});
  s.add<ASw>("SPD_REF", q, {"IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", "MIN_REF.A_MIN", "SPEED_REF.RAMP"});
  auto& z_sp = s.block<ZMinus1>("Z_SETPOINT", RateGroup::R40);
  s.wire(z_sp.IN, "SPD_REF.A_SW");
  auto& z_rate = s.block<ZMinus1>("ZRATETRACK", RateGroup::R40);
  s.wire(z_rate.IN, "TRACK_RATE.A_MUX_HSS");

  out.add<BName>("RMT_MAX_RATE_SEL", q, {"SPDC.RMT_MAX_RATE_SEL.EQ"});
  out.add<BName>("RMT_N_MTCH_RATE_SEL", q, {"SPDC.RMT_N_MTCH_RATE_SEL.EQ"});
  out.add<AName>("SPD_REF", q, {"SPDC.SPD_REF.A_SW"});

  // The low-limit flag of the reference, with the other interface copies
  // after the limiter lags and the matched flags.
  PassSeq copies{RateGroup::R40, 20, 180};
  out.add<BName>("REF_LOW_LMT", copies, {"SPDC.SPEED_REF.P_LIM_8"});

  declare_reference(s);
  declare_targets(s);
  declare_start_chart(s);
  declare_levels(s);
  declare_mode_chart(s);
}

// The speed reference: its conditions (40 ms, before the ramp), the ramp with
// its rate selection (40 ms), and the 10 ms part.
void declare_reference(SheetDecl& s) {
  constexpr const char* ANY_SD = "SHUTDOWNS.ANY_SD.B_NAME";
  constexpr const char* ISOCH = "IFACE_IN_SPEED.ISOCH_CTRL.B_NAME";
  constexpr const char* CRIT_BAND = "CRIT_SPD.CRIT_BAND.OR";
  constexpr const char* FF_OFF = "FORWARD_EN.OFF_PLS.AND";

  // _R40_TASK_9, after the reference-in-band tests of CRIT_SPD: the target
  // conditions and the instant-move request.
  PassSeq q{RateGroup::R40, 9, 400};
  s.add<Or<3>>("ZERO_DMD", q, {ANY_SD, "Z00_STEP.SFC_STEP", "A00_STEP.SFC_STEP"});
  s.add<OneShot>("SH_ISO", q, {"IFACE_IN_SPEED.GEN_OPN.NOT", 0.5, "SYNC.MECHANICAL.NOT"});
  s.add<Or<2>>("OR_OVERRD", q, {ISOCH, "FORWARD_EN.ACTIVE.B_ACTION"});
  s.add<OneShot>("SH_LDSH", q, {"OR_OVERRD.OR", 0.32, 0});
  s.add<Or<3>>("LS_DMD", q, {"SH_LDSH.ONE_SHOT", "LOAD_SHARE.N_LS_PLS.ONE_SHOT", "LOAD_SHARE.LS_PLS.ONE_SHOT"});
  s.add<And<2>>("LS_DMD_AND", q, {"LS_DMD.OR", "GEN_LS_SNAP.B_SW"});
  s.add<Not>("NOT_ISO", q, {ISOCH});
  s.add<Or<1>>("OR_RST_DR", q, {"BRKR_LOGIC.GEN_OPEN.NOT"});
  s.add<OneShot>("SH_DROOP", q, {"NOT_ISO.NOT", 0.32, "OR_RST_DR.OR"});
  s.add<Or<4>>("OR_AUX", q, {"SH_DROOP.ONE_SHOT", "SPD_CTRL.SP_DLY.DELAY", FF_OFF, "XT_ALT_MODE.AND"});
  // A reference halted inside a critical band keeps going the way it last
  // moved: up to maximum governor, or down to the lower limit.
  s.add<Not>("NOT_UP", q, {"Z_UP.ZMINUS1_B"});
  s.add<And<3>>("L_CRIT_FRC", q, {CRIT_BAND, "A02ASTEP.SFC_STEP", "NOT_UP.NOT"});
  s.add<Or<2>>("ORFRC_LOW", q, {"LOWER.B_NAME", "L_CRIT_FRC.AND"});
  s.add<And<3>>("R_CRIT_FRC", q, {CRIT_BAND, "A02ASTEP.SFC_STEP", "Z_UP.ZMINUS1_B"});
  s.add<Or<2>>("ORFRC_RAIS", q, {"R_CRIT_FRC.AND", "RAISE.B_NAME"});
  s.add<Or<2>>("GO_MIN_LD", q, {"LOAD.A01_STEP.SFC_STEP", "GO_MINLOAD.OR"});
  s.add<Not>("NO_CAS_FLT", q, {"IFACE_IN_SPEED.CASC_PV_FLT.B_NAME"});
  s.add<And<2>>("NO_FLT_CAS", q, {"IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "NO_CAS_FLT.NOT"});
  s.add<And<2>>("ENA_STEP", q, {"IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION", "IFACE_IN_SPEED.GO_STEP_SP.OUT_1"});
  s.add<OneShot>("SPDSTEP_OS", q, {"ENA_STEP.AND", 0.04, 0});
  s.add<Or<11>>("INSTANT", q,
                {ANY_SD, "Z00_STEP.SFC_STEP", "A00_STEP.SFC_STEP", "A00ASTEP.SFC_STEP", "PLS_SPD.ONE_SHOT",
                 "LS_DMD_AND.AND", "SH_DROOP.ONE_SHOT", FF_OFF, "SH_ISO.ONE_SHOT", "SPDSTEP_OS.ONE_SHOT",
                 "CRIT_SPD.FRC_TOMIN.B_ACTION"});

  // _R40_TASK_10: the rate selection and the ramp.
  q = {RateGroup::R40, 10, 100};
  s.add<Or<5>>("TRACK_REM", q,
               {"REMOTE.REM_SEL_SW.B_SW", "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME",
                "IH_REMOTE.B_ACTION", "IFACE_OUT_MAN.ENABLED.B_NAME"});
  // Step rates of the start sequence; the highest-numbered active input wins.
  // Input 10 does not exist: it stays unselected.
  auto& rp = s.add<AMuxHss<12>>("RP_PV", q, {0});
  const char* step_sel[12] = {"A01_STEP.SFC_STEP", "A02_STEP.SFC_STEP", "A03_STEP.SFC_STEP",
                              "A04_STEP.SFC_STEP", "A05_STEP.SFC_STEP", "A06_STEP.SFC_STEP",
                              "A07_STEP.SFC_STEP", "A11_STEP.SFC_STEP", "IFACE_OUT_LOAD.RTD_LTCH.B_NAME",
                              nullptr, "A10_STEP.SFC_STEP", "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME"};
  const Src step_rate[12] = {"RT_TO_MIN.A_NAME", 0, "S_AUTOSTRT.S2.A_NAME", 0, "S_AUTOSTRT.S4.A_NAME", 0,
                             "CF_MINGRTE.A_SW", "CF_MINGRTE.A_SW", "IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.A_NAME", 0,
                             "FST_OPSD.A_MAX", "OSPD_RTE.SAMP_TUNE"};
  for (std::size_t k = 0; k < 12; ++k) {
    if (step_sel[k])
      s.wire(rp.SEL[k], step_sel[k]);
    else
      s.wire(rp.SEL[k], 0);
    s.wire(rp.IN[k], step_rate[k]);
  }
  s.add<ICompare>("CP_RATE", q, {"RP_PV.INT_SEL", 0});
  s.add<Nand<2>>("ACTIV_RATE", q, {"CP_RATE.EQ", "NO_CRITACT.NOT"});
  // The critical-band rate on a tie.
  s.add<AMax<2>>("MX_RATE", q, {"RP_PV.A_MUX_HSS", "CNFG_SETPT.CRIT_SPD_RATE.A_NAME"});
  s.add<ASw>("SW_RATE", q, {CRIT_BAND, "MX_RATE.A_MAX", "RP_PV.A_MUX_HSS"});

  // The ramp: the first true position select gives the target, the first
  // true rate select the rate (32500 rpm/s moves 1300 rpm per pass).
  auto& ref = s.add<FusedRamp<14, 5>>("SPEED_REF", q);
  s.wire(ref.DFLT_RATE, "SYNC_WINDO.A_SW");
  const char* rate_sel[5] = {"INSTANT.OR", "TRACK_REM.OR", "ACTIV_RATE.NAND", "ONLINE.AND", "EMERG_MIN.OR"};
  const char* rate_sp[5] = {nullptr, "ZRATETRACK.ZMINUS1", "SW_RATE.A_SW", "ONLINE_FST.A_SW",
                            "IFACE_IN_SPEED.EM_MINLOAD.A_NAME"};
  for (std::size_t k = 0; k < 5; ++k) {
    s.wire(ref.R_SEL[k], rate_sel[k]);
    if (rate_sp[k])
      s.wire(ref.R_SP[k], rate_sp[k]);
    else
      s.wire(ref.R_SP[k], 32500);
  }
  struct Preset {
    const char* select;
    const char* target;
  };
  const Preset presets[14] = {
      {"ZERO_DMD.OR", nullptr},
      {nullptr, nullptr},
      {"OR_TRCK_SP.OR", "RESTART.A_NAME"},
      {"SH_ISO.ONE_SHOT", "MIN_REF.A_MIN"},
      {"LS_DMD_AND.AND", "SPD_SETPT.ISOCH_LS_SETBCK_LIM.A_LIMITER"},
      {"OR_AUX.OR", "SPD_SETPT.LIM_RSTTR.A_LIMITER"},
      {"STRT_SEQ.OR", "SEL_SP.A_MUX_HSS"},
      {"ORFRC_LOW.OR", "LOWER_SP.A_SW"},
      {"ORFRC_RAIS.OR", "IFACE_IN_SPEED.MAX_GOV.A_NAME"},
      {"GO_MIN_LD.OR", "SPD_REF.MIN_LOAD.ADD"},
      {"REMOTE.REM_SEL_SW.B_SW", "RMT_SPD_KW_SW.A_SW"},
      {"ENTR_SETPT.IN_OVRSPD.B_SW", "MOD_SPD_SP.ENTRD_MUX.A_MUX_HSS"},
      {"NO_FLT_CAS.AND", "CASC_CTRL.CAS_TO_SPD.ADD"},
      {"SPDSTEP_OS.ONE_SHOT", "MOD_SPD_SP.STEP_SP_LMT.A_LIMITER"},
  };
  for (std::size_t k = 0; k < 14; ++k) {
    if (presets[k].select)
      s.wire(ref.P_SEL[k], presets[k].select);
    else
      s.wire(ref.P_SEL[k], 0);  // preset 2, the constant 0, is never selected
    if (presets[k].target) s.wire(ref.P_SP[k], presets[k].target);
  }
  // While shut down or ready to start the reference stands at or below zero.
  s.tunable(ref.P_SP[0], -1, -1, 0);
  s.wire(ref.P_SP[1], 0);
  s.wire(s.block<ZMinus1B>("Z_UP", RateGroup::R40).IN, "SPEED_REF.MOVING_UP");

  // _R10_TASK_10, before the speed PID's setpoint selection: minimum-speed
  // detection, the load-sharing snapshot permissive and the reference used at
  // a generator-breaker opening.
  q = {RateGroup::R10, 10, 250};
  auto& gt_min = s.add<ACompare>("SPD_GT_MIN", q, {"MPU.TURB_SPD.A_NAME", "MIN_LVL.SAMP_TUNE"});
  s.tunable(gt_min.HYSTER, -100, -500, 500);
  auto& gt_dly = s.add<Delay>("SPD_GT_MIN_DELAY", q, {"SPD_GT_MIN.A_COMPARE"});
  s.tunable(gt_dly.DLY_TIME, 3, 0, 10);
  s.tunable(gt_dly.NEG_DTIME, 0, 0, 10);
  s.add<LatchR>("MIN_SPEED_REACHED", q, {"SPD_GT_MIN_DELAY.DELAY", "A00_STEP.SFC_STEP"});
  s.add<And<2>>("ALLOW_SP_SNAP_LS", q, {"IFACE_IN_SPEED.TIE_OPN.NOT", "IFACE_IN_SPEED.GEN_BRKR.B_NAME"});
  s.add<BSw>("GEN_LS_SNAP", q, {"IFACE_IN_SPEED.GEN_SET.B_NAME", "ALLOW_SP_SNAP_LS.AND", 1});
  s.add<ASw>("GENOPN_SP", q,
             {"IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", "SETBACK_SP.A_NAME", "DROOP.RATED_USED.MULTIPLY"});
  // The generator-opening reference on a tie.
  s.add<AMin<2>>("MIN_REF", q, {"MN_REF.ZMINUS1", "GENOPN_SP.A_SW"});
  s.add<And<2>>("XT_ALT_MODE", q, {"RATIO_MODE.S_CTRL_MODE_NOT.NOT", "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"});
  // The ramp output of the last completed 40 ms frame, one 10 ms pass old.
  s.wire(s.block<ZMinus1>("MN_REF", RateGroup::R10).IN, "SPEED_REF.RAMP");
}

// _R80_TASK_49: the sequence targets of the reference and the signals that
// go with them.
void declare_targets(SheetDecl& s) {
  constexpr const char* REF = "IFACE_OUT_SPEED.SPD_REF.A_NAME";
  constexpr const char* MIN_GOV = "CNFG_SETPT.MIN_GOV.A_NAME";
  constexpr const char* MAX_GOV = "IFACE_IN_SPEED.MAX_GOV.A_NAME";
  constexpr const char* IDLE_1 = "IFACE_IN_SPEED.IDLE_1.A_NAME";
  constexpr const char* IDLE_2 = "IFACE_IN_SPEED.IDLE_2.A_NAME";
  constexpr const char* IDLE_3 = "IFACE_IN_SPEED.IDLE_3.A_NAME";
  constexpr const char* GEN_BRKR = "IFACE_IN_SPEED.GEN_BRKR.B_NAME";
  constexpr const char* GENSET = "SYNC.GENSET.B_NAME";
  constexpr const char* REV_PWR = "CNTRL_STOP.REV_PWR_PROT.B_NAME";
  constexpr const char* OSPD_EN = "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME";
  constexpr const char* RTD_LTCH = "IFACE_OUT_LOAD.RTD_LTCH.B_NAME";
  constexpr const char* CRIT_BAND = "CRIT_SPD.CRIT_BAND.OR";

  PassSeq q{RateGroup::R80, 49, 100};
  s.add<ACompare>("MIN_REF_EQ", q, {"NO_LOW_IDL.A_SW", REF});
  s.add<Or<2>>("BELOW_MIN", q, {"MIN_REF_EQ.A_COMPARE", "MIN_REF_EQ.A_EQUAL"});
  // Emergency minimum from the instant-minimum contact once started up.
  s.add<BName>("EXT_MIN", q, {"BI_MUX.INST_MIN_CONT.B_NAME"});
  s.add<And<3>>("EM_MINGOV", q, {"EXT_MIN.B_NAME", "SYNC.MECHANICAL.NOT", "A08_STEP.SFC_STEP"});
  s.add<And<4>>("EM_MINLOAD", q, {"EXT_MIN.B_NAME", GENSET, "A08_STEP.SFC_STEP", GEN_BRKR});
  s.add<Or<2>>("EMERG_MIN", q, {"EM_MINGOV.AND", "EM_MINLOAD.AND"});
  // Position of the reference between minimum and maximum governor.
  s.add<Subtract>("SP_RPM", q, {"SPEED_REF.RAMP", MIN_GOV});
  s.add<Subtract>("RANGE", q, {MAX_GOV, MIN_GOV});
  s.add<Divide>("RATIO", q, {"SP_RPM.SUBTRACT", "RANGE.SUBTRACT"});
  s.add<Multiply<2>>("PCT_RANGE", q, {100, "RATIO.DIVIDE"});
  s.add<ACompare>("SR_MXGGRRE", q, {"SUB_1.SUBTRACT", REF});
  s.add<ASw>("RMT_SPD_KW_SW", q,
             {"IFACE_IN_SPEED.USE_RMT_KW_SP.B_NAME", "RMT_SETPT.RMT_KW_DB.A_DEADBAND", "RMT_SETPT.RMT_DEAD.A_DEADBAND"});
  s.add<BName>("RAISE", q, {"SPD_R_L.SPD_RSE.AND"});
  s.add<And<2>>("AND_OSPD", q, {OSPD_EN, "RAISE.B_NAME"});
  s.add<BName>("LOWER", q, {"SPD_R_L.LWR.AND"});
  // Minimum load.
  s.add<And<4>>("NO_REV", q, {"Z01_STEP.SFC_STEP", GEN_BRKR, REV_PWR, GENSET});
  s.add<Or<2>>("GO_MINLOAD", q, {"EM_MINLOAD.AND", "NO_REV.AND"});
  s.add<BAction>("IH_REMOTE", q, {1, 0, "ENTR_SETPT.IN_OVRSPD.B_SW", CRIT_BAND});
  auto& low_ml = s.add<And<4>>("LOW_SP_MIN_LOAD", q);
  s.constant(low_ml.IN[0], 1);
  s.wire(low_ml.IN[1], "IFACE_IN_SPEED.GEN_SET.B_NAME");
  s.wire(low_ml.IN[2], REV_PWR);
  s.wire(low_ml.IN[3], "IFACE_IN_SPEED.DROOP_CTRL.B_NAME");
  s.add<ASw>("LOWER_LOAD", q, {"LOW_SP_MIN_LOAD.AND", "RMT_SETPT.MIN_LOAD.MULTIPLY", 0});
  s.add<ASw>("LOWER_LOAD_PCT", q, {"LOW_SP_MIN_LOAD.AND", "MIN_LOAD_PCT.MULTIPLY", 0});
  s.add<ASw>("MIN_GOV_MIN_LOAD", q, {"LOW_SP_MIN_LOAD.AND", "SPD_SETPT.RATED_MIN_LOAD.ADD", MIN_GOV});
  // Lowest value of a forced lowering; the low speed for display.
  s.add<Or<3>>("OR_MINSEL", q, {"A08_STEP.SFC_STEP", OSPD_EN, "A10_STEP.SFC_STEP"});
  s.add<ASw>("LOWER_SP", q, {"OR_MINSEL.OR", "MIN_GOV_MIN_LOAD.A_SW", IDLE_1});
  auto& qt_low = s.add<ASw>("QT_LOW", q, {"OR_MINSEL.OR", MIN_GOV});
  s.tunable(qt_low.NC, 0, -1e38, 1e38);
  // Online rates apply.
  s.add<Not>("NOT_OSPD", q, {"OR_OSPD.OR"});
  s.add<Not>("NO_CRITACT", q, {CRIT_BAND});
  s.add<Not>("NO_EMERG", q, {"EMERG_MIN.OR"});
  s.add<Not>("NO_SYNC", q, {"SPD_SETPT.SYNCH_RATE.OR"});
  s.add<Not>("Z01_STEP_NOT", q, {"Z01_STEP.SFC_STEP"});
  s.add<And<4>>("ONLINE", q, {"Z01_STEP_NOT.NOT", "SPD_DYN.SW_DYN.B_SW", "NO_SYNC.NOT", "NO_EMERG.NOT"});
  // On the way back to idle the reference snaps to the tracked speed.
  s.add<OneShot>("PLS_SPD", q, {"A11_STEP.SFC_STEP", 0.3, "N_HIGH_OR.OR"});
  s.add<Or<2>>("OR_TRCK_SP", q, {"A00ASTEP.SFC_STEP", "PLS_SPD.ONE_SHOT"});
  s.add<AName>("RESTART", q, {"SPD_SETPT.ADD_2RPM.ADD"});
  // The previous setpoint on a tie.
  s.add<AMin<2>>("SEL_MIN", q, {"NO_LOW_IDL.A_SW", "IFACE_OUT_SPEED.Z_SETPOINT.A_NAME"});
  s.add<ASw>("SW_NO_IDLE", q, {"NO_IDLE.AND", "IFACE_IN_START.SET_LOW1.A_NAME", IDLE_1});
  // Sequence target: the highest-numbered active input wins.
  auto& sel = s.add<AMuxHss<14>>("SEL_SP", q, {"IFACE_OUT_SPEED.Z_SETPOINT.A_NAME"});
  const std::pair<const char*, const char*> targets[14] = {
      {"A01_STEP.SFC_STEP", "NO_LOW_IDL.A_SW"},
      {"A02_STEP.SFC_STEP", IDLE_1},
      {"A03_STEP.SFC_STEP", IDLE_2},
      {"A04_STEP.SFC_STEP", IDLE_2},
      {"A05_STEP.SFC_STEP", IDLE_3},
      {"A06_STEP.SFC_STEP", IDLE_3},
      {"A07_STEP.SFC_STEP", "RATED_SELD.A_SW"},
      {"A10_STEP.SFC_STEP", MAX_GOV},
      {"A11_STEP.SFC_STEP", "SW_NO_IDLE.A_SW"},
      {OSPD_EN, "IFACE_IN_SPEED.OST_LIMIT.A_NAME"},
      {RTD_LTCH, "CNFG_SETPT.RATED.A_NAME"},
      {"EM_MINGOV.AND", MIN_GOV},
      {"Z01_STEP.SFC_STEP", "SEL_MIN.A_MIN"},
      {"GO_MINLOAD.OR", "MOD_SPD_SP.MIN_LOAD.ADD"},
  };
  for (std::size_t k = 0; k < 14; ++k) {
    s.wire(sel.SEL[k], targets[k].first);
    s.wire(sel.IN[k], targets[k].second);
  }
  // During the overspeed test the sequence owns the reference only while
  // raise is pressed.
  s.add<Or<13>>("STRT_SEQ", q,
                {"A01_STEP.SFC_STEP", "A02_STEP.SFC_STEP", "A03_STEP.SFC_STEP", "A04_STEP.SFC_STEP",
                 "A05_STEP.SFC_STEP", "A06_STEP.SFC_STEP", "A07_STEP.SFC_STEP", "Z01_STEP.SFC_STEP",
                 "AND_OSPD.AND", "A10_STEP.SFC_STEP", "A11_STEP.SFC_STEP", RTD_LTCH, "EM_MINGOV.AND"});
  s.add<ASw>("SYNC_WINDO", q, {"SPD_SETPT.SYNCH_RATE.OR", "IFACE_IN_SPEED.SYNC_RATE.A_NAME", "OFLINE_FST.A_SW"});
  s.wire(s.block<ZMinus1B>("Z_MN_LD", RateGroup::R80).IN, "SPEED_REF.P_LIM_10");
}


// Names the chart's conditions read.
constexpr const char* ANY_SD = "SHUTDOWNS.ANY_SD.B_NAME";
constexpr const char* REF = "IFACE_OUT_SPEED.SPD_REF.A_NAME";
constexpr const char* IDLE_1 = "IFACE_IN_SPEED.IDLE_1.A_NAME";
constexpr const char* IDLE_2 = "IFACE_IN_SPEED.IDLE_2.A_NAME";
constexpr const char* IDLE_3 = "IFACE_IN_SPEED.IDLE_3.A_NAME";
constexpr const char* MIN_GOV = "IFACE_IN_SPEED.MIN_GOV.A_NAME";
constexpr const char* A08 = "A08_STEP.SFC_STEP";
constexpr const char* STOP = "IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME";
constexpr const char* HALT = "AUTO_SEQ.HALT.AND";
constexpr const char* NO_AUTO = "IFACE_IN_START.AUTO_SEQ_NOT.NOT";
constexpr const char* FORCE_MIN = "CRIT_SPD.FRC_TOMIN.B_ACTION";
constexpr const char* NO_IDLE = "NO_IDLE.AND";
constexpr const char* IDLE = "IDLE_RATE.IDLE.AND";
constexpr const char* IDLE_PLS = "IDLE_RATE.IDLE_PLS.OR";
constexpr const char* RATED_PLS = "IDLE_RATE.RATED_PLS.OR";
constexpr const char* NO_RBACK = "IDLE_RATE.NO_RBACK.B_NAME";
constexpr const char* GEN_BRKR = "IFACE_IN_SPEED.GEN_BRKR.B_NAME";
constexpr const char* USE_IDLE_2 = "IFACE_IN_SPEED.USE_IDLE_2.B_NAME";
constexpr const char* USE_IDLE_2_3 = "IFACE_IN_SPEED.USE_IDLE_2_3.B_NAME";
constexpr const char* SD_OR_RST = "TURB_TIME.SD_OR_RST.OR";

std::string cmp(const char* block) { return std::string(block) + ".A_COMPARE"; }
std::string eq(const char* block) { return std::string(block) + ".A_EQUAL"; }

// Idle hold timer of idle level n: latched once the reference and the speed
// have reached the level (until a shutdown or reset), it counts the hold time
// whatever step is active, and is cleared by a shutdown or reset with the
// speed below the level.
// The idle-1 timer runs only while the chart's gate is open.
void hold_timer(SheetDecl& s, PassSeq& q, int n, const char* reached, const char* hold_time,
                const char* below_level) {
  const std::string t = "A0" + std::to_string(2 * n);
  const std::string d = std::to_string(n);
  s.add<Or<2>>(t + "_OR", q, {eq(reached), cmp(reached)});
  s.add<LatchR>(t + "_LTCH", q, {t + "_OR.OR", SD_OR_RST});
  s.add<AName>("S3" + t + "_TMR", q, {hold_time});
  s.add<And<2>>("RST_IDLE_" + d, q, {SD_OR_RST, below_level});
  // Qualifier 6: stored and time-delayed.
  const chart::Action stored_delayed{6, "S3" + t + "_TMR.A_NAME"};
  const std::string reset = "RST_IDLE_" + d + ".AND";
  if (n == 1) {
    auto& gate = s.add<EnabledGroup>("TMR_GATE", q, {"ST_ENABLE.NOT"});
    chart::condition(s, t + "_TMR", gate.members, {t + "_LTCH.LATCH_R"}, {reset}, stored_delayed);
  } else {
    chart::condition(s, t + "_TMR", q, {t + "_LTCH.LATCH_R"}, {0, reset}, stored_delayed);
  }
}

void declare_start_chart(SheetDecl& s) {
  // _R80_TASK_19: the shutdown step, left 0.5 s after the shutdown flag has
  // cleared; the shutdown tag of the ready step; speed against the restart
  // threshold.
  PassSeq z00{RateGroup::R80, 19, 100};
  s.add<Delay>("DLY_Z00_C1", z00, {ANY_SD, 0, 0.5});
  s.add<BActionN<1, 1>>("Z00_C1", z00, {1, 0, 1, "DLY_Z00_C1.DELAY"});
  chart::step(s, "Z00_STEP", z00, {"Z00_C1.B_ACTION"}, {"A00_STEP"}, true);
  s.add<BName>("A00_SD", z00, {ANY_SD});
  s.add<ACompare>("SPD_GT_IDL", z00, {"IFACE_IN_SPEED.SPEED.A_NAME", "MPU_OVRD.MIN_LVL_1.ADD"});
  s.add<Not>("SPD_LE_IDL", z00, {"SPD_GT_IDL.A_COMPARE"});

  // _R80_TASK_20, first: the ready step. A start pulse below the restart
  // threshold starts the sequence, one at or above it restarts a turning
  // turbine.
  PassSeq a00{RateGroup::R80, 20, 100};
  s.add<And<2>>("STRT", a00, {"START.PULSE.ONE_SHOT", "SPD_LE_IDL.NOT"});
  chart::condition(s, "A00_C2", a00, {"STRT.AND"}, {"IFACE_OUT_START.STRT_INH.B_NAME", 0});
  s.add<And<2>>("RSTRT", a00, {"START.PULSE.ONE_SHOT", "SPD_GT_IDL.A_COMPARE"});
  chart::condition(s, "A00_C3", a00, {"RSTRT.AND"}, {"IFACE_OUT_START.STRT_INH.B_NAME", 0});
  chart::step(s, "A00_STEP", a00, {"A00_SD.B_NAME", "A00_C2.B_ACTION", "A00_C3.B_ACTION"},
              {"Z00_STEP", "A01_STEP", "A00ASTEP"});

  // _R80_TASK_27: the gate, compares and delays the conditions use.
  PassSeq q{RateGroup::R80, 27, 100};
  // Conditions marked gated freeze from the fourth pass of A08_STEP on.
  s.add<Delay>("DLY_BEAN", q, {A08, 0.2, 0});
  s.add<Not>("ST_ENABLE", q, {"DLY_BEAN.DELAY"});
  s.add<ACompare>("GT_L1", q, {REF, IDLE_1});
  s.add<ACompare>("LT_MIN_GOV", q, {MIN_GOV, REF});
  s.add<ACompare>("LT_L2", q, {IDLE_2, REF});
  s.add<ACompare>("GT_L2", q, {REF, IDLE_2});
  s.add<ACompare>("LT_L3", q, {IDLE_3, REF});
  s.add<Or<2>>("OR_OSPD", q, {"A09_STEP.SFC_STEP", "A10_STEP.SFC_STEP"});
  s.add<OneShot>("OR_OSPD_OS", q, {"OR_OSPD.OR", 0.2});
  s.add<Or<3>>("MV_REF", q, {"SPD_R_L.RSE_LWR.OR", "SPDC.ENTR_RESET.ONE_SHOT", "OR_OSPD_OS.ONE_SHOT"});
  s.add<Delay>("DLY_QUIT", q, {"IFACE_OUT_START.CSD_DISABLED.B_NAME", 0.2, 0});
  s.add<ACompare>("CP_MINCTRL", q, {IDLE_1, REF});
  s.add<Add<2>>("ADD_OFSET", q, {REF, 0.1});
  s.add<ACompare>("COMP_MN", q, {IDLE_1, "ADD_OFSET.ADD"});
  s.add<ACompare>("COMP_L2", q, {IDLE_2, REF});
  s.add<ACompare>("COMP_L3", q, {IDLE_3, REF});
  s.add<ACompare>("COMP_MINGO", q, {MIN_GOV, REF});
  s.add<Delay>("DLY_MOVE", q, {"MV_REF.OR", 0, 0.5});
  s.add<Delay>("DLY_ILDE", q, {IDLE, 0.2, 0});
  s.add<And<2>>("AND_NORBAC", q, {IDLE, NO_RBACK});
  s.add<Not>("NOPERM", q, {"B00_STEP.SFC_STEP"});
  s.add<ACompare>("SR__GE_MXG", q, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", REF});
  s.add<Or<2>>("HHOR_EQUAL", q, {cmp("SR__GE_MXG"), eq("SR__GE_MXG")});
  s.add<Delay>("DLY_OFF", q, {"IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 0, 1.0});
  s.add<Or<2>>("LT_L2_OR", q, {cmp("LT_L2"), eq("LT_L2")});
  s.add<Or<2>>("LT_L3_OR", q, {cmp("LT_L3"), eq("LT_L3")});
  s.add<Or<2>>("LT_MG_OR", q, {cmp("LT_MIN_GOV"), eq("LT_MIN_GOV")});

  // _R80_TASK_31: the shutdown tags, the idle hold timers, their permissives,
  // the conditions and the steps.
  PassSeq c{RateGroup::R80, 31, 100};
  for (const char* tag : {"A01_SD", "A02_SD", "A03_SD", "A04_SD", "A05_SD", "A06_SD", "A07_SD", "A08_SD", "A09_SD",
                          "A10_SD", "A11_SD", "A12_SD", "Z01_SD", "A00ASD", "A02ASD"})
    s.add<BName>(tag, c, {ANY_SD});
  hold_timer(s, c, 1, "SR__GE_L1", "IFACE_OUT_START.LO_DLY_SEC.A_NAME", "SPD_LT_L1.NOT");
  hold_timer(s, c, 2, "SR__GE_L2", "IFACE_OUT_START.HI_DLY_SEC.A_NAME", "SPD_LT_L2.NOT");
  hold_timer(s, c, 3, "SR__GE_L3", "IFACE_OUT_START.HH_DLY_SEC.A_NAME", "SPD_LT_L3.NOT");
  constexpr const char* READY_1 = "START_TEMP.IDLE1_READY_USED.B_SW";
  constexpr const char* READY_2 = "START_TEMP.IDLE2_READY_USED.B_SW";
  constexpr const char* READY_3 = "START_TEMP.IDLE3_READY_USED.B_SW";
  s.add<And<3>>("A02_LVL_2", c, {"A02_TMR.B_ACTION", USE_IDLE_2, READY_1});
  s.add<And<3>>("A02_LVL_3", c, {"A02_TMR.B_ACTION", USE_IDLE_2_3, READY_1});
  s.add<And<2>>("A02_RATED", c, {"A02_TMR.B_ACTION", READY_1});
  s.add<And<3>>("A04_LVL_3", c, {"A04_TMR.B_ACTION", USE_IDLE_2_3, READY_2});
  s.add<And<2>>("A04_RATED", c, {"A04_TMR.B_ACTION", READY_2});
  s.add<And<2>>("A06_RATED", c, {"A06_TMR.B_ACTION", READY_3});
  s.add<And<3>>("A12_LVL_2", c, {"A02_TMR.B_ACTION", USE_IDLE_2, READY_1});
  s.add<And<3>>("A12_LVL_3", c, {"A04_TMR.B_ACTION", USE_IDLE_2_3, READY_2});
  s.add<BSw>("AS_2_IDLES", c, {USE_IDLE_2, "A04_TMR.B_ACTION", "A02_TMR.B_ACTION"});
  s.add<BSw>("AS_3_IDLES", c, {USE_IDLE_2_3, "A06_TMR.B_ACTION", "AS_2_IDLES.B_SW"});
  s.add<And<2>>("A12_RATED", c, {"AS_3_IDLES.B_SW", READY_3});
  s.add<And<3>>("LT_L2_GT_L1_TMR", c, {"A12_LVL_2.AND", "LT_L2_OR.OR", cmp("GT_L1")});
  s.add<And<3>>("LT_L3_GT_L2_TMR", c, {"A12_LVL_3.AND", "LT_L3_OR.OR", cmp("GT_L2")});
  s.add<And<2>>("LT_MG_GT_L3_TMR", c, {"LT_MG_OR.OR", "A12_RATED.AND"});

  // The conditions, step by step; those marked gated run only while the gate
  // is open and otherwise keep their value.
  auto& gate = s.add<EnabledGroup>("ST_GATE", c, {"ST_ENABLE.NOT"});
  auto gated = [&](const std::string& n, chart::Terms set, chart::Terms rst, SrcLoc loc = SrcLoc::current()) {
    chart::condition(s, n, gate.members, set, rst, {}, loc);
  };
  auto always = [&](const std::string& n, chart::Terms set, chart::Terms rst = {}, SrcLoc loc = SrcLoc::current()) {
    chart::condition(s, n, c, set, rst, {}, loc);
  };
  constexpr const char *L1 = "SR__GE_L1", *L2 = "SR__GE_L2", *L3 = "SR__GE_L3", *MNG = "SR__GE_MNG",
                       *RAT = "SR__GE_RAT";

  gated("A00AC2", {STOP}, {A08});
  gated("A00AC3", {"DLY_ON.DELAY"}, {A08, "DLY_OUT.DELAY"});

  gated("A01_C2", {cmp(L1), eq(L1)}, {"Z_HPRP.ZMINUS1_B", NO_IDLE, A08});
  gated("A01_C3", {cmp(L1), eq(L1)}, {"Z_HPRP.ZMINUS1_B", "AUTO_SEQ.CONTINUE.LATCH_R", NO_IDLE, NO_AUTO, A08});
  gated("A01_C4", {STOP}, {A08});
  gated("A01_C5", {NO_IDLE, "AND_RATED.AND"}, {A08, "A00_STEP.SFC_STEP"});

  gated("A02_C2", {"A02_LVL_2.AND"}, {NO_AUTO, A08, HALT});
  gated("A02_C3", {"A02_LVL_3.AND"}, {NO_AUTO, A08, HALT});
  gated("A02_C4", {"A02_RATED.AND"}, {NO_AUTO, A08});
  gated("A02_C5", {HALT}, {NO_AUTO, A08});
  gated("A02_C6", {STOP}, {0, A08});
  gated("A02_C7", {"IDLE_RATE.RATED.LATCH_R"}, {A08});
  gated("A02_C8", {"ENTR_SETPT.IN_OVRSPD.B_SW", "MV_REF.OR", 0}, {A08});
  gated("A02_C9", {NO_IDLE}, {A08});

  gated("A02AC2", {cmp(MNG), eq(MNG)}, {A08});
  gated("A02AC3A", {cmp("CP_MINCTRL"), eq("CP_MINCTRL")}, {A08, NO_AUTO, HALT});
  gated("A02AC3B", {cmp("COMP_MN")}, {A08});
  gated("A02AC4", {cmp("COMP_L2"), eq("COMP_L2")}, {"NO_L2.NOT", HALT, NO_AUTO, A08});
  gated("A02AC5", {cmp("COMP_L3"), eq("COMP_L3")}, {"NO_L3.NOT", HALT, NO_AUTO, A08});
  gated("A02AC6", {cmp("COMP_MINGO"), eq("COMP_MINGO")}, {IDLE, HALT, A08});
  gated("A02AC7", {STOP}, {A08});
  gated("A02AC9", {IDLE_PLS}, {NO_RBACK, A08, "DLY_MOVE.DELAY"});
  always("A02AC10", {FORCE_MIN});

  // Moving to idle 2 and to idle 3.
  for (const auto& [step, level] : {std::pair{"A03", L2}, std::pair{"A05", L3}}) {
    const std::string n = step;
    gated(n + "_C2", {cmp(level), eq(level)}, {A08});
    gated(n + "_C3", {HALT}, {A08});
    gated(n + "_C4", {0, STOP}, {A08});
    always(n + "_C6", {FORCE_MIN});
  }

  gated("A04_C2", {"A04_LVL_3.AND"}, {A08});
  gated("A04_C3", {"A04_RATED.AND"}, {A08});
  gated("A04_C4", {HALT}, {A08});
  gated("A04_C5", {STOP}, {A08});
  always("A04_C7", {FORCE_MIN});

  gated("A06_C2", {"A06_RATED.AND"}, {A08});
  gated("A06_C3", {HALT}, {A08});
  gated("A06_C4", {0, STOP}, {A08});
  always("A06_C6", {FORCE_MIN});

  gated("A07_C2", {0, STOP}, {A08});
  always("A07_C3", {cmp(RAT), eq(RAT)}, {A08, "AND_NO_IDL.AND"});
  always("A07_C4", {"MV_REF.OR", HALT, "AND_NORB.AND"}, {"SR__LT_MNG.NOT", A08, "AND_NO_IDL.AND"});
  always("A07_C5", {"DLY_ILDE.DELAY"}, {NO_RBACK, A08});
  gated("A07_C7", {HALT}, {A08, cmp("SR__GE_MNG")});
  always("A07_C8", {"AND_NORBAC.AND", "MV_REF.OR"}, {A08, cmp("SR__GE_MNG")});
  always("A07_C9", {FORCE_MIN});

  always("A08_C2", {"OSPD.OSPD_PLS.B_ACTION"}, {"OSPD.REF_CHK.AND", "NOPERM.NOT", "OSPD.OR_DISABLE.OR"});
  always("A08_C3", {0, STOP}, {0});
  always("A08_C5", {IDLE_PLS}, {"IDLE_RATE.NO_PRIOR.NOT", "DLY_MOVE.DELAY"});
  always("A08_C6", {IDLE_PLS}, {NO_RBACK, "REM_ACT.NOT", GEN_BRKR, "DLY_MOVE.DELAY"});
  always("A08_C7", {RATED_PLS}, {"REM_ACT.NOT", GEN_BRKR, cmp("SR__GE_RAT")});
  always("A08_C8", {FORCE_MIN});

  // Never true: the test step leaves by shutdown, end of test or stop.
  chart::never(s, "A09_C2", c, {0});
  always("A09_C3", {"OSPD.DISABLED.NOT", "OSPD.OR_DISABLE.OR"}, {0});
  always("A09_C4", {0, STOP}, {0});

  always("A10_C2", {"HHOR_EQUAL.OR"}, {0});
  always("A10_C3", {0, STOP}, {0});
  always("A10_C5", {"OSPD.OSPD_PLS.B_ACTION"}, {"OSPD.REF_CHK.AND", "DLY_OFF.DELAY", "OSPD.OR_DISABLE.OR"});

  gated("A11_C2", {0, STOP}, {A08});
  gated("A11_C3", {"MV_REF.OR"}, {A08});
  gated("A11_C4", {RATED_PLS}, {A08});
  gated("A11_C6", {eq(L1)}, {A08});
  gated("A11_C7", {NO_IDLE}, {"CRIT_SPD.CRIT_BAND.OR"});

  gated("A12_C2", {0, STOP}, {A08});
  gated("A12_C3", {HALT}, {A08});
  always("A12AC10", {FORCE_MIN});
  gated("A12_C5", {"LT_L2_GT_L1_TMR.AND"}, {"NO_L2_W.NOT", HALT, NO_AUTO, A08});
  gated("A12_C6", {"LT_L3_GT_L2_TMR.AND"}, {"NO_L3_W.NOT", HALT, NO_AUTO, A08});
  gated("A12_C7", {"LT_MG_GT_L3_TMR.AND"}, {IDLE, HALT, A08});

  always("Z01_C2", {"CNTRL_STOP.Z_HPRPLIM.ZMINUS1_B", 0}, {0});
  always("Z01_C3", {"DLY_QUIT.DELAY"}, {0});

  // The steps: the shutdown transition first, then the conditions in priority order.
  const auto b = chart::action;
  chart::step(s, "A00ASTEP", c, {"A00ASD.B_NAME", b("A00AC2"), b("A00AC3")}, {"Z00_STEP", "Z01_STEP", "A02ASTEP"});
  chart::step(s, "A01_STEP", c, {"A01_SD.B_NAME", b("A01_C2"), b("A01_C3"), b("A01_C4"), b("A01_C5")},
              {"Z00_STEP", "A02_STEP", "A02ASTEP", "Z01_STEP", "A07_STEP"});
  chart::step(
      s, "A02_STEP", c,
      {"A02_SD.B_NAME", b("A02_C2"), b("A02_C3"), b("A02_C4"), b("A02_C5"), b("A02_C6"), b("A02_C7"), b("A02_C8"),
       b("A02_C9")},
      {"Z00_STEP", "A03_STEP", "A05_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A07_STEP", "A02ASTEP", "A07_STEP"});
  chart::step(s, "A02ASTEP", c,
              {"A02ASD.B_NAME", b("A02AC2"), b("A02AC3A"), b("A02AC3B"), b("A02AC4"), b("A02AC5"), b("A02AC6"),
               b("A02AC7"), b("A02AC9"), b("A02AC10")},
              {"Z00_STEP", "A08_STEP", "A01_STEP", "A01_STEP", "A12_STEP", "A12_STEP", "A12_STEP", "Z01_STEP",
               "A11_STEP", "A11_STEP"});
  chart::step(s, "A03_STEP", c, {"A03_SD.B_NAME", b("A03_C2"), b("A03_C3"), b("A03_C4"), b("A03_C6")},
              {"Z00_STEP", "A04_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart::step(s, "A04_STEP", c, {"A04_SD.B_NAME", b("A04_C2"), b("A04_C3"), b("A04_C4"), b("A04_C5"), b("A04_C7")},
              {"Z00_STEP", "A05_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart::step(s, "A05_STEP", c, {"A05_SD.B_NAME", b("A05_C2"), b("A05_C3"), b("A05_C4"), b("A05_C6")},
              {"Z00_STEP", "A06_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart::step(s, "A06_STEP", c, {"A06_SD.B_NAME", b("A06_C2"), b("A06_C3"), b("A06_C4"), b("A06_C6")},
              {"Z00_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart::step(
      s, "A07_STEP", c,
      {"A07_SD.B_NAME", b("A07_C2"), b("A07_C3"), b("A07_C4"), b("A07_C5"), b("A07_C7"), b("A07_C8"), b("A07_C9")},
      {"Z00_STEP", "Z01_STEP", "A08_STEP", "A08_STEP", "A11_STEP", "A02ASTEP", "A02ASTEP", "A11_STEP"});
  chart::step(s, "A08_STEP", c,
              {"A08_SD.B_NAME", b("A08_C2"), b("A08_C3"), b("A08_C5"), b("A08_C6"), b("A08_C7"), b("A08_C8")},
              {"Z00_STEP", "A09_STEP", "Z01_STEP", "A11_STEP", "A11_STEP", "A07_STEP", "A11_STEP"});
  chart::step(s, "A09_STEP", c, {"A09_SD.B_NAME", b("A09_C2"), b("A09_C3"), b("A09_C4")},
              {"Z00_STEP", "Z00_STEP", "A10_STEP", "Z01_STEP"});
  chart::step(s, "A10_STEP", c, {"A10_SD.B_NAME", b("A10_C2"), b("A10_C3"), b("A10_C5")},
              {"Z00_STEP", "A08_STEP", "Z01_STEP", "A09_STEP"});
  chart::step(s, "A11_STEP", c, {"A11_SD.B_NAME", b("A11_C2"), b("A11_C3"), b("A11_C4"), b("A11_C6"), b("A11_C7")},
              {"Z00_STEP", "Z01_STEP", "A02ASTEP", "A07_STEP", "A02_STEP", "A02ASTEP"});
  chart::step(s, "A12_STEP", c,
              {"A12_SD.B_NAME", b("A12_C2"), b("A12_C3"), b("A12AC10"), b("A12_C5"), b("A12_C6"), b("A12_C7")},
              {"Z00_STEP", "Z01_STEP", "A02ASTEP", "A11_STEP", "A03_STEP", "A05_STEP", "A07_STEP"});
  chart::step(s, "Z01_STEP", c, {"Z01_SD.B_NAME", b("Z01_C2"), b("Z01_C3")}, {"Z00_STEP", "A00_STEP", "A02ASTEP"});
}

// A rate or level tunable of the 160 ms logic, of range min ... max: reloaded
// with `value` (limited to that range) when `load` rises, then held within
// lo ... hi, lo winning when they cross; entry at the keypad stays disabled.
void level(SheetDecl& s, PassSeq& q, const char* name, double init, double min, double max, Src lo, Src hi,
           const char* load, const char* value) {
  settings::sampled(s, q, name, init, min, max, {}, {.enter = 0, .lo = lo, .hi = hi, .load = load, .value = value});
}

// The 160 ms reference logic: targets, lagged speed, rates, levels and
// underspeed.
void declare_levels(SheetDecl& s) {
  constexpr const char* MIN_GOV = "CNFG_SETPT.MIN_GOV.A_NAME";
  constexpr const char* IDLE_1 = "IFACE_IN_SPEED.IDLE_1.A_NAME";
  constexpr const char* LOAD_RATES = "H_SPD_SET.B_SW";

  // _R160_TASK_51: slow rates and the idle and rated targets.
  PassSeq q{RateGroup::R160, 51, 100};
  s.add<AName>("SL_OFFLINE", q, {"CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME"});
  s.add<AName>("SL_ONLINE", q, {"CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME"});
  // Neither the automatic sequence nor idle/rated configured.
  s.add<AndInv<0b11, 2>>("NO_IDLE", q, {"CNFG_CHECK.AUTO_SEQX.AND", "CNFG_CHECK.IDLE_RTD.B_NAME"});
  s.add<ASw>("RATED_SPD", q,
             {"CNFG_CHECK.AUTO_SEQX.AND", "IFACE_IN_SPEED.AUTO_RATED_SP.A_NAME", "IFACE_IN_SPEED.IR_RATED_SP.A_NAME"});
  s.add<ASw>("RATED_SELD", q, {"NO_IDLE.AND", MIN_GOV, "RATED_SPD.A_SW"});

  // _R160_TASK_107: reference movement, entered-setpoint rates, lagged speed
  // and the level compares.
  q = {RateGroup::R160, 107, 100};
  s.add<Not>("NO_MV", q, {"MV_REF.OR"});
  auto& nomov = s.add<Delay>("DLY_NOMOV", q, {"NO_MV.NOT"});
  s.tunable(nomov.DLY_TIME, 30, 0, 60);
  s.add<BSw>("H_SPD_SET", q, {"IFACE_IN_SPEED.HOLD_CHANGES.B_NAME", 0, "RESET.PWR_UP_RST.ONE_SHOT"});
  level(s, q, "ENT_RATEOF", 5, 0.0099, 100, 0.01, 100, LOAD_RATES, "SL_OFFLINE.A_NAME");
  level(s, q, "ENTRATEON", 5, 0.0099, 100, 0.01, 100, LOAD_RATES, "SL_ONLINE.A_NAME");
  s.add<ASw>("SW_ENTRD_O", q, {"SPD_DYN.SW_DYN.B_SW", "ENTRATEON.SAMP_TUNE", "ENT_RATEOF.SAMP_TUNE"});
  s.add<Add<2>>("SPEED_ADD", q, {"IFACE_IN_SPEED.SPEED.A_NAME", 30});
  auto& lag = s.add<Lag2>("LAG_SPEED", q);
  s.named(lag.DERIV);
  s.tunable(lag.LAG_TAU, 5, 0, 10);
  s.wire(lag.IN, "SPEED_ADD.ADD");
  // The lagged speed on a tie.
  s.add<AMin<2>>("MIN_SP_PV", q, {"LAG_SPEED.LAG_2", "IFACE_OUT_SPEED.SPD_REF.A_NAME"});
  s.add<ASw>("NO_LOW_IDL", q, {"NO_IDLE.AND", "MPU_OVRD.MIN_LVL_1.ADD", IDLE_1});
  // The lower of reference and lagged speed at each level of the start
  // sequence, and below it; an idle hold counts as completed while the
  // compare is still below its level.
  s.add<ACompare>("SR__GE_L1", q, {"MIN_SP_PV.A_MIN", "NO_LOW_IDL.A_SW"});
  s.add<ACompare>("SR__GE_L2", q, {"MIN_SP_PV.A_MIN", IDLE_2});
  s.add<ACompare>("SR__GE_L3", q, {"MIN_SP_PV.A_MIN", IDLE_3});
  s.add<ACompare>("SR__GE_RAT", q, {"MIN_SP_PV.A_MIN", "RATED_SELD.A_SW"});
  s.add<ACompare>("SR__GE_MNG", q, {"MIN_SP_PV.A_MIN", "IFACE_IN_SPEED.MIN_GOV.A_NAME"});
  s.add<Not>("SR_LT_L1", q, {"SR__GE_L1.A_COMPARE"});
  s.add<Not>("SR__LT_L2", q, {"SR__GE_L2.A_COMPARE"});
  s.add<Not>("SR__LT_L3", q, {"SR__GE_L3.A_COMPARE"});
  s.add<Not>("SR__LT_RAT", q, {"SR__GE_RAT.A_COMPARE"});
  s.add<Not>("SR__LT_MNG", q, {"SR__GE_MNG.A_COMPARE"});
  s.add<And<2>>("IDLE_1_CMPL", q, {"SR_LT_L1.NOT", "A02_TMR.B_ACTION"});
  s.add<And<2>>("IDLE_2_CMPL", q, {"SR__LT_L2.NOT", "A04_TMR.B_ACTION"});
  s.add<And<2>>("IDLE_3_CMPL", q, {"SR__LT_L3.NOT", "A06_TMR.B_ACTION"});
  s.add<AName>("RT_TO_MIN", q, {"CNFG_START.RATE_MIN_SPD.A_NAME"});
  s.add<And<2>>("AND_NORB", q, {"IDLE_RATE.IDLE.AND", "IDLE_RATE.NO_RBACK.B_NAME"});
  s.add<And<2>>("AND_NO_IDL", q, {"NO_IDLE.AND", "Z_HPRP.ZMINUS1_B"});
  s.add<BName>("RATD_PRIOR", q, {"IFACE_IN_SPEED.RATED_PRIORITY.B_NAME"});
  s.add<And<2>>("AND_RATED", q, {"IDLE_RATE.RATED.LATCH_R", "RATD_PRIOR.B_NAME"});

  // _R160_TASK_108: rates, levels and underspeed.
  q = {RateGroup::R160, 108, 100};
  s.add<ASw>("CF_MINGRTE", q, {"CNFG_CHECK.IDLE_RTD.B_NAME", "RATE_TIME.RTE_IR_A_SW.A_SW", "RATE_TIME.NO_IDLE.A_SW"});
  s.add<Not>("NOT_HPRAMP", q, {"Z_HPRP.ZMINUS1_B"});
  s.add<Delay>("DLY_ON", q, {"NOT_HPRAMP.NOT", 1.0, 0});
  s.add<Not>("NO_START", q, {"START.RUN_CMD.LATCH_R"});
  s.add<Delay>("DLY_OUT", q, {"NO_START.NOT", 0, 1.0});
  s.add<OneShot>("ENTR_RESET", q, {"ENTR_SETPT.IN_OVRSPD.B_SW", 0.2});
  s.add<Multiply<2>>("FST_OFLINE", q, {3, "SL_OFFLINE.A_NAME"});
  s.add<Multiply<2>>("FST_ONLINE", q, {3, "SL_ONLINE.A_NAME"});
  // While the outputs are locked (configuration mode) the fast rates may be
  // set below the slow ones.
  constexpr const char* IO_LOCK = "MASTER.IO_LOCK.B_NAME";
  s.add<ASw>("SL_OFFLINE_HOLD", q, {IO_LOCK, 0, "SL_OFFLINE.A_NAME"});
  s.add<ASw>("SL_ONLINE_HOLD", q, {IO_LOCK, 0, "SL_ONLINE.A_NAME"});
  s.add<ASw>("SL_OFFLINE_A_SW", q, {IO_LOCK, 0, "SL_OFFLINE.A_NAME"});
  level(s, q, "FSPD_OFLIN", 10, 0.0099, 500, "SL_OFFLINE_HOLD.A_SW", 500, LOAD_RATES, "FST_OFLINE.MULTIPLY");
  level(s, q, "FSPD_ONLIN", 10, 0.0099, 500, "SL_ONLINE_HOLD.A_SW", 500, LOAD_RATES, "FST_ONLINE.MULTIPLY");
  level(s, q, "OSPD_RTE", 10, 0.0099, 500, "SL_OFFLINE_A_SW.A_SW", 500, LOAD_RATES, "SL_OFFLINE.A_NAME");
  s.add<AMax<2>>("FST_OPSD", q, {"OSPD_RTE.SAMP_TUNE", "FSPD_ONLIN.SAMP_TUNE"});
  s.add<ASw>("MIN_CNTL_SPEED", q, {"NO_IDLE.AND", MIN_GOV, IDLE_1});
  s.add<Divide>("MIN_LOAD_DEC", q, {"DROOP.F_MIN_LOAD.SAMP_TUNE", "RMT_SETPT.RPM_RANGE.MULTIPLY"});
  s.add<Multiply<2>>("MIN_LOAD_PCT", q, {100, "MIN_LOAD_DEC.DIVIDE"});
  auto& pwr = s.add<BSw>("PWR_UP_RST_B_SW", q);
  s.constant(pwr.CTRL, 0);
  s.constant(pwr.NO, 0);
  s.wire(pwr.NC, "RESET.PWR_UP_RST.ONE_SHOT");
  level(s, q, "MIN_LVL", 0, -1e38, 1e38, "MIN_CNTL_SPEED.A_SW", "CNFG_SETPT.MAX_GOV.A_NAME", "PWR_UP_RST_B_SW.B_SW",
        "MIN_CNTL_SPEED.A_SW");
  s.add<Not>("NO_L2", q, {"IFACE_IN_SPEED.USE_IDLE_2.B_NAME"});
  s.add<Not>("NO_L2_W", q, {"IFACE_IN_SPEED.USE_IDLE_2.B_NAME"});
  s.add<Not>("NO_L3", q, {"IFACE_IN_SPEED.USE_IDLE_2_3.B_NAME"});
  s.add<Not>("NO_L3_W", q, {"IFACE_IN_SPEED.USE_IDLE_2_3.B_NAME"});
  s.add<OrInv<0b01, 2>>("N_HIGH_OR", q, {"SPD_REF.CP_DEV.A_COMPARE", "CRIT_SPD.FRC_TOMIN.B_ACTION"});
  s.add<ASw>("OFLINE_FST", q, {"SPD_R_L.FST_RT_ENB.AND", "FSPD_OFLIN.SAMP_TUNE", "SL_OFFLINE.A_NAME"});
  s.add<ASw>("ONLINE_FST", q, {"SPD_R_L.OR_LDINI.OR", "FSPD_ONLIN.SAMP_TUNE", "SL_ONLINE.A_NAME"});
  // The rate the 40 ms ramp uses, repeated for the Modbus map; the last true
  // condition wins.
  s.add<AMuxHss<5>>("RAMP_RATE", q,
                    {"SYNC_WINDO.A_SW", "EMERG_MIN.OR", "ONLINE.AND", "ACTIV_RATE.NAND", "TRACK_REM.OR", "INSTANT.OR",
                     "IFACE_IN_SPEED.EM_MINLOAD.A_NAME", "ONLINE_FST.A_SW", "SW_RATE.A_SW", "ZRATETRACK.ZMINUS1",
                     32500});
  settings::real(s, q, "S3CONFORTE", 10, 0, 500);
  s.add<AName>("SETBACK_SP", q, {"SPD_SETPT.BELOW_SYNC.SAMP_TUNE"});
  s.add<OneShot>("SH_OSPDOFF", q, {"DLY_NOMOV.DELAY", 1.0});
  // The lagged speed at each idle level, and below it: the idle hold timers
  // are cleared only with the speed below their level.
  s.add<ACompare>("SPD_GT_L1", q, {"LAG_SPEED.LAG_2", "NO_LOW_IDL.A_SW"});
  s.add<ACompare>("SPD_GT_L2", q, {"LAG_SPEED.LAG_2", IDLE_2});
  s.add<ACompare>("SPD_GT_L3", q, {"LAG_SPEED.LAG_2", IDLE_3});
  s.add<Not>("SPD_LT_L1", q, {"SPD_GT_L1.A_COMPARE"});
  s.add<Not>("SPD_LT_L2", q, {"SPD_GT_L2.A_COMPARE"});
  s.add<Not>("SPD_LT_L3", q, {"SPD_GT_L3.A_COMPARE"});
  s.add<Subtract>("UNDR_SPD_M", q, {MIN_GOV, 100});
  level(s, q, "UNDERSPEED", 0, 0, 20000, 0, 20000, LOAD_RATES, "UNDR_SPD_M.SUBTRACT");
  s.add<ACompare>("SPD_UDRSPD", q, {"UNDERSPEED.SAMP_TUNE", "MPU.TURB_SPD.A_NAME"});
  s.add<BSw>("UNDER_SPD", q, {"A08_STEP.SFC_STEP", "SPD_UDRSPD.A_COMPARE", 0});
  s.add<Subtract>("SUB_1", q, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", 1});
  // The HP limiter's select flag of this frame, for the next pass.
  s.wire(s.block<ZMinus1B>("Z_HPRP", RateGroup::R160).IN, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME");

  // _R160_TASK_118, with the start messages: a remote or process mode owns
  // the reference.
  q = {RateGroup::R160, 118, 800};
  s.add<Not>("REM_ACT", q, {"B00_STEP.SFC_STEP"});
}

// _R160_TASK_133, after the mode conditions: the control-mode chart. Each
// step's transition k takes the condition RCTRL.Bnn_Ck.
void declare_mode_chart(SheetDecl& s) {
  PassSeq q{RateGroup::R160, 133, 500};
  struct Step {
    const char* name;
    std::vector<std::string> enters;  // by transition, in priority order
  };
  const Step steps[10] = {
      {"B00_STEP", {"B01_STEP", "B02_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
      {"B01_STEP", {"B00_STEP", "B04_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
      {"B02_STEP", {"B00_STEP", "B01_STEP", "B04_STEP", "B03_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
      {"B03_STEP", {"B00_STEP", "B01_STEP", "B04_STEP", "B00_STEP", "B02_STEP", "B06_STEP", "B08_STEP"}},
      {"B04_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B05_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
      {"B05_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
      {"B06_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B07_STEP", "B00_STEP", "B04_STEP", "B08_STEP"}},
      {"B07_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B04_STEP", "B08_STEP"}},
      {"B08_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B09_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
      // Unlike the other remote steps, remote exhaust off returns to speed
      // control, not to the local exhaust setpoint.
      {"B09_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
  };
  for (const Step& st : steps) {
    const std::string n = st.name;
    std::vector<Src> conditions;
    for (std::size_t k = 1; k <= st.enters.size(); ++k)
      conditions.emplace_back("RCTRL." + n.substr(0, 3) + "_C" + std::to_string(k) + ".B_ACTION");
    chart::step(s, st.name, q, conditions, st.enters, n == "B00_STEP");
  }
}

}  // namespace
