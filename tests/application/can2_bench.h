// Bench of the valve positioners of network A: sheet CNFG_CAN1 (channel
// blocks, device blocks, link supervision, fault and alarm lists) with the
// fault routing of ACT_MUX, over a scripted positioner stack: the test puts
// received messages into network A's slots and reads the demand records and
// the sends.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "application/can_nodes/qkt_node.h"
#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"

struct ScriptedPositioners {
  struct Slot {
    bool fresh = false;
    std::array<std::uint8_t, 8> data{};
  };
  std::array<Slot, 16> rx{};
  std::array<std::array<std::uint8_t, 8>, 16> tx{};
  std::vector<std::pair<int, int>> sent;  // (TPDO, length)
  std::uint16_t rx_count = 0;             // network A's RxMsgCount

  static ScriptedPositioners*& current() {
    static ScriptedPositioners* s = nullptr;
    return s;
  }
  void install() {
    current() = this;
    qkt_node_stack = {
        [](int slot, std::uint8_t* data) {
          Slot& s = current()->rx[static_cast<std::size_t>(slot)];
          if (!s.fresh) return false;
          s.fresh = false;
          for (int k = 0; k < 8; ++k) data[k] = s.data[static_cast<std::size_t>(k)];
          return true;
        },
        [](int pdo) { return current()->tx[static_cast<std::size_t>(pdo - 1)].data(); },
        [](int pdo, int length) {
          current()->sent.emplace_back(pdo, length);
          return 0;
        },
    };
    can_network_stack.RxMsgCount = [](int) { return current()->rx_count; };
  }
  // Message k (1-8) of positioner q (1, 2) arrives with these data bytes.
  void receive(int q, int k, std::array<std::uint8_t, 8> data) {
    Slot& s = rx[static_cast<std::size_t>(8 * (q - 1) + k - 1)];
    s.fresh = true;
    s.data = data;
  }
};

class Can2Bench : public SheetBench {
 public:
  Can2Bench() : SheetBench(sheets_named({"CNFG_CAN1"}), {.allow_stubs = true, .runtime_pins = false}, Start::later) {
    stack_.install();
    AllRgExecutedwMMM = 1;
    bench_.start();
  }
  ~Can2Bench() {
    qkt_node_stack_reset();
    can_network_stack_reset();
    AllRgExecutedwMMM = 0;
  }
  // A write as the service tool makes it (momentary commands restart their
  // hold time).
  ScriptedPositioners& stack() { return stack_; }
  // Network A in use and enabled, as the network check leaves it open.
  void open_network() {
    set("CNFG_CAN1.NETWORK1.NTW_USED", 1);
    set("CNFG_CAN1.NETWORK1.CAN_NTW_EN", 1);
  }
  // One 10 ms pass of every task function of the 10 ms group.
  void pass(int n = 1) {
    for (int k = 0; k < n; ++k) bench_.run_pass(RateGroup::R10);
  }
  // The demand message record of positioner q.
  const std::array<std::uint8_t, 8>& demand(int q) const { return stack_.tx[static_cast<std::size_t>(8 * (q - 1))]; }

 private:
  ScriptedPositioners stack_;
};
