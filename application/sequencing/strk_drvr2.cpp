// Sheet STRK_DRVR2: the HP driver's valve-stroke mode extends to the HP2
// driver when the HP2 valve is used.
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_STRK_DRVR2(AppDecl& app) {
  SheetDecl& s = app.sheet("STRK_DRVR2");

  // _R160_TASK_73.
  PassSeq q{RateGroup::R160, 73, 3210};
  s.add<And<2>>("ENBL_STRK2", q, {"HP_DRIVER.STRK_LTCH.LATCH_R", "IFACE_IN_VLV.HP2_USED.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(STRK_DRVR2, "sequencing", declare_STRK_DRVR2);
