// The linearisation points of one valve output: 11 input/output pairs
// S1 ... S22 (odd: input, even: output of point k), each a copy of its
// tunable, initially the identity curve 0, 0, 10, 10, ..., 100, 100.
#pragma once
#include <string>

#include "blocks/names.h"
#include "executive/declare.h"

inline void declare_adjust_points(SheetDecl& s, PassSeq& q) {
  for (int n = 1; n <= 22; ++n) {
    auto& pt = s.add<AName>("S" + std::to_string(n), q);
    s.tunable(pt.IN, 10.0 * ((n - 1) / 2), -5, 110);
  }
}

// The linearisation sheet of a driver's second output: its points, then the
// driver's demand before (S23) and after (S24) linearisation, `driver` the
// driver sheet and `output` its output block.
inline void declare_driver_adjust(SheetDecl& s, PassSeq q, const std::string& driver, const char* output) {
  declare_adjust_points(s, q);
  s.add<AName>("S23", q, {driver + ".FORWRD_REV.PROP"});
  s.add<AName>("S24", q, {driver + "." + output + ".A_NAME"});
}
