#include "host/positioner_double.h"

#include <algorithm>

namespace host {

namespace {

constexpr std::uint32_t kMessageBase[8] = {0x180, 0x280, 0x380, 0x480, 0x1E0, 0x2E0, 0x3E0, 0x4E0};

}  // namespace

PositionerDouble::PositionerDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second)
    : node_(can_test_node_add(bus, bits_per_second)), id_(node_id) {}

void PositionerDouble::send_message(int k, const std::vector<std::uint8_t>& data) {
  CanBusFrame f;
  f.id = kMessageBase[k - 1] + id_;
  f.length = static_cast<std::uint8_t>(std::min<std::size_t>(data.size(), 8));
  std::copy_n(data.begin(), f.length, f.data);
  can_test_node_send(node_, f);
}

void PositionerDouble::serve() {
  const std::vector<CanBusFrame> got = can_test_node_received(node_);
  for (; seen_ < got.size(); ++seen_) {
    const CanBusFrame& f = got[seen_];
    frames_.push_back(f);
    if (f.id != 0x600u + id_ || f.length != 8) continue;
    const auto index = static_cast<std::uint16_t>(f.data[1] | f.data[2] << 8);
    const std::uint8_t sub = f.data[3];
    if (f.data[0] != 0x40 || index != 0x1018) continue;
    requests_.push_back(sub);
    CanBusFrame r;
    r.id = 0x580u + id_;
    r.length = 8;
    r.data[1] = f.data[1];
    r.data[2] = f.data[2];
    r.data[3] = sub;
    if (refused_.count(sub)) {
      r.data[0] = 0x80;
      r.data[7] = 0x06;
      r.data[6] = 0x09;
      r.data[5] = 0x00;
      r.data[4] = 0x11;  // no such sub-index
    } else if (auto it = identity_.find(sub); it != identity_.end()) {
      r.data[0] = 0x43;
      for (int b = 0; b < 4; ++b) r.data[4 + b] = static_cast<std::uint8_t>(it->second >> (8 * b));
    } else {
      continue;  // never answered
    }
    can_test_node_send(node_, r);
  }
}

std::vector<std::vector<std::uint8_t>> PositionerDouble::received(std::uint32_t base) const {
  std::vector<std::vector<std::uint8_t>> out;
  for (const CanBusFrame& f : frames_)
    if (f.id == base + id_) out.emplace_back(f.data, f.data + f.length);
  return out;
}

}  // namespace host
