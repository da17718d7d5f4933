// Rate settings of the setpoint ramps: sampled settings that are never
// entered at the keypad, loaded on a rising edge of `load` (the power-up reset
// unless the operator holds his changes) with `value`, the rate the
// configuration derives, and held within lo ... hi.
#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "application/common/settings.h"
#include "blocks/select.h"

namespace rates {

// A rate setting with its own limits and service names.
SampledTune& setting(SheetDecl& s, PassSeq& q, std::string_view name, double init, double lo, double hi,
                     ServiceInfo info, Src load, Src value, SrcLoc loc = SrcLoc::current());

// An operator's rate: at least 0.01, written from level 2 under `item`.
inline SampledTune& operator_rate(SheetDecl& s, PassSeq& q, std::string_view name, const char* item, double init,
                                  double hi, Src load, Src value, SrcLoc loc = SrcLoc::current()) {
  return setting(s, q, name, init, 0.01, hi, {.item = item, .write_level = 2}, load, value, loc);
}

// A ramp's prioritised choices: while `when` holds, `value` is its rate
// (R_SEL, R_SP) or its target (P_SEL, P_SP); rows in priority order. The
// wiring records the place of the call.
struct Choice {
  Src when;
  Src value;
};
template <std::size_t N, class P>
void choices(SheetDecl& s, std::array<PinB, N>& when, std::array<P, N>& value, std::span<const Choice> rows,
             SrcLoc loc) {
  std::size_t k = 0;
  for (const Choice& c : rows) {
    s.wire(when[k], c.when, loc);
    s.wire(value[k], c.value, loc);
    ++k;
  }
}
template <class R>
void ramp_rates(SheetDecl& s, R& r, std::span<const Choice> rows, SrcLoc loc = SrcLoc::current()) {
  choices(s, r.R_SEL, r.R_SP, rows, loc);
}
template <class R>
void ramp_rates(SheetDecl& s, R& r, std::initializer_list<Choice> rows, SrcLoc loc = SrcLoc::current()) {
  choices(s, r.R_SEL, r.R_SP, std::span<const Choice>(rows.begin(), rows.size()), loc);
}
template <class R>
void ramp_targets(SheetDecl& s, R& r, std::initializer_list<Choice> rows, SrcLoc loc = SrcLoc::current()) {
  choices(s, r.P_SEL, r.P_SP, std::span<const Choice>(rows.begin(), rows.size()), loc);
}

// The rate a ramp with these rates uses, for display: the selector's last
// true condition wins, so the rows go in from the last to the first; `dflt`
// while none holds.
template <int N>
AMuxHss<N>& rate_shown(SheetDecl& s, PassSeq& q, std::string_view name, Src dflt, std::span<const Choice, N> rows,
                       SrcLoc loc = SrcLoc::current()) {
  auto& m = s.add<AMuxHss<N>>(name, q, {}, loc);
  s.wire(m.DFLT, dflt, loc);
  for (std::size_t k = 0; k < N; ++k) {
    s.wire(m.SEL[k], rows[N - 1 - k].when, loc);
    s.wire(m.IN[k], rows[N - 1 - k].value, loc);
  }
  return m;
}

}  // namespace rates
