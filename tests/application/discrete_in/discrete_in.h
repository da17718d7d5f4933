// The fixtures the tests of the discrete in sheets share.
#pragma once
#include <string>
#include <string_view>

#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the discrete-input channels: sheets CNFG_BI (board inputs) with
// their channels, KO4_BI (node-4 inputs and their channels), KORV_OUTS (the node
// lists) and BI_MUX (the contact multiplexer), on the manual clock. Their
// neighbours are stubs the tests drive: the configuration enables and sample
// pulses, the wizard enable, node 4's active flag.
namespace di {
inline constexpr const char* kBoardEnable = "MASTER.IO_LOCK_OR_PWR.B_NAME";
inline constexpr const char* kBoardPulse = "CALMODE.CFG_SAMPL_OK.B_NAME";
inline constexpr const char* kBoardWizard = "CNFG_WIZ.WIZARD.B_NAME";
inline constexpr const char* kNodeEnable = "CNFG_CAN2.CNFG_KORV.B_NAME";
inline constexpr const char* kNodePulse = "CNFG_CAN2.SAMPL_LIVE.AND";
inline constexpr const char* kNodeActive = "CNFG_CAN2.KO_NODE4_BI.ACTIVE";

inline std::string board(int n, std::string_view pin) {
  return std::string("CNFG_BI.BI_") + (n < 10 ? "0" : "") + std::to_string(n) + "." + std::string(pin);
}
inline std::string node(int n, std::string_view pin) {
  return "KO4_BI.BI_" + std::to_string(n) + "." + std::string(pin);
}
inline std::string bin(int n) { return std::string("KO4_BI.BIN_") + (n < 10 ? "0" : "") + std::to_string(n); }
inline std::string slot(int f) { return "BI_MUX.CONT_MUX.OUT_" + std::to_string(f); }

class DiBench : public SheetBench {
 public:
  DiBench() : SheetBench(sheets_named({"BI_MUX", "CNFG_BI", "CNFG_BI_CHANNELS", "KO4_BI", "KORV_OUTS"})) {}

  // Both configuration enables (board and node) and both sample pulses.
  void config(bool enable, bool pulse) {
    set(kBoardEnable, enable);
    set(kNodeEnable, enable);
    set(kBoardPulse, pulse);
    set(kNodePulse, pulse);
  }
  // The next 160 ms pass with the given enables and pulses (the first call
  // opens the gate: every group's first pass).
  void pass160(bool enable, bool pulse) {
    config(enable, pulse);
    if (!opened_) {
      opened_ = true;
      bench_.run_ms(0);
    } else {
      bench_.run_passes(RateGroup::R160);
    }
  }
  // As the running controller does while configuration is enabled: the pulse
  // on every second 160 ms pass.
  void sample(int passes = 2) {
    for (int k = 0; k < passes; ++k) pass160(true, (++toggle_ & 1) != 0);
  }
  void run_passes(RateGroup g, int n = 1) {
    opened_ = true;
    bench_.run_passes(g, n);
  }

 private:
  bool opened_ = false;
  int toggle_ = 0;
};

}  // namespace di
