// Bench of the feed-forward and extraction simulator sheets on the manual
// clock (see support/app_bench.h for the frame stepping). Pins of sheets not on the
// bench are stubs the tests set.
#pragma once
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

class Tc13Bench : public SheetBench {
 public:
  explicit Tc13Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc13Bench(const Tc13Bench&) = delete;
  Tc13Bench& operator=(const Tc13Bench&) = delete;

  static std::vector<SheetFn> forward_sheets() { return sheets_named({"FORWARD", "FORWARD_EN", "IFACE_IN_LOAD"}); }
  static std::vector<SheetFn> simulator_sheets() { return sheets_named({"EXTRACT_SIM"}); }
};
