#include "application/common/entry_range.h"

#include <utility>

#include "blocks/compare.h"
#include "blocks/logic.h"

namespace entry_range {

SampledTune& entered(SheetDecl& s, PassSeq& q, std::string_view name, double init, double min, double max,
                     const Entered& e, ServiceInfo info, SrcLoc loc) {
  return settings::sampled(s, q, name, init, min, max, std::move(info),
                           {.enter = 1,
                            .lo = e.lo,
                            .hi = e.hi,
                            .load = "SAMPLE_Z.ZMINUS1_B",
                            .value = e.accepted,
                            .enter_as = e.enter_as},
                           loc);
}

void declare(SheetDecl& s, PassSeq& q, Src min, Src value, Src max, const char* also, SrcLoc loc) {
  s.add<ACompare>("SP_MIN", q, {min, value, 0}, loc);
  s.add<Not>("MIN_NOT_EQUAL", q, {"SP_MIN.A_EQUAL"}, loc);
  s.add<And<2>>("SP_BLW_MIN", q, {"SP_MIN.A_COMPARE", "MIN_NOT_EQUAL.NOT"}, loc);
  s.add<ACompare>("SP_MAX", q, {value, max, 0}, loc);
  s.add<Not>("MAX_NOT_EQUAL", q, {"SP_MAX.A_EQUAL"}, loc);
  s.add<And<2>>("SP_ABV_MAX", q, {"SP_MAX.A_COMPARE", "MAX_NOT_EQUAL.NOT"}, loc);
  if (*also)
    s.add<Or<3>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND", also}, loc);
  else
    s.add<Or<2>>("INVALID_SP", q, {"SP_BLW_MIN.AND", "SP_ABV_MAX.AND"}, loc);
  s.add<Not>("NOT_LIMITED", q, {"INVALID_SP.OR"}, loc);
}

}  // namespace entry_range
