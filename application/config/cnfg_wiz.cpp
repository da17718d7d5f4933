// Sheet CNFG_WIZ: the configuration wizard switch. While it is on, the board
// channels (analog inputs, analog outputs, discrete inputs, relays) take the
// functions the wizard proposes for them instead of their own function
// parameters, at their next configuration sample.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(CNFG_WIZ, "config") {
  // _R160_TASK_3, after the filter mask of board input 3 and before every
  // board channel takes its wizard enable.
  PassSeq q{RateGroup::R160, 3, 20};
  auto& wizard = s.add<BName>("WIZARD", q);
  s.tunable(wizard.IN, false, {.write_level = 3});
}
