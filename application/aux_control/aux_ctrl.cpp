// AUX_CTRL: the auxiliary controller's PID path. The process value and the
// setpoint are scaled to percent of the input span (shifted by a negative
// channel minimum); droop from the lagged valve feedback is added to the
// process value or given to the PID's droop input; the self-tuning PID runs
// every 20 ms and its output, inverted and raised to its minimum, is offered
// to the valve-demand low-signal select while the controller is active (101
// keeps it out). Beside it: the sampled gains and their acceptance from the
// tuner, the tuner enable, its move limits sampled at the tuner's start, the
// response setting, and the auto-tune supervision.
#include "application/aux_control/controller_pins.h"
#include "application/common/controller_span.h"
#include "application/common/settings.h"
#include "application/common/tuner_speed.h"
#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/pid_opti_block.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace aux_pins;

constexpr const char* INV = "IFACE_IN_AUX.INVERT_AUX.B_NAME";
constexpr const char* SCALE = "AUX_CTRL.INV_MX_AUX.DIVIDE";

// A sampled gain: entry on the keypad while its SHIFT key is held, running
// limits lo ... hi, loaded from the tuner's result (limited to the gain's own
// range tune_lo ... hi) when tuned gains are accepted.
void gain(SheetDecl& s, PassSeq& q, const char* name, const char* item, double init, double tune_lo, double lo,
          double hi, const char* tuned) {
  settings::sampled(s, q, name, init, tune_lo, hi, {.item = item, .write_level = 2},
                    {.enter = "VANTAT92_IO.KEYPAD_T92.SHIFT",
                     .lo = lo,
                     .hi = hi,
                     .load = "ACPT_OPTI.AND",
                     .value = tuned});
}

