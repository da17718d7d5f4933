// The linearisation points of one valve output: 11 input/output pairs
// S1 ... S22 (odd: input, even: output of point k), each a copy of its
// tunable, initially the identity curve 0, 0, 10, 10, ..., 100, 100.
#pragma once
#include <string>

#include "blocks/driver_blocks.h"
#include "blocks/names.h"
#include "blocks/select.h"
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

// A driver's output stage: the stroking demand `stroke` while `stroking`,
// else the driver's FORWRD_REV demand, through the curve of the points of
// the sheet `points` (LINEARIZE), copied into the output block `output`.
inline void declare_linearized_output(SheetDecl& s, PassSeq& q, Src stroking, Src stroke, const std::string& points,
                                      const char* output, SrcLoc loc = SrcLoc::current()) {
  s.add<ASw>("STRK_SW", q, {stroking, stroke, "FORWRD_REV.PROP"}, loc);
  auto& lin = s.add<FmaCurve<11>>("LINEARIZE", q, {"STRK_SW.A_SW"}, loc);
  for (int k = 0; k < 11; ++k) {
    s.wire(lin.X[k], points + ".S" + std::to_string(2 * k + 1) + ".A_NAME", loc);
    s.wire(lin.Y[k], points + ".S" + std::to_string(2 * k + 2) + ".A_NAME", loc);
  }
  s.add<AName>(output, q, {"LINEARIZE.CURVES_2"}, loc);
}
