// The SDO client with which the controller configures and reads its distributed
// I/O nodes: expedited upload and download, segmented upload, and abort.
//
// Each transfer is a polled step function: the first call sends the request, later
// calls look at the reply that the port's reply capture stored in the node's reply
// buffer, until the transfer ends or the node's millisecond counter passes 2000.
// All state of a transfer sits in the node's status word.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"
#include "executive/app_types.h"

// One configuration channel of a node: the channel's value (null when the
// channel takes no configuration), its result word (4-bit field per
// configuration object) and its fault flag.
struct KPlusChanVars {
  const void* Value;
  std::uint32_t* Result;
  const std::int32_t* Fault;
};

// The record of one distributed I/O node: the addresses of the node's
// variables (never the variables themselves, so the start-up machine may work
// on a copy). The SDO client uses the first four fields; the node start-up
// (kplus_node.h) the rest.
struct KPlusNodeRecord {
  SdoParameterRecord* Client_Sdo;       // client-to-server COB-ID and reply buffer
  NmtErrCntrlRecord* Nmt_Err_Cntrl;     // heartbeat and boot-up counts
  std::int32_t* Sdo_Timer;              // ms; +20 per 20 ms pass, 0 at every request
  std::uint32_t* Node_Status;           // status word (bits below)
  const std::int32_t* Node_Msg_Info[3] = {};   // expected interval (ms) of messages 1-3
  const std::int32_t* Node_Tx_Msg_Info = nullptr;  // period (ms) of the node's output message
  std::int32_t* VENDOR_ID = nullptr;
  std::int32_t* PART_NUM = nullptr;
  std::int32_t* REV_NUM = nullptr;
  std::int32_t* SERIAL_NUM = nullptr;
  std::uint32_t* Serial_Num_Tmp = nullptr;  // serial number read right after the reset
  std::int32_t* NODE_FUNC = nullptr;        // function code as read
  std::uint32_t* Cnfg_Sdo_Stat = nullptr;   // result words (4-bit fields)
  std::uint32_t* Id_Sdo_Stat = nullptr;
  std::uint32_t* Msg_Sdo_Stat = nullptr;
  const std::int32_t* NODE_ID = nullptr;    // low byte used
  const std::uint32_t* const* Chan_Config_Data = nullptr;  // channel-major: (c - 1) * n + j
  const KPlusChanVars* Chan_Vars = nullptr;
  const std::uint32_t* Sync_Rate = nullptr;  // communication cycle period, us
  Text40* SW_VER = nullptr;
  Text40* DEVICE_NM = nullptr;
  std::int32_t* CFG_FAULT = nullptr;
  std::int32_t* ID_FAULT = nullptr;
  std::uint32_t Node_Func_Code = 0;  // the function code the node must report
  std::uint8_t Chan_Total = 0;       // channels of the node
  std::int32_t* Chan_Count = nullptr;           // channel being configured, 1 ... Chan_Total
  std::int32_t* Chan_Cnfg_Sdo_Count = nullptr;  // configuration object being written
  std::int32_t* This_Port = nullptr;            // port byte as read
  std::int32_t* Node_Diag = nullptr;            // error register as read
  std::int32_t* Current_SDO = nullptr;          // the step
  std::int32_t* Node_Temp = nullptr;            // temperature byte as read
};

// Bits of the status word used by the client.
inline constexpr std::uint32_t KPLUS_SEGMENT_COUNT_MASK = 0x000000FFu;  // segments received
inline constexpr int KPLUS_PORT_SHIFT = 16;                             // bits 16-22: CAN port
inline constexpr std::uint32_t KPLUS_PORT_MASK = 0x7Fu;
inline constexpr std::uint32_t KPLUS_TOGGLE = 1u << 26;         // toggle of the next segment request
inline constexpr std::uint32_t KPLUS_SEGMENT_PHASE = 1u << 27;  // segmented upload past its initiate
inline constexpr std::uint32_t KPLUS_OUTSTANDING = 1u << 28;    // request sent, reply awaited

// Results of the transfer functions.
inline constexpr int SDO_CLIENT_BUSY = 1;
inline constexpr int SDO_CLIENT_TIMED_OUT = 2;
inline constexpr int SDO_CLIENT_ABORTED = 3;
inline constexpr int SDO_CLIENT_DONE = 4;
inline constexpr int SDO_CLIENT_SEGMENTED = 5;
inline constexpr int SDO_CLIENT_SEGMENT = 6;

// Milliseconds a transfer waits for its reply.
inline constexpr std::int32_t SDO_CLIENT_TIMEOUT_MS = 2000;
// Abort code the client sends for a segment with the wrong toggle.
inline constexpr std::uint32_t SDO_CLIENT_TOGGLE_ABORT = 0x05040000u;

// Reads an object of up to four bytes; the reply's eight bytes land in the frame.
int CO_K_PLUS_ExpeditedUpload(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                              std::uint8_t sub_index, std::uint8_t size, CanFrame* frame);
// Writes the frame's data bytes 4-7 (size 0-4 of them); the reply lands in the frame.
int CO_K_PLUS_ExpeditedDownload(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                                std::uint8_t sub_index, std::uint8_t size, CanFrame* frame);
// Reads an object segment by segment: 5 once the node accepted, then 6 per segment
// and 4 for the last; each segment's reply lands in the frame. The caller leaves the
// segment phase (clears it, the toggle and the segment count) after 2, 3 or 4.
int CO_K_PLUS_SegmentedUpload(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                              std::uint8_t sub_index, CanFrame* frame);
// Sends an abort with the frame's data bytes 4-7 as the abort code; answers 4.
int CO_K_PLUS_Abort_Sdo(KPlusNodeRecord* node, std::uint8_t index_lo, std::uint8_t index_hi,
                        std::uint8_t sub_index, CanFrame* frame);
