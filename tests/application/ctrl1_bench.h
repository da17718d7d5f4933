// Bench of the auxiliary controller's sheets: links them alone (every
// neighbour a stub the tests drive) and runs them on the manual clock in whole
// 5 ms scheduler ticks, as the controller does (see AppBench: each group runs
// at its own frame starts and reads the other groups through the transfers).
#pragma once
#include <string>
#include <string_view>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> aux_sheets() { return sheets_in_area({"aux_control"}); }

class AuxBench : public SheetBench {
 public:
  AuxBench() : SheetBench(aux_sheets()) {}

  // The configuration lists as the configuration sheet leaves them.
  void configure(bool controller_mode, double min_sp = 0, double max_sp = 100) {
    set("CNFG_AUX.CONFIG_B.LIST_1", 1);
    set("CNFG_AUX.CONFIG_B.LIST_4", controller_mode);
    set("CNFG_AUX.CONFIG_A.LIST_1", min_sp);
    set("CNFG_AUX.CONFIG_A.LIST_2", max_sp);
    set("CNFG_AUX.SP_RATE.A_NAME", 5);
    set("CNFG_AUX.RMT_MAX_RATE.A_NAME", 5);
    set("AI_MUX.AUX_MAX.A_NAME", max_sp);
  }
};
