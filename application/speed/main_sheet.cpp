// Sheet MAIN: the length of the local/remote enable and disable pulses, a
// saved setting (0.3 s, 0 to 2 s) read by the local/remote sheet.
#include "application/common/settings.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(MAIN, "speed") {
  // At the start of _R160_TASK_118, after the manual ramps' settings.
  PassSeq q{RateGroup::R160, 118, 120};
  settings::real(s, q, "E_D_PLS", 0.3, 0, 2);
}
