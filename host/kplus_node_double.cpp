/*
 * Plays a CANopen node from a script: serve() walks the frames the bus has delivered, answers a
 * reset with a boot-up message and passes SDO requests to request(), which answers through reply()
 * and send(). Uploads come from the object table that the setters fill. A value longer than four
 * bytes is copied aside, and later segment requests take it away piece by piece. Downloads are
 * recorded but never change the table, so an upload still returns what the test set.
 */
#include "host/kplus_node_double.h"

#include <algorithm>
#include <string>

namespace host {

namespace {

// Bits 2 and 3 of the command count the unused data bytes: a two-byte value leaves two, so 0x43 |
// 2 << 2 = 0x4B.
std::uint8_t upload_command(std::size_t size) {
  switch (size) {
    case 1: return 0x4F;
    case 2: return 0x4B;
    case 3: return 0x47;
    default: return 0x43;
  }
}

}  // namespace

KPlusNodeDouble::KPlusNodeDouble(int bus, std::uint8_t node_id, std::uint32_t bits_per_second)
    : node_(can_test_node_add(bus, bits_per_second)), id_(node_id) {}

void KPlusNodeDouble::set_object(std::uint16_t index, std::uint8_t sub, std::vector<std::uint8_t> bytes) {
  objects_[{index, sub}] = std::move(bytes);
}

void KPlusNodeDouble::set_u32(std::uint16_t index, std::uint8_t sub, std::uint32_t value, int size) {
  std::vector<std::uint8_t> b;
  // Low byte first, as SDO data travels: 0x1234 with size 2 gives 34 12. `size` must not exceed 4,
  // since a 32-bit value cannot be shifted by 32 or more.
  for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  set_object(index, sub, std::move(b));
}

void KPlusNodeDouble::set_text(std::uint16_t index, const std::string& text) {
  set_object(index, 0, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Each unanswered request uses up one of `times`, after which the object answers again; 0 lifts
// the silence.
void KPlusNodeDouble::silence(std::uint16_t index, std::uint8_t sub, int times) { silent_[{index, sub}] = times; }

void KPlusNodeDouble::send(std::uint32_t id, std::vector<std::uint8_t> data) {
  CanBusFrame f;
  f.id = id;
  f.length = static_cast<std::uint8_t>(std::min<std::size_t>(data.size(), 8));
  std::copy_n(data.begin(), f.length, f.data);
  can_test_node_send(node_, f);
}

void KPlusNodeDouble::reply(std::vector<std::uint8_t> data) {
  data.resize(8, 0);
  send(0x580u + id_, std::move(data));
}

void KPlusNodeDouble::serve() {
  // Checked before the new frames, so a countdown set below first counts at the next call. With a
  // delay of 3 the reset sets 2, two calls bring it to 0 and the third sends the boot-up; -1 means
  // none is due.
  if (boot_countdown_ == 0) send(0x700u + id_, {0x00});
  if (boot_countdown_ >= 0) --boot_countdown_;
  const std::vector<CanBusFrame> got = can_test_node_received(node_);
  // `seen_` carries over between calls, so the bus's list must keep its earlier frames and only
  // grow.
  for (; seen_ < got.size(); ++seen_) {
    const CanBusFrame& f = got[seen_];
    if (f.id == 0 && f.length >= 2 && f.data[0] == 0x81 && (f.data[1] == id_ || f.data[1] == 0)) {
      ++resets_;
      if (boot_delay_ == 0)
        send(0x700u + id_, {0x00});
      else if (boot_delay_ > 0)
        boot_countdown_ = boot_delay_ - 1;
    }
    if (f.id == 0x600u + id_ && f.length == 8) request(f);
  }
}

void KPlusNodeDouble::request(const CanBusFrame& f) {
  const std::uint8_t cmd = f.data[0];
  const auto index = static_cast<std::uint16_t>(f.data[1] | f.data[2] << 8);
  const std::uint8_t sub = f.data[3];
  const std::vector<std::uint8_t> head = {f.data[1], f.data[2], f.data[3]};
  if (cmd == 0x80) {
    ++aborts_;
    segment_.clear();
    return;
  }
  // Segment requests carry no index, so they are handled before the silence check and go by
  // `segment_` alone; with no transfer open they get no answer.
  if ((cmd & 0xE0) == 0x60) {  // segment request
    if (segment_.empty()) return;
    const std::size_t n = std::min<std::size_t>(7, segment_.size() - segment_pos_);
    const bool last = segment_pos_ + n >= segment_.size();
    // The header echoes the request's toggle bit, counts the unused bytes and flags the end. Ten
    // bytes go as 7 (header 0x00), then 3 with the toggle set: 0x10 | 4 << 1 | 1 = 0x19.
    std::vector<std::uint8_t> d = {
        static_cast<std::uint8_t>((cmd & 0x10) | ((7 - n) << 1) | (last ? 1 : 0))};
    d.insert(d.end(), segment_.begin() + static_cast<std::ptrdiff_t>(segment_pos_),
             segment_.begin() + static_cast<std::ptrdiff_t>(segment_pos_ + n));
    segment_pos_ += n;
    if (last) segment_.clear();
    reply(std::move(d));
    return;
  }
  if (auto s = silent_.find({index, sub}); s != silent_.end() && s->second > 0) {
    --s->second;
    return;
  }
  auto abort = [&] {
    std::vector<std::uint8_t> d = {0x80};
    d.insert(d.end(), head.begin(), head.end());
    d.insert(d.end(), {0x00, 0x00, 0x02, 0x06});
    reply(std::move(d));
  };
  if (cmd == 0x40) {
    const auto it = objects_.find({index, sub});
    if (it == objects_.end()) return abort();
    const std::vector<std::uint8_t>& v = it->second;
    std::vector<std::uint8_t> d;
    if (v.size() <= 4) {
      d = {upload_command(v.size())};
      d.insert(d.end(), head.begin(), head.end());
      d.insert(d.end(), v.begin(), v.end());
    } else {
      d = {0x41};
      d.insert(d.end(), head.begin(), head.end());
      const auto size = static_cast<std::uint32_t>(v.size());
      for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
      // Only one transfer is open at a time: a new long upload replaces an unfinished one.
      segment_ = v;
      segment_pos_ = 0;
    }
    // Passed as a copy, because the twin's answer sends the same bytes again.
    reply(d);
    if (twin_ && index == 0x1018 && sub == 4) reply(d);
    return;
  }
  if ((cmd & 0xE0) == 0x20) {  // expedited download
    // With bit 1 set, bits 2 and 3 give the unused bytes: 0x2B leaves 4 - 2 = 2 data bytes.
    const int n = (cmd & 0x02) ? 4 - ((cmd >> 2) & 3) : 4;
    writes_.push_back({index, sub, std::vector<std::uint8_t>(f.data + 4, f.data + 4 + n)});
    std::vector<std::uint8_t> d = {0x60};
    d.insert(d.end(), head.begin(), head.end());
    reply(std::move(d));
  }
}

}  // namespace host
