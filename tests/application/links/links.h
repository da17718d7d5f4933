// The fixtures the tests of the links sheets share.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "blocks/block_port.h"
#include "blocks/keypad.h"
#include "blocks/modbus_master.h"
#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the device-link sheets: the protection-device and synchronizer
// links, the genset-controller zeros and the chassis status block, with stubs
// for every neighbour, run on the manual clock. The master ports do not run:
// a test plays the port by writing the block's exchange table, status words
// and progress counter directly.
inline std::vector<SheetFn> links2_sheets() {
  return sheets_named({"IFACE_VELMO", "IFACE_TRAX2", "IFACE_TOLM", "VANTAT92_IO"});
}

class Links2Bench : public SheetBench {
 public:
  Links2Bench() : SheetBench(links2_sheets(), {.allow_stubs = true, .runtime_pins = false}, Start::later) {
    bench_.start();
    velmo_ = modbus_master_tables(3);
    trax_ = modbus_master_tables(4);
    velmo_->progress = &velmo_count;
    trax_->progress = &trax_count;
  }

  // The port's side of master instance 3 (protection device) and 4 (synchronizer).
  ModbusMasterTables& velmo() { return *velmo_; }
  ModbusMasterTables& trax() { return *trax_; }
  // A register of the table, by index from 0.
  static void put(ModbusMasterTables& t, int index, std::uint16_t value) { t.ar[index] = value; }
  // The first status word of group n (from 1).
  static void status(ModbusMasterTables& t, int group, std::uint32_t value) { t.status[2 * (group - 1)] = value; }

  // Progress counters the blocks watch; a test advances them as a running port would.
  std::int32_t velmo_count = 0, trax_count = 0;

 private:
  ModbusMasterTables* velmo_ = nullptr;
  ModbusMasterTables* trax_ = nullptr;
};

// Bench of the network C device links (multifunction relay, breaker-control
// device): their two sheets with stubs for every neighbour, on the manual
// clock, over a scripted network C: each received-PDO slot takes the frames a
// test queues (at most one per read), each client SDO channel the replies a
// test queues, and every SDO request the links send is recorded.
using Frame8 = std::array<std::uint8_t, 8>;

struct NetworkC {
  struct Request {
    int port;
    std::uint32_t cob_id;
    Frame8 data;
  };
  static inline std::deque<Frame8> slot[3];
  static inline std::deque<Frame8> reply[2];
  static inline std::vector<Request> sent;

  NetworkC() {
    for (auto& s : slot) s.clear();
    for (auto& r : reply) r.clear();
    sent.clear();
    block_port.can_network.TakeRxPdo = [](int port, int n, std::uint8_t* data) {
      if (port != 2 || n < 0 || n > 2 || slot[n].empty()) return false;
      for (std::size_t k = 0; k < 8; ++k) data[k] = slot[n].front()[k];
      slot[n].pop_front();
      return true;
    };
    block_port.device_sdo = {
        [](int port, std::uint32_t cob_id, const std::uint8_t* data) {
          Request r{port, cob_id, {}};
          for (std::size_t k = 0; k < 8; ++k) r.data[k] = data[k];
          sent.push_back(r);
        },
        [](int port, int channel, std::uint8_t* data) {
          if (port != 2 || channel < 0 || channel > 1 || reply[channel].empty()) return false;
          for (std::size_t k = 0; k < 8; ++k) data[k] = reply[channel].front()[k];
          reply[channel].pop_front();
          return true;
        },
    };
  }
  ~NetworkC() { block_port_reset(); }

  // A multiplexed frame: index, 16-bit word (bytes 1-2), 32-bit word (bytes
  // 3-6), little-endian.
  static Frame8 mux(std::uint8_t index, std::uint16_t w16, std::uint32_t w32) {
    return {index,
            static_cast<std::uint8_t>(w16),
            static_cast<std::uint8_t>(w16 >> 8),
            static_cast<std::uint8_t>(w32),
            static_cast<std::uint8_t>(w32 >> 8),
            static_cast<std::uint8_t>(w32 >> 16),
            static_cast<std::uint8_t>(w32 >> 24),
            0};
  }
};

