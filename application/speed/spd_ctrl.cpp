// Speed controller sheet. Every 10 ms: the gains handed to the PID (the
// on-line curves or the off-line set, the proportional gain times the ratio
// factor), the ratio-transfer reset, the withdrawal of the PID while another
// controller is enabled below maximum governor, the frequency test, the speed
// deadband and the normalised process value; then the PID reset pulse, the
// breaker one-shots that swap the setpoint for a bumpless target, the droop
// term, the self-tuning speed PID and its demand into the valve driver's
// select. Every 40 ms the speed setpoint and the maximum-governor margin;
// every 80 ms the gain set in use, for the display; every 160 ms the
// normalisation factor and the frequency-test windows and values. Beside the
// PID, its auto-tune supervision and the tuning requests: a tuning run is
// requested (for at most its run time), the speed test it enables samples the
// speed and the droop that fix the tuner's move limits and droop reference,
// and the tuner settings (process type, fast/slow, output move limit,
// response time) and status copies are prepared.
#include "application/common/settings.h"
#include "application/common/tuner_speed.h"
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/compare.h"
#include "blocks/int_to_an.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/pid_opti_block.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/trip_history.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "application/speed/speed_pieces.h"
#include "executive/registry.h"

namespace {

constexpr const char* SPEED = "IFACE_IN_SPEED.SPEED.A_NAME";

// The pulse on a breaker event that swaps the setpoint for a bumpless target:
// 0.09 s, settable from 0.04 s to `max`.
void breaker_pulse(SheetDecl& s, PassSeq& q, const char* name, const char* event, double max = 0.12) {
  auto& os = s.add<OneShot>(name, q, {event});
  s.tunable(os.DLY_TIME, 0.09, 0.04, max);
}

// The tuning requests and the tuner settings.
void declare_SPD_CTRL_tuning(SheetDecl& s) {
  // _R10_TASK_10, before the speed handed to the PID: the speed test enable,
  // which comes from the ratio auto-tuning.
  PassSeq q{RateGroup::R10, 10, 130};
  auto& test = s.add<Or<2>>("TEST_ENA", q);
  s.constant(test.IN[0], 0);
  s.wire(test.IN[1], "OPTI_RATIO.EN_S_Z.ZMINUS1_B");
  s.add<BName>("ENA_OPTI_TEST", q, {"TEST_ENA.OR"});

  // _R10_TASK_10, last: the droop sampled at the test start, the droop
  // reference, the process type, the proposed gain and the status copies
  // (the PID's values of the previous pass).
  q = {RateGroup::R10, 10, 900};
  s.add<SampleHold<1>>("SAMP_SPD", q, {"ENA_OPTI_TEST.B_NAME", "DROOP_OPTI.A_NAME"});
  s.add<ASw>("DRP_REF", q, {"IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", "SAMP_SPD.OUT_1", 0});
  auto& single = s.add<ISw>("SINGLE_VLV", q, {"IFACE_IN_SPEED.BOTH_BRKRS.B_NAME"});
  s.tunable(single.NO, 2, 1, 5);
  s.tunable(single.NC, 1, 1, 5);
  auto& ext = s.add<ISw>("EXT_USED", q, {"IFACE_IN_SPEED.BOTH_BRKRS.B_NAME"});
  s.tunable(ext.NO, 4, 1, 5);
  s.tunable(ext.NC, 3, 1, 5);
  s.add<ISw>("PROCTYP_SW", q, {"IFACE_IN_SPEED.ON_RATIO.B_NAME", "EXT_USED.I_SW", "SINGLE_VLV.I_SW"});
  s.add<IToAnN<1>>("PROC_TYPE", q, {"PROCTYP_SW.I_SW"});
  s.add<Divide>("P_CALC", q, {"SPD_PID.CALC_P", "SPD_DYN.P_GAIN_ADJ_A_SW.A_SW"});
  s.add<IToAnN<1>>("OPID_STATE", q, {"SPD_PID.OPTI_STATUS"});
  s.add<IToAnN<1>>("OPID_FAULT", q, {"SPD_PID.OPTI_FAULT"});
  s.add<IToAnN<1>>("OPID_ALRM", q, {"SPD_PID.OPTI_ALARM"});

  // _R40_TASK_15, after the node relays and the save-busy pulse: the request.
  // A run stays requested for at most D_TIME; once that has expired a new
  // request waits for a reset (the end pulse of the 80 ms group).
  q = {RateGroup::R40, 15, 600};
  auto& zkp = s.add<BName>("ZKP_OPTI_RQST", q);
  s.constant(zkp.IN, 0);
  s.add<Or<2>>("OPTI_RQST", q, {"ZKP_OPTI_RQST.B_NAME", "IFACE_IN_SPEED.ANLYZ_RQST.OUT_1"});
  s.add<And<2>>("OPTI_FLT", q, {"SPD_CTRL.OPTI_STATUS.OPTI_FLT.LATCH", "RESET.RESET.B_NAME"});
  auto& ena = s.add<BActionN<2, 10>>("ENA_OPTI", q);
  s.tunable(ena.ACT_Q, 8, 1, 8);
  s.tunable(ena.D_TIME, 400, 10, 900);
  s.wire(ena.IN[0], "OPTI_RQST.OR");
  s.wire(ena.IN[1], "OPTI_RATIO.TUNE_BOTH_OS.ONE_SHOT");
  const char* resets[10] = {"FORWARD_EN.ACTIVE.B_ACTION", "LOAD_SHARE.LS_CTRL.AND", "IFACE_IN_SPEED.ANLYZ_RQST.OUT_2",
                            "OPTI_FLT.AND", "INHIBIT.NOT", "ONE_SHOT.ONE_SHOT", nullptr, "OPTI_RATIO.ORATIO_FLT.NOT",
                            "IFACE_IN_RATIO.ANLYZ.OUT_2", "OPTI_RATIO.TUNE_P_ONLY_Z.ZMINUS1_B"};
  for (std::size_t k = 0; k < 10; ++k)
    if (resets[k]) s.wire(ena.RST[k], resets[k]);
  s.constant(ena.RST[6], 0);

  // _R40_TASK_16, after the speed setpoint: the tuner enable of the PID and
  // the move limits from the values sampled at the test start.
  q = {RateGroup::R40, 16, 150};
  s.add<Delay>("ENA_OPTI_DELAY", q, {"ENA_OPTI_TEST.B_NAME", 0.1, 0});
  s.add<SampleHold<2>>("SPD_SAMP", q, {"ENA_OPTI_TEST.B_NAME", "SPD_TO_PID.A_SW", "DROOP_VAL.A_SW"});
  s.add<Multiply<3>>("DRP_MV_LMT", q, {0.01, "SPD_SAMP.OUT_2", "IFACE_IN_SPEED.DRPMV_PCT.A_NAME"});
  s.add<Multiply<2>>("NORM_DRPMV", q, {"DRP_MV_LMT.MULTIPLY", "INV_MX_SPD.DIVIDE"});
  s.add<AName>("DRP_MVLMT", q, {"NORM_DRPMV.MULTIPLY"});
  s.add<Multiply<3>>("SPD_MV_LMT", q, {0.01, "SPD_SAMP.OUT_1", "IFACE_IN_SPEED.PRCMV_PCT.A_NAME"});
  s.add<Multiply<2>>("NORM_PRCMV", q, {"SPD_MV_LMT.MULTIPLY", "INV_MX_SPD.DIVIDE"});
  s.add<AName>("PRC_MVLMT", q, {"NORM_PRCMV.MULTIPLY"});
  s.add<Or<2>>("SP_MV", q, {"SPDC.SPEED_REF.MOVING_UP", "SPDC.SPEED_REF.MOVING_DN"});

  // _R80_TASK_12, after the gain set in use: the end of a run (its time used
  // up, or the gains accepted) gives a 1 s reset pulse; tuning not permitted;
  // the tuner fault reset.
  q = {RateGroup::R80, 12, 600};
  s.add<ACompare>("ENA_TO", q, {"ENA_OPTI.R_TIME", 0, 0});
  s.add<Or<2>>("AUTO_RST", q, {"SPD_GAINS.RST_ENA.AND", "ENA_TO.A_EQUAL"});
  s.add<Not>("INHIBIT", q, {"IFACE_IN_SPEED.OPTI_GAINS.B_NAME"});
  s.add<OneShot>("ONE_SHOT", q, {"AUTO_RST.OR", 1.0, 0});
  s.add<Or<2>>("OPTI_FLT_RST", q, {"RESET.RESET.B_NAME", "ENA_OPTI_DELAY.DELAY"});

  // _R160_TASK_108: the status lamps, the fast/slow setting (whole numbers
  // from 0 to its upper end, 50 at power-up), the output move limit and the
  // response time.
  q = {RateGroup::R160, 108, 500};
  s.add<BDecode<16>>("QT_STATUS_LEDS", q, {"SPD_PID.OPTI_STATUS"});
  tuner_speed::ramp<2>(s, q, "IFACE_IN_SPEED", 50);
  tuner_speed::value(s, q);
  auto& out_mv = s.add<ASw>("OUT_MVLMT", q, {"ONLINE_DYN.B_NAME"});
  s.tunable(out_mv.NO, 15, 0, 100);
  s.tunable(out_mv.NC, 10, 0, 100);
  auto& resp = s.add<ASw>("RATLIM_SW", q);
  s.constant(resp.CTRL, 0);
  s.tunable(resp.NO, 1000, 0.1, 10000);
  s.wire(resp.NC, "IFACE_IN_SPEED.OPID_RESP_TM.A_NAME");
}

TC_SHEET(SPD_CTRL, "speed") {
  // _R10_TASK_10, after the dynamics selection: the gains in use, the curves
  // on line and the single off-line set otherwise.
  PassSeq q{RateGroup::R10, 10, 150};
  s.add<BName>("ONLINE_DYN", q, {"SPD_DYN.SW_DYN.B_SW"});
  s.add<ASw>("P_SW", q, {"ONLINE_DYN.B_NAME", "SPD_GAINS.P_CURV.CURVES_2", "SPD_DYN.P_OFFLINE.SAMP_TUNE"});
  s.add<ASw>("I_SW", q, {"ONLINE_DYN.B_NAME", "SPD_GAINS.I_CURV.CURVES_2", "SPD_DYN.I_OFFLINE.SAMP_TUNE"});
  s.add<ASw>("D_SW", q, {"ONLINE_DYN.B_NAME", "SPD_GAINS.D_CURV.CURVES_2", "SPD_DYN.D_OFFLINE.SAMP_TUNE"});
  s.add<Multiply<2>>("P_COMP", q, {"P_SW.A_SW", "SPD_DYN.P_GAIN_ADJ_A_SW.A_SW"});

  // _R80_TASK_12: the gain set in use, for the display.
  q = {RateGroup::R80, 12, 550};
  s.add<Not>("OFFLINE_DYN", q, {"ONLINE_DYN.B_NAME"});
  s.add<Not>("NO_CURVE", q, {"SPD_GAINS.CURVE_USED.AND"});
  s.add<And<3>>("ONLINE_NOCURV", q, {"ONLINE_DYN.B_NAME", "NO_CURVE.NOT", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  s.add<And<3>>("ONLINE_CURVE", q, {"ONLINE_DYN.B_NAME", "SPD_GAINS.CURVE_USED.AND", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  s.add<And<3>>("ONLINE_RATIOLIM", q, {"ONLINE_DYN.B_NAME", "NO_CURVE.NOT", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"});

  // _R10_TASK_10, steps up to the frequency-control droop (FREQ follows).
  q = {RateGroup::R10, 10, 300};
  auto& act = s.add<OneShot>("SPD_CNTL_ACT", q, {"RATIO_MODE_REQ.SPD_MODE_REQ.AND"});
  s.tunable(act.DLY_TIME, 0.06, 0, 1);
  s.add<Or<2>>("XFER", q, {"XFER_OS_AND_Z.ZMINUS1_B", "SPD_CNTL_ACT.ONE_SHOT"});
  auto& other = s.add<Or<3>>("OTHER_EN_CTL", q, {"AUX_ACTIVE.AUX_EN_N_FLD.AND"});
  s.constant(other.IN[1], 0);
  s.wire(other.IN[2], "IFACE_OUT_MAN.ENABLED.B_NAME");
  auto& frc = s.add<BSw>("USE_FRC", q);
  s.constant(frc.CTRL, 1);
  s.wire(frc.NO, 1);
  s.constant(frc.NC, 1);
  s.add<And<3>>("OTHER_AT_MAX", q, {"NEAR_MAXGV.A_COMPARE", "OTHER_EN_CTL.OR", "USE_FRC.B_SW"});
  auto& sw_dly = s.add<Delay>("SPD_SW_DLY", q, {"OTHER_AT_MAX.AND"});
  s.tunable(sw_dly.DLY_TIME, 0.5, 0, 10);
  s.tunable(sw_dly.NEG_DTIME, 0, 0, 10);
  auto& dis = s.add<And<2>>("DIS_AUX_TRIG", q);
  s.constant(dis.IN[0], 1);
  s.wire(dis.IN[1], "SPD_SW_DLY.DELAY");
  s.add<ACompare>("SPD_CHK", q, {"RATED_UP_WND.ADD", SPEED, 0});
  s.add<Not>("ABORT", q, {"SPD_CHK.A_COMPARE"});

  // _R10_TASK_10, after FREQ's droop flags: frequency test, deadband,
  // process value, reset pulse and the first breaker one-shot.
  q = {RateGroup::R10, 10, 500};
  s.add<Or<4>>("NO_TEST", q, {"ENA_OFF.NOT", "ABORT.NOT", "RESET.PWR_UP_RST.ONE_SHOT", "FREQ.NOT_DROOP.NOT"});
  auto& test = s.add<OneShot>("ENA_FREQ_TEST", q, {"IFACE_IN_SPEED.FREQ_DELTA_TEST.B_NAME"});
  s.tunable(test.DLY_TIME, 300, 30, 1200);
  s.wire(test.RST, "NO_TEST.OR");
  s.add<And<3>>("USE_TESTSPD", q,
                {"ENA_FREQ_TEST.ONE_SHOT", "IFACE_IN_SPEED.FREQ_TEST_SPD.B_NAME", "SPD_CHK.A_COMPARE"});
  s.add<ASw>("ACT_TEST_SW", q, {"USE_TESTSPD.AND", "TEST_FREQ.SAMP_TUNE", SPEED});
  s.add<Add<2>>("FREQ_DELTA", q, {"ACT_TEST_SW.A_SW", "FREQ_BIAS.SAMP_TUNE"});
  s.add<ASw>("FREQ_TEST", q, {"ENA_FREQ_TEST.ONE_SHOT", "FREQ_DELTA.ADD", SPEED});
  s.add<ASw>("SW_DB", q, {"SPD_DYN.HI_GAINS.OR", "DROOP.SPD_DB2.A_SW", 0});
  s.add<ADeadband>("SPD_DB", q, {"FREQ_TEST.A_SW", "SW_DB.A_SW", "DROOP.SW_REF.A_SW"});
  s.add<ASw>("SPD_TO_PID", q, {"ENA_OPTI_TEST.B_NAME", SPEED, "SPD_DB.A_DEADBAND"});
  s.add<Multiply<2>>("NORM_SPD", q, {"SPD_TO_PID.A_SW", "INV_MX_SPD.DIVIDE"});
  s.add<AName>("PROC_OPTI", q, {"NORM_SPD.MULTIPLY"});
  s.add<Delay>("F_DELAY", q, {"LOAD_REJECT.FORCE.LATCH_R", 0.04, 0});
  auto& util = s.add<And<3>>("UTIL_OPEN", q, {"IFACE_OUT_LOAD.TIE_OP_OS.B_NAME"});
  s.constant(util.IN[1], 1);
  s.wire(util.IN[2], "HPLIM_CTRL.ZMINUS1_B");
  s.add<Or<3>>("RST_OPID", q, {"F_DELAY.DELAY", "IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", "UTIL_OPEN.AND"});
  auto& rst = s.add<OneShot>("RST_OS", q, {"RST_OPID.OR"});
  s.tunable(rst.DLY_TIME, 0.04, 0, 1);
  breaker_pulse(s, q, "ISO_TO_DROOP", "BRKR_LOGIC.ISO_TO_DROOP.AND");

  // _R10_TASK_11: the tie-breaker copies, the other breaker one-shots,
  // setpoint transfer, droop, PID and its demand.
  q = {RateGroup::R10, 11, 100};
  SheetDecl& in_speed = app.sheet("IFACE_IN_SPEED");
  in_speed.add<BName>("UTIL_TIE", q, {"BI_MUX.UTL_BRKR_CONT.B_NAME"});
  in_speed.add<Not>("TIE_OPN", q, {"UTIL_TIE.B_NAME"});
  q = {RateGroup::R10, 11, 200};
  breaker_pulse(s, q, "FREQ_DIS_OS", "IFACE_OUT_LOAD.FREQ_DISARMED.B_NAME");
  s.add<And<3>>("FREQ_DIS_AND", q,
                {"FREQ_DIS_OS.ONE_SHOT", "IFACE_IN_SPEED.GEN_BRKR.B_NAME", "IFACE_IN_SPEED.TIE_OPN.NOT"});
  s.add<Or<2>>("TIE_CL_FREQ_DIS", q, {"ISO_TO_DROOP.ONE_SHOT", "FREQ_DIS_AND.AND"});
  breaker_pulse(s, q, "TIE_OP_OS", "IFACE_OUT_LOAD.TIE_OP_OS.B_NAME");
  s.add<And<2>>("TIE_OP_OS_AND", q, {"TIE_OP_OS.ONE_SHOT", "IFACE_OUT_LOAD.FREQ_ARMD.B_NAME"});
  breaker_pulse(s, q, "FREQ_ARM_OS", "IFACE_OUT_LOAD.FREQ_ARMD.B_NAME");
  s.add<And<3>>("FREQ_ARM_AND", q,
                {"FREQ_ARM_OS.ONE_SHOT", "IFACE_IN_SPEED.GEN_BRKR.B_NAME", "IFACE_IN_SPEED.TIE_OPN.NOT"});
  s.add<Or<2>>("TIE_OP_OS_AND_OR", q, {"TIE_OP_OS_AND.AND", "FREQ_ARM_AND.AND"});
  breaker_pulse(s, q, "GEN_OP_OS", "IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 0.3);
  // Later conditions win: the generator-breaker opening over the tie events.
  s.add<AMuxHss<3>>("SP_MODE_TRANSFER", q,
                    {"SPD_SETPT.A_NAME", "TIE_CL_FREQ_DIS.OR", "TIE_OP_OS_AND_OR.OR", "GEN_OP_OS.ONE_SHOT",
                     "SPD_SETPT.LIM_RSTTR.A_LIMITER", "SPD_SETPT.SPD_LAG.LAG_2", "SPD_SETPT.MIN_REF.A_MIN"});
  s.add<Multiply<2>>("NORM_SETPT", q, {"SP_MODE_TRANSFER.A_MUX_HSS", "INV_MX_SPD.DIVIDE"});
  s.add<AName>("SP_OPTI", q, {"NORM_SETPT.MULTIPLY"});
  app.sheet("IFACE_OUT_LOAD").add<BName>("DROOP_CTRL", q, {"FREQ.DROOP.OR"});
  in_speed.add<BName>("DROOP_CTRL", q, {"FREQ.DROOP.OR"});
  s.add<ASw>("DROOP_VAL", q, {"IFACE_IN_SPEED.DROOP_CTRL.B_NAME", "DROOP.DROOP.MULTIPLY", 0});
  s.add<Multiply<2>>("NORM_DROOP", q, {"INV_MX_SPD.DIVIDE", "DROOP_VAL.A_SW"});
  s.add<AName>("DROOP_OPTI", q, {"NORM_DROOP.MULTIPLY"});
  s.add<Add<2>>("PROC_OPTI_ADD", q, {"DROOP_OPTI.A_NAME", "PROC_OPTI.A_NAME"});
  // During the reset pulse the PID sees zero error.
  s.add<ASw>("ERR_ZERO", q, {"RST_OS.ONE_SHOT", "PROC_OPTI_ADD.ADD", "SP_OPTI.A_NAME"});
  s.add<Or<2>>("RST_OS_OR", q, {"RST_OS.ONE_SHOT", "XFER.OR"});
  auto& pid = s.add<PidOptiBlock>("SPD_PID", q);
  s.wire(pid.PV, "PROC_OPTI.A_NAME");
  s.wire(pid.SP, "ERR_ZERO.A_SW");
  s.wire(pid.DROOP, "DROOP_OPTI.A_NAME");
  s.wire(pid.I, "I_SW.A_SW");
  s.wire(pid.P, "P_COMP.MULTIPLY");
  s.wire(pid.SDR, "D_SW.A_SW");
  s.wire(pid.RESTART, "OPTI_RATIO.VAR1_S_Z.ZMINUS1");
  s.tunable(pid.THRESH, 100, 0, 110);
  s.wire(pid.FDBK, "IFACE_IN_SPEED.S_FDBK.A_NAME");
  s.wire(pid.FEEDBACK1, "IFACE_OUT_VLV.ACT_LSS_SEL_1.B_NAME");
  s.wire(pid.CLR_STATE, "RST_OS_OR.OR");
  s.wire(pid.ENA_OPTI, "ENA_OPTI_DELAY.DELAY");
  s.wire(pid.PRC_MV_LMT, "PRC_MVLMT.A_NAME");
  s.wire(pid.OUT_MV_LMT, "OPTI_RATIO.ACT_S_Z.ZMINUS1");
  s.wire(pid.DRP_MV_LMT, "DRP_MVLMT.A_NAME");
  s.wire(pid.DRP_REF, "DRP_REF.A_SW");
  s.wire(pid.RESP_TM_LMT, "OPTI_RATIO.RESP_TM_S_Z.ZMINUS1");
  s.tunable(pid.P_PI_PID, 3, 1, 3);
  s.wire(pid.FAST_SLOW, "FAST_SLOW.A_NAME");
  s.wire(pid.PROC_TYPE, "PROCTYP_SW.I_SW");
  s.tunable(pid.LSS_HSS, 1, 0, 2);
  // 101 takes the PID out of the valve driver's select.
  s.add<ASw>("SPD_PID_SW", q, {"DIS_AUX_TRIG.AND", 101, "SPD_PID.PID_OPTI"});
  app.sheet("IFACE_OUT_SPEED").add<AName>("SPD_PID_LSS", q, {"SPD_CTRL.SPD_PID_SW.A_SW"});
  app.sheet("IFACE_IN_VLV").add<AName>("SPD_PID", q, {"SPD_CTRL.SPD_PID_SW.A_SW"});

  // _R10_TASK_11, after FREQ's isochronous flags: the ratio-transfer one-shots.
  q = {RateGroup::R10, 11, 600};
  auto& off_os = s.add<OneShot>("OFF_RATIO_OS", q, {"IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  s.tunable(off_os.DLY_TIME, 0.06, 0, 1);
  auto& on_os = s.add<OneShot>("ON_RATIO_OS", q, {"IFACE_OUT_RATIO.ON_RATIO.B_NAME"});
  s.tunable(on_os.DLY_TIME, 0.06, 0, 1);
  s.add<Or<2>>("XFER_OS", q, {"OFF_RATIO_OS.ONE_SHOT", "ON_RATIO_OS.ONE_SHOT"});
  s.add<And<2>>("XFER_OS_AND", q, {"IFACE_IN_VLV.USE_INST_XFER.B_NAME", "XFER_OS.OR"});
  s.wire(s.block<ZMinus1B>("XFER_OS_AND_Z", RateGroup::R10).IN, "XFER_OS_AND.AND");
  s.wire(s.block<ZMinus1B>("HPLIM_CTRL", RateGroup::R10).IN, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME");

  // _R40_TASK_16: other controller delayed for the reference logic, speed
  // setpoint and the maximum-governor margin.
  q = {RateGroup::R40, 16, 100};
  s.add<And<2>>("OTHER_EN", q, {"OTHER_EN_CTL.OR", "USE_FRC.B_SW"});
  auto& sp_dly = s.add<Delay>("SP_DLY", q, {"OTHER_EN.AND"});
  s.tunable(sp_dly.DLY_TIME, 0.5, 0, 10);
  s.tunable(sp_dly.NEG_DTIME, 0, 0, 10);
  s.add<Add<3>>("SPD_REF", q,
                {"IFACE_OUT_LOAD.LD_SHR_BIAS.A_NAME", "FORWARD.SW_DPC_FW.A_SW", "IFACE_OUT_SPEED.SPD_REF.A_NAME"});
  s.add<AName>("SPD_SETPT", q, {"SPD_REF.ADD"});
  s.add<Subtract>("DROOPED_SP", q, {"SPD_SETPT.A_NAME", "DROOP_VAL.A_SW"});
  s.add<Subtract>("MAX_SETPT", q, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", "IFACE_OUT_SPEED.SPD_REF.A_NAME"});
  auto& near = s.add<ACompare>("NEAR_MAXGV", q, {"SPD_CLTR.Z_REFBACK.ZMINUS1"});
  s.tunable(near.IN_2, 0.1, 0, 10);
  s.tunable(near.HYSTER, 2, -10, 10);
  s.wire(s.block<ZMinus1>("SETPT_FB", RateGroup::R40).IN, "SPD_REF.ADD");

  // _R160_TASK_57: frequency-test command, windows, normalisation factor and
  // the sampled test values.
  q = {RateGroup::R160, 57, 500};
  s.add<Not>("ENA_OFF", q, {"IFACE_IN_SPEED.FREQ_DELTA_TEST.B_NAME"});
  auto& wnd = s.add<Multiply<2>>("RATED_WND", q, {"CNFG_SETPT.RATED.A_NAME"});
  s.tunable(wnd.IN[1], 0.01, 0.01, 0.03);
  s.add<Negate>("RATED_NEG_WND", q, {"RATED_WND.MULTIPLY"});
  s.add<Add<2>>("RATED_DW_WND", q, {"CNFG_SETPT.RATED.A_NAME", "RATED_NEG_WND.NEGATE"});
  s.add<Add<2>>("RATED_UP_WND", q, {"CNFG_SETPT.RATED.A_NAME", "RATED_WND.MULTIPLY"});
  // Each test start reloads the bias with 0 and the test speed with rated;
  // both are pulled back into their windows once every group has run.
  settings::sampled(s, q, "FREQ_BIAS", 0, -100, 100, {},
                    {.enter = 1,
                     .lo = "RATED_NEG_WND.NEGATE",
                     .hi = "RATED_WND.MULTIPLY",
                     .load = "ENA_FREQ_TEST.ONE_SHOT",
                     .enter_as = settings::Enter::saved});
  s.add<Divide>("INV_MX_SPD", q, {100, "IFACE_IN_SPEED.OST_LIMIT.A_NAME"});
  settings::sampled(s, q, "TEST_FREQ", 100, 1, 20000, {},
                    {.enter = 1,
                     .lo = "RATED_DW_WND.ADD",
                     .hi = "RATED_UP_WND.ADD",
                     .load = "ENA_FREQ_TEST.ONE_SHOT",
                     .value = "CNFG_SETPT.RATED.A_NAME",
                     .enter_as = settings::Enter::saved});

  declare_SPD_CTRL_tuning(s);
  declare_SPD_CTRL_autotune(app);
}

}  // namespace

// Beside the PID, its auto-tune supervision.
void declare_SPD_CTRL_autotune(AppDecl& app) {
  SheetDecl& s = app.sheet("SPD_CTRL");
  OPTI_STATUS(s.instance("OPTI_STATUS"),
              {.status = "SPD_CTRL.SPD_PID.OPTI_STATUS",
               .fault = "SPD_CTRL.SPD_PID.OPTI_FAULT",
               .alarm = "SPD_CTRL.SPD_PID.OPTI_ALARM",
               .fault_reset = "SPD_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "SPD_CTRL.SP_MV.OR",
               .process = "IFACE_IN_SPEED.SPEED.A_NAME",
               .droop = "SPD_CTRL.DROOP_VAL.A_SW",
               .proc_mv_limit = "IFACE_IN_SPEED.PRCMV_PCT.A_NAME",
               .droop_mv_limit = "IFACE_IN_SPEED.DRPMV_PCT.A_NAME",
               .droop_in_use = "IFACE_IN_SPEED.DROOP_CTRL.B_NAME"},
              {.fast = {RateGroup::R10, 36, 100}, .r40 = {RateGroup::R40, 18, 100}, .r160 = {RateGroup::R160, 174, 250}});
}
