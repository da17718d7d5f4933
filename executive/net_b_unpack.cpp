#include "executive/net_b_unpack.h"

#include <cstdint>
#include <string>

#include "executive/exec_port.h"
#include "executive/master_clock.h"
#include "executive/runtime_pin_array.h"
#include "platform/byte_order.h"
#include "platform/ztosproc.h"

namespace {

constexpr int kNodes = 5;
struct Message {
  int node;
  int record;
  int message;  // 1-based
  int bytes;
};

// The messages of the five node blocks, node by node.
constexpr int kNodeMessages = 10;
const Message kMessages[kNodeMessages] = {
    {0, 3, 1, 4}, {0, 1, 2, 8}, {0, 2, 3, 8},  // node 1: AIO
    {1, 7, 1, 4}, {1, 5, 2, 8}, {1, 6, 3, 8},  // node 2: AIO
    {2, 9, 1, 8}, {2, 10, 2, 8},               // node 3: RTD
    {3, 11, 1, 3},                             // node 4: BI
    {4, 12, 1, 2},                             // node 5: BO
};
// Index in kMessages of each node's first message.
constexpr int kFirst[kNodes] = {0, 3, 6, 8, 9};
const char* const kNodeBlocks[kNodes] = {"CNFG_CAN2.KO_NODE1_AIO", "CNFG_CAN2.KO_NODE2_AIO",
                                         "CNFG_CAN2.KO_NODE3_RTD_8C", "CNFG_CAN2.KO_NODE4_BI",
                                         "CNFG_CAN2.KO_NODE5_BO"};

std::string message_pin(int k, const char* pin, const char* tail = "") {
  const Message& m = kMessages[k];
  return std::string(kNodeBlocks[m.node]) + "." + pin + std::to_string(m.message) + tail;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr const char* kWho = "network-B unpack";

// Received flag and raw words of each node message.
const RuntimePins<AppWriter<VarType::Bool>, kNodeMessages> rx_flag{[](int k) { return message_pin(k, "RX_FLAG_"); },
                                                                   kWho};
const RuntimePins<AppWriter<VarType::Int>, kNodeMessages> rx_word1{[](int k) { return message_pin(k, "RX_", "_1"); },
                                                                   kWho};
// The second word of the 8-byte messages only.
constexpr int kLongMessages = 6;
constexpr int kLong[kLongMessages] = {1, 2, 4, 5, 6, 7};  // their index in kMessages
constexpr int kLongOf[kNodeMessages] = {-1, 0, 1, -1, 2, 3, 4, 5, -1, -1};  // inverse of kLong
const RuntimePins<AppWriter<VarType::Int>, kLongMessages> rx_word2{
    [](int i) { return message_pin(kLong[i], "RX_", "_2"); }, kWho};

// Channel inputs fed by the nodes.
const RuntimePins<AppWriter<VarType::Int>, 2> ko1_ao{
    [](int i) { return "KO1_AIO.AO_" + std::to_string(i + 1) + ".READBACK"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 2> ko2_ao{
    [](int i) { return "KO2_AIO.AO_" + std::to_string(i + 1) + ".READBACK"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 8> ko1_ai{
    [](int i) { return "KO1_AIO.AI_" + std::to_string(i + 1) + ".RAW_IN"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 8> ko2_ai{
    [](int i) { return "KO2_AIO.AI_" + std::to_string(i + 1) + ".RAW_IN"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 8> rtd{
    [](int i) { return "KO3_RTD.RTD_" + std::to_string(i + 1) + ".RAW_IN"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 16> bin{
    [](int i) { return "KO4_BI.BIN_" + two_digits(i + 1) + ".RAW_IN"; }, kWho};
const RuntimePins<AppWriter<VarType::Int>, 16> bout{
    [](int i) { return "KO5_BO.BOUT_" + two_digits(i + 1) + ".READBACK"; }, kWho};

void take_record(int k) {
  const Message& m = kMessages[k];
  std::uint8_t* record = exec_port.can.RxPdoBufferB + m.record * kRxPdoRecordBytes;
  const std::uint8_t* data = record + 1;
  std::int32_t lock = 0;
  disableTMR(&lock);
  if (record[0] == 1) {
    *rx_flag[k] = 1;
    switch (m.bytes) {
      case 8:
        *rx_word1[k] = static_cast<std::int32_t>(le_get32(data));
        *rx_word2[static_cast<std::size_t>(kLongOf[k])] = static_cast<std::int32_t>(le_get32(data + 4));
        break;
      case 4: *rx_word1[k] = static_cast<std::int32_t>(le_get32(data)); break;
      case 3: *rx_word1[k] = data[0] + 256 * data[1] + 65536 * data[2]; break;
      default: *rx_word1[k] = le_get16(data); break;
    }
    record[0] = 0;
  }
  restoreTMR(lock);
}

void take_node(int n) {
  const int end = n + 1 < kNodes ? kFirst[n + 1] : kNodeMessages;
  for (int k = kFirst[n]; k < end; ++k) take_record(k);
}

std::int32_t low_half(std::int32_t word) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) & 0xFFFF); }
std::int32_t high_half(std::int32_t word) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) >> 16); }

// Four halves of a message's two words into four channel inputs from `first`.
template <std::size_t N>
void four_halves(int node, int message, const RuntimePins<AppWriter<VarType::Int>, N>& to, int first) {
  const int k = kFirst[node] + message - 1;
  *to[first] = low_half(*rx_word1[k]);
  *to[first + 1] = high_half(*rx_word1[k]);
  const std::int32_t second = *rx_word2[static_cast<std::size_t>(kLongOf[k])];
  *to[first + 2] = low_half(second);
  *to[first + 3] = high_half(second);
}

bool gate(std::int32_t count, std::int32_t low, std::int32_t high) { return count >= low && count <= high; }
bool gate20() { return gate(R20_frame_count, 1, 4); }
bool gate40() { return gate(R40_frame_count, 5, 8); }
bool gate80() { return gate(R80_frame_count, 13, 16); }

void distribute_aio(int node, const RuntimePins<AppWriter<VarType::Int>, 2>& ao,
                    const RuntimePins<AppWriter<VarType::Int>, 8>& ai) {
  if (!gate20()) return;
  const std::int32_t first = *rx_word1[kFirst[node]];
  *ao[0] = low_half(first);
  *ao[1] = high_half(first);
  four_halves(node, 2, ai, 0);
  four_halves(node, 3, ai, 4);
}

}  // namespace

void net_b_unpack() {
  take_node(0);
  distribute_aio(0, ko1_ao, ko1_ai);
  take_node(1);
  distribute_aio(1, ko2_ao, ko2_ai);
  take_node(2);
  if (gate80()) {
    four_halves(2, 1, rtd, 0);
    four_halves(2, 2, rtd, 4);
  }
  take_node(3);
  if (gate20())
    for (std::size_t i = 0; i < bin.size(); ++i) *bin[i] = *rx_word1[kFirst[3]];
  take_node(4);
  if (gate40())
    for (int k = 0; k < 16; ++k)
      *bout[k] = static_cast<std::int32_t>((static_cast<std::uint32_t>(*rx_word1[kFirst[4]]) >> k) & 1u);
}
