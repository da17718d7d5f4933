// Bench of the remote setpoints and the control-mode transition conditions:
// links the sheets named (every neighbour a stub the tests drive) and runs
// them on the manual clock in whole 5 ms scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

// The sheets of the remote setpoints.
inline std::vector<SheetFn> remote_sheets() {
  return sheets_named({"REMOTE", "REMOTE_AUX", "REMOTE_EXH", "REMOTE_EXT", "REMOTE_EXT_DMD", "REMOTE_INL",
                       "RMT_AUX_EN", "RMT_CAS", "RMT_CAS_EN", "RMT_ENBL", "RMT_EXH_EN", "RMT_EXT_DMD_EN",
                       "RMT_EXT_EN", "RMT_INL_EN", "RMT_SETPT"});
}

class Ctrl3Bench : public SheetBench {
 public:
  explicit Ctrl3Bench(const std::vector<SheetFn>& sheets = remote_sheets()) : SheetBench(sheets) {}
};
