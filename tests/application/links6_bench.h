// Benches of the legacy function-code lists and of the display copies: the
// sheets alone, every neighbour a stub set by name, stepped in whole frames
// on the manual clock.
#pragma once
#include <string>
#include <string_view>

#include "executive/app_bench.h"
#include "executive/registry.h"

struct Links6Bench {
  AppBench b;
  explicit Links6Bench(const std::vector<SheetFn>& sheets) : b(sheets, {.allow_stubs = true, .runtime_pins = false}) {
    b.start();
  }
  void set(std::string_view name, double v) { b.set(name, v); }
  double get(std::string_view name) const { return b.get(name); }
  std::string text(std::string_view name) const { return b.get_text(name); }
  void passes(RateGroup g = RateGroup::R160, int n = 1) { b.run_passes(g, n); }
};

// The four code-list sheets and the values of the board channels for the map.
struct CodeBench : Links6Bench {
  CodeBench() : Links6Bench(sheets_named({"MOD_IO_AI", "MOD_IO_AO", "MOD_IO_BI", "MOD_IO_BO", "MOD_IO"})) {}
  void list(int l) { set("MOD_IO_AI.MOD_LIST.IN", l); }
};
