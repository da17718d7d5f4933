#include "executive/net_b_unpack.h"

#include <cstdint>
#include <string>

#include "executive/exec_pins.h"
#include "executive/exec_seams.h"
#include "executive/master_clock.h"
#include "platform/byte_order.h"
#include "platform/ztosproc.h"

namespace {

constexpr int kNodes = 5;
constexpr int kMessages = 3;

// Received flag and raw words of one node block, per message.
struct NodeCells {
  std::int32_t* flag[kMessages];
  std::int32_t* word[kMessages][2];
};

struct Message {
  int record;
  int message;  // 1-based
  int bytes;
};

struct NodeRow {
  const char* block;
  Message messages[kMessages];
  int count;
};

const NodeRow kNodeRows[kNodes] = {
    {"CNFG_CAN2.KO_NODE1_AIO", {{3, 1, 4}, {1, 2, 8}, {2, 3, 8}}, 3},
    {"CNFG_CAN2.KO_NODE2_AIO", {{7, 1, 4}, {5, 2, 8}, {6, 3, 8}}, 3},
    {"CNFG_CAN2.KO_NODE3_RTD_8C", {{9, 1, 8}, {10, 2, 8}, {}}, 2},
    {"CNFG_CAN2.KO_NODE4_BI", {{11, 1, 3}, {}, {}}, 1},
    {"CNFG_CAN2.KO_NODE5_BO", {{12, 1, 2}, {}, {}}, 1},
};

// Channel inputs fed by the nodes.
struct ChannelCells {
  std::int32_t* aio_out[2][2];  // node 1/2: AO_1, AO_2 readback
  std::int32_t* aio_in[2][8];   // node 1/2: AI_1 ... AI_8
  std::int32_t* rtd[8];
  std::int32_t* bin[16];
  std::int32_t* bout[16];
};

struct OwnCells {
  std::int32_t flags[kNodes][kMessages];
  std::int32_t words[kNodes][kMessages][2];
  std::int32_t aio_out[2][2], aio_in[2][8], rtd[8], bin[16], bout[16];
} own;

NodeCells nodes[kNodes];
ChannelCells channels;

bool gates_bound = false;

void bind_own_cells() {
  for (int n = 0; n < kNodes; ++n)
    for (int m = 0; m < kMessages; ++m) {
      nodes[n].flag[m] = &own.flags[n][m];
      nodes[n].word[m][0] = &own.words[n][m][0];
      nodes[n].word[m][1] = &own.words[n][m][1];
    }
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 2; ++i) channels.aio_out[k][i] = &own.aio_out[k][i];
    for (int i = 0; i < 8; ++i) channels.aio_in[k][i] = &own.aio_in[k][i];
  }
  for (int i = 0; i < 8; ++i) channels.rtd[i] = &own.rtd[i];
  for (int i = 0; i < 16; ++i) channels.bin[i] = &own.bin[i];
  for (int i = 0; i < 16; ++i) channels.bout[i] = &own.bout[i];
  gates_bound = true;
}

std::int32_t* int_cell(const std::string& name, std::int32_t* own_cell) {
  return static_cast<std::int32_t*>(bind_app_cell(name, VarType::Int, own_cell));
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void take_record(const Message& m, NodeCells& cells) {
  std::uint8_t* record = exec_can_io.RxPdoBufferB + m.record * kRxPdoRecordBytes;
  const std::uint8_t* data = record + 1;
  const int i = m.message - 1;
  std::int32_t lock = 0;
  disableTMR(&lock);
  if (record[0] == 1) {
    *cells.flag[i] = 1;
    switch (m.bytes) {
      case 8:
        *cells.word[i][0] = static_cast<std::int32_t>(le_get32(data));
        *cells.word[i][1] = static_cast<std::int32_t>(le_get32(data + 4));
        break;
      case 4: *cells.word[i][0] = static_cast<std::int32_t>(le_get32(data)); break;
      case 3: *cells.word[i][0] = data[0] + 256 * data[1] + 65536 * data[2]; break;
      default: *cells.word[i][0] = le_get16(data); break;
    }
    record[0] = 0;
  }
  restoreTMR(lock);
}

void take_node(int n) {
  for (int k = 0; k < kNodeRows[n].count; ++k) take_record(kNodeRows[n].messages[k], nodes[n]);
}

std::int32_t low_half(const std::int32_t* word) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(*word) & 0xFFFF); }
std::int32_t high_half(const std::int32_t* word) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(*word) >> 16); }

