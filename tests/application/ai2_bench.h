// Bench of the analog-input configuration: the 24 channel instances (CNFG_AI,
// KO1_AIO, KO2_AIO) with the sheets whose pieces run between them (KORV_VIB,
// KORV_OUTS, AI_MUX, CNFG_WIZ, CNFG_DUP_CHK_AI), stubs for every other
// neighbour, run on the manual clock.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> ai2_sheets() {
  return sheets_named(
      {"CNFG_AI", "KO1_AIO", "KO2_AIO", "KORV_VIB", "KORV_OUTS", "AI_MUX", "CNFG_WIZ", "CNFG_DUP_CHK_AI"});
}

class Ai2Bench : public SheetBench {
 public:
  Ai2Bench() : SheetBench(ai2_sheets()) {}

  void run_passes(int n = 1) { bench_.run_passes(RateGroup::R160, n); }

  // Board configuration: enable and sample pulse as the calibration-mode
  // sheet gives them.
  void board_config(bool on, bool pulse) {
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", on);
    set("CALMODE.CFG_SAMPL_OK.B_NAME", on && pulse);
  }
  // Node configuration likewise, from the network-B settings sheet.
  void node_config(bool on, bool pulse) {
    set("CNFG_CAN2.CNFG_KORV.B_NAME", on);
    set("CNFG_CAN2.SAMPL_LIVE.AND", on && pulse);
  }
  // One configuration window: a pass with the pulse low, one with it high,
  // then configuration off again.
  void sample_board() {
    board_config(true, false);
    run_passes();
    board_config(true, true);
    run_passes();
    board_config(false, false);
    run_passes();
  }
  void sample_nodes() {
    node_config(true, false);
    run_passes();
    node_config(true, true);
    run_passes();
    node_config(false, false);
    run_passes();
  }
};
