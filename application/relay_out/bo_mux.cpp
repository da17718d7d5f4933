// Sheet BO_MUX, the relay tags of frequency control: isochronous control
// (10 ms) and frequency control armed (80 ms), copies for the relay outputs.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_BO_MUX(AppDecl& app) {
  SheetDecl& s = app.sheet("BO_MUX");
  PassSeq q{RateGroup::R10, 23, 150};
  s.add<BName>("ISOCH_CTRL", q, {"FREQ.ISOCH_CTRL.OR"});
  q = {RateGroup::R80, 14, 120};
  s.add<BName>("FREQ_ARMD", q, {"FREQ.FREQ_ARMD.B_SW"});
}

}  // namespace

TC_REGISTER_SHEET(BO_MUX, "relay_out", declare_BO_MUX);
