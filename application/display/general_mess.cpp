// General messages: the megawatt selection of the load and setpoint texts,
// copied from the droop display sheet right after it is set.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_GENERAL_MESS(AppDecl& app) {
  SheetDecl& s = app.sheet("GENERAL_MESS");
  PassSeq q = PassSeq::after(RateGroup::R160, "S_DROOP.S5");
  s.add<BName>("SEL_MW", q, {"S_DROOP.S5.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(GENERAL_MESS, "display", declare_GENERAL_MESS);
