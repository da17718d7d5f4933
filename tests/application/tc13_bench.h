// Bench of the feed-forward and extraction simulator sheets on the manual
// clock (see app_bench.h for the frame stepping). Pins of sheets not on the
// bench are stubs the tests set.
#pragma once
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

class Tc13Bench {
 public:
  explicit Tc13Bench(std::vector<SheetFn> sheets) : bench_(sheets) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  ~Tc13Bench() { AllRgExecutedwMMM = 0; }
  Tc13Bench(const Tc13Bench&) = delete;
  Tc13Bench& operator=(const Tc13Bench&) = delete;

  static std::vector<SheetFn> forward_sheets() { return sheets_named({"FORWARD", "FORWARD_EN", "IFACE_IN_LOAD"}); }
  static std::vector<SheetFn> simulator_sheets() { return sheets_named({"EXTRACT_SIM"}); }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  AppBench& bench() { return bench_; }
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

 private:
  AppBench bench_;
};
