// Bench of the overspeed, self-powered actuator and valve-control status
// sheets on the manual clock (see speed_bench.h for the frame stepping). The
// HP driver runs with them because the trip ramp's switch follows its
// linearised demand. Pins of sheets not on the bench are stubs the tests set.
#pragma once
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

class Tc10Bench : public SheetBench {
 public:
  explicit Tc10Bench(std::vector<SheetFn> sheets = own_sheets()) : SheetBench(sheets) {}

  static std::vector<SheetFn> own_sheets() { return sheets_named({"DRVR_SCALE", "HP_DRIVER", "OSPD", "VLV_CNTRL"}); }

  int ms() const { return bench_.ticks() * 5; }
};
