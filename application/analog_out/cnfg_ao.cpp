// Analog-output channel instances, 10 ms pieces: the function switch between
// the wizard's and the configured function, and the selected value. 160 ms
// settings of the six board outputs: gains and offsets, the wizard's function
// choices and the common forcing rate.
#include <string>

#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/tunables.h"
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

  // _R160_TASK_63, first: the working copies, then the clamped forcing rate.
  q = {RateGroup::R160, 63, 100};
  for (int n = 1; n <= 6; ++n) {
    const std::string ch = "0" + std::to_string(n);
    auto& gain = s.add<AName>("AO_" + ch + "_GAIN", q);
    s.tunable(gain.IN, 1.0, 0.0, 2.0, {.item = "QT_AO_" + ch + "_GAIN", .write_level = 2});
    auto& offset = s.add<AName>("AO_" + ch + "_OFFSET", q);
    s.tunable(offset.IN, 0.0, -20.0, 20.0, {.item = "QT_AO_" + ch + "_OFFSET", .write_level = 2});
  }
  for (int n = 1; n <= 6; ++n) {
    auto& wiz = s.add<IName>("WIZFUN_AO_CH" + std::to_string(n), q);
    s.tunable(wiz.IN, 1, 1, 55, {.write_level = 3});
  }
  auto& rate = s.add<SampledTune>("AO_FORCE_RATE", q);
  s.tunable(rate.TUNE, 1.0, 0.1, 100.0, {.item = "QT_AO_FORCE_RATE"});
  s.tunable(rate.ENBL_ENTER, true);
  s.preset(rate.LO_LIM, 0.1);
  s.preset(rate.HI_LIM, 100.0);
}

}  // namespace

TC_REGISTER_SHEET(CNFG_AO, "analog_out", declare_CNFG_AO);
