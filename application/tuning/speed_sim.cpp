// Steam curve of the speed simulator: the lagged valve demand mapped to a
// simulated speed by an 8-point curve whose upper points come from the
// overspeed settings, and its selection against the extraction simulator.
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/arith.h"
#include "blocks/curves.h"
#include "blocks/select.h"

using namespace task_order;
using tuning_build::Place;
using tuning_build::tunable;

void declare_SPEED_SIM_CURVE(AppDecl& app) {
  Place p{app.sheet("SPEED_SIM"), RateGroup::R10, {R10_TUNING, R10_SPEED_SIM_CURVE}};
  SheetDecl& s = p.s;
  for (auto [name, factor] : {std::pair{"MULT_PT6", 0.6}, std::pair{"MULT_PT75", 0.75}}) {
    auto& m = p.add<Multiply<2>>(name);
    s.preset(m.IN[0], factor);
    s.wire(m.IN[1], "CNFG_SETPT.OST_LIMIT.A_NAME");
    p.run(m);
  }

  auto& curve = p.add<Curves2<8>>("CURVES_2");
  s.wire(curve.IN, "LAG_2ND.LAG_2");
  const double x[8] = {0, 3, 10, 20, 40, 50, 95, 100};
  for (std::size_t k = 1; k < 8; ++k) tunable(s, curve.X[k], x[k], 0, 100);
  tunable(s, curve.Y[1], 0, 0, 5000);
  const char* y[] = {"MULT_PT25.MULTIPLY", "MULT_PT5.MULTIPLY", "MULT_PT6.MULTIPLY", "MULT_PT75.MULTIPLY",
                     "CNFG_SETPT.OSPD_TRIP.A_NAME", "CNFG_SETPT.OST_LIMIT.A_NAME"};
  for (std::size_t k = 2; k < 8; ++k) s.wire(curve.Y[k], y[k - 2]);
  p.run(curve);

  auto& sw = p.add<ASw>("STEAM_MAP_SW");
  s.wire(sw.CTRL, "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME");
  s.wire(sw.NO, "EXTRACT_SIM.SPEED_SIM.A_NAME");
  s.wire(sw.NC, "CURVES_2.CURVES_2");
  p.run(sw);
  // The failed-speed override copy into S_MPU_OVRD runs with the speed sheets.
}
