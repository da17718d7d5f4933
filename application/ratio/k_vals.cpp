// K_VALS: the coefficients in use. The map's K1 ... K6 and admission share are
// sampled into seven tunables that the operator may trim: once when the
// configuration is left (unless held or no map is used), on an update request
// while off ratio control (unless no map is used), and on any update request
// while on-line adjustment is allowed. The trimmed values are published as
// K1_SEL ... K6_SEL for every reader. Every 10 ms it also gives the LP demand
// that the coefficients assign to the present HP and extraction demands, and
// it shows the limiter's active-mode coefficients.
#include <array>
#include <string>

#include "blocks/arith.h"
#include "blocks/finite_sampled_tune.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* SHIFT = "VANTAT92_IO.KEYPAD_T92.SHIFT";

struct Adjust {
  const char* name;
  double init, tmin, tmax, lo, hi;
};

// An adjustment tunable sampled from `source` on the sample flag.
FiniteSampledTune& adjust(SheetDecl& s, PassSeq& q, const Adjust& a, const std::string& source,
                          const std::string& item) {
  auto& t = s.add<FiniteSampledTune>(a.name, q);
  s.tunable(t.TUNE, a.init, a.tmin, a.tmax, {.item = item});
  s.wire(t.ENBL_ENTER, SHIFT);
  s.wire(t.LO_LIM, a.lo);
  s.wire(t.HI_LIM, a.hi);
  s.wire(t.LOAD, "K_SAMPL_OR.OR");
  s.wire(t.LOAD_VAL, source);
  return t;
}

TC_SHEET(K_VALS, "ratio") {
  SheetDecl& out = app.sheet("IFACE_OUT_RATIO");

  // _R160_TASK_45, first: when to sample.
  PassSeq q{RateGroup::R160, 45, 500};
  auto& no_map = s.add<BName>("NO_MAP_USED", q);
  s.tunable(no_map.IN, false, {.item = "QT_NO_MAP_USED"});
  s.add<Not>("NO_SAMPL", q, {"NO_MAP_USED.B_NAME"});
  s.add<And<3>>("UPDATE_MAP", q,
                {"IFACE_IN_RATIO.UPDATE_MAP.B_NAME", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME", "NO_SAMPL.NOT"});
  s.add<Or<2>>("OS_ON_EXIT_OR", q, {"MASTER.OS_ON_EXIT.ONE_SHOT", "CALMODE.CFG_SAMPL_OK.B_NAME"});
  s.add<BSw>("H_RAT_LIM_S", q, {"IFACE_IN_RATIO.HOLD_CHANGES_EXT.B_NAME", 0, "OS_ON_EXIT_OR.OR"});
  s.add<And<2>>("K_SAMPL", q, {"NO_SAMPL.NOT", "H_RAT_LIM_S.B_SW"});
  auto& onl = s.add<BSw>("ONLINE_ADJ", q, {"IFACE_IN_RATIO.ONL_ADJUST.OR", "IFACE_IN_RATIO.UPDATE_MAP.B_NAME"});
  s.constant(onl.NC, 0);
  s.add<Or<3>>("K_SAMPL_OR", q, {"UPDATE_MAP.AND", "K_SAMPL.AND", "ONLINE_ADJ.B_SW"});

  // Each coefficient right after the map has chosen it (MAP, keys 1000 + 100 n
  // + 10): its adjustment, then the coefficient in use.
  static const std::array<Adjust, 6> kAdjust = {{
      {"K1_ADJ", 55, 0.001, 100, 0, 100},
      {"K2_ADJ", 0.77, 0.001, 100, 0, 100},
      {"K3_ADJ", 15, -100, 100, -1000, 1000},
      {"K4_ADJ", 355, 0.001, 1000, 0, 100},
      {"K5_ADJ", -0.77, -100, 100, -100, 100},
      {"K6_ADJ", -7, -100, 100, -1000, 1000},
  }};
  for (int n = 1; n <= 6; ++n) {
    const std::string k = std::to_string(n);
    q = {RateGroup::R160, 45, 1000 + 100 * n + 20};
    adjust(s, q, kAdjust[static_cast<std::size_t>(n - 1)], "MAP.K" + k + ".A_NAME", "QT_K" + k + "_ADJ");
    out.add<AName>("K" + k + "_SEL", q, {"K_VALS.K" + k + "_ADJ.SAMP_TUNE"});
  }

  // After the coefficients: the admission share in use, and the active-mode
  // coefficients for the display.
  q = {RateGroup::R160, 45, 1800};
  auto& ea = s.add<ASw>("EA_0_PCT_A_SW", q, {"IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME"});
  s.tunable(ea.NO, 100, 0, 100);
  s.wire(ea.NC, "MAP.EA_0_PCT.MULTIPLY");
  adjust(s, q, {"EA_0_ADJ", 50, 0, 100, 0, 100}, "EA_0_PCT_A_SW.A_SW", "QT_EA_0_ADJ");
  for (int n = 1; n <= 6; ++n)
    s.add<AName>("D" + std::to_string(n), q, {"RATIO_LIM.RATIO_LIM2.D" + std::to_string(n)});

  // _R10_TASK_15, between the HP select and the LP transfer bias: the LP
  // demand at the S for which the HP demand is met with the present P.
  q = {RateGroup::R10, 15, 790};
  auto& lp = s.add<Calculate<8>>("LP_EA_0", q,
                                 {"IFACE_OUT_RATIO.K1_SEL.A_NAME", "IFACE_OUT_RATIO.K2_SEL.A_NAME",
                                  "IFACE_OUT_RATIO.K3_SEL.A_NAME", "IFACE_OUT_RATIO.K4_SEL.A_NAME",
                                  "IFACE_OUT_RATIO.K5_SEL.A_NAME", "IFACE_OUT_RATIO.K6_SEL.A_NAME",
                                  "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", "HP_DRIVER.HP_LSS.LSS_BUS"});
  lp.expr = [](const std::array<float, 8>& in) {
    const float k1 = in[0], k2 = in[1], k3 = in[2], k4 = in[3], k5 = in[4], k6 = in[5], p = in[6], h = in[7];
    return (k1 * k6 + (k1 * k5 - k4 * k2) * p + k4 * h - k4 * k3) / k1;
  };
}

}  // namespace
