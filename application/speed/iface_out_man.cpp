// IFACE_OUT_MAN: the published manual valve-demand state: enabled, disabled, a
// disable condition present and the seconds left before the automatic
// disable. The manual demands themselves are published by the ramp sheets.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_MAN, "speed") {
  // _R10_TASK_11, with the enable latch.
  PassSeq q{RateGroup::R10, 11, 820};
  s.add<BName>("ENABLED", q, {"MAN_ENBL.ENABLED.LATCH_R"});
  s.add<BName>("DISABLE", q, {"MAN_ENBL.OR_DISABLE.OR"});
  q = {RateGroup::R10, 11, 840};
  s.add<BName>("DISABLED", q, {"MAN_ENBL.DISABLED.NOT"});
  // _R160_TASK_103, after the no-movement timer.
  q = {RateGroup::R160, 103, 3100};
  s.add<IName>("DIS_TIMEOUT", q, {"MAN_ENBL.DLY_NOMOV.R_TIME"});
}
