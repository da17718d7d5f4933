// The block port: what the blocks and the application's sheets need from the
// runtime (board drivers, the service protocol, the event log, the CANopen
// stack, the value-log process). The application includes no runtime folder,
// so every field is a plain function or word address; the loader fills the
// whole port once, before the start, in one function written with designated
// initializers, and the start fails on any hook it left empty (port_unbound).
//
// Without the loader (the tests) the port holds stand-ins, noted beside each
// part: they do nothing, read zeros and keep records of their own.
// block_port_reset() puts every part back to them.
#pragma once
#include <cstdint>

#include "executive/app_types.h"  // TimerValue
#include "executive/nv_mem_log_cells.h"

// ---- the board's analog inputs (AI_VANTA) ----

// The loop-power switch of one input and the board calibration record (gain of
// pair k at word 2k, offset at word 2k+1, f32 bits). Stand-ins: switch nothing;
// no record, which reads gain 1, offset 0 for every pair.
struct AiBoardCalls {
  void (*SetLoopPower)(std::int32_t input, std::int32_t type);
  const std::uint32_t* cal_data;  // null: gain 1, offset 0 for every pair
};

// ---- the board's analog outputs (AO_VANTA) ----

// Readbacks of one output record after the driver's conversion and check.
struct BoardAoReadbacks {
  float filt_src_ma = 0.0f;  // FiltSrcRbMa
  float filt_rtn_ma = 0.0f;  // FiltRtnRbMa
  std::uint32_t source_err = 0;  // SourceRbErr
  std::uint32_t return_err = 0;  // ReturnRbErr
};

// The board driver calls of the output blocks (channel 0..5 = output 1..6).
// Stand-ins: zero readbacks, the identity calibration pair, nothing stored.
struct BoardAoDriver {
  void (*CalcVantaSrcRetReadback)(std::int32_t channel);
  void (*CheckVantaSrcRetReadbackFaults)(std::int32_t channel);
  void (*Readbacks)(std::int32_t channel, BoardAoReadbacks* out);
  // MaDemand and MaDemandwDither := ma, Shutdown := shutdown.
  void (*SetDemand)(std::int32_t channel, float ma, std::uint32_t shutdown);
  // Gain and offset of calibration pair `pair`.
  void (*CalPair)(std::int32_t pair, float* gain, float* offset);
};

// ---- the board's actuator outputs (ACT_VANTA) ----

// The driver calls and record fields of the board actuator blocks (channel 6
// and 7 = actuator 1 and 2). Readbacks as for the analog outputs. Stand-ins:
// zero readbacks, nothing stored.
struct BoardActDriver {
  void (*CalcVantaSrcRetReadback)(std::int32_t channel);
  void (*CheckVantaSrcRetReadbackFaults)(std::int32_t channel);
  void (*Readbacks)(std::int32_t channel, BoardAoReadbacks* out);
  // Command := stage (output stage of the record).
  void (*SetCommand)(std::int32_t channel, std::uint16_t stage);
  // MaDemand, SlopeMaBits, Dither and Shutdown of the record.
  void (*SetDemand)(std::int32_t channel, float ma, float slope, float dither, std::uint32_t shutdown);
  void (*CalcVantaActOutput)(std::int32_t channel);
};

// ---- the board's discrete inputs (BI_VANTA) ----

// Where the board driver keeps its edge latches (bit n for input n) and
// stamps. Stand-ins: latch words of their own that nothing sets, so no edge is
// ever seen, and zero stamps.
struct BoardEdgeLatches {
  std::uint32_t* lo_latch;
  std::uint32_t* hi_latch;
  const TimerValue* lo_stamps;  // 20 entries, one per input
  const TimerValue* hi_stamps;
};

// ---- the front panel (KEYPAD_T92) ----

// Stand-ins: do nothing, read zeros, no key table.
struct KeypadCalls {
  void (*SetVantaDisplayBrightness)(std::int32_t percent);
  float (*YVReadBacklightPercent)();
  std::int32_t (*GetBacklightFault)();
  // Writes 1 (pressed) or 0 to each word the table points to.
  void (*ReadKeypad)(std::int32_t* const* table);
  void (*ResetVantaEstop)(std::int32_t on);
  // The board's table of raw key words, in its key-map order; null: the block
  // keeps a table of its own.
  std::int32_t** vantaKeypad;
};

// ---- the latched lists' events ----

// Where a latched list hands its events: (time, text) copied when called.
// Stand-in: drops them.
using LatchEventSink = void (*)(const TimerValue* time, const char* text);

// ---- the service protocol's sessions (TARNWICK of IFACE_MODE) ----

// One session record as the mirror sees it; peer is the IPv4 address with its
// first octet in the most significant byte.
struct ServiceSessionView {
  std::uint8_t in_use;
  std::uint32_t peer;
  std::uint8_t token_state;
  std::uint8_t level;
  std::uint8_t error;
};

