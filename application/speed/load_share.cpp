// Load-sharing sheet, 40 ms part: the copies of its bias and limits into the
// load interface sheet.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_LOAD_SHARE(AppDecl& app) {
  SheetDecl& out = app.sheet("IFACE_OUT_LOAD");
  PassSeq q{RateGroup::R40, 20, 170};
  out.add<AName>("LD_SHR_BIAS", q, {"LOAD_SHARE.LD_SHR_DB.A_DEADBAND"});
  out.add<AName>("MAX_LS", q, {"LOAD_SHARE.BIAS_RANGE_SW.A_SW"});
  out.add<AName>("MIN_LS", q, {"LOAD_SHARE.MIN_MULT.MULTIPLY"});
}

}  // namespace

TC_REGISTER_SHEET(LOAD_SHARE, "speed", declare_LOAD_SHARE);
