// Bench of the process status texts, the steam-map display points and the
// turbine simulator on the manual clock (see app_bench.h for the frame
// stepping). Pins of sheets not on the bench are stubs the tests set.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

class Tc14Bench {
 public:
  explicit Tc14Bench(std::vector<SheetFn> sheets) : bench_(sheets) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  ~Tc14Bench() { AllRgExecutedwMMM = 0; }
  Tc14Bench(const Tc14Bench&) = delete;
  Tc14Bench& operator=(const Tc14Bench&) = delete;

  static std::vector<SheetFn> text_sheets() { return sheets_named({"EXT_MESS", "INL_MESS", "EXH_MESS"}); }
  static std::vector<SheetFn> display_sheets() { return sheets_named({"MAP_DISPLAY_POINTS"}); }
  static std::vector<SheetFn> simulator_sheets() { return sheets_named({"SPEED_SIM", "SIM"}); }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    const char* p = static_cast<const char*>(bench_.address(name));
    return std::string(p, 40);
  }
  AppBench& bench() { return bench_; }
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

 private:
  AppBench bench_;
};
