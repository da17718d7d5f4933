// Sheet ACCEL_CTRL: the acceleration limiter. The acceleration from the two
// speed channels' derivatives is filtered, normalised to percent of the
// overspeed-test limit and held at the setpoint by a PID whose output is
// input 5 of the valve demand's low-signal select; 101 takes no part in that
// select.
#include "blocks/arith.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/pid_block.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

// Demand that takes no part in the low-signal select.
constexpr double NO_DEMAND = 101;
// Rate at which a ramp reaches its target in the same pass.
constexpr double AT_ONCE = 9e20;

TC_SHEET(ACCEL_CTRL, "speed") {
  // _R10_TASK_1, after the probe-failure logic of MPU_OVRD: the acceleration
  // used (ACCEL's hold runs right after ACCEL_PV), then the use flags.
  PassSeq q{RateGroup::R10, 1, 300};
  s.add<ASw>("SS1_DERIV_USED", q, {"MPU_OVRD.SS1_FLD.B_SW", 0, "VANTAT92_IO.TSS_01.DERIV"});
  s.add<ASw>("SS2_DERIV_USED", q, {"MPU_OVRD.MPU2_SD_L.OR", 0, "VANTAT92_IO.TSS_02.DERIV"});
  s.add<AMax<2>>("SS_DERIV_MAX", q, {"SS1_DERIV_USED.A_SW", "SS2_DERIV_USED.A_SW"});
  auto& filt = s.add<Lag2>("SS_DERIV_FILT", q);
  s.tunable(filt.LAG_TAU, 0, 0, 0.5);
  s.wire(filt.IN, "SS_DERIV_MAX.A_MAX");
  s.named(filt.DERIV);
  s.add<AName>("ACCEL_PV", q, {"SS_DERIV_FILT.LAG_2"});
  s.add<Not>("ACCEL_CTRL_NOT", q, {"HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B"});
  s.add<Not>("NOT_USED", q, {"IFACE_IN_ACCEL.ACCEL_USED.B_NAME"});
  s.add<Delay>("NO_CTRL_DELAY", q, {"ACCEL_CTRL_NOT.NOT", 0, 20});
  s.add<And<2>>("NO_ACCEL", q, {"NOT_USED.NOT", "NO_CTRL_DELAY.DELAY"});

  // _R10_TASK_2, right after the critical-speed tests and their copies: PID
  // and demand.
  q = PassSeq::after(RateGroup::R10, "IFACE_IN_ACCEL.IN_CRIT");
  s.add<Or<2>>("IN_CRIT_BAND", q, {"CRIT_SPD.CRIT.OR", "IFACE_IN_ACCEL.CRIT_BAND.B_NAME"});
  auto& band_and = s.add<And<2>>("IN_CRIT_BAND_AND", q, {"IN_CRIT_BAND.OR"});
  s.constant(band_and.IN[1], 0);
  s.add<Or<6>>("SOFT_DISABLE", q,
               {"NOT_USED.NOT", "IN_CRIT_BAND_AND.AND", "IFACE_IN_ACCEL.START_COMP.B_NAME",
                "IFACE_IN_ACCEL.OST_ACTIVE.B_NAME", "IFACE_IN_ACCEL.OST_ABORTED.B_NAME", "NOR.NOR"});
  s.add<Multiply<2>>("ACCEL_PCT", q, {"ACCEL_PV.A_NAME", "INV_MX_SPD.DIVIDE"});
  auto& pid = s.add<Pid2Block>("ACCEL_PID", q,
                               {"ACCEL_PCT.MULTIPLY", "ACCEL_SP_PCT.MULTIPLY", "IFACE_IN_ACCEL.I_GAIN.A_NAME",
                                "IFACE_IN_ACCEL.P_GAIN.A_NAME", "IFACE_IN_ACCEL.SDR.A_NAME"});
  pid.rate_ctrl = 1;  // rate form: the gain is scaled by the period
  s.tunable(pid.THRESH, 0.01, 0.001, 100);
  s.wire(pid.FDBK, "HP_DRIVER.S_LSS.LSS_BUS");
  s.wire(pid.FEEDBACK1, "HP_DRIVER.S_LSS.SEL_5");
  // Withdrawal ramp: to 101 at R_SP_1 while soft-disabled, else to the PID
  // output at once.
  auto& en = s.add<Ramp<2, 1>>("ACCEL_EN", q, {AT_ONCE, "SOFT_DISABLE.OR"});
  s.tunable(en.R_SP[0], 5, 0, 500);
  s.wire(en.P_SEL[0], "SOFT_DISABLE.OR");
  s.preset(en.P_SEL[1], 1);
  s.preset(en.P_SP[0], NO_DEMAND);
  s.wire(en.P_SP[1], "ACCEL_PID.PID_2");
  s.preset(en.PREV, NO_DEMAND);
  s.add<ASw>("ACCEL_DIS_SW", q, {"NO_ACCEL.AND", NO_DEMAND, "ACCEL_EN.RAMP"});

  // _R40_TASK_9: the PID setpoint in percent, right after the setpoint ramp.
  q = PassSeq::after(RateGroup::R40, "ACCEL_SETPT.ACCEL_SETPT");
  s.add<Multiply<2>>("ACCEL_SP_PCT", q, {"ACCEL_SETPT.ACCEL_REF.RAMP", "INV_MX_SPD.DIVIDE"});

  // _R80_TASK_1: outside both start phases, right after the phase gate.
  q = PassSeq::after(RateGroup::R80, "IFACE_IN_ACCEL.START_TO_RTD_OVRD");
  s.add<Nor<2>>("NOR", q, {"IFACE_IN_ACCEL.START_TO_L1_OVRD.AND", "IFACE_IN_ACCEL.START_TO_RTD_OVRD.AND"});

  // _R160_TASK_77, after the limiter's settings: normalisation to percent of
  // the overspeed-test limit.
  q = {RateGroup::R160, 77, 200};
  s.add<Divide>("INV_MX_SPD", q, {100, "IFACE_IN_ACCEL.OST_LIMIT.A_NAME"});
}

}  // namespace
