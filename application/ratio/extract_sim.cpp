// Simulator of an extraction turbine for the built-in turbine simulator. The
// block REV_MAP_SIM (custom function rev_map) runs the steam map backwards on
// the simulated HP valve position and the LP demand; its S gives the speed of
// a mechanical drive (proportional to S) or, on a generator set, rated speed
// with both breakers closed and an off-line speed curve of the valve position
// otherwise, and the generator load from the S at breaker closure up to the
// maximum load at S = 100 % (without a steam map, from the simulated HP valve
// position instead of S). P, the LP position and 100 - HP give the
// extraction, exhaust and inlet process values over their setpoint ranges.
#include <cstddef>
#include <string>

#include "blocks/arith.h"
#include "blocks/autotune_sup.h"
#include "blocks/compare.h"
#include "blocks/curves.h"
#include "blocks/custom_fn.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// Two lags in series with tunable time constants (0.1 s ... max each); the
// first one's name is `name`, the second's `second`.
void two_lags(SheetDecl& s, PassSeq& q, const std::string& name, const std::string& second, const std::string& in,
              double tau1, double tau2, double max) {
  auto& l1 = s.add<Lag2>(name, q, {0.0, in});
  s.tunable(l1.LAG_TAU, tau1, 0.1, max);
  s.named(l1.DERIV);
  auto& l2 = s.add<Lag2>(second, q, {0.0, name + ".LAG_2"});
  s.tunable(l2.LAG_TAU, tau2, 0.1, max);
  s.named(l2.DERIV);
}

