// Bench of the CAN network sheets: the three network blocks, network B's
// node-start permissive and sheet CNFG_CAN3, either over a scripted stack (the
// port image's values set by the test, the stack calls recorded) or over the
// real stack on the host's simulated buses.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "canopen/can_networks.h"
#include "canopen/canopen.h"
#include "support/sheet_bench.h"
#include "executive/app_memory.h"
#include "executive/registry.h"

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
    can_network_stack = {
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
  can_network_stack = {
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
    can_network_stack_reset();
    AllRgExecutedwMMM = 0;
  }
  // The network check's open state of a network block, as the check sets it.
  void open(const std::string& block) {
    set(block + ".NTW_USED", 1);
    set(block + ".NTW_OPEN", 1);
  }
};
