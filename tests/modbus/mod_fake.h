// Test doubles for the Modbus core: a device that answers reads from a queue
// of byte strings and records what is written, and a system-message hook that
// records every offer and answers a set value.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "modbus/moddev.h"
#include "modbus/modbus_support.h"

namespace modtest {

using Bytes = std::vector<std::uint8_t>;

struct SysMessage {
  std::uint32_t kind, a1, a2, a3;
  bool operator==(const SysMessage&) const = default;
};

// Offers seen by the hook, and its answer.
extern std::vector<SysMessage> offers;
extern std::int32_t hook_answer;
std::int32_t recording_hook(std::uint32_t kind, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3);

// The fake device: each read takes the next entry (bytes, or a result word
// when the entry is empty and result_word is set).
struct FakeRead {
  Bytes bytes;
  std::uint32_t result_word = 0;  // answered instead of the bytes when nonzero
  Bytes from_peer;                 // sender address given by recvfrom
};
extern std::deque<FakeRead> reads;
// Queue one read answering bytes (from peer, for recvfrom), or a result word.
void push_read(Bytes bytes, Bytes peer = {});
void push_result(std::uint32_t word);
extern std::vector<Bytes> writes;
extern std::vector<Bytes> write_peers;  // destination of each sendto
extern std::vector<std::int32_t> asked;  // length asked by each read
// What a read answers when the queue is empty (default: a time-out).
extern std::uint32_t empty_result;
// Device numbers of the reads, and the control calls made.
extern std::vector<std::int32_t> read_devices;
struct Control {
  std::int32_t dev, code;
  std::intptr_t value;
  bool operator==(const Control&) const = default;
};
extern std::vector<Control> controls;
// Kind letter of every device, and its fault word (nullptr: none).
extern std::uint8_t kind;
extern std::int32_t* fault;

// Connects the fake device and the recording hook; the destructor restores the defaults.
struct FakeWiring {
  FakeWiring();
  ~FakeWiring();
  ModDeviceCalls saved_device;
  ModSysMessageHook saved_hook;
};

}  // namespace modtest
