// The node status block KO_NODE_STATUS: the application's side of one
// distributed I/O node of network B (port 1). It takes the node id and scan
// rate over, starts the node's (re)initialisation, answers the rest steps of
// the node's start-up machine (boot-up, duplicate and port checks), asks the
// machine once a second for the node's error register (and, on node 1 when
// enabled, its temperature), supervises every message the node sends, and
// packs and sends the node's output message.
//
// The node record's variables are cells of the block: the start-up machine of
// the stack and the chassis thread reach them by name (inputs the block also
// writes, so that one runtime writer may share them). The block itself reaches
// the stack only through KoNodeStack, which the loader points at it.
#pragma once
#include <cstdint>

#include "blocks/block_support.h"

// Bits of a node's status word.
inline constexpr std::uint32_t KO_FINISHED = 1u << 31;     // start-up finished
inline constexpr std::uint32_t KO_REINIT = 1u << 30;       // re-initialise request (network reset)
inline constexpr std::uint32_t KO_START = 1u << 29;        // start request
inline constexpr std::uint32_t KO_OUTSTANDING = 1u << 28;  // request outstanding
inline constexpr std::uint32_t KO_FAILED = 1u << 25;       // a transfer of the call failed
inline constexpr std::uint32_t KO_BUSY = 1u << 24;         // a transfer of this node is in progress
inline constexpr std::uint32_t KO_RETRY = 1u << 23;        // one retry allowed per item

// What the node blocks use of the stack. Nodes are numbered 0-4 (nodes 1-5).
struct KoNodeStack {
  // Sends TPDO `pdo` of port `port` with `length` data bytes from its area.
  int (*SendPdoNow)(int port, int pdo, int length);
  // The 28-byte transmit area of TPDO `pdo` (1-3) of network B.
  std::uint8_t* (*TxArea)(int pdo);
  // Boot-up count of the node's monitored-node record.
  std::uint8_t* (*BootUpCount)(int node);
  // Reply count (first byte) of the node's client SDO reply buffer.
  std::uint8_t* (*ReplyCount)(int node);
};
extern KoNodeStack ko_node_stack;
// Back to the stand-ins (private buffers, nothing sent).
void ko_node_stack_reset();

// The RTD node's channel set-up words, channel-major: the sensor word and the
// unit word of channels 1-8. The unit words are 0x002D0000 (degree Celsius)
// from start; the sensor words are rebuilt from the channel settings at each
// (re)initialisation of node 3, right before its start-up machine sends them.
extern std::uint32_t ko3_rtd_setup_words[16];

// The five instances differ in these.
struct KoNodeKind {
  int messages;   // 1-3
  int words[3];   // data words per message (1 or 2)
  int activity;   // message (0-based) that decides ACTIVE
  int tpdo;       // output message TPDO (0: none)
  int tx_length;  // its data bytes
  bool temperature;
  std::uint32_t start_status;  // status word at start: finished, port 1, objects per channel
};
inline constexpr std::uint32_t kKoStartStatus = KO_FINISHED | (1u << 16);
inline constexpr KoNodeKind kKoNodeKinds[5] = {
    {3, {1, 2, 2}, 1, 1, 5, true, kKoStartStatus},
    {3, {1, 2, 2}, 1, 2, 5, false, kKoStartStatus},
    {2, {2, 2, 0}, 0, 0, 0, false, kKoStartStatus | (2u << 13)},
    {1, {1, 0, 0}, 0, 0, 0, false, kKoStartStatus},
    {1, {1, 0, 0}, 0, 3, 3, false, kKoStartStatus},
};

inline constexpr std::int32_t KO_NONE_YET = 0x7FFFFFFF;
inline constexpr float KO_LOST_RATE = 1.0e38f;

