// The speed setting of a PID's auto-tuner (FAST_SLOW) that the controllers'
// sheets share: a ramp moving at 2 per second towards 0 while the lower
// command of the interface sheet's ADJ_FAST_SLOW stands and towards the upper
// preset (100 ... 200) while its raise command stands, and the ramp's value in
// whole numbers, which the PID reads. The declarations record the place of the
// call.
#pragma once
#include <optional>
#include <string>

#include "blocks/convert.h"
#include "blocks/int_to_an.h"
#include "blocks/names.h"
#include "blocks/ramps.h"
#include "executive/declare.h"

namespace tuner_speed {

// FAST_SLOW_RAMP with its rate and the two commanded presets; `iface` is the
// sheet of ADJ_FAST_SLOW, `start` the value the ramp holds at power-up (none:
// 0). A resting preset, for the position the ramp takes while neither command
// stands, is the caller's.
template <int NP>
Ramp<NP, 1>& ramp(SheetDecl& s, PassSeq& q, const std::string& iface, std::optional<double> start = {},
                  SrcLoc loc = SrcLoc::current()) {
  auto& fs = s.add<Ramp<NP, 1>>("FAST_SLOW_RAMP", q, {}, loc);
  s.wire(fs.DFLT_RATE, 0, loc);
  s.wire(fs.R_SEL[0], 1, loc);
  s.tunable(fs.R_SP[0], 2.0, 0.1, 20, {}, loc);
  s.wire(fs.P_SEL[0], iface + ".ADJ_FAST_SLOW.OUT_1", loc);
  s.wire(fs.P_SP[0], 0, loc);
  s.wire(fs.P_SEL[1], iface + ".ADJ_FAST_SLOW.OUT_2", loc);
  s.tunable(fs.P_SP[1], 100, 100, 200, {}, loc);
  if (start) {
    s.preset(fs.RAMP, *start);
    s.preset(fs.PREV, *start);
  }
  return fs;
}

// A_TO_INT, I_TO_AN and FAST_SLOW: the ramp's value in whole numbers.
inline void value(SheetDecl& s, PassSeq& q, SrcLoc loc = SrcLoc::current()) {
  s.add<AToInt>("A_TO_INT", q, {"FAST_SLOW_RAMP.RAMP"}, loc);
  s.add<IToAnN<1>>("I_TO_AN", q, {"A_TO_INT.OUT_1"}, loc);
  s.add<AName>("FAST_SLOW", q, {"I_TO_AN.OUT_1"}, loc);
}

}  // namespace tuner_speed