TC_SHEET(EXTRACT_SIM, "ratio") {
  // _R160_TASK_117: the setpoint ranges, the maximum speed and the valve
  // position at which the off-line speed reaches rated.
  PassSeq slow{RateGroup::R160, 117, 3000};
  for (auto [name, cnfg] : {std::pair{"EXT_RANGE", "CNFG_EXTRACT"}, std::pair{"INL_RANGE", "CNFG_INLET"},
                            std::pair{"EXH_RANGE", "CNFG_EXHAUST"}})
    s.add<Subtract>(name, slow, {std::string(cnfg) + ".MAX_SP.A_NAME", std::string(cnfg) + ".MIN_SP.A_NAME"});
  // The switch's control is never set: the overspeed-test limit is used.
  auto& max_spd = s.add<ASw>("MAX_SPD", slow, {false, 0.0, "CNFG_SETPT.OST_LIMIT.A_NAME"});
  s.tunable(max_spd.NO, 0, -1e38, 1e38);
  auto& zero_s = s.add<AName>("ZERO_S_VAL", slow);
  s.tunable(zero_s.IN, 10, 0, 100);

  // _R10_TASK_27, after the ratio limiter's transfer: the inverse map, the
  // simulated speed and the generator load.
  PassSeq q{RateGroup::R10, 27, 300};
  SheetDecl& ub = s.instance("REV_MAP_SIM");
  auto& fn = declare_custom_fn<8, 1, 0, 4, 1, 1>(ub);
  for (std::size_t k = 0; k < 6; ++k) ub.wire(fn.A_IN[k], "IFACE_OUT_RATIO.K" + std::to_string(k + 1) + "_SEL.A_NAME");
  ub.wire(fn.A_IN[6], "SPEED_SIM.VLV_PERCENT.ZMINUS1");
  ub.wire(fn.A_IN[7], "RATIO_CALC.LP_CALC_A_MIN.A_MIN");
  ub.wire(fn.I_IN[0], "IFACE_IN_RATIO.TURBINE_TYPE.I_NAME");
  const char* outs[4] = {"S", "P", "EXH", "INLET"};
  for (std::size_t k = 0; k < 4; ++k) ub.alias(outs[k], fn.A_OUT[k]);
  ub.alias("_ERROR", fn.I_OUT[0]);
  ub.run(fn, 27, q.next());

  two_lags(s, q, "SPD_LAG", "SPD_LAG_LAG_2", "REV_MAP_SIM.S", 0.2, 0.5, 10);
  s.add<Multiply<3>>("SPD_SCALE", q, {"MAX_SPD.A_SW", 0.01, "SPD_LAG_LAG_2.LAG_2"});
  s.add<And<2>>("CTRL_52R_AND", q, {"BI_MUX.GEN_BRKR_CONT.B_NAME", "BI_MUX.UTL_BRKR_CONT.B_NAME"});
  // Off-line speed: (0, 0), (Z, rated), (100, overspeed-test limit); the
  // curve moves a point that is not below the next one.
  s.add<Curves2<3>>("OFFLINE_SPEED", q,
                    {"SPEED_SIM.VLV_PERCENT.ZMINUS1", 0.0, 0.0, "ZERO_S_VAL.A_NAME", "CNFG_SETPT.RATED.A_NAME", 100.0,
                     "CNFG_SETPT.OST_LIMIT.A_NAME"});
  two_lags(s, q, "OFFLINE_SPEED_LAG", "OFFLINE_SPEED_LAG_2", "OFFLINE_SPEED.CURVES_2", 0.2, 0.5, 10);
  s.add<ASw>("GEN_SPD", q, {"CTRL_52R_AND.AND", "CNFG_SETPT.RATED.A_NAME", "OFFLINE_SPEED_LAG_2.LAG_2"});
  s.add<ASw>("SPD", q, {"CNFG_OPERATE.USE_GEN.B_NAME", "GEN_SPD.A_SW", "SPD_SCALE.MULTIPLY"});
  auto& low = s.add<ACompare>("LOW_SPD", q, {0.0, "SPD.A_SW"});
  s.tunable(low.IN_1, 1, 0, 1000);
  s.add<ASw>("A_SW_A_MAX", q, {"LOW_SPD.A_COMPARE", 0.0, "SPD.A_SW"});

  // The load curve's S: the lagged S where the steam map is used. Without a
  // map (a single-valve turbine, on which S = HP) the coefficients stand at
  // their limits and the inverse map's S means nothing, so the speed
  // simulator's lagged HP valve position stands for it; that lag runs later
  // in the pass, so its value is the previous pass's.
  s.add<ASw>("GEN_LOAD_S", q,
             {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "SPD_LAG_LAG_2.LAG_2", prev("SPEED_SIM.LAG_2ND.LAG_2")});
  s.add<SampleHold<1>>("SAMP_HOLD", q, {"CTRL_52R_AND.AND", "GEN_LOAD_S.A_SW"});
  s.add<Curves2<2>>("GEN_LOAD", q,
                    {"GEN_LOAD_S.A_SW", "SAMP_HOLD.OUT_1", 0.0, 100.0, "IFACE_IN_SPEED.MAX_LOAD.A_NAME"});
  auto& load = s.add<ASw>("GEN_LOAD_A_SW", q, {"CTRL_52R_AND.AND", "GEN_LOAD.CURVES_2"});
  s.tunable(load.NC, 0.1, 0, 1000);

  // _R10_TASK_28: the process values and the published outputs.
  PassSeq pv{RateGroup::R10, 28, 500};
  two_lags(s, pv, "EXH_LAG", "EXH_LAG_LAG_2", "REV_MAP_SIM.EXH", 0.5, 0.5, 100);
  s.add<Multiply<3>>("EXH_SCALE", pv, {0.01, "EXH_LAG_LAG_2.LAG_2", "EXH_RANGE.SUBTRACT"});
  s.add<Add<2>>("EXH", pv, {"EXH_SCALE.MULTIPLY", "CNFG_EXHAUST.MIN_SP.A_NAME"});
  two_lags(s, pv, "EXT_LAG", "EXT_LAG_LAG_2", "REV_MAP_SIM.P", 0.5, 0.5, 100);
  s.add<Multiply<3>>("EXT_SCALE", pv, {0.01, "EXT_LAG_LAG_2.LAG_2", "EXT_RANGE.SUBTRACT"});
  s.add<Add<2>>("EXT", pv, {"EXT_SCALE.MULTIPLY", "CNFG_EXTRACT.MIN_SP.A_NAME"});
  two_lags(s, pv, "INL_LAG", "INL_LAG_LAG_2", "REV_MAP_SIM.INLET", 0.5, 0.5, 100);
  auto& inl = s.add<Multiply<4>>("INL_SCALE", pv, {0.01, "INL_LAG_LAG_2.LAG_2", "INL_RANGE.SUBTRACT"});
  s.tunable(inl.IN[3], 0.25, -1e38, 1e38);
  s.add<Add<2>>("INL", pv, {"INL_SCALE.MULTIPLY", "CNFG_INLET.MIN_SP.A_NAME"});

  s.add<AName>("KW_LOAD_SIM", pv, {"GEN_LOAD_A_SW.A_SW"});
  s.add<AName>("SIM_EXH", pv, {"EXH.ADD"});
  s.add<AName>("SIM_EXT", pv, {"EXT.ADD"});
  s.add<AName>("SIM_INL", pv, {"INL.ADD"});
  s.add<AName>("SPEED_SIM", pv, {"A_SW_A_MAX.A_SW"});
}

}  // namespace
