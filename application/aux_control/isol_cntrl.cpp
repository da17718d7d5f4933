// ISOL_CNTRL: the isolated controller's loop. The process value is limited
// to the channel span and, like the setpoint, given to the self-tuning PID as
// a share of that span measured from the minimum setpoint (80 ms). The valve
// demand ramp (20 ms) takes the initial value on the first pass in use, the
// failure value while a failure forced manual, the PID output in automatic,
// and the manual raise and lower otherwise. The failure value is the lagged
// demand of two passes before, or a configured end position.
#include "application/aux_control/controller_pins.h"
#include "application/common/action_q.h"
#include "application/common/rates.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/cross_switch.h"
#include "blocks/lags.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/pid_opti_block.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using namespace isol_pins;

constexpr const char* REV = "IFACE_IN_ISOL.PID_REV.B_NAME";
constexpr const char* SP_MIN = "IFACE_IN_ISOL.SP_MIN.A_NAME";
constexpr const char* INIT = "ISOL_SP.PID_INIT_P.B_ACTION";
constexpr const char* AUTO = "ISOL_SP.AUTO_DMD_EN.NOT";
constexpr float kAtOnce = 9e20f;   // ramp rate of an immediate move

TC_SHEET(ISOL_CNTRL, "aux_control") {
  // _R20_TASK_10, after the manual state: the failure latch and the valve
  // demand ramp.
  PassSeq q{RateGroup::R20, 10, 3200};
  auto& auto_dly = s.add<Delay>("AUTO_DMD_EN_DELAY", q, {AUTO, 0});
  s.tunable(auto_dly.NEG_DTIME, 0.5, 0, 10);
  s.add<BAction>("PLS_FLT", q, {action_q::kPulse, 0, "ISOL_SP.PV_FLT.AND", 0, 0, 0});
  s.add<And<2>>("PLS_FLT_AUTO", q, {"PLS_FLT.B_ACTION", "AUTO_DMD_EN_DELAY.DELAY"});
  s.add<Or<2>>("NO_FLT_MAN_RL", q, {"ISOL_SP.NO_FLT.NOT", "ISOL_RSE_LWR.OR_RLDM.OR"});
  s.add<Latch>("FLT_TO_MAN", q, {"PLS_FLT_AUTO.AND", "NO_FLT_MAN_RL.OR"});
  auto& vp = s.add<Ramp<5, 2>>("PID_VP", q);
  s.wire(vp.DFLT_RATE, "IFACE_IN_ISOL.VLV_RAMP_RT.A_SW");
  s.wire(vp.R_SEL[0], INIT);
  s.wire(vp.R_SP[0], kAtOnce);
  s.wire(vp.R_SEL[1], AUTO);
  s.wire(vp.R_SP[1], kAtOnce);
  rates::ramp_targets(s, vp,
                      {{INIT, "IFACE_IN_ISOL.VLV_INIT.A_NAME"},
                       {"FLT_TO_MAN.LATCH", "FLT_MODE.A_SW"},
                       {AUTO, "INVRT_PROC.A_SW"},
                       {"ISOL_RSE_LWR.FORC_DW.OR", "IFACE_IN_ISOL.VLV_MIN.A_NAME"},
                       {"ISOL_RSE_LWR.FORC_UP.OR", "IFACE_IN_ISOL.VLV_MAX.A_NAME"}});
  s.wire(vp.ENBL, USE);
  app.sheet("IFACE_OUT_ISOL").add<AName>("ISOL_VLV_DMD", q, {"ISOL_CNTRL.PID_VP.RAMP"});

  // _R80_TASK_30: the process value limited to the span (limits in order),
  // both values as a share of the span, the PID.
  q = {RateGroup::R80, 30, 3000};
  s.add<ACompare>("CPMNMX", q, {"IFACE_IN_ISOL.PV_MN.A_NAME", "IFACE_IN_ISOL.PV_MX.A_NAME", 0});
  s.add<CrossSw>("REV_SW", q, {"CPMNMX.A_COMPARE", "IFACE_IN_ISOL.PV_MN.A_NAME", "IFACE_IN_ISOL.PV_MX.A_NAME"});
  s.add<ALimiter>("LIM_PV", q, {"IFACE_IN_ISOL.PV.A_NAME", "REV_SW.NC", "REV_SW.NO"});
  s.add<Subtract>("LIM_PV_OFS", q, {"LIM_PV.A_LIMITER", SP_MIN});
  s.add<Divide>("LIM_PV_PCT", q, {"LIM_PV_OFS.SUBTRACT", "RNG_LIM.A_MAX"});
  s.add<Subtract>("PID_SP_OFS", q, {"ISOL_SP.PID_SP.RAMP", SP_MIN});
  s.add<Divide>("PID_SP_PCT", q, {"PID_SP_OFS.SUBTRACT", "RNG_LIM.A_MAX"});
  auto& pid = s.add<PidOptiBlock>("PID", q);
  pid.limit_fast_slow = false;  // the tuner settings pass as set
  pid.limit_moves = false;
  pid.drp_chk = 0;  // the record's tuner option word is 0
  s.wire(pid.PV, "LIM_PV_PCT.DIVIDE");
  s.wire(pid.SP, "PID_SP_PCT.DIVIDE");
  s.wire(pid.DROOP, 0);
  s.wire(pid.I, "IFACE_IN_ISOL.PID_INT.A_NAME");
  s.wire(pid.P, "IFACE_IN_ISOL.PID_PROP.A_NAME");
  s.wire(pid.SDR, "IFACE_IN_ISOL.PID_SDR.A_NAME");
  s.wire(pid.RESTART, 0);
  s.wire(pid.THRESH, 9e20);
  // The feedback of the previous 80 ms pass.
  s.wire(pid.FDBK, "RMP_FBCK.A_SW");
  s.wire(pid.FEEDBACK1, 1);
  s.tunable(pid.CLR_STATE, false);
  s.wire(pid.ENA_OPTI, "ENA_OPTI.B_ACTION");
  s.tunable(pid.PRC_MV_LMT, -2.0, -100, 100);
  s.tunable(pid.OUT_MV_LMT, 2.0, 0, 100);
  s.tunable(pid.DRP_MV_LMT, 0.5, 0, 100);
  s.wire(pid.DRP_REF, 0);
  s.tunable(pid.RESP_TM_LMT, 5.0, 0.005, 100);
  s.tunable(pid.P_PI_PID, 3, 1, 3);
  s.tunable(pid.FAST_SLOW, 50, 0, 100);
  s.tunable(pid.PROC_TYPE, 1, 1, 10);
  s.tunable(pid.LSS_HSS, 0, 0, 2);
  app.sheet("IFACE_OUT_ISOL").add<AName>("PID_OUT", q, {"ISOL_CNTRL.PID.PID_OPTI"});

  // _R80_TASK_32, after the inlet controller's 80 ms pieces and before the
  // RTD channels: the failure value, the output to the valve ramp, the PID's
  // feedback and its reset timer.
  q = {RateGroup::R80, 32, 2000};
  s.add<ASw>("FRC_MAX_MIN", q,
             {"IFACE_IN_ISOL.FORC_TOMAX.B_NAME", "IFACE_IN_ISOL.VLV_MAX.A_NAME", "IFACE_IN_ISOL.VLV_MIN.A_NAME"});
  auto& mlt = s.add<Multiply<2>>("MLT_LAG", q, {"IFACE_IN_ISOL.PID_PROP.A_NAME"});
  s.tunable(mlt.IN[1], 1.0, 0.01, 2);
  s.add<AMin<2>>("MNILAG", q, {"MLT_LAG.MULTIPLY", 3});
  s.wire(s.block<ZMinus1>("ZDMD2", RateGroup::R80).IN, "PID_VP.RAMP");
  s.wire(s.block<ZMinus1>("ZDMD1", RateGroup::R80).IN, "ZDMD2.ZMINUS1");
  auto& lag = s.add<Lag2>("LAGFLT", q, {"MNILAG.A_MIN", "ZDMD1.ZMINUS1"});
  s.named(lag.DERIV);
  s.add<ASw>("FLT_MODE", q, {"IFACE_IN_ISOL.FORC_TOMAN.B_NAME", "LAGFLT.LAG_2", "FRC_MAX_MIN.A_SW"});
  s.add<Subtract>("INVRT_FDBK", q, {100, "PID_VP.RAMP"});
  s.add<Subtract>("SUB_INVRT", q, {100, "PID.PID_OPTI"});
  s.add<ASw>("INVRT_PROC", q, {REV, "SUB_INVRT.SUBTRACT", "PID.PID_OPTI"});
  s.add<OneShot>("PID_RST_OS", q, {AUTO, 80, 0});
  s.add<ASw>("RMP_FBCK", q, {REV, "INVRT_FDBK.SUBTRACT", "PID_VP.RAMP"});

  // _R160_TASK_128, after the interface copies: the span and the tuner
  // enable.
  q = {RateGroup::R160, 128, 1500};
  s.add<Subtract>("RANGE", q, {"IFACE_IN_ISOL.PV_MX.A_NAME", "IFACE_IN_ISOL.PV_MN.A_NAME"});
  s.add<AMax<2>>("RNG_LIM", q, {"RANGE.SUBTRACT", 0});
  auto& opti = s.add<BAction>("ENA_OPTI", q);
  s.tunable(opti.ACT_Q, 8, 1, 8);
  s.tunable(opti.D_TIME, 300, 10, 600);
  s.wire(opti.IN_1, "IFACE_IN_ISOL.DISPL_TOGCMD.OUT_7");
  s.wire(opti.RST_1, "IFACE_IN_ISOL.DISPL_TOGCMD.OUT_8");
  s.wire(opti.RST_2, 0);
  s.wire(opti.RST_3, 0);
}

}  // namespace
