// IFACE_IN_LP_MAN: the LP manual rate and the raise/lower commands of the LP
// manual demand; the other manual settings are those of IFACE_IN_HP_MAN. The
// manual-demand flag and the select output of the LP side are published by
// LP_MAN_RAMP.
#include "application/speed/man_ramp.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_LP_MAN, "speed") {
  // _R160_TASK_96.
  PassSeq q{RateGroup::R160, 96, 500};
  man_ramp::declare_commands(s, q);  // of the LP manual demand
}
