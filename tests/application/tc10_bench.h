// Bench of the overspeed, self-powered actuator and valve-control status
// sheets on the manual clock (see speed_bench.h for the frame stepping). The
// HP driver runs with them because the trip ramp's switch follows its
// linearised demand. Pins of sheets not on the bench are stubs the tests set.
#pragma once
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/registry.h"

class Tc10Bench {
 public:
  explicit Tc10Bench(std::vector<SheetFn> sheets = own_sheets()) : bench_(sheets) { bench_.start(); }

  static std::vector<SheetFn> own_sheets() { return sheets_named({"DRVR_SCALE", "HP_DRIVER", "OSPD", "VLV_CNTRL"}); }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  bool on(std::string_view name) const { return bench_.get(name) != 0; }
  AppBench& bench() { return bench_; }
  void run_ms(int ms) { bench_.run_ms(ms); }
  void run_passes(RateGroup g, int n = 1) { bench_.run_passes(g, n); }
  long passes(RateGroup g) const { return bench_.passes(g); }
  int ms() const { return bench_.ticks() * 5; }

 private:
  AppBench bench_;
};
