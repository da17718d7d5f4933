// DROOP_SEL: the droop limits and the droop setpoint. The setpoint ramps at
// its rate to the remote droop while the remote input is selected, else to
// the entered (display or Modbus) value while one of those is selected, and
// holds otherwise; while power-up is not complete it jumps to its target.
#include "blocks/arith.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(DROOP_SEL, "speed") {
  // _R160_TASK_57, between the pieces of DROOP_CMD and before the droop scale.
  PassSeq q{RateGroup::R160, 57, 620};
  s.add<Or<3>>("SEL_FR", q, {"DROOP_CMD.SEL_FR.LATCH_R", "DROOP_CMD.SEL_M1.LATCH_R", "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT"});

  q = {RateGroup::R160, 57, 640};
  s.add<AName>("MIN_DROOP", q, {"IFACE_IN_SPEED.DROOP_MIN.A_NAME"});
  s.add<AName>("MAX_DROOP", q, {"IFACE_IN_SPEED.DROOP_MAX.A_NAME"});
  s.add<AMin<2>>("SEL_MINDR", q, {"MIN_DROOP.A_NAME", "MAX_DROOP.A_NAME"});

  q = {RateGroup::R160, 57, 680};
  auto& ramp = s.add<Ramp<2, 1>>("DROOP_SETPOINT", q);
  s.tunable(ramp.DFLT_RATE, 0.2, 0.01, 0.5);
  s.wire(ramp.R_SEL[0], "CONF_LATCH.COMPLETE_N.NOT");
  s.wire(ramp.R_SP[0], 1000);
  s.wire(ramp.P_SEL[0], "DROOP_CMD.SEL_REM.LATCH_R");
  s.wire(ramp.P_SP[0], "DROOP_CMD.REMOTE_DROOP.A_LIMITER");
  s.wire(ramp.P_SEL[1], "SEL_FR.OR");
  s.wire(ramp.P_SP[1], "DROOP_CMD.ENTRD_MUX.A_MUX_HSS");
  s.add<Multiply<2>>("M4DROOPPV", q, {100, "DROOP_SETPOINT.RAMP"});

  // End of the 160 ms pass.
  s.wire(s.block<ZMinus1>("DRP_SP_Z", RateGroup::R160).IN, "DROOP_SETPOINT.RAMP");
  s.wire(s.block<ZMinus1B>("AT_ENTERED_VAL_Z", RateGroup::R160).IN, "DROOP_SETPOINT.P_LIM_2");
}
