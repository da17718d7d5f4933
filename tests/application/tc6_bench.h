// Bench of the ratio enable and transfer, priority, in-control, steam-map and
// K-value sheets, with the ratio interface sheets they publish through and
// every other neighbour a stub the tests drive; on the manual clock in whole
// 5 ms scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> tc6_sheets() {
  return sheets_named({"RATIO_ENBL", "RATIO_XFER", "RATIO_LIM_PRIORITY", "IN_CNTL_PID", "MAP", "MAP_CONV", "K_VALS",
                       "IFACE_IN_RATIO", "IFACE_OUT_RATIO"});
}

class Tc6Bench : public SheetBench {
 public:
  explicit Tc6Bench(std::vector<SheetFn> sheets = tc6_sheets()) : SheetBench(sheets) {}

  // Ratio control on: extraction enabled and in control, the LP driver in its
  // raise/lower state, instant transfer. Needs a steam-map turbine type.
  bool go_on_ratio() {
    set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 1);
    set("IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", 1);
    set("IFACE_IN_VLV.USE_INST_XFER.B_NAME", 1);
    run_ms(1500);
    return get("IFACE_OUT_RATIO.ON_RATIO.B_NAME") == 1;
  }
  // 10 ms passes until `pin` reads `value` (at most `limit`), or -1.
  int passes_until(std::string_view pin, double value, int limit) {
    for (int n = 1; n <= limit; ++n) {
      run_passes(RateGroup::R10, 1);
      if (get(pin) == value) return n;
    }
    return -1;
  }

  // Takes the configuration lists with turbine type `type` (configuration
  // mode for one 160 ms pass), then leaves configuration mode.
  void configure(int type) {
    set("IFACE_IN_RATIO.CONFIG_I.IN_1", type);
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    run_passes(RateGroup::R160, 2);
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
    run_passes(RateGroup::R160, 1);
  }
};
