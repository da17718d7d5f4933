// Bench of the start sheets: START, AUTO_SEQ, AUTOSTART, AUTO_START,
// S_LCL_RMT, START_TEMP, TURB_TEMP, TURB_TIME, RATE_TIME, S_AUTOSTRT,
// IDLE_RATE, IDLE_RTD and the two start interface sheets, linked alone (or a
// few of them), every neighbour a stub the tests drive, run on the manual
// clock in whole 5 ms ticks.
#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> seq4_sheets() {
  return sheets_named({"AUTOSTART", "AUTO_SEQ", "AUTO_START", "IDLE_RATE", "IDLE_RTD", "IFACE_IN_START",
                       "IFACE_OUT_START", "RATE_TIME", "START", "START_TEMP", "S_AUTOSTRT", "S_LCL_RMT",
                       "TURB_TEMP", "TURB_TIME"});
}

namespace seq4 {
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;
}

class Seq4Bench : public SheetBench {
 public:
  explicit Seq4Bench(const std::vector<SheetFn>& sheets = seq4_sheets()) : SheetBench(sheets) {}

  // A unit ready to start: manual start configured, the power-up message
  // delay over, the start-permissive contact closed, no trip; the 160 ms
  // start modes have reached the 80 ms group.
  void ready_to_start() {
    set("CNFG_START.MAN_START.B_NAME", 1);
    set("PWR_UP_MSG.N_ERR_DLY.DELAY", 1);
    set("BI_MUX.START_PERM_CONT.B_NAME", 1);
    set("TIMER.ENABLED.NAND", 1);
    run_passes(seq4::R160, 2);
  }
  // A start request held by the setting for one 80 ms pass, then released.
  void start_request() {
    set("START.START.IN_3", 1);
    run_passes(seq4::R80);
    set("START.START.IN_3", 0);
  }
};
