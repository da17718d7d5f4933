// Bench of the process controllers, their enable and activation sheets and
// the ratio-mode sheets: links them alone (every neighbour a stub the tests
// drive) and runs them on the manual clock in whole 5 ms scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> tc5_sheets() {
  return sheets_named({"EXT_CTRL", "INL_CTRL", "EXH_CTRL", "EXT_ENBL", "EXT_ACTIVE", "INL_ENBL", "INL_ACTIVE",
                       "EXH_ENBL", "EXH_ACTIVE", "RATIO_MODE", "RATIO_MODE_REQ", "IFACE_IN_EXT", "IFACE_IN_INL",
                       "IFACE_IN_EXH"});
}

class Tc5Bench : public SheetBench {
 public:
  Tc5Bench() : SheetBench(tc5_sheets()) {}
};
