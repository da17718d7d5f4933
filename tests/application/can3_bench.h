// Bench of network B's distributed I/O nodes: the network sheets linked with
// the runtime pins, the node status blocks' stack calls either recorded (a
// scripted stack) or bound to the real stack on the host's simulated bus, as
// the controller binds them, with the chassis thread's calls.
#pragma once
#include <string>
#include <vector>

#include "application/can_nodes/ko_node_status.h"
#include "board/VantaMasterChassis.h"
#include "can1_bench.h"
#include "canopen/kplus_nodes_b.h"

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
  chassis_calls = {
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
  chassis_calls_reset();
  KPlusRtdSetupWords = nullptr;
}

// Pin path of node n's status block (n = 1-5).
inline std::string ko_node(int n) {
  static const char* const names[5] = {"KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI",
                                       "KO_NODE5_BO"};
  return std::string("CNFG_CAN2.") + names[n - 1] + ".";
}
