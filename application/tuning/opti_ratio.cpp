// Enable of the combined tuning of the speed and extraction PIDs while the
// ratio limiter couples them: start and stop commands, the time-limited enable
// with its resets, the 1 s pulse that enables both tuners, and the unit delays
// through which the sheet sees the two tuners' own enables.
#include "application/tuning/sheet_build.h"
#include "application/tuning/tuning_sheets.h"
#include "blocks/action_n.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"

using namespace task_order;
using tuning_build::Place;
using tuning_build::tunable;

namespace {

// A one-pass reset when a tuner's own enable drops, except while both are tuned.
void disabled_pulse(Place& p, const char* not_name, const char* zname, const char* pulse_name) {
  p.gate<Not>(not_name, {std::string(zname) + ".ZMINUS1_B"});
  auto& pulse = p.add<BActionN<1, 1>>(pulse_name);
  p.s.preset(pulse.ACT_Q, 5);
  p.s.wire(pulse.IN[0], std::string(not_name) + ".NOT");
  p.s.wire(pulse.RST[0], "TUNED_BOTH.AND");
  p.run(pulse);
}

void unit_delay(SheetDecl& s, const char* name, const char* input) {
  auto& z = s.block<ZMinus1B>(name, RateGroup::R40);
  s.wire(z.IN, input);
}

}  // namespace

void declare_OPTI_RATIO(AppDecl& app) {
  Place p{app.sheet("OPTI_RATIO"), RateGroup::R40, {R40_TUNING, R40_OPTI_RATIO}};
  SheetDecl& s = p.s;

  auto& cmd = p.add<Or<2>>("ENBL_OPTI_CMD");
  s.wire(cmd.IN[0], "IFACE_IN_RATIO.ANLYZ.OUT_1");
  tunable(s, cmd.IN[1], 0);
  p.run(cmd);
  p.gate<Or<2>>("MAN_TO_RST", {"IFACE_IN_RATIO.ANLYZ.OUT_2", "ENA_TO.A_EQUAL"});
  disabled_pulse(p, "S_DSBLD", "S_ENBL_Z", "RST_OPTI_RATIO_S");
  disabled_pulse(p, "P_DSBLD", "P_ENBL_Z", "RST_OPTI_RATIO_P");

  auto& ena = p.add<BActionN<1, 8>>("ENA_OPTI");
  tunable(s, ena.ACT_Q, 8, 1, 8);
  tunable(s, ena.D_TIME, 500, 10, 1000);
  s.wire(ena.IN[0], "ENBL_OPTI_CMD.OR");
  tunable(s, ena.RST[0], 0);
  const char* resets[] = {"MAN_TO_RST.OR",          "RST_OPTI_RATIO_S.B_ACTION", "RST_OPTI_RATIO_P.B_ACTION",
                          "SUCCESS.AND",            "TUNE_S_ONLY_Z.ZMINUS1_B",   "TUNE_P_ONLY_Z.ZMINUS1_B",
                          "IFACE_OUT_RATIO.OFF_RATIO.B_NAME"};
  for (int k = 0; k < 7; ++k) s.wire(ena.RST[static_cast<std::size_t>(k) + 1], resets[k]);
  p.run(ena);

  p.gate<BName>("TUNE_BOTH", {"ENA_OPTI.B_ACTION"});
  auto& both_os = p.add<OneShot>("TUNE_BOTH_OS");
  s.wire(both_os.TRIGGER, "TUNE_BOTH.B_NAME");
  s.preset(both_os.DLY_TIME, 1);
  p.run(both_os);
  p.gate<Not>("ENBL_BOTH_NOT", {"ENA_OPTI.B_ACTION"});

  unit_delay(s, "S_ENBL_Z", "SPD_CTRL.ENA_OPTI.B_ACTION");
  unit_delay(s, "P_ENBL_Z", "EXT_CTRL.ENA_OPTI.B_ACTION");
  unit_delay(s, "TUNE_S_ONLY_Z", "TUNE_S_ONLY.AND");
  unit_delay(s, "TUNE_P_ONLY_Z", "TUNE_P_ONLY.AND");
}
