// Bench of the speed sheets: links them with stubs for every neighbour and
// runs rate-group passes; each pass ends with its group's end of pass.
#pragma once
#include <string_view>

#include "application/speed/speed_sheets.h"
#include "executive/app_bench.h"
#include "executive/transfers.h"

class SpeedBench {
 public:
  SpeedBench() : bench_(speed_sheets()) { bench_.start(); }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  AppBench& bench() { return bench_; }

  // One pass of group g. Every transfer slot is refreshed before the pass, so
  // a pass reads the latest value of every other group (the frame timing of
  // the slots is the executive's own test).
  void pass(RateGroup g, int n = 1) {
    for (int k = 0; k < n; ++k) {
      for (auto move : {R10_R20_move_vals, R10_R40_move_vals, R10_R80_move_vals, R10_R160_move_vals,
                        R20_R40_move_vals, R20_R80_move_vals, R20_R160_move_vals, R40_R80_move_vals,
                        R40_R160_move_vals, R80_R160_move_vals})
        move();
      bench_.run_pass(g);
    }
  }
  // A 160 ms frame in pass order of the groups: 16 passes of 10 ms, 4 of
  // 40 ms, 2 of 80 ms and one of 160 ms.
  void frame(int n = 1) {
    for (int k = 0; k < n; ++k) {
      pass(RateGroup::R10, 16);
      pass(RateGroup::R40, 4);
      pass(RateGroup::R80, 2);
      pass(RateGroup::R160);
    }
  }

 private:
  AppBench bench_;
};
