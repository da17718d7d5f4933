// The orchestrator's dispatcher: the port's start-up (each service's start-up in
// turn), the routing of received frames by the port's NMT state and the frame's
// COB-ID to the service that processes them, and the change of a PDO's COB-ID
// through the port's own SDO server.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"

// Start-up of the port: NMT state 0, the PDO start-up, then the NMT start-up
// (boot-up message, pre-operational).
void CanOpenStartUp(CanOpenImage* image);

enum class CanOpenRoute {
  Ignore,
  StartUp,    // NMT start-up (state 0); the frame itself is dropped
  Nmt,        // NMT command, COB-ID 0
  Sync,       // 0x80
  Time,       // 0x100
  SdoServer,  // 0x600 + own node id
  SdoReply,   // 0x580-0x5FF: reply to one of the application's SDO requests
  Heartbeat,  // heartbeat or boot-up of another node
  RxPdo,      // candidate receive PDO (operational only)
};

// Where a frame with this COB-ID goes in this NMT state.
CanOpenRoute CanOpenRouteFrame(std::uint8_t nmt_state, std::uint8_t node_id, std::uint16_t cob_id);

// Receive PDO number of a COB-ID: the first receive entry of the COB-ID table whose
// dictionary entry is a receive-PDO communication index 0x1400-0x15FE gives
// index - 0x13FF; 0 when there is none.
std::uint16_t CanOpenRxPdoNumber(const CanOpenImage* image, std::uint16_t cob_id);

// Dispatches one received frame of an open port.
void CanOpenGenRxProcessor(int port, const CanFrame* frame);

// Changes PDO k's COB-ID (direction 0 receive, else transmit) with two expedited
// SDO downloads fed to the port's own dispatcher: first with bit 31 set, then
// cleared. The SDO server accepts them only in pre-operational.
void CanOpenChangeCobId(int port, std::uint8_t node_id, std::uint16_t pdo, int direction, std::uint32_t cob_id);
