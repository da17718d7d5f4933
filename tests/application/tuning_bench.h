// Bench of the tuning task pieces: links them with stubs for every neighbour
// and runs rate-group passes; each pass ends with its group's end of pass.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_bench.h"
#include "executive/registry.h"
#include "executive/rederive.h"
#include "executive/transfers.h"

class TuningBench {
 public:
  TuningBench() : bench_(tuning_sheets()) { bench_.start(); }

  // The sheets whose pieces run in the tuning task functions.
  static std::vector<SheetFn> tuning_sheets() {
    return sheets_named({"AI_EVENT",     "AUX_CTRL",     "CNFG_AO",      "CNFG_CAN1",      "DATALOG_FAST",
                         "DATALOG_SLOW", "ENTR_LOAD_SP", "ENTR_SETPT",   "EXH_CTRL",       "EXT_CTRL",
                         "FORWARD",      "FORWARD_EN",   "HP_DRIVER",    "HP_LIMTER",      "IFACE_IN_AUX",
                         "IFACE_IN_EXH", "IFACE_IN_EXT", "IFACE_IN_INL", "IFACE_IN_RATIO", "IFACE_IN_SPEED",
                         "IFACE_KB7",    "IFACE_OUT_AUX", "IFACE_VQR",   "INL_CTRL",       "KO3_RTD",
                         "KO5_BO",       "LOAD_SHARE",   "LP_LIMTER",    "OPTI_RATIO",     "OSPD",
                         "SPD_CTRL",     "SPDC",         "SPEED_SIM"});
  }

  void set(std::string_view name, double v) { bench_.set(key(name), v); }
  double get(std::string_view name) const { return bench_.get(key(name)); }
  std::string text(std::string_view name) const { return bench_.get_text(key(name)); }
  AppBench& bench() { return bench_; }
  // A service-tool write: the value, then its re-derivation (a momentary
  // command's input restarts its hold timer).
  void write(std::string_view name, double v) {
    bench_.set(key(name), v);
    special_case_tune(bench_.address(key(name)));
  }

  // One pass of group g. Every transfer slot is refreshed before the pass, so
  // a pass reads the latest value of every other group.
  void pass(RateGroup g, int n = 1) {
    for (int k = 0; k < n; ++k) {
      for (auto move : {R10_R20_move_vals, R10_R40_move_vals, R10_R80_move_vals, R10_R160_move_vals,
                        R20_R40_move_vals, R20_R80_move_vals, R20_R160_move_vals, R40_R80_move_vals,
                        R40_R160_move_vals, R80_R160_move_vals})
        move();
      bench_.run_pass(g);
    }
  }
  // One 40 ms frame of a fast domain in pass order: the 40 ms pass, then the
  // fast passes of the frame (four of 10 ms, or one of 80 ms every other
  // frame when `fast` is R80).
  void frame40(RateGroup fast, int n = 1) {
    for (int k = 0; k < n; ++k) {
      pass(RateGroup::R40);
      if (fast == RateGroup::R10)
        pass(RateGroup::R10, 4);
      else if (frames_++ % 2 == 0)
        pass(RateGroup::R80);
    }
  }

 private:
  // find_cell finds pins below an instance path, but a stub read inside an
  // instance only under the instance's category ("_ub7.SEL.A_MUX_N_1"): a
  // name below an instance path is given that form when it names nothing.
  std::string key(std::string_view name) const {
    std::string n(name);
    CellRef c;
    if (find_cell(n, c)) return n;
    const LoadedApp* app = loaded_app();
    for (std::size_t dot = n.rfind('.'); dot != std::string::npos && dot > 0; dot = n.rfind('.', dot - 1)) {
      const auto cat = app->instance_cats.find(n.substr(0, dot));
      if (cat != app->instance_cats.end()) return cat->second + n.substr(dot);
    }
    return n;
  }
  AppBench bench_;
  int frames_ = 0;
};
