// Analog-output channel instances, 10 ms pieces: the function switch between
// the wizard's and the configured function, and the selected value.
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

void channel_head(SheetDecl& ao, PassSeq& q) {
  ao.add<ISw>("AO_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
  ao.add<AName>("VAL", q, {"SEL.A_MUX_N_1"});
}

void declare_CNFG_AO(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_AO");
  PassSeq q{RateGroup::R10, 36, 400};  // channels 1 to 4
  for (const char* ao : {"AO_01", "AO_02", "AO_03", "AO_04"}) channel_head(s.instance(ao), q);
  PassSeq texts{RateGroup::R10, 37, 100};  // channels 5 and 6
  for (const char* ao : {"AO_05", "AO_06"}) channel_head(s.instance(ao), texts);
}

}  // namespace

TC_REGISTER_SHEET(CNFG_AO, "analog_out", declare_CNFG_AO);
