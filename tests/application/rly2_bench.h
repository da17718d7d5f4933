// Bench of the board and node relays: the sheets CNFG_BO (relay 1, the board
// relay channels 2 to 8 and the relay blocks of VANTAT92_IO) and KO5_BO (the
// node-5 relay channels and output blocks), with the relay-state and
// level-switch lists of BO_MUX; every other neighbour is a stub the tests set.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

namespace rly2 {
inline std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
inline std::string board(int relay) { return "CNFG_BO.RELAY_" + nn(relay) + "."; }
inline std::string node(int relay) { return "KO5_BO.RELAY_" + nn(relay) + "."; }
inline std::string bout(int relay) { return "KO5_BO.BOUT_" + nn(relay) + "."; }
inline std::string relay_block(int relay) { return "VANTAT92_IO.RELAY_" + nn(relay) + "."; }

class RelayBench : public SheetBench {
 public:
  RelayBench() : SheetBench(sheets_named({"BO_MUX", "CNFG_BO", "KO5_BO"}), Start::later) {
    SYS_INFO_C_PWD = 0;
    bench_.start();
  }
  ~RelayBench() { SYS_INFO_C_PWD = 0; }

  // Configuration sampling of the board relays (I/O locked or power-up, with
  // the sample pulse) or of the node relays (node configuration with its
  // pulse), until the next pulse after `ms` has been taken.
  void board_configuration(bool on) {
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", on);
    set("CALMODE.CFG_SAMPL_OK.B_NAME", on);
  }
  void node_configuration(bool on) {
    set("CNFG_CAN2.CNFG_KORV.B_NAME", on);
    set("CNFG_CAN2.SAMPL_LIVE.AND", on);
  }
};

}  // namespace rly2
