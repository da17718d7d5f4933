// The three process controllers (extraction/admission EXT, inlet pressure INL,
// exhaust pressure EXH) share one sheet: the process value with its dead band
// and failed-input substitute, droop from the lagged demand feedback, both
// scaled to percent of the input span, the PID reset logic, the self-tuning
// PID, its inverted and minimum-limited output, the gains as sampled
// tunables, the rated setpoint with its hold limits, the tuner speed and the
// threshold. The extraction controller feeds the extraction demand ramp and is
// tuned under the ratio tuner; the inlet and exhaust controllers feed the ratio
// limiter and, on single-valve units or as limiters, the speed low-signal
// select. Everything that differs between them is in `Differences`; each
// controller's sheet file gives its own differences and placement.
#pragma once
#include <string>

#include "application/common/controller_span.h"
#include "application/common/settings.h"
#include "application/common/tuner_speed.h"
#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/held_sampled_tune.h"
#include "blocks/inverted_gate.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/pid_opti_block.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/declare.h"

namespace process_controller {

struct Differences {
  const char* x;         // "EXT", "INL" or "EXH": the name part of sheets and blocks
  const char* config;    // its configuration sheet
  const char* pv_fault;  // the process-value fault on its input sheet
  double p_max, i_max;   // the gain tunables' maxima
  // Placement: the 10 ms PID path, the 20 ms process value, the 80 ms and the
  // 160 ms parts.
  PassSeq r10, r20, r80, r160;
};

// "IFACE_IN_EXT" and the like.
inline std::string iface_in(const Differences& d) { return std::string("IFACE_IN_") + d.x; }
inline std::string iface_out(const Differences& d) { return std::string("IFACE_OUT_") + d.x; }
inline std::string named(const Differences& d, const char* suffix) { return std::string(d.x) + suffix; }
// The flags of its input sheet: the controller function (enable commands) is
// configured, the controller is inverted (reverse-acting), it is configured.
inline std::string ctrl_en(const Differences& d) { return iface_in(d) + "." + d.x + "_CTRL_EN.B_NAME"; }
inline std::string invert(const Differences& d) { return iface_in(d) + ".INVERT_" + d.x + ".B_NAME"; }
inline std::string config_flag(const Differences& d) { return iface_in(d) + ".USE_" + d.x + ".B_NAME"; }

// The feedback given to the PID (RMP_FBCK): the input sheet's FEEDBACK, or
// 100 minus it (INVRT_FDBK) while `inverted` holds.
inline void inverted_feedback(SheetDecl& s, PassSeq& q, const Differences& d, Src inverted,
                              SrcLoc loc = SrcLoc::current()) {
  const std::string feedback = iface_in(d) + ".FEEDBACK.A_NAME";
  s.add<Subtract>("INVRT_FDBK", q, {100, feedback}, loc);
  s.add<ASw>("RMP_FBCK", q, {inverted, "INVRT_FDBK.SUBTRACT", feedback}, loc);
}

// The auto-tuner supervision OPTI_STATUS of the controller's PID, reading the
// controller's pins by their common names; `droop` and `proc_mv_limit` name
// the controller's own droop term and process move limit.
inline void opti_status(SheetDecl& s, const Differences& d, const char* droop, const char* proc_mv_limit,
                        OptiStatusPlacement at) {
  const std::string ctrl = named(d, "_CTRL."), pid = ctrl + d.x + "_PID.", in = iface_in(d) + ".";
  OPTI_STATUS(s.instance("OPTI_STATUS"),
              {.status = pid + "OPTI_STATUS",
               .fault = pid + "OPTI_FAULT",
               .alarm = pid + "OPTI_ALARM",
               .fault_reset = ctrl + "OPTI_FLT_RST.OR",
               .sp_moving = ctrl + "SP_MV.OR",
               .process = in + d.x + "_INPUT.A_NAME",
               .droop = ctrl + droop,
               .proc_mv_limit = ctrl + proc_mv_limit,
               .droop_mv_limit = ctrl + "DRP_MV_LMT.MULTIPLY",
               .droop_in_use = in + "USE_DROOP.B_NAME"},
              at);
}

// A sampled gain: keypad entry while SHIFT is held, loaded from the tuner's
// result on acceptance (limited to the tunable's own range), cut to 0 ... hi
// once every rate group has run.
inline void gain(SheetDecl& s, PassSeq& q, const Differences& d, const char* name, double init, double min,
                 double max, double hi, const char* tuned) {
  settings::sampled(s, q, name, init, min, max, {},
                    {.enter = iface_in(d) + ".SHIFT.B_NAME",
                     .lo = 0,
                     .hi = hi,
                     .load = "ACPT_OPTI.AND",
                     .value = s.path() + "." + named(d, "_PID.") + tuned});
}

// The 160 ms part: scaling, gains, rated setpoint, tuner speed, threshold and,
// for the inlet and exhaust controllers, the speed-select terms.
inline void declare_r160(SheetDecl& s, const Differences& d) {
  const bool ext = std::string(d.x) == "EXT";
  const std::string in = iface_in(d), x = d.x;
  const std::string use = config_flag(d), inv = invert(d);
  PassSeq q = d.r160;

  controller_span::declare(s, q,
                           {.group = "USE_" + x + ":" + x + "_MAX",
                            .span = x + "_MAX",
                            .scale = "INV_MX_" + x,
                            .failed = x + "_FLD_SP"},
                           use, inv, in + "." + x + "_AI_MAX.A_NAME", x + "_SETPT.NEG_OFFSET.A_SW");
  if (ext) s.add<Or<2>>("INRT_FDBK", q, {"IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", inv});
  const std::string droop_used = in + ".USE_DROOP.B_NAME";
  s.add<ISw>(ext ? "FULL_DECUP" : "SINGLE_VLV", q, {droop_used, 2, 1});
  s.add<ISw>("ON_RATIO", q, {droop_used, 4, 3});

  // Gains: the extraction controller's P may be entered up to 200 and its I
  // up to 100; all are cut to 100, 50 and 100 once every group has run.
  gain(s, q, d, "P_GAIN", 1, 0, d.p_max, 100, "CALC_P");
  gain(s, q, d, "I_GAIN", 0.3, 0.001, d.i_max, 50, "CALC_I");
  gain(s, q, d, "D_GAIN", 100, 0.01, 100, 100, "CALC_SDR");

  // Rated setpoint: loaded from the configured maximum on the power-up
  // pulse, held between the configured limits (open while the outputs are
  // locked).
  const std::string lock = in + ".IN_IOLOCK.B_NAME";
  s.add<ASw>("MAX_" + x + "_HOLD", q, {lock, 1e38, std::string(d.config) + ".MAX_SP.A_NAME"});
  s.add<ASw>("MIN_" + x + "_HOLD", q, {lock, -1e38, std::string(d.config) + ".MIN_SP.A_NAME"});
  auto& rated = s.add<HeldSampledTune>("RTD_SETPT", q);
  s.tunable(rated.TUNE, 0, -1e38, 1e38);
  s.wire(rated.ENBL_ENTER, 0);
  s.wire(rated.LO_LIM, "MIN_" + x + "_HOLD.A_SW");
  s.wire(rated.HI_LIM, "MAX_" + x + "_HOLD.A_SW");
  s.wire(rated.LOAD, in + ".PWR_UP_RST.B_NAME");
  s.wire(rated.LOAD_VAL, in + ".MAX_" + x + "_SETPT.A_NAME");
  s.wire(rated.HOLD, in + ".HOLD_CHANGES.B_NAME");

  // Tuner speed: towards 0 or the upper preset while a command stands; the
  // extraction controller then holds, the others return to their rest preset.
  if (ext) {
    tuner_speed::ramp<2>(s, q, in, 25);
  } else {
    auto& fs = tuner_speed::ramp<3>(s, q, in, 25);
    s.constant(fs.P_SEL[2], 1);
    s.tunable(fs.P_SP[2], 25, 1, 200);
  }
  tuner_speed::value(s, q);

  s.add<ASw>("THRESH_SW", q, {ctrl_en(d), in + ".THRESH_CTRL.A_NAME", in + ".THRESH_LIM.A_NAME"});
  if (ext) {
    // The ratio tuner gets the response-time setting, not the fixed time.
    auto& rl = s.add<ASw>("RATLIM_SW", q);
    s.constant(rl.CTRL, 0);
    s.tunable(rl.NO, 1000, 0.1, 10000);
    s.wire(rl.NC, in + ".OPID_RESP_TM.A_NAME");
  } else {
    auto& hold = s.add<ASw>("DSBL_TIME", q, {in + ".GEN_SET.B_NAME"});
    s.tunable(hold.NO, 1.25, 0, 10);
    s.tunable(hold.NC, 0.5, 0, 10);
    // On steam-map units the PID takes part in the speed select when it is
    // used as a limiter (no enable commands).
    if (x == "INL")
      s.add<And<2>>("DUALVLV_LMTR", q, {in + ".DUAL_VLV.B_NAME", "INL_ENBL.NO_INL_CTR.NOT"});
    else
      s.add<AndInv<0b10, 2>>("DUALVLV_LMTR", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", ctrl_en(d)});
    s.add<Or<2>>("ENA_SPDLSS", q, {in + ".SINGLE_VLV.B_NAME", "DUALVLV_LMTR.AND"});
    auto& pct = s.add<EnabledGroup>("USE_" + x + ":PID_PCT", q, {use});
    s.add<Multiply<2>>("PID_PCT", pct.members, {x + "_MINLIM.A_MAX", 1});
  }
}

// The tuner fault reset (operator reset or tuner start) and, for the inlet and
// exhaust controllers, the latched tuner fault under an operator reset, which
// ends their learn action; the first runs before the supervision's fault latch.
inline void declare_fault_reset(SheetDecl& s, PassSeq& q) {
  s.add<Or<2>>("OPTI_FLT_RST", q, {"RESET.RESET.B_NAME", "ENA_OPTI_DELAY.DELAY"});
}
inline void declare_fault_and_reset(SheetDecl& s, PassSeq& q) {
  s.add<And<2>>("OPTI_FLT", q, {s.path() + ".OPTI_STATUS.OPTI_FLT.LATCH", "RESET.RESET.B_NAME"});
}

// The 80 ms part: setpoint in percent, its movement, the learn request, the
// acceptance (extraction; the others accept in their 40 ms part), the tuner's
// time-out reset and fault reset; for the inlet and exhaust controllers the
// speed-select participation delays.
inline void declare_r80(SheetDecl& s, const Differences& d) {
  const bool ext = std::string(d.x) == "EXT";
  const std::string in = iface_in(d), x = d.x;
  PassSeq q = d.r80;
  auto& sp_on = s.add<EnabledGroup>("USE_" + x + ":SP_MULT", q, {config_flag(d)});
  s.add<Multiply<2>>("SP_MULT", sp_on.members, {x + "_SETPT.SETPT.RAMP", "INV_MX_" + x + ".DIVIDE"});
  s.add<Or<2>>("SP_MV", q, {x + "_SETPT.SETPT.MOVING_UP", x + "_SETPT.SETPT.MOVING_DN"});
  if (ext) {
    auto& learn = s.add<And<2>>("LEARN", q);
    s.constant(learn.IN[0], 1);
    s.wire(learn.IN[1], in + ".ANLYZ.OUT_1");
    s.add<Not>("NOT_INCTRL", q, {in + ".FEEDBACK1.B_NAME"});
    s.add<And<2>>("ACPT_OPTI", q, {in + ".ANLYZ.OUT_3", s.path() + ".OPTI_STATUS.OPTI_CMPLT.EQ"});
    s.add<Delay>("OPTI_OFF", q, {"ACPT_OPTI.AND", 0.1, 0});
  }
  s.add<ACompare>("ENA_TO", q, {"ENA_OPTI.R_TIME", 0, 0});
  s.add<Or<2>>("AUTO_RST", q, {ext ? "RST_ENA.AND" : "OPTI_OFF.DELAY", "ENA_TO.A_EQUAL"});
  s.add<OneShot>(ext ? "RST_OS" : "ONE_SHOT", q, {"AUTO_RST.OR", 1.0, 0});
  if (ext) declare_fault_reset(s, q);
  if (!ext) {
    auto& nfld = s.add<Delay>("NFLD_DLY", q, {x + "_ACTIVE." + x + "_N_FLD.NOT"});
    s.tunable(nfld.DLY_TIME, 2, 0, 10);
    s.wire(nfld.NEG_DTIME, 0);
    s.add<And<3>>(x + "_ACTIV", q,
                  {"NFLD_DLY.DELAY", iface_out(d) + "." + x + "_IN_CONTROL.B_NAME", "ENA_SPDLSS.OR"});
    auto& dly = s.add<Delay>(x + "_DLY", q, {x + "_ACTIV.AND"});
    s.tunable(dly.DLY_TIME, 0, 0, 10);
    s.wire(dly.NEG_DTIME, "DSBL_TIME.A_SW");
  }
}

// The 20 ms process value: the setpoint limited to a band around the process
// value (no error inside the band), replaced by the substitute while the input
// has failed (the extraction controller sees the fault one pass late).
inline void declare_process_value(SheetDecl& s, PassSeq& q, const Differences& d) {
  const bool ext = std::string(d.x) == "EXT";
  const std::string in = iface_in(d), x = d.x;
  s.add<ADeadband>("PROC_DB", q,
                   {in + "." + x + "_INPUT.A_NAME", std::string(d.config) + "." + x + "_DB.A_NAME",
                    x + "_SETPT.SETPT.RAMP"});
  if (ext) {
    // Wired below: the fault of the previous 20 ms pass.
    s.wire(s.block<ZMinus1B>("PV_FLT", q.group).IN, d.pv_fault);
  }
}

inline void declare_input_switch(SheetDecl& s, PassSeq& q, const Differences& d) {
  const bool ext = std::string(d.x) == "EXT";
  const std::string x = d.x;
  s.add<ASw>(x + "_INPUT", q, {ext ? "PV_FLT.ZMINUS1_B" : d.pv_fault, x + "_FLD_SP.A_SW", "PROC_DB.A_DEADBAND"});
}

// The 10 ms PID path, from the droop lags to the output.
inline void declare_r10(SheetDecl& s, const Differences& d) {
  const bool ext = std::string(d.x) == "EXT";
  const std::string in = iface_in(d), x = d.x;
  const std::string use = config_flag(d), inv = invert(d);
  const std::string scale = "INV_MX_" + x + ".DIVIDE";
  PassSeq q = d.r10;

  if (ext) {
    // The tuner runs while the ratio tuner tunes this loop.
    auto& test = s.add<Or<2>>("TEST_ENA", q);
    s.constant(test.IN[0], 0);
    s.wire(test.IN[1], "OPTI_RATIO.EN_P_Z.ZMINUS1_B");
    s.add<BName>("ENA_OPTI_TEST", q, {"TEST_ENA.OR"});
  }

  // Droop: the demand feedback of the previous pass, lagged twice, as a
  // percentage of the rated setpoint (negative for an inverted controller).
  s.wire(s.block<ZMinus1>(x + "_Z", RateGroup::R10).IN, in + ".FEEDBACK.A_NAME");
  auto& lag_on = s.add<EnabledGroup>("USE_" + x + ":" + x + "_LAG", q, {use});
  auto& lag = s.add<Lag>(x + "_LAG", lag_on.members);
  s.tunable(lag.LAG_TAU, 0.5, 0, 100);
  s.wire(lag.IN, x + "_Z.ZMINUS1");
  s.named(lag.DERIV);  // the feedback's rate of change, for the service tool
  auto& lag2 = s.add<Lag2>(x + "_LAG_LAG", q);
  s.tunable(lag2.LAG_TAU, 0.5, 0, 100);
  s.wire(lag2.IN, x + "_LAG.LAG");
  s.add<Multiply<5>>(x + "_DROOP", q,
                     {in + ".DROOP.A_NAME", "INVERT_DRP.A_SW", 0.01, x + "_LAG_LAG.LAG_2", "RTD_SETPT.SAMP_TUNE"});
  const std::string droop_sw = ext ? "DROOP" : "DROOP_SW";
  s.add<ASw>(droop_sw, q, {in + ".USE_DROOP.B_NAME", x + "_DROOP.MULTIPLY", 0});
  // The droop goes to the PID's droop input, never into the process value.
  auto& route = s.add<RouteSw<>>(x + "__DROOP", q);
  s.constant(route.CTRL, 0);
  s.wire(route.IN, droop_sw + ".A_SW");

  s.add<Add<2>>("DROOP_PROC", q, {x + "_INPUT.A_SW", x + "__DROOP.NC"});
  auto& scaled = s.add<EnabledGroup>("USE_" + x + ":PROC_MULT", q, {use});
  s.add<Multiply<2>>("PROC_MULT", scaled.members, {"DROOP_PROC.ADD", scale});
  s.add<Multiply<2>>("DROOP_MULT", q, {scale, x + "__DROOP.NO"});
  s.add<Add<2>>("ZERO_ERROR", q, {"DROOP_MULT.MULTIPLY", "PROC_MULT.MULTIPLY"});
  const char* zero_perm = ext ? "ZERO_ERROR_PERM" : "PID_RST";
  auto& perm = s.add<And<2>>(zero_perm, q);
  s.wire(perm.IN[0], 1);
  s.constant(perm.IN[1], 0);
  s.add<ASw>("SP", q, {std::string(zero_perm) + ".AND", "ZERO_ERROR.ADD", "SP_MULT.MULTIPLY"});
  if (ext)
    s.add<ISw>("PROCTYP_SW", q, {"IFACE_OUT_RATIO.ON_RATIO.B_NAME", "ON_RATIO.I_SW", "FULL_DECUP.I_SW"});
  else
    s.add<ISw>("PROCTYP_SW", q, {"IFACE_IN_SPEED.ON_RATIO.B_NAME", "ON_RATIO.I_SW", "SINGLE_VLV.I_SW"});

  // PID reset.
  auto& never = s.add<OneShot>("PID_RST_OS", q);
  s.constant(never.TRIGGER, 0);
  s.wire(never.DLY_TIME, 0.02);
  s.wire(never.RST, 0);
  if (ext) {
    // On coming into control with a healthy process value, or when a ratio
    // mode in which it controls is requested, provided the limiter is off
    // ratio or the demand or an alternate mode is in use; on admission
    // turbines or under extraction priority the speed-PID transfer instead.
    s.add<Delay>("OFF_RATIO_DELAY", q, {"IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 0, 0.02});
    s.add<And<2>>("EXT_PRIO", q, {"OFF_RATIO_DELAY.DELAY", "RATIO_LIM_PRIORITY.EXT_PRIO.AND"});
    s.add<Or<2>>("EXT_PRIO_OR", q, {"EXT_PRIO.AND", "IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME"});
    s.add<OneShot>("EXT_ENBL_OS", q, {"EXT_ACTIVE.EXT_EN_N_FLD.AND", 0.02, 0});
    s.add<OneShot>("ENBL_OS", q, {"RATIO_MODE_REQ.EXT_MODE_REQ.AND", 0.02, 0});
    s.add<Or<2>>("EXT_ENBL_OS_OR", q, {"EXT_ENBL_OS.ONE_SHOT", "ENBL_OS.ONE_SHOT"});
    auto& allow = s.add<BSw>("ALLOW_LP_RST", q);
    s.constant(allow.CTRL, 1);
    s.constant(allow.NO, 1);
    s.wire(allow.NC, 0);
    s.add<And<2>>("OFF_RATIO", q, {"ALLOW_LP_RST.B_SW", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
    s.add<Or<2>>("DMD_OR_ALT_MODE", q, {"EXT_DMD_ACTIVE.USE_DMD.AND", "RATIO_LIM.ALT_MODE_ACT_Z.ZMINUS1_B"});
    s.add<Delay>("RST_OK", q, {"DMD_OR_ALT_MODE.OR", 0, 0.02});
    s.add<Or<2>>("ALLOW_RST", q, {"OFF_RATIO.AND", "RST_OK.DELAY"});
    s.add<And<2>>("EXT_ENBL_OS_AND", q, {"EXT_ENBL_OS_OR.OR", "ALLOW_RST.OR"});
    s.add<BSw>("RST_PID_SW", q, {"EXT_PRIO_OR.OR", "SPD_CTRL.XFER.OR", "EXT_ENBL_OS_AND.AND"});
    s.add<Or<2>>("PID_RST_OS_OR", q, {"PID_RST_OS.ONE_SHOT", "RST_PID_SW.B_SW"});
  } else {
    // On a request of a ratio mode in which it controls, on steam-map units.
    s.add<OneShot>("ENBL_OS", q, {"RATIO_MODE_REQ." + x + "_MODE_REQ.AND", 0.02, 0});
    s.add<And<2>>("ENBL_OS_AND", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "ENBL_OS.ONE_SHOT"});
    s.add<Or<2>>("PID_RST_OS_OR", q, {"PID_RST_OS.ONE_SHOT", "ENBL_OS_AND.AND"});
  }
  auto& rst = s.add<Delay>("RST_DLY", q, {"PID_RST_OS_OR.OR"});
  s.tunable(rst.DLY_TIME, 0, 0, 0.04);
  s.wire(rst.NEG_DTIME, 0);
  if (!ext) {
    // Inlet: its feedback inversion runs here; the exhaust controller's with
    // its feedback selection elsewhere in the pass.
    if (x == "INL") inverted_feedback(s, q, d, inv);
  }
  // The droop at the tuner's start (the extraction controller's at the ratio
  // tuner's request).
  s.add<SampleHold<1>>("SAMP_DROOP", q,
                       {ext ? "ENA_OPTI_TEST.B_NAME" : "ENA_OPTI.B_ACTION", "DROOP_MULT.MULTIPLY"});

  auto& pid = s.add<PidOptiBlock>(x + "_PID", q);
  pid.limit_thresh = true;
  s.wire(pid.PV, "PROC_MULT.MULTIPLY");
  s.wire(pid.SP, "SP.A_SW");
  s.wire(pid.DROOP, "DROOP_MULT.MULTIPLY");
  s.wire(pid.I, "I_GAIN.SAMP_TUNE");
  s.wire(pid.P, "P_GAIN.SAMP_TUNE");
  s.wire(pid.SDR, "D_GAIN.SAMP_TUNE");
  // The ratio tuner restarts the extraction PID's step test; the inlet and
  // exhaust tuners have no such source.
  if (ext)
    s.wire(pid.RESTART, "OPTI_RATIO.VAR1_P_Z.ZMINUS1");
  else
    s.wire(pid.RESTART, 0);
  s.wire(pid.THRESH, "THRESH_SW.A_SW");
  s.wire(pid.FDBK, "RMP_FBCK.A_SW");
  s.wire(pid.FEEDBACK1, in + ".FEEDBACK1.B_NAME");
  s.wire(pid.CLR_STATE, "RST_DLY.DELAY");
  s.wire(pid.ENA_OPTI, "ENA_OPTI_DELAY.DELAY");
  s.wire(pid.PRC_MV_LMT, ext ? "EXT_MV_LMT.MULTIPLY" : "PRC_MV_LMT.MULTIPLY");
  s.wire(pid.OUT_MV_LMT, ext ? "OPTI_RATIO.ACT_P_Z.ZMINUS1" : in + ".OPID_OUT_MV.A_NAME");
  s.wire(pid.DRP_MV_LMT, "DRP_MV_LMT.MULTIPLY");
  s.wire(pid.DRP_REF, "SAMP_DROOP.OUT_1");
  s.wire(pid.RESP_TM_LMT, ext ? "OPTI_RATIO.RESP_TM_P_Z.ZMINUS1" : in + ".OPID_RESP_TM.A_NAME");
  s.tunable(pid.P_PI_PID, 3, 1, 3);
  s.wire(pid.FAST_SLOW, "FAST_SLOW.A_NAME");
  s.wire(pid.PROC_TYPE, "PROCTYP_SW.I_SW");
  s.tunable(pid.LSS_HSS, 1, 0, 2);

  // Output: inverted for a reverse-acting controller, raised to the minimum.
  s.add<Subtract>("SUB_INVRT", q, {100, x + "_PID.PID_OPTI"});
  s.add<ASw>("INVRT_PROC", q, {inv, "SUB_INVRT.SUBTRACT", x + "_PID.PID_OPTI"});
  s.add<AMax<2>>(x + "_MINLIM", q, {in + ".PID_MIN.A_NAME", "INVRT_PROC.A_SW"});
  const std::string out = x + "_CTRL." + x + "_MINLIM.A_MAX";
  AppDecl& app = s.app();
  if (ext) {
    app.sheet("IFACE_OUT_EXT").add<AName>("EXT_PID", q, {out});
    app.sheet("IFACE_IN_EXT_DMD").add<AName>("INPUT", q, {out});
    app.sheet("IFACE_IN_EXT_DMD").add<AName>("PID_INV", q, {"EXT_CTRL.SUB_INVRT.SUBTRACT"});
  } else {
    // Offered to the speed select while taking part, 101 otherwise.
    const std::string lss = x == "INL" ? "INL_TO_SPDLSS" : "EXH_USE_IT";
    s.add<ASw>(lss, q, {x + "_DLY.DELAY", x + "_MINLIM.A_MAX", 101});
    const std::string lss_out = x + "_CTRL." + lss + ".A_SW";
    app.sheet(iface_out(d)).add<AName>(x + "_PID_LSS", q, {lss_out});
    if (x == "EXH") app.sheet("IFACE_IN_VLV").add<AName>("EXH_USE", q, {lss_out});
  }
}

// The 160 ms, 80 ms and 10 ms parts, in that order.
inline void declare_parts(SheetDecl& s, const Differences& d) {
  declare_r160(s, d);
  declare_r80(s, d);
  declare_r10(s, d);
}

}  // namespace process_controller
