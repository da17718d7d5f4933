// Sheets ACCEL_CTRL, ACCEL_SETPT, IFACE_IN_ACCEL and IFACE_OUT_ACCEL: the
// acceleration limiter. The acceleration from the two speed channels'
// derivatives is filtered, normalised to percent of the overspeed-test limit
// and held at the setpoint by a PID whose output is input 5 of the valve
// demand's low-signal select; 101 takes no part in that select.
#include "application/speed/speed_sheets.h"
#include "application/speed/sheet_util.h"
#include "application/speed/task_order.h"
#include "blocks/arith.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/pid_block.h"
#include "blocks/ramps.h"
#include "blocks/texts.h"
#include "blocks/timers.h"

using namespace task_order;
using speed_util::tunable;

namespace {

// Demand that takes no part in the low-signal select.
constexpr double NO_DEMAND = 101;
// Rate at which a ramp reaches its target in the same pass.
constexpr double AT_ONCE = 9e20;

template <class T> T& copy(SheetDecl& s, PassSeq& q, const std::string& name, const std::string& src) {
  auto& b = s.block<T>(name, q);
  s.wire(b.IN, src);
  return b;
}

}  // namespace

void declare_ACCEL_CTRL(AppDecl& app) {
  SheetDecl& s = app.sheet("ACCEL_CTRL");

  // 10 ms, first task, after the probe-failure logic: the acceleration used.
  PassSeq q{RateGroup::R10, R10_CHANNELS, R10_ACCEL_MEASURE};
  auto& d1 = s.block<ASw>("SS1_DERIV_USED", q);
  s.wire(d1.CTRL, "MPU_OVRD.SS1_FLD.B_SW");
  s.wire(d1.NC, "VANTAT92_IO.TSS_01.DERIV");
  auto& d2 = s.block<ASw>("SS2_DERIV_USED", q);
  s.wire(d2.CTRL, "MPU_OVRD.MPU2_SD_L.OR");
  s.wire(d2.NC, "VANTAT92_IO.TSS_02.DERIV");
  auto& dmax = s.block<AMax<2>>("SS_DERIV_MAX", q);
  s.wire(dmax.IN[0], "SS1_DERIV_USED.A_SW");
  s.wire(dmax.IN[1], "SS2_DERIV_USED.A_SW");
  auto& filt = s.block<Lag2>("SS_DERIV_FILT", q);
  s.wire(filt.IN, "SS_DERIV_MAX.A_MAX");
  s.named(filt.DERIV);
  tunable(s, filt.LAG_TAU, 0, 0, 0.5);
  copy<AName>(s, q, "ACCEL_PV", "SS_DERIV_FILT.LAG_2");
  copy<Not>(s, q, "ACCEL_CTRL_NOT", "HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B");
  copy<Not>(s, q, "NOT_USED", "IFACE_IN_ACCEL.ACCEL_USED.B_NAME");
  auto& no_ctrl = s.block<Delay>("NO_CTRL_DELAY", q);
  s.wire(no_ctrl.TRIGGER, "ACCEL_CTRL_NOT.NOT");
  s.preset(no_ctrl.NEG_DTIME, 20);
  auto& no_accel = s.block<And<2>>("NO_ACCEL", q);
  s.wire(no_accel.IN[0], "NOT_USED.NOT");
  s.wire(no_accel.IN[1], "NO_CTRL_DELAY.DELAY");

  // 10 ms, second task, after the critical-speed tests: PID and demand.
  q = {RateGroup::R10, R10_SELECT, R10_ACCEL_DEMAND};
  auto& in_band = s.block<Or<2>>("IN_CRIT_BAND", q);
  s.wire(in_band.IN[0], "CRIT_SPD.CRIT.OR");
  s.wire(in_band.IN[1], "IFACE_IN_ACCEL.CRIT_BAND.B_NAME");
  auto& band_and = s.block<And<2>>("IN_CRIT_BAND_AND", q);
  s.wire(band_and.IN[0], "IN_CRIT_BAND.OR");
  s.constant(band_and.IN[1], 0);
  auto& soft = s.block<Or<6>>("SOFT_DISABLE", q);
  s.wire(soft.IN[0], "NOT_USED.NOT");
  s.wire(soft.IN[1], "IN_CRIT_BAND_AND.AND");
  s.wire(soft.IN[2], "IFACE_IN_ACCEL.START_COMP.B_NAME");
  s.wire(soft.IN[3], "IFACE_IN_ACCEL.OST_ACTIVE.B_NAME");
  s.wire(soft.IN[4], "IFACE_IN_ACCEL.OST_ABORTED.B_NAME");
  s.wire(soft.IN[5], "NOR.NOR");
  auto& pct = s.block<Multiply<2>>("ACCEL_PCT", q);
  s.wire(pct.IN[0], "ACCEL_PV.A_NAME");
  s.wire(pct.IN[1], "INV_MX_SPD.DIVIDE");
  auto& pid = s.block<Pid2Block>("ACCEL_PID", q);
  s.wire(pid.PV, "ACCEL_PCT.MULTIPLY");
  s.wire(pid.SP, "ACCEL_SP_PCT.MULTIPLY");
  s.wire(pid.I, "IFACE_IN_ACCEL.I_GAIN.A_NAME");
  s.wire(pid.P, "IFACE_IN_ACCEL.P_GAIN.A_NAME");
  s.wire(pid.SDR, "IFACE_IN_ACCEL.SDR.A_NAME");
  tunable(s, pid.THRESH, 0.01, 0.001, 100);
  s.wire(pid.FDBK, "HP_DRIVER.S_LSS.LSS_BUS");
  s.wire(pid.FEEDBACK1, "HP_DRIVER.S_LSS.SEL_5");
  // Withdrawal ramp: to 101 at R_SP_1 while soft-disabled, else to the PID
  // output at once.
  auto& en = s.block<Ramp<2, 1>>("ACCEL_EN", q);
  s.wire(en.P_SEL[0], "SOFT_DISABLE.OR");
  s.preset(en.P_SP[0], NO_DEMAND);
  s.preset(en.P_SEL[1], 1);
  s.wire(en.P_SP[1], "ACCEL_PID.PID_2");
  s.wire(en.R_SEL[0], "SOFT_DISABLE.OR");
  tunable(s, en.R_SP[0], 5, 0, 500);
  s.preset(en.DFLT_RATE, AT_ONCE);
  s.preset(en.PREV, NO_DEMAND);
  auto& demand = s.block<ASw>("ACCEL_DIS_SW", q);
  s.wire(demand.CTRL, "NO_ACCEL.AND");
  s.preset(demand.NO, NO_DEMAND);
  s.wire(demand.NC, "ACCEL_EN.RAMP");

  // 40 ms: the PID setpoint in percent, after the setpoint ramp.
  q = {RateGroup::R40, R40_SPEED, R40_ACCEL_SETPT + 10};
  auto& sp_pct = s.block<Multiply<2>>("ACCEL_SP_PCT", q);
  s.wire(sp_pct.IN[0], "ACCEL_SETPT.ACCEL_REF.RAMP");
  s.wire(sp_pct.IN[1], "INV_MX_SPD.DIVIDE");

  // 80 ms: outside both start phases.
  q = {RateGroup::R80, R80_ACCEL, R80_ACCEL_GATE + 10};
  auto& nor = s.block<Nor<2>>("NOR", q);
  s.wire(nor.IN[0], "IFACE_IN_ACCEL.START_TO_L1_OVRD.AND");
  s.wire(nor.IN[1], "IFACE_IN_ACCEL.START_TO_RTD_OVRD.AND");

  // 160 ms: normalisation to percent of the overspeed-test limit.
  q = {RateGroup::R160, R160_ACCEL, R160_ACCEL_SETTINGS};
  auto& inv = s.block<Divide>("INV_MX_SPD", q);
  s.preset(inv.IN_1, 100);
  s.wire(inv.IN_2, "IFACE_IN_ACCEL.OST_LIMIT.A_NAME");
}