// Four halves of a message's two words into four channel inputs.
void four_halves(const NodeCells& node, int message, std::int32_t* const* to) {
  const int i = message - 1;
  *to[0] = low_half(node.word[i][0]);
  *to[1] = high_half(node.word[i][0]);
  *to[2] = low_half(node.word[i][1]);
  *to[3] = high_half(node.word[i][1]);
}

bool gate(std::int32_t count, std::int32_t low, std::int32_t high) { return count >= low && count <= high; }
bool gate20() { return gate(R20_frame_count, 1, 4); }
bool gate40() { return gate(R40_frame_count, 5, 8); }
bool gate80() { return gate(R80_frame_count, 13, 16); }

void distribute_aio(int k) {
  if (!gate20()) return;
  const NodeCells& node = nodes[k];
  *channels.aio_out[k][0] = low_half(node.word[0][0]);
  *channels.aio_out[k][1] = high_half(node.word[0][0]);
  four_halves(node, 2, &channels.aio_in[k][0]);
  four_halves(node, 3, &channels.aio_in[k][4]);
}

}  // namespace

void bind_unpack_pins() {
  bind_own_cells();
  for (int n = 0; n < kNodes; ++n)
    for (int m = 0; m < kMessages; ++m) {
      const std::string block = std::string(kNodeRows[n].block) + ".";
      const std::string msg = std::to_string(m + 1);
      nodes[n].flag[m] = static_cast<std::int32_t*>(
          bind_app_cell(block + "RX_FLAG_" + msg, VarType::Bool, &own.flags[n][m]));
      nodes[n].word[m][0] = int_cell(block + "RX_" + msg + "_1", &own.words[n][m][0]);
      nodes[n].word[m][1] = int_cell(block + "RX_" + msg + "_2", &own.words[n][m][1]);
    }
  for (int k = 0; k < 2; ++k) {
    const std::string sheet = k == 0 ? "KO1_AIO." : "KO2_AIO.";
    for (int i = 0; i < 2; ++i)
      channels.aio_out[k][i] = int_cell(sheet + "AO_" + std::to_string(i + 1) + ".READBACK", &own.aio_out[k][i]);
    for (int i = 0; i < 8; ++i)
      channels.aio_in[k][i] = int_cell(sheet + "AI_" + std::to_string(i + 1) + ".RAW_IN", &own.aio_in[k][i]);
  }
  for (int i = 0; i < 8; ++i)
    channels.rtd[i] = int_cell("KO3_RTD.RTD_" + std::to_string(i + 1) + ".RAW_IN", &own.rtd[i]);
  for (int i = 0; i < 16; ++i) {
    channels.bin[i] = int_cell("KO4_BI.BIN_" + two_digits(i + 1) + ".RAW_IN", &own.bin[i]);
    channels.bout[i] = int_cell("KO5_BO.BOUT_" + two_digits(i + 1) + ".READBACK", &own.bout[i]);
  }
}

void net_b_unpack() {
  if (!gates_bound) bind_own_cells();
  take_node(0);
  distribute_aio(0);
  take_node(1);
  distribute_aio(1);
  take_node(2);
  if (gate80()) {
    four_halves(nodes[2], 1, &channels.rtd[0]);
    four_halves(nodes[2], 2, &channels.rtd[4]);
  }
  take_node(3);
  if (gate20())
    for (std::int32_t* bin : channels.bin) *bin = *nodes[3].word[0][0];
  take_node(4);
  if (gate40())
    for (int k = 0; k < 16; ++k)
      *channels.bout[k] = static_cast<std::int32_t>((static_cast<std::uint32_t>(*nodes[4].word[0][0]) >> k) & 1u);
}
