// The checks of the two start temperatures that START_TEMP (per idle level)
// and TURB_TEMP (per class, hot and warm) make: temperature 1 and temperature
// 2 against their settings and the settings' difference against the
// temperatures' difference. Each check is a comparison with a saved
// hysteresis, a fault switch (false while the check's sensor fault stands)
// and a use switch (the fault switch while the check is in use, else true).
// The declarations record the place of the call.
#pragma once
#include <string>

#include "blocks/compare.h"
#include "blocks/select.h"
#include "executive/declare.h"

namespace temperature_checks {

// A pin of the start interface sheet.
inline std::string in(const std::string& pin) { return "IFACE_IN_START." + pin; }

// The names of one check's blocks.
struct CheckNames {
  std::string compare, fault, use;
};

// The three checks: temperature 1 (in use while `use_1` holds; null: a saved
// setting, on as shipped), temperature 2 (while USE_T2.AND holds) and the
// difference (while USE_DIFF.AND holds), against the settings named
// `limits` of the start interface sheet (the difference's setting is the
// comparison's first input).
inline void checks(SheetDecl& s, PassSeq& q, const CheckNames (&names)[3], const std::string (&limits)[3],
                   const char* use_1, SrcLoc loc = SrcLoc::current()) {
  const auto check = [&](const CheckNames& n, const std::string& a, const std::string& b, const std::string& fault,
                         const char* use) {
    auto& c = s.add<ACompare>(n.compare, q, {a, b}, loc);
    s.tunable(c.HYSTER, 0.0, -10, 10, {}, loc);
    s.add<BSw>(n.fault, q, {fault, 0, n.compare + ".A_COMPARE"}, loc);
    if (use) {
      s.add<BSw>(n.use, q, {use, n.fault + ".B_SW", 1}, loc);
    } else {
      auto& u = s.add<BSw>(n.use, q, {}, loc);
      s.tunable(u.CTRL, true, {}, loc);
      s.wire(u.NO, n.fault + ".B_SW", loc);
      s.constant(u.NC, 1);
    }
  };
  check(names[0], in("TEMP1.A_NAME"), in(limits[0] + ".A_NAME"), in("TEMP1_FLT.B_NAME"), use_1);
  check(names[1], in("TEMP2.A_NAME"), in(limits[1] + ".A_NAME"), in("TEMP2_FLT.B_NAME"), "USE_T2.AND");
  check(names[2], in(limits[2] + ".A_NAME"), in("TEMP_DIFF.ABSOLUTE"), in("TEMP_1_2_FLT.OR"), "USE_DIFF.AND");
}

}  // namespace temperature_checks
