// IFACE_OUT_LOAD: both breakers closed (generator breaker and utility tie),
// published for the speed and load sheets.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_LOAD(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_LOAD");
  // _R10_TASK_11, before the manual-demand enable logic.
  PassSeq q{RateGroup::R10, 11, 790};
  s.add<BName>("BOTH_BRKRS", q, {"BRKR_LOGIC.BOTH_BRKRS.AND"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_LOAD, "speed", declare_IFACE_OUT_LOAD);
