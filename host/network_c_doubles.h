// Scripted devices of network C on a simulated CAN bus, for the tests of the
// device links: the multifunction relay, which sends its multiplexed messages
// 1 (0x180 + id) and 3 (0x380 + id) on request and answers expedited SDO
// uploads of its transformer ratios, and the breaker-control device, which
// sends its multiplexed message (0x180 + id). They act when serve() is
// called, after the bus has moved the frames.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "host/can_bus.h"

namespace host {

class MuxDeviceDouble {
 public:
  MuxDeviceDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second);
  // A multiplexed frame: the index in byte 0, the 16-bit word in bytes 1-2 and
  // the 32-bit word in bytes 3-6, little-endian.
  void send_mux(std::uint32_t cob_id, std::uint8_t index, std::uint16_t w16, std::uint32_t w32);
  std::uint8_t id() const { return id_; }

 protected:
  int node_;
  std::uint8_t id_;
};

class RelayDouble : public MuxDeviceDouble {
 public:
  using Frame = std::array<std::uint8_t, 8>;
  RelayDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second = 1'000'000)
      : MuxDeviceDouble(bus, node_id, bits_per_second) {}

  void message_1(std::uint8_t index, std::uint16_t w16, std::uint16_t w34) { send_mux(0x180u + id_, index, w16, w34); }
  void message_3(std::uint8_t index, std::uint16_t w16, std::uint32_t w32) { send_mux(0x380u + id_, index, w16, w32); }
  // The upload answer of object (index, sub-index 1): its command byte (0x43
  // four bytes, 0x4B two, 0x4F one, 0x80 abort ...) and data bytes 4-7.
  void set_ratio(std::uint16_t index, std::uint8_t command, std::uint32_t value);
  // Handles the frames received since the last call; queues the answers.
  void serve();
  // Every SDO request the relay received, in order.
  const std::vector<Frame>& requests() const { return requests_; }

 private:
  std::map<std::uint16_t, std::pair<std::uint8_t, std::uint32_t>> ratios_;
  std::vector<Frame> requests_;
  std::size_t seen_ = 0;
};

class BreakerDouble : public MuxDeviceDouble {
 public:
  BreakerDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second = 1'000'000)
      : MuxDeviceDouble(bus, node_id, bits_per_second) {}
  void message(std::uint8_t index, std::uint16_t w16, std::uint32_t w32) { send_mux(0x180u + id_, index, w16, w32); }
};

}  // namespace host
