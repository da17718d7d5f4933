// Bench of the Modbus-facing link sheets: value scaling and the entered
// speed setpoint, the local/remote selection and the link status, with stubs
// for every neighbour (the link-1 map's pins among them), stepped in whole
// frames on the manual clock.
#pragma once
#include <string>
#include <string_view>

#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> links5_sheets() {
  return sheets_named({"MOD_SCALE", "MOD_SPD_SP", "RMT_LOCAL", "MOD_LNK_STAT", "MODBUS1", "MOD_IO", "MOD_MSG",
                       "MOD_BW"});
}

struct Links5Bench : SheetBench {
  Links5Bench() : SheetBench(links5_sheets(), {.allow_stubs = true, .runtime_pins = false}) {}
  void passes(int n = 1) { run_passes(RateGroup::R160, n); }
};
