// Bench of the droop-source, entered-load, manual valve-demand and speed
// tuning sheets on the manual clock (see speed_bench.h for the frame
// stepping). Pins of sheets not on the bench are stubs the tests set. Sampled
// tunables hold their limits from the first pass, as on a controller whose
// rate groups have all run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

class Tc9Bench : public SheetBench {
 public:
  explicit Tc9Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc9Bench(const Tc9Bench&) = delete;
  Tc9Bench& operator=(const Tc9Bench&) = delete;

  static std::vector<SheetFn> droop_sheets() {
    return sheets_named({"CONF_LATCH", "DROOP_CMD", "DROOP_SEL", "ENTR_LOAD_SP", "RMT_SETPT"});
  }
  static std::vector<SheetFn> manual_sheets() {
    return sheets_named({"HP_MAN_RAMP", "IFACE_IN_HP_MAN", "IFACE_IN_LP_MAN", "IFACE_OUT_LOAD", "IFACE_OUT_MAN",
                         "LP_MAN_RAMP", "MAN_ENBL"});
  }
  static std::vector<SheetFn> tuning_sheets() { return sheets_named({"IFACE_IN_SPEED", "SPD_CTRL"}); }
};
