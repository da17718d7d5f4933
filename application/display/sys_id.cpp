// Sheet SYS_ID: the site identification texts (customer site name, location,
// unit identifier) and the hours setting of the time-out, converted to seconds
// for the time-out chain of MASTER, whose result the display reads back.
//
// Placement: _R160_TASK_118 (hours to seconds, keys 601-609, between
// MASTER.DISABL_SS and MASTER.DLY_IN_SEC); _R160_TASK_136 (texts and the
// time-out in seconds, keys 100-199).
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(SYS_ID, "display") {
  PassSeq q{RateGroup::R160, 118, 601};
  settings::real(s, q, "SS_HOURS", 4.0, 0.01, 48);
  s.add<Multiply<2>>("CONVRT", q, {"SS_HOURS.A_NAME", 3600});

  q = {RateGroup::R160, 136, 100};
  auto& local = s.add<SName>("SITE_LOCAL", q);
  s.text_tunable(local.IN, "Location");
  auto& name = s.add<SName>("SITE_NAME", q);
  s.text_tunable(name.IN, "Customer Site Name");
  auto& unit = s.add<SName>("SITE_UNIT", q);
  s.text_tunable(unit.IN, "Unit ID");
  s.add<IName>("SS_SECONDS", q, {"MASTER.SS_OVRD.I_SW"});
}
