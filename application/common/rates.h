// Rate settings of the setpoint ramps: sampled settings that are never
// entered at the keypad, loaded on a rising edge of `load` (the power-up reset
// unless the operator holds his changes) with `value`, the rate the
// configuration derives, and held within lo ... hi.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "application/common/settings.h"

namespace rates {

// A rate setting with its own limits and service names.
SampledTune& setting(SheetDecl& s, PassSeq& q, std::string_view name, double init, double lo, double hi,
                     ServiceInfo info, Src load, Src value);

// An operator's rate: at least 0.01, written from level 2 under `item`.
inline SampledTune& operator_rate(SheetDecl& s, PassSeq& q, std::string_view name, const char* item, double init,
                                  double hi, Src load, Src value) {
  return setting(s, q, name, init, 0.01, hi, {.item = item, .write_level = 2}, load, value);
}

// A ramp's prioritised choices: while `when` holds, `value` is its rate
// (R_SEL, R_SP) or its target (P_SEL, P_SP); rows in priority order.
struct Choice {
  Src when;
  Src value;
};
template <class R>
void ramp_rates(SheetDecl& s, R& r, std::initializer_list<Choice> rows) {
  std::size_t k = 0;
  for (const Choice& c : rows) {
    s.wire(r.R_SEL[k], c.when);
    s.wire(r.R_SP[k], c.value);
    ++k;
  }
}
template <class R>
void ramp_targets(SheetDecl& s, R& r, std::initializer_list<Choice> rows) {
  std::size_t k = 0;
  for (const Choice& c : rows) {
    s.wire(r.P_SEL[k], c.when);
    s.wire(r.P_SP[k], c.value);
    ++k;
  }
}

}  // namespace rates
