/*
 * Plays the devices on the simulated bus: send_mux packs the multiplexed frames, and
 * RelayDouble::serve answers SDO uploads from the ratios stored by set_ratio.
 */
#include "host/network_c_doubles.h"

namespace host {

MuxDeviceDouble::MuxDeviceDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second)
    : node_(can_test_node_add(bus, bits_per_second)), id_(node_id) {}

void MuxDeviceDouble::send_mux(std::uint32_t cob_id, std::uint8_t index, std::uint16_t w16, std::uint32_t w32) {
  CanBusFrame f;
  f.id = cob_id;
  f.length = 8;
  f.data[0] = index;
  f.data[1] = static_cast<std::uint8_t>(w16);
  // Low byte first: 0x1234 goes out as 0x34, 0x12.
  f.data[2] = static_cast<std::uint8_t>(w16 >> 8);
  for (int k = 0; k < 4; ++k) f.data[3 + k] = static_cast<std::uint8_t>(w32 >> (8 * k));
  can_test_node_send(node_, f);
}

void RelayDouble::set_ratio(std::uint16_t index, std::uint8_t command, std::uint32_t value) {
  ratios_[index] = {command, value};
}

// seen_ counts the frames already handled, which relies on the node's received list only growing.
// A request is kept in requests_ before it is judged, so ones that get no answer can be checked as
// well.
void RelayDouble::serve() {
  const std::vector<CanBusFrame> got = can_test_node_received(node_);
  for (; seen_ < got.size(); ++seen_) {
    const CanBusFrame& f = got[seen_];
    if (f.id != 0x600u + id_ || f.length != 8) continue;
    Frame r;
    for (std::size_t k = 0; k < 8; ++k) r[k] = f.data[k];
    requests_.push_back(r);
    if (r[0] != 0x40 || r[3] != 1) continue;
    const auto it = ratios_.find(static_cast<std::uint16_t>(r[1] | r[2] << 8));
    // An object without a set ratio gets no answer at all, which lets a test exercise the
    // requester's time-out.
    if (it == ratios_.end()) continue;
    CanBusFrame a;
    a.id = 0x580u + id_;
    a.length = 8;
    a.data[0] = it->second.first;
    a.data[1] = r[1];
    a.data[2] = r[2];
    a.data[3] = r[3];
    for (int k = 0; k < 4; ++k) a.data[4 + k] = static_cast<std::uint8_t>(it->second.second >> (8 * k));
    can_test_node_send(node_, a);
  }
}

}  // namespace host
