/*
 * Passes `lo` and `hi` on twice, as the saved value's own limits and as the running ones, so both
 * agree.
 */
#include "application/common/rates.h"

namespace rates {

SampledTune& setting(SheetDecl& s, PassSeq& q, std::string_view name, double init, double lo, double hi,
                     ServiceInfo info, Src load, Src value, SrcLoc loc) {
  return settings::sampled(s, q, name, init, lo, hi, std::move(info),
                           {.enter = 0, .lo = lo, .hi = hi, .load = load, .value = value}, loc);
}

}  // namespace rates
