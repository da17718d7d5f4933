// Speed-reference support sheet: the minimum-load setpoint (the speed
// setpoint held at generator-breaker closure plus the minimum-load bias),
// the setback hold command for load-sharing changes with the term it holds,
// the minimum-load use flags, and the check that the reference stands at
// least 200 rpm above the speed.
#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/reference_blocks.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(SPD_REF, "speed") {
  // _R40_TASK_9, after SPDC's reference conditions: the setback hold
  // command, the term it holds, and (after the setback target) the
  // minimum-load setpoint.
  PassSeq q{RateGroup::R40, 9, 500};
  s.add<BActionN<1, 2>>("NO_HOLD", q,
                        {1, 0, "SPDC.SH_LDSH.ONE_SHOT", "LOAD_SHARE.N_LS_PLS.ONE_SHOT", "LOAD_SHARE.LS_PLS.ONE_SHOT"});
  q = {RateGroup::R40, 9, 530};
  s.add<ASw>("CF_FW", q,
             {"IFACE_IN_LOAD.FWRD_CF.B_NAME", "FORWARD.LIM_DCPL.A_LIMITER", "LOAD_SHARE.LD_SHR_DB.A_DEADBAND"});
  s.add<Subtract>("SUB_DCP", q, {"SPD_SETPT.SAMPL_SPD.A_SW", "CF_FW.A_SW"});
  q = {RateGroup::R40, 9, 550};
  s.add<Add<2>>("MIN_LOAD", q, {"HOLDMINRPM.NC", "DROOP.F_MIN_LOAD.SAMP_TUNE"});

  // _R10_TASK_10, before the speed PID's setpoint selection: the speed
  // setpoint, frozen in NC while the generator breaker is closed.
  q = {RateGroup::R10, 10, 280};
  s.add<HoldPair>("HOLDMINRPM", q, {"IFACE_IN_SPEED.GEN_BRKR.B_NAME", "SPD_CTRL.SETPT_FB.ZMINUS1"});

  // _R80_TASK_50: minimum load in force.
  q = {RateGroup::R80, 50, 100};
  s.add<And<3>>("USE_MIN_LD", q,
                {"IFACE_IN_SPEED.UTIL_TIE.B_NAME", "IFACE_IN_SPEED.GEN_BRKR.B_NAME", "USE_MINLD.B_NAME"});

  // _R160_TASK_91, after ENTR_SETPT: reference at least 200 rpm above speed.
  q = {RateGroup::R160, 91, 300};
  s.add<Subtract>("SUB_REF", q, {"IFACE_OUT_SPEED.SPD_REF.A_NAME", "IFACE_IN_SPEED.SPEED.A_NAME"});
  s.add<ACompare>("CP_DEV", q, {"SUB_REF.SUBTRACT", 200});
  s.add<Not>("N_HIGH", q, {"CP_DEV.A_COMPARE"});

  // _R160_TASK_115, at its end (the load chart's conditions read it later in
  // the pass): minimum load configured.
  q = {RateGroup::R160, 115, 900};
  s.add<BName>("USE_MINLD", q, {"IFACE_IN_SPEED.USE_MIN_LOAD.B_NAME"});
}
