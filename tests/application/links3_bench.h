// Bench of the network C device links (multifunction relay, breaker-control
// device): their two sheets with stubs for every neighbour, on the manual
// clock, over a scripted network C: each received-PDO slot takes the frames a
// test queues (at most one per read), each client SDO channel the replies a
// test queues, and every SDO request the links send is recorded.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "application/can_nodes/can_network.h"
#include "application/links/device_sdo.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"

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
    can_network_stack.TakeRxPdo = [](int port, int n, std::uint8_t* data) {
      if (port != 2 || n < 0 || n > 2 || slot[n].empty()) return false;
      for (std::size_t k = 0; k < 8; ++k) data[k] = slot[n].front()[k];
      slot[n].pop_front();
      return true;
    };
    device_sdo_stack = {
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
  ~NetworkC() {
    can_network_stack_reset();
    device_sdo_stack_reset();
  }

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
