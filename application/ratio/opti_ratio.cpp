// Enable of the combined tuning of the speed and extraction PIDs while the
// ratio limiter couples them (40 ms): start and stop commands, the
// time-limited enable with its resets, the 1 s pulse that enables both tuners,
// and the unit delays through which the sheet sees the two tuners' own enables.
#include <string>
#include <utility>

#include "blocks/action_n.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// A one-pass reset when a tuner's own enable drops, except while both are tuned.
void disabled_pulse(SheetDecl& s, PassSeq& q, const char* not_name, const char* zname, const char* pulse_name) {
  s.add<Not>(not_name, q, {std::string(zname) + ".ZMINUS1_B"});
  s.add<BActionN<1, 1>>(pulse_name, q, {5, 0, std::string(not_name) + ".NOT", "TUNED_BOTH.AND"});
}

void declare_OPTI_RATIO(AppDecl& app) {
  SheetDecl& s = app.sheet("OPTI_RATIO");
  PassSeq q{RateGroup::R40, 11, 200};

  auto& cmd = s.add<Or<2>>("ENBL_OPTI_CMD", q, {"IFACE_IN_RATIO.ANLYZ.OUT_1"});
  s.tunable(cmd.IN[1], false);
  s.add<Or<2>>("MAN_TO_RST", q, {"IFACE_IN_RATIO.ANLYZ.OUT_2", "ENA_TO.A_EQUAL"});
  disabled_pulse(s, q, "S_DSBLD", "S_ENBL_Z", "RST_OPTI_RATIO_S");
  disabled_pulse(s, q, "P_DSBLD", "P_ENBL_Z", "RST_OPTI_RATIO_P");

  auto& ena = s.add<BActionN<1, 8>>("ENA_OPTI", q,
                                    {8, 500, "ENBL_OPTI_CMD.OR", 0, "MAN_TO_RST.OR", "RST_OPTI_RATIO_S.B_ACTION",
                                     "RST_OPTI_RATIO_P.B_ACTION", "SUCCESS.AND", "TUNE_S_ONLY_Z.ZMINUS1_B",
                                     "TUNE_P_ONLY_Z.ZMINUS1_B", "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"});
  s.tunable(ena.ACT_Q, 8, 1, 8);
  s.tunable(ena.D_TIME, 500, 10, 1000);
  s.tunable(ena.RST[0], false);

  s.add<BName>("TUNE_BOTH", q, {"ENA_OPTI.B_ACTION"});
  s.add<OneShot>("TUNE_BOTH_OS", q, {"TUNE_BOTH.B_NAME", 1});

  // After the extraction controller's 40 ms blocks, which read it one pass late.
  PassSeq after_ext = PassSeq::after(RateGroup::R40, "EXT_CTRL.RST_OPTIRATIO");
  s.add<Not>("ENBL_BOTH_NOT", after_ext, {"ENA_OPTI.B_ACTION"});

  for (auto [name, input] : {std::pair{"S_ENBL_Z", "SPD_CTRL.ENA_OPTI.B_ACTION"},
                             std::pair{"P_ENBL_Z", "EXT_CTRL.ENA_OPTI.B_ACTION"},
                             std::pair{"TUNE_S_ONLY_Z", "TUNE_S_ONLY.AND"}, std::pair{"TUNE_P_ONLY_Z", "TUNE_P_ONLY.AND"}}) {
    auto& z = s.block<ZMinus1B>(name, RateGroup::R40);
    s.wire(z.IN, input);
  }
}

}  // namespace

TC_REGISTER_SHEET(OPTI_RATIO, "ratio", declare_OPTI_RATIO);
