// Overspeed sheet, 40 ms part: the peak hold of the speed (limits 0 and
// 20000) and its copy into the speed interface sheet.
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void declare_OSPD(AppDecl& app) {
  SheetDecl& s = app.sheet("OSPD");
  PassSeq q{RateGroup::R40, 20, 110};
  s.add<Hss<2>>("SPEED_HOLD", q, {"LP_BRKR.ZMINUS1", "IFACE_IN_SPEED.SPEED.A_NAME", 20000, 0});
  app.sheet("IFACE_OUT_SPEED").add<AName>("SPEED_HOLD", q, {"OSPD.SPEED_HOLD.HSS_BUS"});
}

}  // namespace

TC_REGISTER_SHEET(OSPD, "speed", declare_OSPD);
