// Sheet ACCEL_SETPT: the acceleration setpoint of the limiter, its ramp and
// target, and the two delays behind the setpoint message.
#include "blocks/arith.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(ACCEL_SETPT, "speed") {
  // _R10_TASK_2: the setpoint target, right after the acceleration demand.
  PassSeq q = PassSeq::after(RateGroup::R10, "ACCEL_CTRL.ACCEL_DIS_SW");
  s.add<ASw>("START_REF", q,
             {"ACCEL_CTRL.IN_CRIT_BAND.OR", "MAX_OFF_RATE.A_MAX", "IFACE_IN_ACCEL.RATE_MIN_SPD.A_NAME"});

  // _R40_TASK_9, after the reference-in-band tests: setpoint ramp (ACCEL_CTRL
  // scales it right after) ...
  q = {RateGroup::R40, 9, 200};
  auto& ref = s.add<Ramp<3, 1>>("ACCEL_REF", q);
  s.tunable(ref.DFLT_RATE, 10, 0, 9e20);
  s.constant(ref.R_SEL[0], 1);
  s.wire(ref.R_SP[0], "RAMP_RATE.MULTIPLY");
  s.preset(ref.P_SEL[2], 1);
  s.wire(ref.P_SP[0], "IFACE_IN_ACCEL.ONLINE_SP.A_NAME");
  s.wire(ref.P_SP[1], "IFACE_IN_ACCEL.ISOCH_SP.A_NAME");
  s.wire(ref.P_SP[2], "START_REF.A_SW");
  s.add<AName>("ACCEL_SETPT", q, {"ACCEL_REF.RAMP"});
  // ... then the message delays.
  q = {RateGroup::R40, 9, 210};
  auto& isoch = s.add<Delay>("ISOCH_DELAY", q, {"IFACE_IN_ACCEL.ISOCH.B_NAME"});
  s.tunable(isoch.NEG_DTIME, 5, 0, 100);
  auto& online = s.add<Delay>("ONLINE_DELAY", q, {"IFACE_IN_ACCEL.ONLINE.B_NAME"});
  s.tunable(online.NEG_DTIME, 5, 0, 100);

  // _R160_TASK_77, after the normalisation of ACCEL_CTRL: the target inside a
  // critical band and the ramp rate.
  q = {RateGroup::R160, 77, 210};
  auto& margin = s.add<Multiply<2>>("CRIT_RATE_MARGIN", q, {"IFACE_IN_ACCEL.CRIT_SPD_RATE.A_NAME"});
  s.tunable(margin.IN[1], 2, 1, 5);
  s.add<AMax<2>>("MAX_OFF_RATE", q, {"IFACE_IN_ACCEL.RATE_MIN_SPD.A_NAME", "CRIT_RATE_MARGIN.MULTIPLY"});
  auto& rate = s.add<Multiply<3>>("RAMP_RATE", q, {"IFACE_IN_ACCEL.OST_LIMIT.A_NAME", 0.01});
  s.tunable(rate.IN[2], 0.5, 0.01, 1000);
}
