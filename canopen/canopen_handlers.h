// The services the dispatcher hands frames to: heartbeat consumer, SYNC and TIME
// reception (canopen_nmt.cpp), the SDO server and its reply capture
// (canopen_sdo.cpp), and the PDO engine (canopen_pdo.cpp).
#pragma once
#include <cstdint>

#include "canopen/canopen.h"

// Dictionary position of the first COB-ID table entry with this COB-ID and kind;
// 0xFFFF when there is none (linear search, first match first).
std::uint16_t GetIndexFromPdoIdTable(const PdoIdEntry* table, std::uint32_t cob_id, std::uint16_t kind,
                                     std::uint16_t entries);

// PDO start-up of the port (default COB-IDs, cleared slots, SYNC counters).
void InitializePdos(CanOpenImage* image);
// Stores receive PDO number pdo (from 1) from the frame's eight data bytes.
void ProcessReceivedPdo(CanOpenImage* image, RxPdoBufferArray* slots, std::uint16_t pdo, const std::uint8_t* data);
// SYNC: the synchronous PDO steps, only while operational.
void ProcessSyncReceive(CanOpenImage* image);
// TIME object received.
void ProcessTimeReceive(CanOpenImage* image, const std::uint8_t* data);
// Heartbeat or boot-up of another node: counted in the monitored-node records.
void ProcessSlaveNmtErrorContrlMsg(CanOpenImage* image, std::uint16_t cob_id, const std::uint8_t* data);
// SDO request addressed to this device; always answers one reply.
void ProcessDefaultSdo(CanOpenImage* image, const std::uint8_t* data);
// Reply of another device to one of the application's SDO requests.
void ProcessServerResponseSdo(CanOpenImage* image, const std::uint8_t* data, std::uint16_t cob_id);
