// Bench of the process controllers, their enable and activation sheets and
// the ratio-mode sheets: links them alone (every neighbour a stub the tests
// drive) and runs them on the manual clock in whole 5 ms scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> tc5_sheets() {
  return sheets_named({"EXT_CTRL", "INL_CTRL", "EXH_CTRL", "EXT_ENBL", "EXT_ACTIVE", "INL_ENBL", "INL_ACTIVE",
                       "EXH_ENBL", "EXH_ACTIVE", "RATIO_MODE", "RATIO_MODE_REQ", "IFACE_IN_EXT", "IFACE_IN_INL",
                       "IFACE_IN_EXH"});
}

class Tc5Bench {
 public:
  Tc5Bench() : bench_(tc5_sheets()) {
    AllRgExecutedwMMM = 0;
    bench_.start();
  }
  ~Tc5Bench() { AllRgExecutedwMMM = 0; }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  // A service-tool write: the value, then its re-derivation.
  void write(std::string_view name, double v) {
    bench_.set(name, v);
    special_case_tune(bench_.address(name));
  }
  void all_groups_ran() { AllRgExecutedwMMM = 1; }
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

 private:
  AppBench bench_;
};
