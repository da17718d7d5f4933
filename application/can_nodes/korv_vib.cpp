// Sheet KORV_VIB, 160 ms pieces: the vibration wizard, which hands the first
// analog I/O node's channels 1 .. q the vibration functions of its list, and
// the two supervision settings copied for the 80 ms vibration supervision.
// The 80 ms supervision (_R80_TASK_43, between the two lists of KORV_ALMS,
// keys 2100 ...) counts the enabled channels of node 1 that are faulty and
// reports the loss of vibration signals when fewer good channels remain than
// required.
#include "application/can_nodes/korv_vib.h"

#include <string>

#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/custom_fn.h"
#include "blocks/func_table.h"
#include "blocks/int_list.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

void korv_vib_enable(const char*, std::uint32_t*, const double*, const std::int32_t* ii, const std::int32_t* bi,
                     float* const*, std::int32_t* const*, std::int32_t* const* bo, double) {
  const std::int32_t q = ii[0], e = bi[0], f = bi[1];
  *bo[1] = e;
  for (int k = 2; k <= 8; ++k) *bo[k] = q > k - 1 ? e : f;
  *bo[0] = 1;
}

namespace {

[[maybe_unused]] const bool installed = custom_fn_install("c_ub1", korv_vib_enable);

TC_SHEET(KORV_VIB, "can_nodes") {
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

  // The 80 ms fault count: a channel counts only while the wizard enables it.
  q = {RateGroup::R80, 43, 2100};
  for (int n = 1; n <= 8; ++n)
    s.add<And<2>>("CH" + std::to_string(n) + "FLT", q,
                  {"KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_" + std::to_string(n + 1),
                   "KO1_AIO.CNFG_AI_" + std::to_string(n) + ".CHNL_FLT.B_NAME"});
  auto& count = s.add<BToIN<8>>("FLT_COUNT", q);
  auto& sum = s.add<IAdd<8>>("NUM_CHANFLTS", q);
  for (int n = 1; n <= 8; ++n) {
    s.wire(count.IN[static_cast<std::size_t>(n - 1)], "CH" + std::to_string(n) + "FLT.AND");
    s.wire(sum.IN[static_cast<std::size_t>(n - 1)], "FLT_COUNT.OUT_" + std::to_string(n));
  }
  s.add<ISubtract>("NUM_GOOD", q, {"WIZ_VIB_QTY.I_NAME", "NUM_CHANFLTS.I_ADD"});
  s.add<ICompare>("SIG_RQRD", q, {"NUM_GOOD.I_SUBTRACT", "WIZ_RQRD.I_NAME"});
  s.add<BName>("VIB_SIGS_LOST", q, {"SIG_RQRD.LT"});
}

}  // namespace