void declare_ACCEL_SETPT(AppDecl& app) {
  SheetDecl& s = app.sheet("ACCEL_SETPT");

  // 10 ms, second task: the setpoint target.
  PassSeq q{RateGroup::R10, R10_SELECT, R10_ACCEL_DEMAND + 50};
  auto& target = s.block<ASw>("START_REF", q);
  s.wire(target.CTRL, "ACCEL_CTRL.IN_CRIT_BAND.OR");
  s.wire(target.NO, "MAX_OFF_RATE.A_MAX");
  s.wire(target.NC, "IFACE_IN_ACCEL.RATE_MIN_SPD.A_NAME");

  // 40 ms: setpoint ramp and message delays.
  q = {RateGroup::R40, R40_SPEED, R40_ACCEL_SETPT};
  auto& ref = s.block<Ramp<3, 1>>("ACCEL_REF", q);
  s.wire(ref.P_SP[0], "IFACE_IN_ACCEL.ONLINE_SP.A_NAME");
  s.wire(ref.P_SP[1], "IFACE_IN_ACCEL.ISOCH_SP.A_NAME");
  s.preset(ref.P_SEL[2], 1);
  s.wire(ref.P_SP[2], "START_REF.A_SW");
  s.constant(ref.R_SEL[0], 1);
  s.wire(ref.R_SP[0], "RAMP_RATE.MULTIPLY");
  tunable(s, ref.DFLT_RATE, 10, 0, 9e20);
  auto& sp = s.block<AName>("ACCEL_SETPT", q);
  s.wire(sp.IN, "ACCEL_REF.RAMP");
  q = {RateGroup::R40, R40_SPEED, R40_ACCEL_SETPT + 20};
  auto& isoch = s.block<Delay>("ISOCH_DELAY", q);
  s.wire(isoch.TRIGGER, "IFACE_IN_ACCEL.ISOCH.B_NAME");
  tunable(s, isoch.NEG_DTIME, 5, 0, 100);
  auto& online = s.block<Delay>("ONLINE_DELAY", q);
  s.wire(online.TRIGGER, "IFACE_IN_ACCEL.ONLINE.B_NAME");
  tunable(s, online.NEG_DTIME, 5, 0, 100);

  // 160 ms: the target inside a critical band and the ramp rate.
  q = {RateGroup::R160, R160_ACCEL, R160_ACCEL_SETTINGS + 10};
  auto& margin = s.block<Multiply<2>>("CRIT_RATE_MARGIN", q);
  s.wire(margin.IN[0], "IFACE_IN_ACCEL.CRIT_SPD_RATE.A_NAME");
  tunable(s, margin.IN[1], 2, 1, 5);
  auto& off_rate = s.block<AMax<2>>("MAX_OFF_RATE", q);
  s.wire(off_rate.IN[0], "IFACE_IN_ACCEL.RATE_MIN_SPD.A_NAME");
  s.wire(off_rate.IN[1], "CRIT_RATE_MARGIN.MULTIPLY");
  auto& rate = s.block<Multiply<3>>("RAMP_RATE", q);
  s.wire(rate.IN[0], "IFACE_IN_ACCEL.OST_LIMIT.A_NAME");
  s.preset(rate.IN[1], 0.01);
  tunable(s, rate.IN[2], 0.5, 0.01, 1000);
}

