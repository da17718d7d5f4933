#include "mod_fake.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace modtest {

std::vector<SysMessage> offers;
std::int32_t hook_answer = 1;
std::deque<FakeRead> reads;
std::vector<Bytes> writes;
std::vector<Bytes> write_peers;
std::vector<std::int32_t> asked;
std::uint32_t empty_result = 0x80000001u;
std::vector<std::int32_t> read_devices;
std::vector<Control> controls;
std::uint8_t kind = '1';
std::int32_t* fault = nullptr;

std::int32_t recording_hook(std::uint32_t kind, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3) {
  offers.push_back({kind, a1, a2, a3});
  return hook_answer;
}

void push_read(Bytes bytes, Bytes peer) { reads.push_back(FakeRead{std::move(bytes), 0, std::move(peer)}); }
void push_result(std::uint32_t word) { reads.push_back(FakeRead{{}, word, {}}); }

namespace {

std::uint32_t fake_read(std::int32_t dev, void* buf, std::int32_t len) {
  asked.push_back(len);
  read_devices.push_back(dev);
  if (reads.empty()) return empty_result;
  FakeRead r = reads.front();
  reads.pop_front();
  if (r.result_word != 0) return r.result_word;
  const std::size_t n = std::min<std::size_t>(r.bytes.size(), static_cast<std::size_t>(len));
  std::copy_n(r.bytes.begin(), n, static_cast<std::uint8_t*>(buf));
  return static_cast<std::uint32_t>(n);
}

std::uint32_t fake_write(std::int32_t, const void* buf, std::int32_t len) {
  const auto* p = static_cast<const std::uint8_t*>(buf);
  writes.emplace_back(p, p + len);
  return static_cast<std::uint32_t>(len);
}

std::uint32_t fake_recvfrom(std::int32_t dev, void* buf, std::int32_t len, std::int32_t, void* from,
                            std::int32_t* fromlen) {
  if (!reads.empty() && !reads.front().from_peer.empty()) {
    std::memcpy(from, reads.front().from_peer.data(),
                std::min<std::size_t>(reads.front().from_peer.size(), static_cast<std::size_t>(*fromlen)));
  }
  return fake_read(dev, buf, len);
}

std::uint32_t fake_sendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t, const void* to,
                          std::int32_t tolen) {
  const auto* p = static_cast<const std::uint8_t*>(to);
  write_peers.emplace_back(p, p + tolen);
  return fake_write(dev, buf, len);
}

std::uint32_t fake_control(std::int32_t dev, std::int32_t code, std::intptr_t value, std::intptr_t) {
  controls.push_back({dev, code, value});
  return 0;
}

std::uint8_t fake_kind(std::int32_t) { return kind; }
const std::int32_t* fake_fault(std::int32_t) { return fault; }

}  // namespace

FakeWiring::FakeWiring() : saved_device(ModDevice), saved_hook(mod_port.sys_message) {
  offers.clear();
  reads.clear();
  writes.clear();
  write_peers.clear();
  asked.clear();
  read_devices.clear();
  controls.clear();
  empty_result = 0x80000001u;
  kind = '1';
  fault = nullptr;
  hook_answer = 1;
  ModDevice = {fake_read, fake_write, fake_recvfrom, fake_sendto, fake_control, fake_kind, fake_fault};
  mod_port.sys_message = recording_hook;
}

FakeWiring::~FakeWiring() {
  ModDevice = saved_device;
  mod_port.sys_message = saved_hook;
}

}  // namespace modtest
