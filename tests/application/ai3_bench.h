// Bench of the two-level analog alarms and the RTD node: the analog event
// sheet, the RTD node sheet and node 1's analog inputs, with stubs for every
// neighbour (multiplexer slots, speed, reset, network-B status and settings),
// run on the manual clock.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "application/can_nodes/ko_node_status.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> ai3_sheets() { return sheets_named({"AI_EVENT", "KO1_AIO", "KO3_RTD"}); }

class Ai3Bench : public SheetBench {
 public:
  // Without the runtime's pins: the tests write the RTD channel words
  // themselves, in place of the network-B unpack.
  Ai3Bench() : SheetBench(ai3_sheets(), {.allow_stubs = true, .runtime_pins = false}, Start::later) {
    for (std::uint32_t& w : ko3_rtd_setup_words) w = 0;
    bench_.start();
  }

  void run(RateGroup g, int n = 1) { bench_.run_passes(g, n); }
};
