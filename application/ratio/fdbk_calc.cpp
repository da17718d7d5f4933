// S and P feedback of the ratio limiter (_R10_TASK_20, after the LP driver's
// demand copy and before the speed path's feedback selection): the block
// FDBK_CALC (custom function ratio_lim_fdbk) from the HP and LP driver
// demands, the K values, the transfer ramp and the P demand, and the S
// feedback as the ratio interface publishes it.
#include <cstddef>
#include <string>

#include "blocks/custom_fn.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_RATIO_LIM_FDBK(AppDecl& app) {
  SheetDecl& ub = app.sheet("RATIO_LIM").instance("FDBK_CALC");
  PassSeq q{RateGroup::R10, 20, 4050};
  auto& fn = declare_custom_fn<10, 1, 0, 2, 1, 1>(ub);
  for (std::size_t k = 0; k < 6; ++k) ub.wire(fn.A_IN[k], "IFACE_OUT_RATIO.K" + std::to_string(k + 1) + "_SEL.A_NAME");
  ub.wire(fn.A_IN[6], "IFACE_IN_RATIO.HP_LSS_OUT.A_NAME");
  ub.wire(fn.A_IN[7], "IFACE_OUT_VLV.LP_SD_LSS.A_NAME");
  ub.wire(fn.A_IN[8], "RATIO_XFER.RATIO_XFER.RAMP");
  ub.wire(fn.A_IN[9], "IFACE_OUT_EXT_DMD.DMD_SP.A_NAME");
  ub.wire(fn.I_IN[0], "IFACE_IN_RATIO.TURBINE_TYPE.I_NAME");
  ub.alias("S_FDBK", fn.A_OUT[0]);
  ub.alias("P_FDBK", fn.A_OUT[1]);
  ub.alias("_ERROR", fn.I_OUT[0]);
  ub.run(fn, 20, q.next());

  app.sheet("IFACE_OUT_RATIO").add<AName>("S_FDBK_XFER", q, {"RATIO_LIM.FDBK_CALC.S_FDBK"});
}

}  // namespace

TC_REGISTER_SHEET(RATIO_LIM_FDBK, "ratio", declare_RATIO_LIM_FDBK);
