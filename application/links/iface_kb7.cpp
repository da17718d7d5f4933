// Breaker-control link interface sheet, 40 ms part: the breaker and
// synchroniser fault flags, tunable booleans until the link drives them.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_KB7(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_KB7");
  PassSeq q{RateGroup::R40, 20, 190};
  for (const char* name : {"GBRKR_FLT", "SYNC_FLT"}) {
    auto& b = s.add<BName>(name, q);
    s.tunable(b.IN, false);
  }
}

}  // namespace

TC_REGISTER_SHEET(IFACE_KB7, "links", declare_IFACE_KB7);
