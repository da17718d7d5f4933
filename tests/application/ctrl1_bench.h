// Bench of the auxiliary controller's sheets: links them alone (every
// neighbour a stub the tests drive) and runs them on the manual clock in whole
// 5 ms scheduler ticks, as the controller does (see AppBench: each group runs
// at its own frame starts and reads the other groups through the transfers).
#pragma once
#include <string>
#include <string_view>

#include "executive/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> aux_sheets() { return sheets_in_area({"aux_control"}); }

class AuxBench {
 public:
  AuxBench() : bench_(aux_sheets()) {
    AllRgExecutedwMMM = 0;
    bench_.start();
  }
  ~AuxBench() { AllRgExecutedwMMM = 0; }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  AppBench& bench() { return bench_; }
  // A service-tool write: the value, then its re-derivation (a momentary
  // command's input restarts its hold timer).
  void write(std::string_view name, double v) {
    bench_.set(name, v);
    special_case_tune(bench_.address(name));
  }
  // Sampled tunables enforce their limits from now on, as once every rate
  // group has run twice.
  void all_groups_ran() { AllRgExecutedwMMM = 1; }

  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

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

 private:
  AppBench bench_;
};
