// Bench of the manual extraction/admission demand and the HP and LP valve
// limiters with their charts: links these sheets alone (every neighbour a
// stub the tests drive) and runs them on the manual clock in whole 5 ms
// scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> tc7_sheets() {
  return sheets_named({"EXT_DMD_ENBL", "EXT_DMD_ACTIVE", "EXT_DMD_R_L", "EXT_DMD_RAMP", "HP_LIMTER", "HPLM",
                       "VLMOTEC", "LP_LIMTER", "LPLM"});
}

class Tc7Bench : public SheetBench {
 public:
  Tc7Bench() : SheetBench(tc7_sheets()) {}
};