TC_SHEET(AUX_CTRL, "aux_control") {
  // _R10_TASK_20, after the feedback copy: the PID's select feedback and its
  // reset on a speed-control transfer.
  PassSeq q{RateGroup::R10, 20, 4200};
  s.add<Subtract>("INVRT_FDBK", q, {100, "IFACE_IN_AUX.FEEDBACK.A_NAME"});
  s.add<ISw>("PROCTYP_SW", q, {"IFACE_IN_SPEED.ON_RATIO.B_NAME", "ON_RATIO.I_SW", "SINGLE_VLV.I_SW"});
  s.add<ASw>("RMP_FBCK", q, {INV, "INVRT_FDBK.SUBTRACT", "IFACE_IN_AUX.FEEDBACK.A_NAME"});
  auto& xfer = s.add<OneShot>("XFER_ONE_SHOT", q, {"SPD_CTRL.XFER.OR"});
  s.tunable(xfer.DLY_TIME, 0.04, 0, 1);
  s.add<Or<2>>("RST_PID", q, {"PID_RST_OS.ONE_SHOT", "XFER_ONE_SHOT.ONE_SHOT"});

  // _R20_TASK_10, after the process value's copy: failed-input substitute,
  // droop, scaling, the droop sample at the tuner's start and the PID.
  q = {RateGroup::R20, 10, 200};
  s.add<ASw>("AUX_INPUT", q, {"IFACE_IN_AUX.AUX_PV_FLT.B_NAME", "AUX_FLD_SP.A_SW", "IFACE_IN_AUX.AUX_INPUT.A_NAME"});
  s.wire(s.block<ZMinus1>("AUX_Z", RateGroup::R20).IN, "IFACE_IN_AUX.FEEDBACK.A_NAME");
  auto& lag_on = s.add<EnabledGroup>("USE_AUX:AUX_LAG", q, {USE});
  auto& lag = s.add<Lag>("AUX_LAG", lag_on.members);
  s.tunable(lag.LAG_TAU, 1.0, 0, 1000);
  s.wire(lag.IN, "AUX_Z.ZMINUS1");
  s.named(lag.DERIV);  // the feedback's rate of change, for the service tool
  s.add<Multiply<5>>("AUX_DROOP", q,
                     {"RTD_SETPT.SAMP_TUNE", "IFACE_IN_AUX.DROOP.A_NAME", "INVERT_DRP.A_SW", 0.01, "AUX_LAG.LAG"});
  auto& ext = s.add<RouteSw<>>("EXT_DROOP", q);
  s.tunable(ext.CTRL, true);
  s.wire(ext.IN, "AUX_DROOP.MULTIPLY");
  s.add<Add<2>>("DROOP_PROC", q, {"AUX_INPUT.A_SW", "EXT_DROOP.NC"});
  auto& scaled = s.add<EnabledGroup>("USE_AUX:PROC_MULT", q, {USE});
  s.add<Multiply<2>>("PROC_MULT", scaled.members, {"DROOP_PROC.ADD", SCALE});
  s.add<Multiply<2>>("DROOP_MULT", scaled.members, {"EXT_DROOP.NO", SCALE});
  s.add<SampleHold<1>>("SAMP_DROOP", q, {"ENA_OPTI.B_ACTION", "DROOP_MULT.MULTIPLY"});
  auto& pid = s.add<PidOptiBlock>("AUX_PID", q);
  pid.limit_moves = false;  // the 20 ms controllers pass the move and time limits as set
  s.wire(pid.PV, "PROC_MULT.MULTIPLY");
  s.wire(pid.SP, "SP_MULT.MULTIPLY");
  s.wire(pid.DROOP, "DROOP_MULT.MULTIPLY");
  s.wire(pid.I, "I_GAIN.SAMP_TUNE");
  s.wire(pid.P, "P_GAIN.SAMP_TUNE");
  s.wire(pid.SDR, "D_GAIN.SAMP_TUNE");
  s.wire(pid.RESTART, 0);
  s.wire(pid.THRESH, "THRESH_SW.A_SW");
  s.wire(pid.FDBK, "RMP_FBCK.A_SW");
  s.wire(pid.FEEDBACK1, "IFACE_IN_AUX.FEEDBACK1.B_NAME");
  s.wire(pid.CLR_STATE, "RST_PID.OR");
  s.wire(pid.ENA_OPTI, "ENA_OPTI.B_ACTION");
  s.wire(pid.PRC_MV_LMT, "PRC_MV_LMT.MULTIPLY");
  s.tunable(pid.OUT_MV_LMT, 4.0, 0, 10, {.item = "QT_ACT_LMT", .write_level = 2});
  s.wire(pid.DRP_MV_LMT, "DRP_MV_LMT.MULTIPLY");
  s.wire(pid.DRP_REF, "SAMP_DROOP.OUT_1");
  s.tunable(pid.RESP_TM_LMT, 5.0, 0.005, 100, {.item = "QT_RESP_TO", .write_level = 2});
  s.tunable(pid.P_PI_PID, 3, 1, 3, {.item = "QT_PID_TYPE", .write_level = 2});
  s.wire(pid.FAST_SLOW, "FAST_SLOW.A_NAME");
  s.tunable(pid.PROC_TYPE, 2, 1, 10);
  s.tunable(pid.LSS_HSS, 1, 0, 2);
  s.add<Subtract>("SUB_INVRT", q, {100, "AUX_PID.PID_OPTI"});

  // _R20_TASK_11, first: the output offered to the low-signal select and the
  // PID reset trigger (0.04 s a rising edge).
  q = {RateGroup::R20, 11, 2};
  s.add<ASw>("INVRT_PROC", q, {INV, "SUB_INVRT.SUBTRACT", "AUX_PID.PID_OPTI"});
  s.add<AMax<2>>("AUX_MINLIM", q, {"IFACE_IN_AUX.PID_MIN.A_NAME", "INVRT_PROC.A_SW"});
  s.add<ASw>("AUX_USE_IT", q, {"AUX_DLY.DELAY", "AUX_MINLIM.A_MAX", 101});
  auto& rst = s.add<OneShot>("PID_RST_OS", q);
  s.tunable(rst.TRIGGER, false);
  s.wire(rst.DLY_TIME, 0.04);
  s.wire(rst.RST, 0);

  // _R40_TASK_10: the tuner's move limits from the values sampled at its start.
  q = {RateGroup::R40, 10, 700};
  s.add<SampleHold<2>>("PRC_SAMP", q, {"ENA_OPTI.B_ACTION", "PROC_MULT.MULTIPLY", "DROOP_MULT.MULTIPLY"});
  s.add<Multiply<3>>("DRP_MV_LMT", q, {0.01, "PRC_SAMP.OUT_2", "IFACE_IN_AUX.OPID_DRP_MV.A_NAME"});
  s.add<Multiply<3>>("PRC_MV_LMT", q, {0.01, "PRC_SAMP.OUT_1", "IFACE_IN_AUX.OPID_PRC_MV.A_NAME"});

  // _R80_TASK_18, after the activation: the output enters the select once the
  // process value has been healthy for 2 s and the controller is active, and
  // leaves it the hold time after deactivation.
  q = {RateGroup::R80, 18, 800};
  auto& nfld = s.add<Delay>("NFLD_DLY", q, {"AUX_ACTIVE.AUX_N_FLD.NOT"});
  s.tunable(nfld.DLY_TIME, 2, 0, 10);
  s.wire(nfld.NEG_DTIME, 0);
  s.add<And<2>>("AUX_ACTIV", q, {"NFLD_DLY.DELAY", "AUX_ACTIVE.USE_AUX.AND"});
  auto& dly = s.add<Delay>("AUX_DLY", q, {"AUX_ACTIV.AND"});
  s.tunable(dly.DLY_TIME, 0, 0, 10);
  s.wire(dly.NEG_DTIME, "DSBL_TIME.A_SW");

  // _R80_TASK_46, after the setpoint ramp: the PID setpoint in percent and
  // the tuner status inputs.
  q = {RateGroup::R80, 46, 700};
  auto& sp_on = s.add<EnabledGroup>("USE_AUX:SP_MULT", q, {USE});
  s.add<Multiply<2>>("SP_MULT", sp_on.members, {"AUX_SETPT.SETPT.RAMP", SCALE});
  s.add<Or<2>>("OPTI_FLT_RST", q, {"RESET.RST.ONE_SHOT", "ENA_OPTI.B_ACTION"});
  s.add<Or<2>>("SP_MV", q, {"AUX_SETPT.SETPT.MOVING_UP", "AUX_SETPT.SETPT.MOVING_DN"});

  // _R160_TASK_58, after the interface copies: setpoint hold limits,
  // threshold, output hold time, span scaling, failed-input substitute,
  // droop sign and the rated setpoint.
  q = {RateGroup::R160, 58, 600};
  s.add<ASw>("MAX_AUX_HOLD", q, {"MASTER.IO_LOCK.B_NAME", 1e38, MAX_SP});
  s.add<ASw>("MIN_AUX_HOLD", q, {"MASTER.IO_LOCK.B_NAME", -1e38, MIN_SP});
  s.add<ASw>("THRESH_SW", q,
             {CTRL_EN, "IFACE_IN_AUX.THRESH_CTRL.A_NAME", "IFACE_IN_AUX.THRESH_LIM.A_NAME"});
  auto& hold = s.add<ASw>("DSBL_TIME", q, {"IFACE_IN_AUX.GEN_SET.B_NAME"});
  s.tunable(hold.NO, 1.25, 0, 10);
  s.tunable(hold.NC, 0.5, 0, 10);
  controller_span::declare(
      s, q, {.group = "USE_AUX:AUX_MAX", .span = "AUX_MAX", .scale = "INV_MX_AUX", .failed = "AUX_FLD_SP"}, USE, INV,
      "IFACE_IN_AUX.AUX_AI_MAX.A_NAME", "AUX_SETPT.NEG_OFFSET.A_SW");
  // Process-type codes of the tuner, on ratio and on a single valve (with
  // droop 4 and 2, else 3 and 1). The auxiliary controller has no droop-in-use
  // switch of its own, so its codes are the ones without droop.
  auto& on_ratio = s.add<ISw>("ON_RATIO", q);
  s.wire(on_ratio.CTRL, 0);
  s.wire(on_ratio.NO, 4);
  s.wire(on_ratio.NC, 3);
  auto& single = s.add<ISw>("SINGLE_VLV", q);
  s.wire(single.CTRL, 0);
  s.wire(single.NO, 2);
  s.wire(single.NC, 1);
  settings::sampled(s, q, "RTD_SETPT", 0, -1e38, 1e38, {},
                    {.lo = "MIN_AUX_HOLD.A_SW",
                     .hi = "MAX_AUX_HOLD.A_SW",
                     .load = "AUX_RATE.H_AUX_SET.B_SW",
                     .value = MAX_SP});

  // _R160_TASK_59, first: gains, tuner enable, response setting and the
  // acceptance of tuned gains.
  q = {RateGroup::R160, 59, 100};
  auto& done = s.add<ICompare>("OPTI_CMPLT", q, {"AUX_PID.OPTI_STATUS"});
  s.tunable(done.IN_2, 10, 7, 12);
  s.add<And<2>>("ACPT_OPTI", q, {"IFACE_IN_AUX.ANLYZ.OUT_3", "OPTI_CMPLT.EQ"});
  gain(s, q, "P_GAIN", "QT_P", 1.0, 0, 0, 100, "AUX_PID.CALC_P");
  gain(s, q, "I_GAIN", "QT_I", 0.3, 0.001, 0, 50, "AUX_PID.CALC_I");
  gain(s, q, "D_GAIN", "QT_SDR", 100, 0.01, 0, 100, "AUX_PID.CALC_SDR");
  auto& learn = s.add<And<2>>("LEARN", q);
  s.tunable(learn.IN[0], false);
  s.wire(learn.IN[1], "IFACE_IN_AUX.ANLYZ.OUT_1");
  s.add<Not>("NOT_INCTRL", q, {"IFACE_IN_AUX.FEEDBACK1.B_NAME"});
  auto& opti = s.add<BAction>("ENA_OPTI", q);
  s.tunable(opti.ACT_Q, 8, 1, 8);
  s.tunable(opti.D_TIME, 300, 10, 600);
  s.wire(opti.IN_1, "LEARN.AND");
  s.wire(opti.RST_1, "IFACE_IN_AUX.ANLYZ.OUT_2");
  s.wire(opti.RST_2, "NOT_INCTRL.NOT");
  s.tunable(opti.RST_3, true);
  // The tuner's response setting rests at 25 and moves towards 0 or 100 at
  // 2 per second only while a command is held.
  auto& fs = tuner_speed::ramp<3>(s, q, "IFACE_IN_AUX");
  s.tunable(fs.P_SEL[2], true);
  s.tunable(fs.P_SP[2], 25, 1, 200);
  tuner_speed::value(s, q);
  auto& pct = s.add<EnabledGroup>("USE_AUX:PID_PCT", q, {USE});
  s.add<Multiply<2>>("PID_PCT", pct.members, {"AUX_MINLIM.A_MAX", 1});

  // Beside the PID, its auto-tune supervision.
  OPTI_STATUS(s.instance("OPTI_INFO"),
              {.status = "AUX_CTRL.AUX_PID.OPTI_STATUS",
               .fault = "AUX_CTRL.AUX_PID.OPTI_FAULT",
               .alarm = "AUX_CTRL.AUX_PID.OPTI_ALARM",
               .fault_reset = "AUX_CTRL.OPTI_FLT_RST.OR",
               .sp_moving = "AUX_CTRL.SP_MV.OR",
               .process = "IFACE_IN_AUX.AUX_INPUT.A_NAME",
               .droop = "AUX_CTRL.AUX_DROOP.MULTIPLY",
               .proc_mv_limit = "IFACE_IN_AUX.OPID_PRC_MV.A_NAME",
               .droop_mv_limit = "IFACE_IN_AUX.OPID_DRP_MV.A_NAME"},
              {.fast = {RateGroup::R80, 52, 300}, .r40 = {RateGroup::R40, 18, 500}, .r160 = {RateGroup::R160, 174, 254}});
}

}  // namespace
