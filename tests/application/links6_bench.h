// Benches of the legacy function-code lists and of the display copies: the
// sheets alone, every neighbour a stub set by name, stepped in whole frames
// on the manual clock.
#pragma once
#include <string>
#include <string_view>

#include "support/sheet_bench.h"
#include "executive/registry.h"

struct Links6Bench : SheetBench {
  explicit Links6Bench(const std::vector<SheetFn>& sheets)
      : SheetBench(sheets, {.allow_stubs = true, .runtime_pins = false}) {}
  void passes(RateGroup g = RateGroup::R160, int n = 1) { run_passes(g, n); }
};

// The four code-list sheets and the values of the board channels for the map.
struct CodeBench : Links6Bench {
  CodeBench() : Links6Bench(sheets_named({"MOD_IO_AI", "MOD_IO_AO", "MOD_IO_BI", "MOD_IO_BO", "MOD_IO"})) {}
  void list(int l) { set("MOD_IO_AI.MOD_LIST.IN", l); }
};
