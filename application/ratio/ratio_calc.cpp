// RATIO_CALC: the steam-map formulas that the transfer into ratio control and
// the maximum-S protection need: the LP demand at P = 0 for the present HP
// demand, the load term S that the present HP and LP demands represent, and
// the HP demand at S = 100 % (for the present P, and with the LP demand at the
// LP driver's limit). A result that is not finite (a division by a zero
// coefficient) is stored as 0.
#include "blocks/arith.h"
#include "executive/registry.h"

namespace {

constexpr const char* K1 = "IFACE_OUT_RATIO.K1_SEL.A_NAME";
constexpr const char* K2 = "IFACE_OUT_RATIO.K2_SEL.A_NAME";
constexpr const char* K3 = "IFACE_OUT_RATIO.K3_SEL.A_NAME";
constexpr const char* K4 = "IFACE_OUT_RATIO.K4_SEL.A_NAME";
constexpr const char* K5 = "IFACE_OUT_RATIO.K5_SEL.A_NAME";
constexpr const char* K6 = "IFACE_OUT_RATIO.K6_SEL.A_NAME";
constexpr const char* HP_FB = "HP_DRIVER.FDBK_TO_RLIM.ZMINUS1";
constexpr const char* LP_FB = "LP_DRIVER.FDBK_TO_RLIM.ZMINUS1";

TC_SHEET(RATIO_CALC, "ratio") {
  // _R10_TASK_9: HP demand at S = 100 % for the present P: 100 K1 + K3 + K2 P.
  // It runs ahead of the demand ramp later in the task function, so P is the
  // demand of the previous pass.
  PassSeq ea{RateGroup::R10, 9, 100};
  auto& hp_ea =
      s.add<Calculate<4>>("HP_MAX_S_LIM_EA", ea, {K1, K3, K2, prev("IFACE_OUT_EXT_DMD.DMD_SP.A_NAME")});
  hp_ea.expr = [](const std::array<float, 4>& x) { return 100.0f * x[0] + x[1] + x[2] * x[3]; };

  // _R10_TASK_14, ahead of the terms of RATIO_LIM.
  PassSeq q{RateGroup::R10, 14, 110};
  // LP demand at P = 0 for the HP feedback: (K4 (HPfb - K3) + K1 K6) / K1.
  auto& lp = s.add<Calculate<5>>("LP_CALC", q, {K4, HP_FB, K3, K1, K6});
  lp.expr = [](const std::array<float, 5>& x) { return (x[0] * (x[1] - x[2]) + x[3] * x[4]) / x[3]; };
  // The smaller of that and the LP feedback (the feedback on a tie).
  s.add<AMin<2>>("LP_CALC_A_MIN", q, {"LP_CALC.CALCULATE", LP_FB});
  // The load term of those demands: (K2 (LP - K6) - K5 (HPfb - K3)) / (K2 K4 - K1 K5).
  auto& load = s.add<Calculate<8>>("MAP_LOAD_CALC", q, {K2, "LP_CALC_A_MIN.A_MIN", K6, K5, HP_FB, K3, K4, K1});
  load.expr = [](const std::array<float, 8>& x) {
    return (x[0] * (x[1] - x[2]) - x[3] * (x[4] - x[5])) / (x[0] * x[6] - x[7] * x[3]);
  };

  // _R10_TASK_14, last: HP demand at S = 100 % with the LP demand at the LP
  // driver's limit: 100 K1 + K3 + (K2 / K5) (LPlim - 100 K4 - K6).
  PassSeq max_s{RateGroup::R10, 14, 1800};
  auto& hp = s.add<Calculate<7>>("HP_MAX_S_LIM", max_s, {K1, K3, K2, K5, "LP_DRIVER.A_LIMITER.A_LIMITER", K4, K6});
  hp.expr = [](const std::array<float, 7>& x) {
    return 100.0f * x[0] + x[1] + (x[2] / x[3]) * (x[4] - 100.0f * x[5] - x[6]);
  };
}

}  // namespace
