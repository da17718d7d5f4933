// Bench of the general and start messages, the message-code conversion and
// the site identification: GENERAL_MESS, MESSAGE_START, MESS_CONVERT, SYS_ID
// and MASTER (whose time-out chain sits between SYS_ID's pieces) linked with
// stubs for every other neighbour, run on the manual clock in whole 5 ms
// ticks. Stubs are read directly by every group; the sheets' own pins cross
// rate groups through their transfer slots.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

class Disp2Bench : public SheetBench {
 public:
  Disp2Bench() : SheetBench(sheets()) {}

  static std::vector<SheetFn> sheets() {
    return sheets_named({"GENERAL_MESS", "MESSAGE_START", "MESS_CONVERT", "SYS_ID", "MASTER"});
  }

  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    return std::string(static_cast<const char*>(bench_.address(name)), TEXT_LEN);
  }
  // One 160 ms frame: every faster value set before it is taken at its start.
  void frame(int n = 1) { bench_.run_passes(RateGroup::R160, n); }
};
