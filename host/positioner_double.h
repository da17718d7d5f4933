// A scripted valve positioner on a simulated CAN bus, for the tests of network
// A: it answers expedited SDO uploads of its identity (object 0x1018,
// sub-indices 1-7, only those it is given), sends its eight process messages
// (transmit PDOs 0x180, 0x280, 0x380, 0x480, 0x1E0, 0x2E0, 0x3E0, 0x4E0 + id)
// and keeps what it receives on its demand PDO (0x200 + id) and its setting
// PDOs. It acts when serve() is called, after the bus has moved the frames.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "host/can_bus.h"

namespace host {

class PositionerDouble {
 public:
  PositionerDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second = 500'000);

  // Sub-index s (1-7) of the identity is answered with `value`; the others are
  // never answered.
  void set_identity(std::uint8_t sub, std::uint32_t value) { identity_[sub] = value; }
  // Answers requests for sub-index `sub` with an abort instead.
  void refuse(std::uint8_t sub) { refused_[sub] = true; }

  // Handles the frames received since the last call; queues the answers.
  void serve();
  // Sends process message k (1-8) with these data bytes.
  void send_message(int k, const std::vector<std::uint8_t>& data);

  // Data bytes of every frame received with COB-ID base + id, in order.
  std::vector<std::vector<std::uint8_t>> received(std::uint32_t base) const;
  // Identity requests seen (sub-indices in order).
  const std::vector<std::uint8_t>& requests() const { return requests_; }

 private:
  int node_;
  std::uint8_t id_;
  std::size_t seen_ = 0;
  std::map<std::uint8_t, std::uint32_t> identity_;
  std::map<std::uint8_t, bool> refused_;
  std::vector<CanBusFrame> frames_;
  std::vector<std::uint8_t> requests_;
};

}  // namespace host
