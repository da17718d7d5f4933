// Enable sheet of the speed feed-forward: the 40 ms copy of the input's fault
// flag, right after the feed-forward's 40 ms blocks.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_FORWARD_EN(AppDecl& app) {
  SheetDecl& s = app.sheet("FORWARD_EN");
  PassSeq q = PassSeq::after(RateGroup::R40, "FORWARD.SW_DPC_FW");
  s.add<BName>("AI_FLT", q, {"AI_MUX.SPD_FF_FLT.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(FORWARD_EN, "speed", declare_FORWARD_EN);
