// The fixtures the tests of the can nodes sheets share.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "application/can_nodes/ko_node_status.h"
#include "application/can_nodes/korv_vib.h"
#include "application/can_nodes/qkt_node.h"
#include "board/VantaMasterChassis.h"
#include "board/VantaSeams.h"
#include "blocks/custom_fn.h"
#include "blocks/latch_list.h"
#include "canopen/can_networks.h"
#include "canopen/canopen.h"
#include "canopen/kplus_nodes_b.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the CAN network sheets: the three network blocks, network B's
// node-start permissive and sheet CNFG_CAN3, either over a scripted stack (the
// port image's values set by the test, the stack calls recorded) or over the
// real stack on the host's simulated buses.
inline std::vector<SheetFn> can1_sheets() { return sheets_named({"CNFG_CAN1", "CNFG_CAN2", "CNFG_CAN3"}); }

// A stack whose port images the test writes; calls are recorded as
// "GoOperational 0", "NodeGoOperational 2 55", "ProcessTimers 1".
struct ScriptedStack {
  CanPortView view[3];
  std::uint16_t frames[3] = {}, bytes[3] = {}, rx_count[3] = {};
  std::vector<std::string> calls;

  static ScriptedStack*& current() {
    static ScriptedStack* s = nullptr;
    return s;
  }
  void install() {
    current() = this;
    block_port.can_network = {
        [](int port) { current()->calls.push_back("GoOperational " + std::to_string(port)); },
        [](int port, std::uint8_t node) {
          current()->calls.push_back("NodeGoOperational " + std::to_string(port) + " " + std::to_string(node));
        },
        [](int port) { current()->calls.push_back("ProcessTimers " + std::to_string(port)); },
        [](int port, CanPortView* v) { *v = current()->view[port]; },
        [](int port, std::uint16_t* f, std::uint16_t* b) {
          *f = current()->frames[port];
          *b = current()->bytes[port];
        },
        [](int port) { return current()->rx_count[port]; },
        [](int, int, std::uint8_t*) { return false; },
    };
  }
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

// The network blocks on the real stack, as the controller binds them.
inline void bind_real_can_stack() {
  static const auto image = [](int port) -> CanOpenImage* {
    if (CanOpenImage* im = GetCanOpenImage(port)) return im;
    return CanOpenImages && CanOpenNumImages > 0 ? &CanOpenImages[0] : nullptr;
  };
  block_port.can_network = {
      [](int port) { CanOpenGoOperational(port); },
      [](int port, std::uint8_t node) { CanOpenNodeGoOperational(port, node); },
      [](int port) { CanOpenProcessTimers(port); },
      [](int port, CanPortView* v) {
        *v = CanPortView{};
        if (const CanOpenImage* im = image(port)) {
          v->BaudRate = im->BaudRate;
          v->NmtState = im->NmtState;
          v->Errors = im->Errors;
          v->BusOff = im->BusOff;
          v->RxOverFlowCounter = im->RxOverFlowCounter;
          v->TxOverFlowCounter = im->TxOverFlowCounter;
          v->RxStatusFlags = im->RxStatusFlags;
          v->TxStatusFlags = im->TxStatusFlags;
        }
      },
      [](int port, std::uint16_t* f, std::uint16_t* b) {
        const CanOpenImage* im = image(port);
        *f = im ? im->NumIrq : 0;
        *b = im ? im->NumBytes : 0;
      },
      [](int port) {
        const CanOpenImage* im = image(port);
        return im ? im->RxMsgCount : std::uint16_t{0};
      },
      [](int, int, std::uint8_t*) { return false; },
  };
}

class Can1Bench : public SheetBench {
 public:
  Can1Bench() : SheetBench(can1_sheets()) {}
  ~Can1Bench() {
    block_port_reset();
    AllRgExecutedwMMM = 0;
  }
  // The network check's open state of a network block, as the check sets it.
  void open(const std::string& block) {
    set(block + ".NTW_USED", 1);
    set(block + ".NTW_OPEN", 1);
  }
};

// Bench of the two-level analog alarms and the RTD node: the analog event
// sheet, the RTD node sheet and node 1's analog inputs, with stubs for every
// neighbour (multiplexer slots, speed, reset, network-B status and settings),
// run on the manual clock.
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

// Bench of the valve positioners of network A: sheet CNFG_CAN1 (channel
// blocks, device blocks, link supervision, fault and alarm lists) with the
// fault routing of ACT_MUX, over a scripted positioner stack: the test puts
// received messages into network A's slots and reads the demand records and
// the sends.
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
    block_port.positioners = {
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
    block_port.can_network.RxMsgCount = [](int) { return current()->rx_count; };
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
    block_port_reset();
    block_port_reset();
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

// Bench of network B's distributed I/O nodes: the network sheets linked with
// the runtime pins, the node status blocks' stack calls either recorded (a
// scripted stack) or bound to the real stack on the host's simulated bus, as
// the controller binds them, with the chassis thread's calls.

// The node status blocks' calls, recorded: "SendPdoNow 1 3 3".
struct ScriptedNodeStack {
  std::uint8_t tx[3][28] = {};
  std::uint8_t boot[5] = {};
  std::uint8_t reply[5] = {};
  std::vector<std::string> calls;

  static ScriptedNodeStack*& current() {
    static ScriptedNodeStack* s = nullptr;
    return s;
  }
  void install() {
    current() = this;
    ko_node_stack = {
        [](int port, int pdo, int length) {
          current()->calls.push_back("SendPdoNow " + std::to_string(port) + " " + std::to_string(pdo) + " " +
                                     std::to_string(length));
          return 0;
        },
        [](int pdo) { return current()->tx[pdo - 1]; },
        [](int node) { return &current()->boot[node]; },
        [](int node) { return &current()->reply[node]; },
    };
  }
  ~ScriptedNodeStack() { ko_node_stack_reset(); }
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

// The node blocks and the chassis thread on the real stack.
inline void bind_real_node_stack() {
  ko_node_stack = {
      [](int port, int pdo, int length) {
        return CanOpenSendPdoNow(port, static_cast<std::uint16_t>(pdo), static_cast<std::uint16_t>(length));
      },
      [](int pdo) { return COBFifoTx[static_cast<std::size_t>(pdo - 1)].data(); },
      [](int node) { return &NmtErrCntrlStB[static_cast<std::size_t>(node)].BootUpCount; },
      [](int node) { return &cSdoB[static_cast<std::size_t>(node)].ResponseBuffer->Count; },
  };
  board_port.chassis = {
      [](int network) {
        if (network == 0) COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
        if (network == 1) COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
        if (network == 2) COpenNtwCheckCNFG_CAN3_NETWORK3_11339();
      },
      [](int k) {
        KPlusNodeRecord copy = CO_K_PLUS_NodeRecordB(k);
        return Process_CO_K_PLUS_Sdo(&copy, nullptr);
      },
      CanOpenNodeGoOperational,
      CanOpenNodeGoPreOperational,
      [](int) {},
  };
  KPlusRtdSetupWords = ko3_rtd_setup_words;
}

inline void unbind_node_stack() {
  ko_node_stack_reset();
  board_port.chassis = {};
  KPlusRtdSetupWords = nullptr;
}

// Pin path of node n's status block (n = 1-5).
inline std::string ko_node(int n) {
  static const char* const names[5] = {"KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI",
                                       "KO_NODE5_BO"};
  return std::string("CNFG_CAN2.") + names[n - 1] + ".";
}

// Bench of network B's alarm and trip lists: KORV_ALMS with the vibration
// supervision (KORV_VIB), the summaries (KORV_OUTS) and the node relays'
// commands (KO5_BO ... KO8_BO), linked alone on the manual clock. Network B's
// sheet, the node channels, the Modbus command list, the board clock and the
// alarm horn are stubs the tests drive; the network starts in use.
inline std::vector<SheetFn> can4_sheets() {
  // Other tests swap the vibration wizard's calculation; declare with ours.
  custom_fn_install("c_ub1", korv_vib_enable);
  return sheets_named({"KORV_ALMS", "KORV_VIB", "KORV_OUTS", "KO5_BO", "KO6_BO", "KO7_BO", "KO8_BO"});
}

// The events the lists hand to the event log: (time, text).
inline std::vector<std::pair<TimerValue, std::string>>& can4_events() {
  static std::vector<std::pair<TimerValue, std::string>> e;
  return e;
}

class Can4Bench : public SheetBench {
 public:
  Can4Bench() : SheetBench(can4_sheets(), Start::later) {
    can4_events().clear();
    block_port.latch_events = [](const TimerValue* t, const char* text) { can4_events().emplace_back(*t, text); };
    bench_.start();
    set("CNFG_CAN2.ENA_KO.OR", 1);
    clock(5000, 250);
  }
  ~Can4Bench() { block_port_reset(); }

  void clock(std::int32_t sec, std::uint32_t usec) { bench_.set_timer("VANTAT92_IO.RTC.TOD", {sec, usec}); }
  // 80 ms passes (the lists' rate group).
  void pass(int n = 1) { bench_.run_passes(RateGroup::R80, n); }
  double summary(const std::string& pin) const { return get("KORV_ALMS.SUMMARY." + pin); }
  double trips(const std::string& pin) const { return get("KORV_ALMS.TRIP_SUM." + pin); }
  TimerValue summary_time(int n) const { return bench_.get_timer("KORV_ALMS.SUMMARY.EV_TM_" + std::to_string(n)); }
  // The texts of the events of list `list` ("SUMMARY", "TRIP_SUM") handed on
  // since the last call; forgets every event.
  std::vector<std::string> take_events(const std::string& list = "SUMMARY") {
    const std::string path = "KORV_ALMS." + list;
    std::vector<std::string> v;
    for (const auto& e : can4_events())
      if (e.second.rfind(path + ".", 0) == 0 || e.second.rfind(path + ",", 0) == 0) v.push_back(e.second);
    can4_events().clear();
    return v;
  }
};
