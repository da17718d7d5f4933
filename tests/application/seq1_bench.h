// Bench of the configuration-mode, reset and board-settings sheets: linked
// alone, every neighbour a stub the tests drive, run on the manual clock in
// whole 5 ms ticks. The scheduler does not run here, so the status words of
// _MASTER._SYS_INFO are set by the tests.
#pragma once
#include <string>
#include <string_view>

#include "application/sequencing/sim_environment.h"
#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

inline std::vector<SheetFn> seq1_sheets() {
  return sheets_named(
      {"_MASTER", "CALMODE", "CNFG_AI", "CNFG_AO", "CNFG_BI", "MASTER", "RESET", "VANTAT92_IO", "X_RESET"});
}

// Passes of period T (single-precision sums, compared before the step) for
// which a one-shot of `seconds` stays on.
inline int pulse_passes(float seconds, float T) {
  int n = 0;
  for (float t = 0.0f; t < seconds; t += T) ++n;
  return n;
}

class Seq1Bench : public SheetBench {
 public:
  Seq1Bench() : SheetBench(seq1_sheets(), Start::later) {
    AllRgExecutedwMMM = 0;
    set_simulation_environment(false);
    bench_.start();
  }
  ~Seq1Bench() {
    AllRgExecutedwMMM = 0;
    set_simulation_environment(false);
  }

  // Stopped and tripped: the calibration permissive holds.
  void stopped_and_tripped() {
    set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 200);
    set("CNFG_SPEED.SPD2_LOW_SP.A_NAME", 250);
    set("MPU.TURB_SPD.A_NAME", 0);
    set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  }
};
