#include "mem_session.h"

#include <cstring>

#include "mem_transport.h"
#include "service/TwDataTypeIO.h"

namespace {

void reply_overflow() { ADD_FAILURE() << "reply written past its buffer"; }

}  // namespace

void MemSession::SetUp() {
  memtw::on_overflow = reply_overflow;
  memtw::setup();
  EXPECT_NE(ChangeTokenHandle, 0u) << "TW.LOCK_WRITE.IN";
}

void MemSession::TearDown() {
  memtw::teardown();
  memtw::on_overflow = nullptr;
}

Bytes MemSession::request(const Bytes& payload) { return memtw::serve(payload); }

std::uint32_t MemSession::handle(const std::string& name) {
  const std::uint32_t h = TwHandleOfName(name);
  EXPECT_NE(h, 0u) << name;
  return h;
}

void MemSession::feed(const Bytes& payload) { memtw::feed(payload); }

const Bytes& MemSession::reply_so_far() { return memtw::reply_so_far(); }

void MemSession::set_reply_room(std::size_t bytes) { memtw::set_reply_room(bytes); }

void put8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
void put16(Bytes& b, std::uint32_t v) {
  put8(b, v >> 8);
  put8(b, v);
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v >> 16);
  put16(b, v);
}
void put_real(Bytes& b, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(b, bits);
}
void put_text(Bytes& b, const std::string& text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) |
         b.at(at + 3);
}
float get_real(const Bytes& b, std::size_t at) {
  const std::uint32_t bits = get32(b, at);
  float r;
  std::memcpy(&r, &bits, 4);
  return r;
}