void declare_IFACE_IN_ACCEL(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_ACCEL");

  // 10 ms, first task: probe flags after each probe's failure logic; raw
  // derivatives and the select-winner copies before the acceleration logic.
  PassSeq q{RateGroup::R10, R10_CHANNELS, R10_PROBE_1 + 50};
  copy<BName>(s, q, "SS1_FLD", "MPU_OVRD.SS1_FLD.B_SW");
  q = {RateGroup::R10, R10_CHANNELS, R10_PROBE_2 + 50};
  copy<BName>(s, q, "MPU2_SD_L", "MPU_OVRD.MPU2_SD_L.OR");
  q = {RateGroup::R10, R10_CHANNELS, R10_ACCEL_MEASURE - 50};
  copy<AName>(s, q, "SS1_DERIV", "VANTAT92_IO.TSS_01.DERIV");
  copy<AName>(s, q, "SS2_DERIV", "VANTAT92_IO.TSS_02.DERIV");
  copy<BName>(s, q, "ACCEL_CTRL", "HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B");
  SheetDecl& vlv = app.sheet("IFACE_OUT_VLV");
  copy<BName>(vlv, q, "ACT_LSS_SEL_5", "HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B");

  // 10 ms, second task: after the critical-speed tests.
  q = {RateGroup::R10, R10_SELECT, R10_CRIT_SPEED + 50};
  copy<BName>(s, q, "IN_CRIT", "CRIT_SPD.CRIT.OR");

  // 10 ms, late in the pass, after the valve-demand select.
  q = {RateGroup::R10, R10_LATE, R10_ACCEL_LATE_COPIES};
  copy<BName>(s, q, "ISOCH", "IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME");
  copy<AName>(s, q, "LSS_OUT", "IFACE_OUT_VLV.LSS_OUT.A_NAME");
  copy<BName>(s, q, "ONLINE", "SPD_DYN.HI_GAINS.OR");

  // 40 ms: the reference in a critical band.
  q = {RateGroup::R40, R40_SPEED, R40_CRIT_REF + 50};
  copy<BName>(s, q, "CRIT_BAND", "CRIT_SPD.CRIT_BAND.OR");

  // 80 ms: start-chart steps and the start-phase gate.
  q = {RateGroup::R80, R80_ACCEL, R80_ACCEL_GATE};
  copy<BName>(s, q, "START_TO_L1", "SPDC.A01_STEP.SFC_STEP");
  copy<BName>(s, q, "START_TO_RTD", "SPDC.A07_STEP.SFC_STEP");
  copy<BName>(s, q, "START_COMP", "SPDC.A08_STEP.SFC_STEP");
  copy<BName>(s, q, "OST_ACTIVE", "SPDC.A09_STEP.SFC_STEP");
  copy<BName>(s, q, "OST_ABORTED", "SPDC.A10_STEP.SFC_STEP");
  auto& l1 = s.block<And<3>>("START_TO_L1_OVRD", q);
  s.wire(l1.IN[0], "IR_AUTO_SEQ.NOT");
  s.wire(l1.IN[1], "START_TO_L1.B_NAME");
  s.constant(l1.IN[2], 1);
  auto& rtd = s.block<And<3>>("START_TO_RTD_OVRD", q);
  s.wire(rtd.IN[0], "NO_START_SEQ.B_NAME");
  s.wire(rtd.IN[1], "START_TO_RTD.B_NAME");
  s.constant(rtd.IN[2], 1);

  // 160 ms: configuration copies and the limiter's settings.
  q = {RateGroup::R160, R160_ACCEL, R160_ACCEL_COPIES};
  copy<AName>(s, q, "OST_LIMIT", "CNFG_SETPT.OST_LIMIT.A_NAME");
  copy<AName>(s, q, "CRIT_SPD_RATE", "CNFG_SETPT.CRIT_SPD_RATE.A_NAME");
  copy<AName>(s, q, "RATE_MIN_SPD", "CNFG_START.RATE_MIN_SPD.A_NAME");
  auto& used = s.block<BName>("ACCEL_USED", q);
  s.constant(used.IN, 0);
  copy<BName>(s, q, "NO_START_SEQ", "CNFG_START.NO_START_SEQ.B_NAME");
  copy<Not>(s, q, "IR_AUTO_SEQ", "NO_START_SEQ.B_NAME");
  struct Setting {
    const char* name;
    double init, min, max;
  };
  for (const Setting& t : {Setting{"P_GAIN", 0.5, 0, 100}, Setting{"I_GAIN", 0.5, 0.001, 50},
                           Setting{"SDR", 5, 0.01, 100}, Setting{"ONLINE_SP", 1800, 1, 1e38},
                           Setting{"ISOCH_SP", 2000, 1, 1e38}}) {
    auto& b = s.block<AName>(t.name, q);
    tunable(s, b.IN, t.init, t.min, t.max);
  }
}

void declare_IFACE_OUT_ACCEL(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_ACCEL");

  // 10 ms, later in the pass, before the valve-demand select.
  PassSeq q{RateGroup::R10, R10_LATER, R10_ACCEL_OUT};
  copy<AName>(s, q, "ACCEL_PID_LSS", "ACCEL_CTRL.ACCEL_DIS_SW.A_SW");

  // 160 ms: setpoint message from the two message delays.
  q = {RateGroup::R160, R160_ACCEL, R160_ACCEL_SETTINGS + 20};
  auto& mess = s.block<BToStr<2>>("ACCEL_SP_MESS", q);
  s.wire(mess.IN[0], "ACCEL_SETPT.ONLINE_DELAY.DELAY");
  s.wire(mess.IN[1], "ACCEL_SETPT.ISOCH_DELAY.DELAY");
  mess.text = {"Offline Setpoint", "Isochronous Setpoint"};
  mess.dflt = "Offline Setpoint";
}
