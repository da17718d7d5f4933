// Bench of the gain, droop and control-mode sheets on the manual clock (see
// speed_bench.h for the frame stepping). Pins of sheets not on the bench are
// stubs the tests set. Sampled tunables hold their limits from the first pass,
// as on a controller whose rate groups have all run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

class Tc4Bench : public SheetBench {
 public:
  explicit Tc4Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc4Bench(const Tc4Bench&) = delete;
  Tc4Bench& operator=(const Tc4Bench&) = delete;

  // Makes `step` ("B03_STEP") the control-mode chart's only active step.
  void mode_step(const std::string& step) {
    for (int k = 0; k < 10; ++k) {
      const std::string st = "B0" + std::to_string(k) + "_STEP";
      set("SPDC." + st + ".SFC_STEP", st == step);
    }
  }
  // The active step of the control-mode chart, "" when none or several.
  std::string active_mode() const {
    std::string found;
    for (int k = 0; k < 10; ++k) {
      const std::string st = "B0" + std::to_string(k) + "_STEP";
      if (get("SPDC." + st + ".SFC_STEP") != 0) {
        if (!found.empty()) return "";
        found = st;
      }
    }
    return found;
  }
};
