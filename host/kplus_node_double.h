// A scripted distributed I/O node on a simulated CAN bus, for the tests of the
// node start-up: it boots (boot-up message 0x700 + id) on an NMT reset node
// command, answers expedited and segmented SDO uploads from its object table,
// takes expedited downloads (kept in order) and sends transmit PDOs on request.
// It acts when serve() is called, after the bus has moved the frames.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/can_bus.h"

namespace host {

class KPlusNodeDouble {
 public:
  struct Write {
    std::uint16_t index;
    std::uint8_t sub;
    std::vector<std::uint8_t> data;
    bool operator==(const Write&) const = default;
  };

  KPlusNodeDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second = 500'000);

  // The object table: a value of up to four bytes is answered expedited, a
  // longer one segmented.
  void set_object(std::uint16_t index, std::uint8_t sub, std::vector<std::uint8_t> bytes);
  void set_u32(std::uint16_t index, std::uint8_t sub, std::uint32_t value, int size = 4);
  void set_text(std::uint16_t index, const std::string& text);
  // Objects the node never answers (the client times out).
  void silence(std::uint16_t index, std::uint8_t sub, int times = 1'000'000);
  // Answers to the serial number (0x1018 sub-index 4) come twice, as from
  // two devices on one id.
  void set_twin(bool twin) { twin_ = twin; }
  // Serve calls between the reset command and the boot-up message (0: at once;
  // negative: never boots).
  void set_boot_delay(int serves) { boot_delay_ = serves; }

  // Handles the frames received since the last call; queues the answers.
  void serve();
  // Sends a frame from the node (a transmit PDO or a boot-up).
  void send(std::uint32_t id, std::vector<std::uint8_t> data);

  const std::vector<Write>& writes() const { return writes_; }
  int resets() const { return resets_; }
  int aborts() const { return aborts_; }

 private:
  void request(const CanBusFrame& f);
  void reply(std::vector<std::uint8_t> data);

  int node_;
  std::uint8_t id_;
  std::size_t seen_ = 0;
  std::map<std::pair<std::uint16_t, std::uint8_t>, std::vector<std::uint8_t>> objects_;
  std::map<std::pair<std::uint16_t, std::uint8_t>, int> silent_;
  bool twin_ = false;
  int boot_delay_ = 0;
  int boot_countdown_ = -1;
  std::vector<std::uint8_t> segment_;
  std::size_t segment_pos_ = 0;
  std::vector<Write> writes_;
  int resets_ = 0;
  int aborts_ = 0;
};

}  // namespace host
