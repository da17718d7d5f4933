// Speed simulator sheet, 10 ms part: the lagged valve demand mapped to a
// simulated speed by an 8-point curve whose upper points come from the
// overspeed settings, and its selection against the extraction simulator.
#include <utility>

#include "blocks/arith.h"
#include "blocks/curves.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_SPEED_SIM(AppDecl& app) {
  SheetDecl& s = app.sheet("SPEED_SIM");
  PassSeq q{RateGroup::R10, 36, 300};
  for (auto [name, factor] : {std::pair{"MULT_PT6", 0.6}, std::pair{"MULT_PT75", 0.75}})
    s.add<Multiply<2>>(name, q, {factor, "CNFG_SETPT.OST_LIMIT.A_NAME"});

  auto& curve = s.add<Curves2<8>>("CURVES_2", q, {"LAG_2ND.LAG_2"});
  const double x[8] = {0, 3, 10, 20, 40, 50, 95, 100};
  for (std::size_t k = 1; k < 8; ++k) s.tunable(curve.X[k], x[k], 0, 100);
  s.tunable(curve.Y[1], 0, 0, 5000);
  const char* y[] = {"MULT_PT25.MULTIPLY", "MULT_PT5.MULTIPLY", "MULT_PT6.MULTIPLY", "MULT_PT75.MULTIPLY",
                     "CNFG_SETPT.OSPD_TRIP.A_NAME", "CNFG_SETPT.OST_LIMIT.A_NAME"};
  for (std::size_t k = 2; k < 8; ++k) s.wire(curve.Y[k], y[k - 2]);

  s.add<ASw>("STEAM_MAP_SW", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "EXTRACT_SIM.SPEED_SIM.A_NAME",
                                 "CURVES_2.CURVES_2"});
  // The failed-speed override copy into S_MPU_OVRD runs with the speed sheets.
}

}  // namespace

TC_REGISTER_SHEET(SPEED_SIM, "speed", declare_SPEED_SIM);
