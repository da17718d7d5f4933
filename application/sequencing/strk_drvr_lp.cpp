// Sheet STRK_DRVR_LP: the HP driver's valve-stroke mode extends to the LP
// driver when the LP valve is used.
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_STRK_DRVR_LP(AppDecl& app) {
  SheetDecl& s = app.sheet("STRK_DRVR_LP");

  // _R160_TASK_73.
  PassSeq q{RateGroup::R160, 73, 3220};
  s.add<And<2>>("ENBL_STRK_LP", q, {"HP_DRIVER.STRK_LTCH.LATCH_R", "IFACE_IN_VLV.LP_USED.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(STRK_DRVR_LP, "sequencing", declare_STRK_DRVR_LP);
