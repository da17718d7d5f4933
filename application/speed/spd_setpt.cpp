// Speed setpoint sheet: the tracking value (speed plus droop) through a lag
// and limits, with the restart value 2 rpm above it; a lagged copy of the
// turbine speed; the synchronising window and the synchronising-rate flag
// (80 ms). The setback target for load-sharing changes, held while a
// snapshot is taken (40 ms). The setpoint taken at a generator-breaker
// opening (10 ms). The below-synchronous setpoint with its power-up preset
// and limits, and rated speed plus the minimum-load bias (160 ms).
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* SPEED = "IFACE_IN_SPEED.SPEED.A_NAME";
constexpr const char* MAX_GOV = "IFACE_IN_SPEED.MAX_GOV.A_NAME";
constexpr const char* GEN_SET = "IFACE_IN_SPEED.GEN_SET.B_NAME";

TC_SHEET(SPD_SETPT, "speed") {
  // _R80_TASK_27, before the raise/lower commands: the window test and the
  // tracking value come before the lags.
  PassSeq q{RateGroup::R80, 27, 10};
  // Speed exactly one window away from rated is still inside it.
  s.add<RaiseLower>("SYNC_DB", q, {GEN_SET, "DROOP.RATED.A_NAME", SPEED, "IFACE_IN_SPEED.SYNC_WINDOW.A_NAME", 100});
  s.add<Nor<2>>("IN_WINDOW", q, {"SYNC_DB.RAISE_VAL", "SYNC_DB.LOWER_VAL"});
  auto& sync = s.add<And<4>>("SYNC_RATE", q, {"IN_WINDOW.NOR", "BRKR_LOGIC.GEN_OPEN.NOT"});
  s.constant(sync.IN[2], 1);
  s.wire(sync.IN[3], GEN_SET);
  s.add<Or<2>>("SYNCH_RATE", q, {"SYNC_RATE.AND", "IFACE_IN_SPEED.ISOCH_CTRL.B_NAME"});
  // The setpoint at which the speed PID would see no error.
  s.add<Add<2>>("SPD_TRCK", q, {SPEED, "DROOP.DROOP.MULTIPLY"});
  auto& trk = s.block<Lag>("SPD_TRK_LG", q);
  s.tunable(trk.LAG_TAU, 2.5, 0, 20);
  s.wire(trk.IN, "SPD_TRCK.ADD");
  s.add<UpperFirstLimiter>("LIM_RSTTR", q, {"SPD_TRK_LG.LAG", "MPU_OVRD.MIN_LVL_1.ADD", MAX_GOV});
  s.add<Add<2>>("ADD_2RPM", q, {"LIM_RSTTR.A_LIMITER", 2.0});
  s.add<Not>("SYNC_NOT", q, {"SYNCH_RATE.OR"});
  // At power-up the speed lag runs with its smallest time constant so that
  // it settles onto the measured speed.
  auto& sw_lag = s.add<ASw>("SW_LAG", q, {"PWR_UP_MSG.PWR_UP_RST.ONE_SHOT", 0});
  s.tunable(sw_lag.NC, 0.5, 0, 20);
  auto& lag = s.add<Lag2>("SPD_LAG", q, {"SW_LAG.A_SW", "MPU.TURB_SPD.A_NAME"});
  s.named(lag.DERIV);
  s.add<AMin<2>>("LMT_SPD_SP", q, {"SPD_LAG.LAG_2", MAX_GOV});
  s.wire(s.block<ZMinus1>("Z_SPD", RateGroup::R80).IN, "LMT_SPD_SP.A_MIN");

  // _R40_TASK_9, after SPDC's reference conditions: the speed sampled while
  // no load-sharing snapshot is requested; the setback value held while the
  // setback command is on, limited to the governor range.
  q = {RateGroup::R40, 9, 510};
  s.add<ASw>("SAMPL_SPD", q, {"SPDC.LS_DMD_AND.AND", prev("SAMPL_SPD.A_SW"), "Z_SPD.ZMINUS1"});
  q = {RateGroup::R40, 9, 540};
  s.add<ASw>("HOLD_FRE", q, {"SPD_REF.NO_HOLD.B_ACTION", prev("HOLD_FRE.A_SW"), "SPD_REF.SUB_DCP.SUBTRACT"});
  s.add<UpperFirstLimiter>("ISOCH_LS_SETBCK_LIM", q, {"HOLD_FRE.A_SW", "IFACE_IN_SPEED.MIN_GOV.A_NAME", MAX_GOV});

  // _R10_TASK_10, before the speed PID's setpoint selection: the setpoint in
  // the pass of a generator-breaker opening.
  q = {RateGroup::R10, 10, 281};
  s.add<AMin<2>>("MIN_REF", q, {"SPDC.MN_REF.ZMINUS1", "BELOW_SYNC.SAMP_TUNE"});

  // _R160_TASK_91: the configuration-mode holds, the below-synchronous
  // setpoint (then ENTR_SETPT), and rated plus minimum load.
  q = {RateGroup::R160, 91, 100};
  auto& rtd_sub = s.add<Subtract>("RTD_SUB", q, {"DROOP.RATED_USED.MULTIPLY"});
  s.tunable(rtd_sub.IN_2, 0, 0, 100);
  // In configuration mode the below-synchronous setpoint is not limited by
  // rated and minimum governor speed.
  s.add<ASw>("MIN_GOV_HOLD", q, {"MASTER.IO_LOCK.B_NAME", 0, "CNFG_SETPT.MIN_GOV.A_NAME"});
  s.add<ASw>("RATED_HOLD", q, {"MASTER.IO_LOCK.B_NAME", 1e38, "DROOP.RATED.A_NAME"});
  s.add<BName>("HOLD_CHG", q, {"IFACE_IN_SPEED.HOLD_CHANGES_BRKR.B_NAME"});
  s.add<BSw>("H_BL_SYNC", q, {"HOLD_CHG.B_NAME", 0, "RESET.PWR_UP_RST.ONE_SHOT"});
  // Preset at power-up to rated minus RTD_SUB.IN_2 unless changes are kept;
  // limited to rated, then to minimum governor, which wins when they cross.
  settings::sampled(s, q, "BELOW_SYNC", 3000, 1, 20000, {},
                    {.enter = 0,
                     .lo = "MIN_GOV_HOLD.A_SW",
                     .hi = "RATED_HOLD.A_SW",
                     .load = "H_BL_SYNC.B_SW",
                     .value = "RTD_SUB.SUBTRACT"});
  q = {RateGroup::R160, 91, 320};
  s.add<Add<2>>("RATED_MIN_LOAD", q, {"DROOP.RATED.A_NAME", "DROOP.F_MIN_LOAD.SAMP_TUNE"});
}

}  // namespace
