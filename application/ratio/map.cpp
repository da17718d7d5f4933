// MAP: the steam map's percent points for the direct map, the split of the
// maximum flow between extraction and admission, the direct map itself
// (K_VALUES, the custom function k_calc), the choice between the converted and
// the direct coefficients (K1 ... K6), and the limiter's S0 and S100 in percent
// of the S span for the display. It also publishes the map tags of
// IFACE_IN_RATIO that the ratio sheets, the checks and the simulator read.
#include <string>

#include "blocks/arith.h"
#include "blocks/custom_fn.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* DIRECT = "IFACE_IN_RATIO.USE_DIRECT_MAP.B_NAME";
constexpr const char* S_MAX = "IFACE_IN_RATIO.S_MAX.A_NAME";
constexpr const char* HP_MAX_FLOW = "IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME";

// Load of a point above S_MIN, in percent of the span S_MIN ... S_MAX.
void load_pct(SheetDecl& s, PassSeq& q, const char* x, const char* tag) {
  const std::string X(x);
  s.add<Subtract>(X + "_ABS", q, {std::string("IFACE_IN_RATIO.") + tag + ".A_NAME", "IFACE_IN_RATIO.S_MIN.A_NAME"});
  s.add<Divide>("DIVIDE_" + X, q, {X + "_ABS.SUBTRACT", "SMAX_ABS.SUBTRACT"});
  s.add<Multiply<2>>("MULTIPLY_" + X, q, {100, "DIVIDE_" + X + ".DIVIDE"});
}

// HP flow of a point in percent of HP_MAX_FLOW.
void flow_pct(SheetDecl& s, PassSeq& q, const char* h) {
  const std::string H(h);
  s.add<Divide>("DIVIDE_" + H, q, {"IFACE_IN_RATIO." + H + ".A_NAME", HP_MAX_FLOW});
  s.add<Multiply<2>>("MULTIPLY_" + H, q, {100, "DIVIDE_" + H + ".DIVIDE"});
}

// Coefficient n as used: the direct map's or the converted one.
void choose(SheetDecl& s, PassSeq& q, int n) {
  const std::string k = "K" + std::to_string(n);
  s.add<ASw>("K_VALUES_" + k, q, {DIRECT, "MAP.K_VALUES." + k, "MAP_CONV." + k + "_MUX.A_MUX_N_1"});
  s.add<AName>(k, q, {"K_VALUES_" + k + ".A_SW"});
}

TC_SHEET(MAP, "ratio") {
  SheetDecl& in = app.sheet("IFACE_IN_RATIO");

  // _R160_TASK_25, ahead of the configuration lists: the map follows its
  // tunables while on-line adjustment is allowed, in configuration mode and
  // during the power-up pulse.
  PassSeq q{RateGroup::R160, 25, 5};
  in.add<Or<2>>("ONL_ADJUST", q, {"IFACE_IN_RATIO.ENA_ONL_ADJ.B_NAME", "MASTER.IO_LOCK_OR_PWR.B_NAME"});

  // _R160_TASK_44, first: the map tags.
  q = {RateGroup::R160, 44, 1000};
  const char* tags[] = {"SA", "HA", "SB", "HB", "SC", "HC", "S_MAX", "HP_MAX_FLOW"};
  for (int k = 0; k < 8; ++k)
    in.add<AName>(tags[k], q, {"IFACE_IN_RATIO.CONFIG_A.LIST_" + std::to_string(k + 1)});

  // After the conversion blocks and K1's multiplexer (MAP_CONV): the direct
  // map's percent points, measured from the load at zero HP flow.
  q = {RateGroup::R160, 44, 1300};
  in.add<AName>("S_MIN", q, {"MAP_CONV.S0_VALUE.ZMINUS1"});
  s.add<Subtract>("SMAX_ABS", q, {S_MAX, "IFACE_IN_RATIO.S_MIN.A_NAME"});
  load_pct(s, q, "SA", "SA");
  flow_pct(s, q, "HA");
  load_pct(s, q, "SB", "SB");
  flow_pct(s, q, "HB");
  load_pct(s, q, "SC", "SC");
  flow_pct(s, q, "HC");
  // Split of the maximum flow: the admission share in percent.
  s.add<ASw>("PA_MAX_ADM", q, {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 0, "IFACE_IN_RATIO.MAX_ADM.A_NAME"});
  in.add<ASw>("MAX_EXT_SW", q, {"IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME", 0, "IFACE_IN_RATIO.CONFIG_A.LIST_9"});
  in.add<AName>("P_MAX", q, {"IFACE_IN_RATIO.MAX_EXT_SW.A_SW"});
  s.add<Add<2>>("TOTAL_FLOW", q, {"IFACE_IN_RATIO.MAX_EXT_SW.A_SW", "PA_MAX_ADM.A_SW"});
  s.add<Divide>("EA_0_DECI", q, {"PA_MAX_ADM.A_SW", "TOTAL_FLOW.ADD"});
  s.add<Multiply<2>>("EA_0_PCT", q, {100, "EA_0_DECI.DIVIDE"});

  // The direct map (k_calc), then the first coefficient as used.
  SheetDecl& ub = s.instance("K_VALUES");
  auto& fn = declare_custom_fn<7, 1, 0, 6, 1, 1>(ub);
  const char* x[] = {"MULTIPLY_SA", "MULTIPLY_HA", "MULTIPLY_SB", "MULTIPLY_HB", "MULTIPLY_SC", "MULTIPLY_HC"};
  for (int k = 0; k < 6; ++k) ub.wire(fn.A_IN[static_cast<std::size_t>(k)], std::string("MAP.") + x[k] + ".MULTIPLY");
  ub.wire(fn.A_IN[6], "MAP.EA_0_PCT.MULTIPLY");
  ub.wire(fn.I_IN[0], "IFACE_IN_RATIO.TURBINE_TYPE.I_NAME");
  for (int k = 0; k < 6; ++k) ub.alias("K" + std::to_string(k + 1), fn.A_OUT[static_cast<std::size_t>(k)]);
  ub.alias("_ERROR", fn.I_OUT[0]);
  ub.run(fn, 44, q.next());
  choose(s, q, 1);

  // _R160_TASK_45: K2 ... K6 as used, each right before its adjustment block
  // (K_VALS, keys 1000 + 100 n).
  for (int n = 2; n <= 6; ++n) {
    q = {RateGroup::R160, 45, 1000 + 100 * n + 10};
    choose(s, q, n);
  }

  // _R160_TASK_104: the limiter's S0 and S100 in percent of S_MAX.
  q = {RateGroup::R160, 104, 100};
  s.add<Divide>("HP_0_NORM_DIV", q, {"IFACE_IN_RATIO.S0.A_NAME", S_MAX});
  s.add<Multiply<2>>("HP_0_NORM_MLT", q, {100, "HP_0_NORM_DIV.DIVIDE"});
  s.add<Divide>("HP_100_NORM_DIV", q, {"IFACE_IN_RATIO.S100.A_NAME", S_MAX});
  s.add<Multiply<2>>("HP_100_NORM_MLT", q, {100, "HP_100_NORM_DIV.DIVIDE"});
}

}  // namespace
