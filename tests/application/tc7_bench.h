// Bench of the manual extraction/admission demand and the HP and LP valve
// limiters with their charts: links these sheets alone (every neighbour a
// stub the tests drive) and runs them on the manual clock in whole 5 ms
// scheduler ticks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/rederive.h"

inline std::vector<SheetFn> tc7_sheets() {
  return sheets_named({"EXT_DMD_ENBL", "EXT_DMD_ACTIVE", "EXT_DMD_R_L", "EXT_DMD_RAMP", "HP_LIMTER", "HPLM",
                       "VLMOTEC", "LP_LIMTER", "LPLM"});
}

class Tc7Bench {
 public:
  Tc7Bench() : bench_(tc7_sheets()) {
    AllRgExecutedwMMM = 0;
    bench_.start();
  }
  ~Tc7Bench() { AllRgExecutedwMMM = 0; }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  // A service-tool write: the value, then its re-derivation.
  void write(std::string_view name, double v) {
    bench_.set(name, v);
    special_case_tune(bench_.address(name));
  }
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }
  AppBench& bench() { return bench_; }

 private:
  AppBench bench_;
};
