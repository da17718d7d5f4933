// Droop sheet. Every 160 ms: the rated speed used (configured rated speed
// moved by the frequency offset), rpm per hertz, the droop scale in rpm per
// percent load, the minimum-load speed bias, the deadband references of the
// speed PID's process value and the load the speed setpoint asks for. Every
// 80 ms: the square wave that paces the kW sampling. Every 20 ms: the kW
// percentage, the kW health and kW-droop flags and the kW load held for a kW
// failure. Every 10 ms: the deadband reference, the speed-demand load, the
// kW-fail curve that carries the droop on from the held kW load, the droop
// load feedback and the droop term handed to the speed PID.
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/cross_switch.h"
#include "blocks/curves.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

constexpr const char* PWR_UP = "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT";

// A sampled tunable held between `lo` and `hi`, loaded on a rising edge of
// `load` with `value` limited to the same range; its entry flag stays false.
SampledTune& held_value(SheetDecl& s, const char* name, PassSeq& q, double init, double lo, double hi,
                        Src load, Src value) {
  return settings::sampled(s, q, name, init, lo, hi, {},
                           {.enter = 0, .lo = lo, .hi = hi, .load = load, .value = value});
}

TC_SHEET(DROOP, "speed") {
  SheetDecl& in_speed = app.sheet("IFACE_IN_SPEED");

  // _R160_TASK_57: rated speed used, droop scale and the minimum-load bias.
  PassSeq q{RateGroup::R160, 57, 1200};
  s.add<AName>("RATED_STD", q, {"CNFG_SETPT.RATED.A_NAME"});
  // 1 selects 50 Hz, 2 selects 60 Hz; any other value keeps the last one.
  s.add<AMuxN1<2>>("STD_FREQ", q, {"CNFG_OPERATE.FREQ.I_NAME", 50.0, 60.0});
  s.add<Divide>("DIV_HZ", q, {"RATED_STD.A_NAME", "STD_FREQ.A_MUX_N_1"});
  s.add<Add<2>>("ADD_OFFSET", q, {"STD_FREQ.A_MUX_N_1", "IFACE_IN_SPEED.FREQ_OFFSET.A_NAME"});
  s.add<Multiply<2>>("RATED_USED", q, {"ADD_OFFSET.ADD", "DIV_HZ.DIVIDE"});
  s.add<AName>("RATED", q, {"RATED_USED.MULTIPLY"});
  s.add<AName>("SPD_DRP", q, {"DROOP_SEL.DROOP_SETPOINT.RAMP"});
  s.add<Multiply<4>>("DRP_SCALE", q, {"SPD_DRP.A_NAME", 0.01, "RATED.A_NAME", 0.01});
  s.add<Multiply<2>>("MINLOADRPM", q, {3, "DRP_SCALE.MULTIPLY"});
  held_value(s, "F_MIN_LOAD", q, 10, 0, 500, "SPD_SETPT.H_BL_SYNC.B_SW", "MINLOADRPM.MULTIPLY");

  // _R160_TASK_78: the deadband and load-setpoint reference values.
  q = {RateGroup::R160, 78, 700};
  s.add<Divide>("DIV_RATED", q, {"IFACE_IN_SPEED.SPEED.A_NAME", "RATED_STD.A_NAME"});
  s.add<Multiply<2>>("ACTUAL_FRE", q, {"DIV_RATED.DIVIDE", "STD_FREQ.A_MUX_N_1"});
  auto& online_db = in_speed.add<AName>("ONLINE_DB", q);
  in_speed.tunable(online_db.IN, 0, 0, 20);
  s.add<AName>("RPM_DB", q, {"IFACE_IN_SPEED.ONLINE_DB.A_NAME"});
  s.add<Add<2>>("ADD_OFSET", q, {"RPM_DB.A_NAME", "CNFG_SETPT.MIN_GOV.A_NAME"});
  in_speed.add<BName>("KW_DROOP_USED", q, {"CNFG_OPERATE.USE_KW_DROOP.B_NAME"});
  auto& kw_used = s.add<And<2>>("KW_DROOP_USED_AND", q, {"CNFG_OPERATE.USE_KW_DROOP.B_NAME"});
  s.constant(kw_used.IN[1], 1);
  s.add<Subtract>("SP_RTD", q, {"SPD_CTRL.SPD_SETPT.A_NAME", "RATED.A_NAME"});
  s.add<Divide>("SCALE", q, {"SP_RTD.SUBTRACT", "DRP_SCALE.MULTIPLY"});
  s.add<Multiply<3>>("LOAD_CALC", q, {0.01, "IFACE_IN_SPEED.MAX_LOAD.A_NAME", "SCALE.DIVIDE"});
  s.add<AMax<2>>("LD_SETPT", q, {"LOAD_CALC.MULTIPLY", 0});
  s.add<AName>("MAX_CAP", q, {100});
  s.add<AName>("MIN_CAP", q, {0});
  auto& freq_db = in_speed.add<AName>("FREQ_DB", q);
  in_speed.tunable(freq_db.IN, 0, 0, 3);
  s.add<Multiply<2>>("SPD_DB", q, {"IFACE_IN_SPEED.FREQ_DB.A_NAME", "DIV_HZ.DIVIDE"});
  s.add<ASw>("SPD_DB2", q, {"SYNC.GENSET.B_NAME", "SPD_DB.MULTIPLY", "RPM_DB.A_NAME"});
  s.add<And<2>>("STEAM_MAP_USED", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT"});
  s.add<Subtract>("SUB_RPM2", q, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", "RPM_DB.A_NAME"});

  // _R80_TASK_12: a square wave of 0.16 s that paces the kW sampling.
  q = {RateGroup::R80, 12, 700};
  s.add<Not>("PULSE", q, {prev("PULSE.NOT")});

  // _R20_TASK_11: the kW path.
  q = {RateGroup::R20, 11, 500};
  s.add<Divide>("KW_DEC", q, {"AI_MUX.KW_PV.A_NAME", "IFACE_IN_SPEED.MAX_LOAD.A_NAME"});
  s.add<Multiply<2>>("KW_PCT", q, {100, "KW_DEC.DIVIDE"});
  auto& min_droop = s.add<AMax<2>>("MIN_DROOP", q, {"KW_PCT.MULTIPLY"});
  s.tunable(min_droop.IN[1], 0, -100000, 100000);
  s.add<ASw>("KW_VAL", q, {PWR_UP, 0, "MIN_DROOP.A_MAX"});
  in_speed.add<BName>("KW_LOAD_FLT", q, {"AI_MUX.KWLOAD_PV_FLT.B_NAME"});
  s.add<Not>("KW_N_FLT", q, {"IFACE_IN_SPEED.KW_LOAD_FLT.B_NAME"});
  s.add<And<2>>("KW_OK", q, {"KW_N_FLT.NOT", "CNFG_CHECK.KW1_SIG_USED.B_NAME"});
  s.add<And<2>>("USE_KW_DROOP", q, {"IFACE_IN_SPEED.KW_DROOP_USED.B_NAME", "IFACE_IN_SPEED.USE_KW_DROOP.B_NAME"});
  s.add<And<2>>("KW_DROOP", q, {"KW_OK.AND", "USE_KW_DROOP.AND"});
  s.add<And<2>>("SAMPLE_KW", q, {"KW_DROOP.AND", "PULSE.NOT"});
  s.add<Or<2>>("SAMPLE_KW_OR", q, {PWR_UP, "SAMPLE_KW.AND"});
  held_value(s, "KW_AT_FAIL_ADJ", q, 0, 0, 100, "SAMPLE_KW_OR.OR", "KW_VAL.A_SW");
  s.add<ASw>("KW_FAIL_A_SW", q, {"KW_DROOP.AND", "MIN_DROOP.A_MAX", "KW_AT_FAIL_ADJ.SAMP_TUNE"});
  s.add<AMax<2>>("KW_LIMIT", q, {"KW_FAIL_A_SW.A_SW", 0});
  s.add<Not>("NOT_KW_DROOP", q, {"KW_DROOP.AND"});
  s.add<Or<2>>("SAMPLE_LSS_LD_OR", q, {PWR_UP, "NOT_KW_DROOP.NOT"});

  // _R10_TASK_10, before the speed PID's deadband: deadband reference,
  // speed-demand load, kW-fail curve and the droop term.
  q = {RateGroup::R10, 10, 165};
  s.wire(s.block<ZMinus1>("Z_SPD", RateGroup::R10).IN, "SPD_CTRL.SPD_DB.A_DEADBAND");
  s.wire(s.block<ZMinus1>("ACTR_Z", RateGroup::R10).IN, "IFACE_OUT_VLV.LSS_OUT.A_NAME");
  s.wire(s.block<ZMinus1>("LOAD_CALC_Z", RateGroup::R10).IN, "RATIO_CALC.MAP_LOAD_CALC.CALCULATE");
  s.add<UpperFirstLimiter>("LIM_FDBK", q, {"Z_SPD.ZMINUS1", "ADD_OFSET.ADD", "SUB_RPM2.SUBTRACT"});
  s.add<ASw>("SW_REF", q, {"SYNC.GENSET.B_NAME", "RATED_USED.MULTIPLY", "LIM_FDBK.A_LIMITER"});
  s.add<ASw>("ACTR_Z_A_SW", q, {"STEAM_MAP_USED.AND", "LOAD_CALC_Z.ZMINUS1", "ACTR_Z.ZMINUS1"});
  auto& lag1 = s.add<Lag2>("SPD_DP_LAG", q);
  s.tunable(lag1.LAG_TAU, 0.5, 0, 100);
  s.wire(lag1.IN, "ACTR_Z_A_SW.A_SW");
  auto& lag2 = s.add<Lag2>("SPD_DP_LAG_LAG", q);
  s.tunable(lag2.LAG_TAU, 0.5, 0, 100);
  s.wire(lag2.IN, "SPD_DP_LAG.LAG_2");
  // Closed at once; counted open only after the off-delay, so a quick
  // reclosure keeps the no-load sample.
  auto& brkr = s.add<Delay>("GEN_BRKR_DELAY", q, {"IFACE_IN_SPEED.GEN_BRKR.B_NAME", 0});
  s.tunable(brkr.NEG_DTIME, 5, 0, 30);
  held_value(s, "ZERO_S_VAL", q, 0, 0, 100, "GEN_BRKR_DELAY.DELAY", "SPD_DP_LAG_LAG.LAG_2");
  // Breaker closed: NC is the no-load sample, NO the demand.
  s.add<CrossSw>("LSSAMIN", q,
                 {"IFACE_IN_SPEED.GEN_BRKR.B_NAME", "SPD_DP_LAG_LAG.LAG_2", "ZERO_S_VAL.SAMP_TUNE"});
  s.add<Subtract>("LSS_MIN", q, {"SPD_DP_LAG_LAG.LAG_2", "LSSAMIN.NC"});
  s.add<Subtract>("MAX_MIN", q, {100, "LSSAMIN.NC"});
  s.add<Divide>("SET_SPAN", q, {100, "MAX_MIN.SUBTRACT"});
  s.add<Multiply<2>>("LSS_LOAD", q, {"LSS_MIN.SUBTRACT", "SET_SPAN.DIVIDE"});
  s.add<ASw>("LSS_LOAD_VAL", q, {PWR_UP, 0, "LSS_LOAD.MULTIPLY"});
  held_value(s, "LSS_LD_AT_FAIL_ADJ", q, 0, 0, 100, "SAMPLE_LSS_LD_OR.OR", "LSS_LOAD_VAL.A_SW");
  s.add<ASw>("LSS_LD_SW", q, {"KW_DROOP.AND", "LSS_LOAD.MULTIPLY", "LSS_LD_AT_FAIL_ADJ.SAMP_TUNE"});
  s.add<ALimiter>("LSS_LD_LIMIT", q, {"LSS_LD_SW.A_SW", 0, 100});
  // From 0 at no load through the held (speed-demand load, kW load) point to
  // 100 at full load: points 1 and 2 share the bottom and 4 and 5 the top,
  // so ordering always spreads them by 0.001.
  auto& crv = s.add<Curves2<5>>("ACT_CRV_AT_KW_FAIL", q, {"LSS_LOAD.MULTIPLY"});
  const char* xs[5] = {"MIN_CAP.A_NAME", "MIN_CAP.A_NAME", "LSS_LD_LIMIT.A_LIMITER", "MAX_CAP.A_NAME",
                       "MAX_CAP.A_NAME"};
  const char* ys[5] = {"MIN_CAP.A_NAME", "MIN_CAP.A_NAME", "KW_LIMIT.A_MAX", "MAX_CAP.A_NAME", "MAX_CAP.A_NAME"};
  for (std::size_t k = 0; k < 5; ++k) {
    s.wire(crv.X[k], xs[k]);
    s.wire(crv.Y[k], ys[k]);
  }
  s.add<ASw>("LSS_LOAD_A_SW", q, {"KW_DROOP_USED_AND.AND", "ACT_CRV_AT_KW_FAIL.CURVES_2", "LSS_LOAD.MULTIPLY"});
  s.add<ASw>("DROOP_PV_SW", q, {"NOT_KW_DROOP.NOT", "LSS_LOAD_A_SW.A_SW", "MIN_DROOP.A_MAX"});
  s.add<Multiply<2>>("DROOP", q, {"DROOP_PV_SW.A_SW", "DRP_SCALE.MULTIPLY"});
  auto& pct_lag = s.add<Lag2>("LOAD_PCT_LAG", q);
  s.tunable(pct_lag.LAG_TAU, 2.5, 0, 100);
  s.wire(pct_lag.IN, "DROOP_PV_SW.A_SW");
}

}  // namespace