// Node N (1-5). Every instance has the pins of its own messages only.
template <int N> struct KoNodeStatus {
  static constexpr const char* type_name = "KO_NODE_STATUS";
  static constexpr const KoNodeKind& kind = kKoNodeKinds[N - 1];
  static constexpr int M = kind.messages;

  // Settings and inputs.
  PinI NODE_ID, HT_SCAN_RT;
  PinB INIT_PERM, NODE_T_EN;
  PinB KO_RST, INIT_OS, ENABLE, NTW_USED;
  PinI AO_1, AO_2;  // node output words (analog nodes)
  PinB BOUT[16];    // relay commands (relay node)
  // Outputs.
  PinB ACTIVE, COMM_FLT_1, COMM_FLT_2, NODE_FLT, NODE_T_ALM;
  PinI NODE_TEMP;
  PinB NEW_MSG[M];
  PinR MSG_RATE[M];
  PinI LAST_MSG[M], DBS_P1[M], DBS_P2[M];
  // Identity, texts and verdicts (written by the start-up machine too).
  PinB CFG_FAULT, ID_FAULT;
  PinI VENDOR_ID, PART_NUM, REV_NUM, SERIAL_NUM, NODE_FUNC;
  PinC DEVICE_NM, SW_VER;
  // Shared with the network-B unpack: received flags and data words.
  PinB RX_FLAG[M];
  PinI RX_1[M], RX_2[M];
  // Shared with the chassis thread.
  PinB COMM_LOST, STARTED, GO_OP_DONE, ENA_SEEN;
  PinI SDO_SLIP, PDO_SLIP[M];
  // The node record's variables.
  PinI SDO_TIMER, REC_NODE_ID, SCAN_RATE;
  PinU NODE_STATUS, SERIAL_TMP, CNFG_STAT, ID_STAT, MSG_STAT;
  PinI CHAN_COUNT, CHAN_SDO_COUNT, THIS_PORT, NODE_DIAG, CURRENT_SDO, NODE_TEMP_RAW;
  // Working state of the block.
  PinB RST_SEEN, INIT_SEEN;
  PinI SINCE[M], SLIP_T[M];
  PinR FILT[M];
  PinI DIAG_T, TEMP_T, TX_T;
  PinI BOOT_SUB;  // boot-up check: 0, 1 (second reset made) or 2 (passed)

  void pins(PinList& p);
  void init();
  void pass();

 private:
  std::uint32_t& status() const { return *NODE_STATUS; }
  bool finished() const { return (status() & KO_FINISHED) != 0; }
  void reinitialise();
  void fault_reset();
  void periodic_reads();
  void supervise(int k);
  void startup_checks(std::uint8_t* boot, std::uint8_t* reply);
  void output_message();
};

// Pin names of message k (0-based).
struct KoMessagePinNames {
  const char* new_msg;
  const char* rate;
  const char* last;
  const char* p1;
  const char* p2;
  const char* rx_flag;
  const char* rx_1;
  const char* rx_2;
  const char* since;
  const char* slip_t;
  const char* filt;
  const char* pdo_slip;
};
inline constexpr KoMessagePinNames kKoMessagePins[3] = {
    {"NEW_MSG_1", "MSG_1_RATE", "LAST_MSG_1", "DBS_M1_P1", "DBS_M1_P2", "RX_FLAG_1", "RX_1_1", "RX_1_2", "SINCE_1",
     "SLIP_T_1", "FILT_1", "PDO_SLIP_1"},
    {"NEW_MSG_2", "MSG_2_RATE", "LAST_MSG_2", "DBS_M2_P1", "DBS_M2_P2", "RX_FLAG_2", "RX_2_1", "RX_2_2", "SINCE_2",
     "SLIP_T_2", "FILT_2", "PDO_SLIP_2"},
    {"NEW_MSG_3", "MSG_3_RATE", "LAST_MSG_3", "DBS_M3_P1", "DBS_M3_P2", "RX_FLAG_3", "RX_3_1", "RX_3_2", "SINCE_3",
     "SLIP_T_3", "FILT_3", "PDO_SLIP_3"},
};
inline constexpr const char* kKoBoutPins[16] = {"BOUT_01", "BOUT_02", "BOUT_03", "BOUT_04", "BOUT_05", "BOUT_06",
                                                "BOUT_07", "BOUT_08", "BOUT_09", "BOUT_10", "BOUT_11", "BOUT_12",
                                                "BOUT_13", "BOUT_14", "BOUT_15", "BOUT_16"};

extern template struct KoNodeStatus<1>;
extern template struct KoNodeStatus<2>;
extern template struct KoNodeStatus<3>;
extern template struct KoNodeStatus<4>;
extern template struct KoNodeStatus<5>;
