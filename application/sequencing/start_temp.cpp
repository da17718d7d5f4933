// Sheet START_TEMP: for each of the three idle levels, whether the start
// temperatures permit the start chart to leave that idle step. Each level
// checks temperature 1, temperature 2 and their difference against its
// settings; a faulted sensor counts as not ready unless the operator overrides
// it, which is then signalled to the alarm sheet by a short pulse.
#include <string>

#include "application/sequencing/temperature_checks.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

using temperature_checks::in;

// One idle level: the three comparisons, their fault and use switches and the
// level's permissive.
void idle_level(SheetDecl& s, PassSeq& q, int level) {
  const std::string L = "IDLE" + std::to_string(level);
  temperature_checks::checks(s, q,
                             {{L + "_T1", L + "_T1_FLT", L + "_T1_USED"},
                              {L + "_T2", L + "_T2_FLT", L + "_T2_USED"},
                              {L + "_T_DIFF", L + "_T1_T2_FLT", L + "_T_DIFF_USED"}},
                             {L + "_TEMP1_SP", L + "_TEMP2_SP", L + "_TEMP_DIFF"}, "TEMP1_NO_OVRD.NOT");
  s.add<And<3>>(L + "_READY", q, {L + "_T1_USED.B_SW", L + "_T2_USED.B_SW", L + "_T_DIFF_USED.B_SW"});
  s.add<BSw>(L + "_READY_USED", q, {in("USE_START_TEMP.B_NAME"), L + "_READY.AND", 1});
}

TC_SHEET(START_TEMP, "sequencing") {
  // _R160_TASK_98, after the interface copies.
  PassSeq q{RateGroup::R160, 98, 1000};
  s.add<Not>("TEMP1_NO_OVRD", q, {in("TEMP1_FLT_OVRD.B_NAME")});
  s.add<Not>("TEMP2_NO_OVRD", q, {in("TEMP2_FLT_OVRD.B_NAME")});
  s.add<And<2>>("USE_T2", q, {in("USE_ST2.B_NAME"), "TEMP2_NO_OVRD.NOT"});
  s.add<And<4>>("USE_DIFF", q,
                {in("USE_ST2.B_NAME"), in("USE_ST_DIFF.B_NAME"), "TEMP1_NO_OVRD.NOT", "TEMP2_NO_OVRD.NOT"});
  for (int level = 1; level <= 3; ++level) idle_level(s, q, level);

  // Override indication while the start temperatures are used and no trip.
  for (const std::string n : {"1", "2"}) {
    const std::string T = "TEMP" + n + "_FLT_OVRD";
    s.add<And<3>>(T + "_ALM", q, {in(T + ".B_NAME"), in("USE_START_TEMP.B_NAME"), in("NOT_SD.B_NAME")});
    auto& os = s.add<OneShot>(T + "_OS", q, {T + "_ALM.AND"});
    s.tunable(os.DLY_TIME, 1.0, 0, 9e20);
    s.constant(os.RST, 0);
  }
}

}  // namespace
