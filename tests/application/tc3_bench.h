// Bench of the speed-reference sheets on the manual clock (see speed_bench.h
// for the frame stepping). With `chart_step` the start chart is put straight
// into that step (no other step active) before the first pass; its
// transitions then find their stubbed conditions false and it stays there.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

class Tc3Bench : public SheetBench {
 public:
  explicit Tc3Bench(std::vector<SheetFn> sheets) : SheetBench(sheets) {}

  // Makes `step` the chart's only active step (names as "A08_STEP").
  void chart_step(const std::string& step) {
    for (const char* st : kSteps) set(std::string("SPDC.") + st + ".SFC_STEP", st == step);
  }
  static constexpr const char* kSteps[] = {"Z00_STEP", "A00_STEP", "A00ASTEP", "A01_STEP", "A02_STEP", "A02ASTEP",
                                           "A03_STEP", "A04_STEP", "A05_STEP", "A06_STEP", "A07_STEP", "A08_STEP",
                                           "A09_STEP", "A10_STEP", "A11_STEP", "A12_STEP", "Z01_STEP"};
};
