// Bench of the remote setpoints and the control-mode transition conditions:
// links the sheets named (every neighbour a stub the tests drive) and runs
// them on the manual clock in whole 5 ms scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

// The sheets of the remote setpoints.
inline std::vector<SheetFn> remote_sheets() {
  return sheets_named({"REMOTE", "REMOTE_AUX", "REMOTE_EXH", "REMOTE_EXT", "REMOTE_EXT_DMD", "REMOTE_INL",
                       "RMT_AUX_EN", "RMT_CAS", "RMT_CAS_EN", "RMT_ENBL", "RMT_EXH_EN", "RMT_EXT_DMD_EN",
                       "RMT_EXT_EN", "RMT_INL_EN", "RMT_SETPT"});
}

class Ctrl3Bench {
 public:
  explicit Ctrl3Bench(const std::vector<SheetFn>& sheets = remote_sheets()) : bench_(sheets) {
    AllRgExecutedwMMM = 0;
    bench_.start();
  }
  ~Ctrl3Bench() { AllRgExecutedwMMM = 0; }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  bool on(std::string_view name) const { return bench_.get(name) != 0; }
  // A service-tool write: the value, then its re-derivation.
  void write(std::string_view name, double v) {
    bench_.set(name, v);
    special_case_tune(bench_.address(name));
  }
  // Sampled tunables enforce their limits from now on.
  void all_groups_ran() { AllRgExecutedwMMM = 1; }
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

 private:
  AppBench bench_;
};
