// Bench of the controlled stop, the breaker logic, the small enable sheets,
// the steam-map message and the condition monitor, linked alone (or a few of
// them), every neighbour a stub the tests drive, run on the manual clock in
// whole 5 ms ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> seq5_sheets() {
  return sheets_named({"BRKR_LOGIC", "CNTRL_STOP", "COND_MON", "NV_MEM", "RCLTR", "STRK_DRVR2", "STRK_DRVR_LP",
                       "ST_RATLIM"});
}

namespace seq5 {
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;
}

class Seq5Bench : public SheetBench {
 public:
  explicit Seq5Bench(const std::vector<SheetFn>& sheets = seq5_sheets()) : SheetBench(sheets) {}

  // Runs passes of group g until `pin` reads `value`; the number of passes
  // taken, or -1 when it did not within `limit`.
  int passes_until(RateGroup g, const std::string& pin, double value, int limit) {
    for (int n = 1; n <= limit; ++n) {
      run_passes(g);
      if (get(pin) == value) return n;
    }
    return -1;
  }
};
