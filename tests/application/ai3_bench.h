// Bench of the two-level analog alarms and the RTD node: the analog event
// sheet, the RTD node sheet and node 1's analog inputs, with stubs for every
// neighbour (multiplexer slots, speed, reset, network-B status and settings),
// run on the manual clock.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "application/can_nodes/ko_node_status.h"
#include "executive/app_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> ai3_sheets() { return sheets_named({"AI_EVENT", "KO1_AIO", "KO3_RTD"}); }

class Ai3Bench {
 public:
  // Without the runtime's pins: the tests write the RTD channel words
  // themselves, in place of the network-B unpack.
  Ai3Bench() : bench_(ai3_sheets(), {.allow_stubs = true, .runtime_pins = false}) {
    for (std::uint32_t& w : ko3_rtd_setup_words) w = 0;
    bench_.start();
  }

  void set(std::string_view name, double v) { bench_.set(name, v); }
  double get(std::string_view name) const { return bench_.get(name); }
  std::string text(std::string_view name) const { return bench_.get_text(name); }
  void set_text(std::string_view name, std::string_view t) { bench_.set_text(name, t); }
  AppBench& bench() { return bench_; }
  void run(RateGroup g, int n = 1) { bench_.run_passes(g, n); }

 private:
  AppBench bench_;
};
