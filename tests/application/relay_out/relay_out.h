// The fixtures the tests of the relay out sheets share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "blocks/relay_channel.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the relay output channel: the relay-state and level-switch lists
// (sheet BO_MUX) with three instances of the channel on a bench sheet:
//  - BOARD: a board relay, fast half in the 10 ms group, configuration part A
//    and part B in separate 160 ms task functions, function 36 from its
//    Modbus command;
//  - NODE: a node relay without Modbus command (function 36 follows its own
//    saved RLY_SEL_STAT.IN_36), fast half in the 40 ms group;
//  - FAST: the fast half alone, so its configuration values are stubs a test
//    sets directly.
// Every other neighbour is a stub.
namespace rly1 {
inline RelayChannelWiring board_wiring() {
  RelayChannelWiring w;
  w.fast = RateGroup::R10;
  w.modbus_command = "MOD_RELAY.RELAY2_ON.OR";
  w.config_enable = "MASTER.IO_LOCK_OR_PWR.B_NAME";
  w.sample_pulse = "CALMODE.CFG_SAMPL_OK.B_NAME";
  w.wizard_enable = "CNFG_WIZ.WIZARD.B_NAME";
  w.wizard_function = "CNFG_BO.WIZFUN_RLY_CH2.I_NAME";
  w.force_inhibit = "CALMODE.NOTCALMODE.B_NAME";
  w.function = 4;
  w.tag = "Relay 02";
  return w;
}

inline RelayChannelWiring node_wiring() {
  RelayChannelWiring w;
  w.fast = RateGroup::R40;
  w.config_enable = "CNFG_CAN2.CNFG_KORV.B_NAME";
  w.sample_pulse = "CNFG_CAN2.SAMPL_LIVE.AND";
  w.wizard_enable = "KO5_BO.WIZ_4RELAYS.B_NAME";
  w.wizard_function = "KO5_BO.WIZFUN_RLY_CH9.I_NAME";
  w.force_inhibit = "CNFG_CAN2.CNFG_KORV.B_NAME";
  w.tag = "KO5 Relay 09";
  return w;
}

inline void declare_RLY_BENCH(AppDecl& app) {
  SheetDecl& s = app.sheet("RLY_BENCH");
  SheetDecl& board = s.instance("BOARD");
  const RelayChannelWiring bw = board_wiring();
  PassSeq q{RateGroup::R10, 28, 100};
  relay_fast_half(board, bw, q);
  q = {RateGroup::R160, 39, 100};
  relay_config_part_a(board, bw, q);
  q = {RateGroup::R160, 170, 100};
  relay_config_part_b(board, bw, q);

  SheetDecl& node = s.instance("NODE");
  const RelayChannelWiring nw = node_wiring();
  q = {RateGroup::R40, 13, 100};
  relay_fast_half(node, nw, q);
  q = {RateGroup::R160, 151, 100};
  relay_config_part_a(node, nw, q);
  relay_config_part_b(node, nw, q);

  RelayChannelWiring fw = board_wiring();
  fw.modbus_command = "MOD_RELAY.RELAY3_ON.OR";
  q = {RateGroup::R10, 28, 300};
  relay_fast_half(s.instance("FAST"), fw, q);
}

// The fast half alone, without the lists: the relay-state and level-switch
// entries are stubs too, read directly in the pass.
inline void declare_RLY_FAST(AppDecl& app) {
  PassSeq q{RateGroup::R10, 28, 100};
  relay_fast_half(app.sheet("RLY_FAST").instance("FAST"), board_wiring(), q);
}

class RelayBench : public SheetBench {
 public:
  RelayBench() : SheetBench(sheets()) {}

  static std::vector<SheetFn> sheets() {
    std::vector<SheetFn> v = sheets_named({"BO_MUX"});
    v.push_back(declare_RLY_BENCH);
    return v;
  }

  // One pass of a group's task functions, without the clock (no transfers).
  void pass(RateGroup g) { bench_.run_pass(g); }
};

}  // namespace rly1

// Bench of the board and node relays: the sheets CNFG_BO (relay 1, the board
// relay channels 2 to 8 and the relay blocks of VANTAT92_IO) and KO5_BO (the
// node-5 relay channels and output blocks), with the relay-state and
// level-switch lists of BO_MUX; every other neighbour is a stub the tests set.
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
