// Bench of the control-message and page-selection sheets: links CONT_MESS,
// CONT_MESS_XT and CNTRL_DISP with stubs for every neighbour and runs them on
// the manual clock in whole scheduler ticks. Stubs are read directly by every
// group; the sheets' own pins cross rate groups through their transfer slots.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

class Disp1Bench : public SheetBench {
 public:
  Disp1Bench() : SheetBench(sheets()) {}

  static std::vector<SheetFn> sheets() { return sheets_named({"CONT_MESS", "CONT_MESS_XT", "CNTRL_DISP"}); }

  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    return std::string(static_cast<const char*>(bench_.address(name)), TEXT_LEN);
  }
  // One 160 ms frame: every faster value set before it is taken at its start.
  void frame() { bench_.run_passes(RateGroup::R160); }
};
