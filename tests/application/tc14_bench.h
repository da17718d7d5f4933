// Bench of the process status texts, the steam-map display points and the
// turbine simulator on the manual clock (see support/app_bench.h for the frame
// stepping). Pins of sheets not on the bench are stubs the tests set.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

class Tc14Bench : public SheetBench {
 public:
  explicit Tc14Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc14Bench(const Tc14Bench&) = delete;
  Tc14Bench& operator=(const Tc14Bench&) = delete;

  static std::vector<SheetFn> text_sheets() { return sheets_named({"EXT_MESS", "INL_MESS", "EXH_MESS"}); }
  static std::vector<SheetFn> display_sheets() { return sheets_named({"MAP_DISPLAY_POINTS"}); }
  static std::vector<SheetFn> simulator_sheets() { return sheets_named({"SPEED_SIM", "SIM"}); }

  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    const char* p = static_cast<const char*>(bench_.address(name));
    return std::string(p, 40);
  }
};
