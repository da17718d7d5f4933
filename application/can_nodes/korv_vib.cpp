// Sheet KORV_VIB, 160 ms pieces: the vibration wizard, which hands the first
// analog I/O node's channels 1 .. q the vibration functions of its list, and
// the two supervision settings copied for the 80 ms vibration supervision.
#include <string>

#include "blocks/custom_fn.h"
#include "blocks/int_list.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_KORV_VIB(AppDecl& app) {
  SheetDecl& s = app.sheet("KORV_VIB");
  // _R160_TASK_34, after the first two steps of node 1 channel 1 (keys 101,
  // 102) and before it takes its wizard enable: wizard settings, the custom
  // block, the function list.
  PassSeq q{RateGroup::R160, 34, 103};
  auto& qty = s.add<IName>("WIZ_VIB_QTY", q);
  s.tunable(qty.IN, 1, 1, 8, {.item = "QT_WIZ_VIB_QTY", .write_level = 3});
  auto& on = s.add<BName>("WIZ_VIB", q);
  s.tunable(on.IN, false, {.item = "QT_WIZ_VIB", .write_level = 3});

  // The custom block: B_OUT_2 .. B_OUT_9 enable node-1 channels 1 .. 8. Its
  // real input and second boolean input are constant 0.
  SheetDecl& w = s.instance("WIZ_VIB_ENA");
  w.add<AName>("_A_IN", q, {0});
  w.add<BName>("_B2_IN", q, {0});
  auto& fn = declare_custom_fn<1, 1, 2, 1, 2, 9>(w);
  w.wire(fn.A_IN[0], "_A_IN.A_NAME");
  w.wire(fn.I_IN[0], "KORV_VIB.WIZ_VIB_QTY.I_NAME");
  w.wire(fn.B_IN[0], "KORV_VIB.WIZ_VIB.B_NAME");
  w.wire(fn.B_IN[1], "_B2_IN.B_NAME");
  w.run(fn, 34, q.next());

  auto& chans = s.add<IntList<8>>("VIB_CHANS", q);
  for (int n = 1; n <= 8; ++n)
    s.tunable(chans.IN[static_cast<std::size_t>(n - 1)], 40 + n, 1, 50, {.write_level = 3});

  // _R160_TASK_115, after the node lists and before the load chart's
  // conditions: redundancy setting, then the required channel count.
  q = {RateGroup::R160, 115, 800};
  auto& redund = s.add<BName>("WIZ_REDUND", q);
  s.tunable(redund.IN, false, {.item = "QT_WIZ_REDUND"});
  auto& rqrd = s.add<IName>("WIZ_RQRD", q);
  s.tunable(rqrd.IN, 0, 0, 8, {.item = "QT_WIZ_RQRD"});
}

}  // namespace

TC_REGISTER_SHEET(KORV_VIB, "can_nodes", declare_KORV_VIB);