class Links3Bench : public SheetBench {
 public:
  Links3Bench() : SheetBench(sheets_named({"IFACE_VQR", "IFACE_KB7"}), {.allow_stubs = true, .runtime_pins = false}) {}

  // Network C set up, with the relay (node 5) and the breaker-control device
  // (node 6) selected.
  void network_up() {
    set("CNFG_CAN3.NETWORK3.NTW_USED", 1);
    set("CNFG_CAN3.USE_VQR.B_NAME", 1);
    set("CNFG_CAN3.USE_KB7.B_NAME", 1);
    set("CNFG_CAN3.VQR_NOD_ID.I_NAME", 5);
  }

 private:
  NetworkC net_;
};

// Bench of the first 80 ms task's panel and reset pieces and of the network,
// serial and node settings: the sheets that hold them, stubs for every
// neighbour, on the manual clock. The keypad's board calls are played by the
// bench: raw keys by key-table entry, the brightness calls recorded.
struct PanelBoard {
  static inline std::array<std::int32_t, kPanelKeys> keys{};  // raw key by table entry
  static inline std::vector<std::int32_t> brightness_sent;
  static inline float backlight = 0.0f;
  static inline std::int32_t backlight_fault = 0;
  static inline int estop_resets = 0;
  static void bind() {
    keys = {};
    brightness_sent.clear();
    backlight = 0.0f;
    backlight_fault = 0;
    estop_resets = 0;
    block_port.keypad = {
        [](std::int32_t percent) { brightness_sent.push_back(percent); },
        [] { return backlight; },
        [] { return backlight_fault; },
        [](std::int32_t* const* table) {
          for (int n = 0; n < kPanelKeys; ++n) *table[n] = keys[static_cast<std::size_t>(n)];
        },
        [](std::int32_t on) { estop_resets += on == 1; },
        nullptr,
    };
  }
};

class Links4Bench : public SheetBench {
 public:
  explicit Links4Bench(std::initializer_list<std::string_view> sheets)
      : SheetBench((PanelBoard::bind(), sheets_named(sheets)), {.allow_stubs = true}) {}
  ~Links4Bench() { block_port_reset(); }
};

// Bench of the Modbus-facing link sheets: value scaling and the entered
// speed setpoint, the local/remote selection and the link status, with stubs
// for every neighbour (the link-1 map's pins among them), stepped in whole
// frames on the manual clock.
inline std::vector<SheetFn> links5_sheets() {
  return sheets_named({"MOD_SCALE", "MOD_SPD_SP", "RMT_LOCAL", "MOD_LNK_STAT", "MODBUS1", "MOD_IO", "MOD_MSG",
                       "MOD_BW"});
}

struct Links5Bench : SheetBench {
  Links5Bench() : SheetBench(links5_sheets(), {.allow_stubs = true, .runtime_pins = false}) {}
  void passes(int n = 1) { run_passes(RateGroup::R160, n); }
};

// Benches of the legacy function-code lists and of the display copies: the
// sheets alone, every neighbour a stub set by name, stepped in whole frames
// on the manual clock.
struct Links6Bench : SheetBench {
  explicit Links6Bench(const std::vector<SheetFn>& sheets)
      : SheetBench(sheets, {.allow_stubs = true, .runtime_pins = false}) {}
  void passes(RateGroup g = RateGroup::R160, int n = 1) { run_passes(g, n); }
};

// The four code-list sheets and the values of the board channels for the map.
struct CodeBench : Links6Bench {
  CodeBench() : Links6Bench(sheets_named({"MOD_IO_AI", "MOD_IO_AO", "MOD_IO_BI", "MOD_IO_BO", "MOD_IO"})) {}
  void list(int l) { set("MOD_IO_AI.MOD_LIST.IN", l); }
};