// Stand-ins: eight free records, no identifiers, identifiers of 0 bytes.
struct ServiceSessionCalls {
  // Record n (0 ... 7) field by field.
  void (*session)(int n, ServiceSessionView* out);
  // The control and configuration identifiers (texts of *id_bytes bytes; null
  // while there is none).
  const char* (*control_id)();
  const char* (*config_id)();
  const int* id_bytes;
};

// ---- the board's speed channels (VANTA_TSS) ----

// The driver record of one channel, laid out as the board keeps it.
struct TssRecord {
  float SpeedHz;
  float DerivHzPerSec;
  float MaxSpeedHz;
  float SlewPctPerSec;
  std::uint32_t StatusBits;
  std::uint32_t TeethPerCapture;
  std::int32_t SpeedTauMs;
  std::int32_t DerivTauMs;
  std::uint32_t SensorType;
  std::uint32_t Mpu10k;
  std::uint32_t OpenWire;
  std::uint16_t ToothCount;
};

// Stand-ins: two records of their own, nothing done, phase 0.
struct TssCalls {
  TssRecord* records;  // two, channel 0 first
  void (*ConfigVantaTss)(std::int32_t channel);
  void (*RunVantaTss)(std::int32_t channel);
  void (*ReadToothCount)(std::int32_t channel);
  float (*ReadVantaSpeedPhase)(std::int32_t channel);
  void (*SetOpenWireTest)(std::int32_t channel, std::int32_t on);
};

// ---- the CAN networks (network and port-status blocks, device links) ----

// What the network block reads of a port's image.
struct CanPortView {
  std::uint16_t BaudRate = 0;  // kbit/s
  std::uint8_t NmtState = 0;
  std::uint16_t Errors = 0;
  std::uint8_t BusOff = 0;
  std::uint16_t RxOverFlowCounter = 0;
  std::uint16_t TxOverFlowCounter = 0;
  std::uint8_t RxStatusFlags = 0;
  std::uint8_t TxStatusFlags = 0;
};

// The stack calls of the network blocks. A port's image is the first whose
// controller is the port, else the first image. Stand-ins: do nothing, read
// zeros.
struct CanNetworkStack {
  void (*GoOperational)(int port);
  void (*NodeGoOperational)(int port, std::uint8_t node_id);
  void (*ProcessTimers)(int port);
  void (*ReadImage)(int port, CanPortView* view);
  // Frame and data-byte counters (NumIrq, NumBytes), read together under the
  // interrupt lock.
  void (*ReadTraffic)(int port, std::uint16_t* frames, std::uint16_t* bytes);
  // Frames received from the bus (RxMsgCount).
  std::uint16_t (*RxMsgCount)(int port);
  // Received PDO `slot` (from 0) of the port: answers its new-data flag and,
  // when it is set, clears it and copies the eight data bytes, all under the
  // interrupt lock.
  bool (*TakeRxPdo)(int port, int slot, std::uint8_t* data);
};

// ---- the positioners of network A (QKT device blocks) ----

// Stand-ins: nothing received, private transmit records, nothing sent.
struct QktNodeStack {
  // Received PDO `slot` (0-15) of network A: answers its new-data flag and,
  // when it is set, clears it and copies the eight data bytes, all under the
  // interrupt lock.
  bool (*TakeRxPdo)(int slot, std::uint8_t* data);
  // The first eight bytes (the data bytes) of transmit record `pdo - 1` of
  // network A.
  std::uint8_t* (*TxData)(int pdo);
  // Sends TPDO `pdo` of network A with `length` data bytes from its record.
  int (*SendPdoNow)(int pdo, int length);
};

// ---- the network C device links' SDO reads (device messages of links/) ----

// Stand-ins: send nothing, take no reply.
struct DeviceSdoStack {
  // Sends the eight request bytes to `cob_id` on the port at once.
  void (*Send)(int port, std::uint32_t cob_id, const std::uint8_t* data);
  // Client SDO channel `channel` (from 0) of the port: answers whether a reply
  // came and, when one did, clears the reply flag and copies the eight reply
  // bytes, all under the interrupt lock.
  bool (*TakeReply)(int port, int channel, std::uint8_t* data);
};

// ---- the condition monitor's value log (NV_MEM_LOG of COND_MON) ----

// Called by the block's initialisation, before the start gate opens, with its
// cells (executive/nv_mem_log_cells.h). Stand-in: nobody takes them.
using NvMemLogBind = void (*)(const NvMemLogCells& cells);

struct BlockPort {
  AiBoardCalls analog_in;
  BoardAoDriver analog_out;
  BoardActDriver actuators;
  BoardEdgeLatches edge_latches;
  KeypadCalls keypad;
  LatchEventSink latch_events;
  ServiceSessionCalls sessions;
  TssCalls speed_channels;
  CanNetworkStack can_network;
  QktNodeStack positioners;
  DeviceSdoStack device_sdo;
  NvMemLogBind nv_mem_log;
};

extern BlockPort block_port;
// Every part back to its stand-ins (and the stand-ins' own records cleared).
void block_port_reset();
