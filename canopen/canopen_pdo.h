// The PDO engine: default COB-IDs at start-up, storing received PDOs at once or at
// the next SYNC, sending transmit PDOs on SYNC or on the application's demand, and
// the port's COB-ID table.
//
// Every PDO maps its data onto variables of the port's dictionary; on the wire the
// variables are little-endian: unsigned 8 takes one byte, unsigned 16 two, unsigned
// 32 four, and a variable of any other type takes none. PDO k (from 1) has its
// communication record at the dictionary position of the range start + k - 1.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"

// Sends transmit PDO k now; a non-zero length replaces the length of its mapping
// (at most 8). -1 for an unknown or closed port; 0 without sending when the PDO is
// absent or invalid (COB-ID bit 31) or the port is not operational; else 0.
int CanOpenSendPdoNow(int port, std::uint16_t pdo, std::uint16_t length);

// PDO start-up of the port (default COB-IDs, cleared slots, SYNC counters).
void InitializePdos(CanOpenImage* image);
// Stores receive PDO number pdo (from 1) from the frame's eight data bytes.
void ProcessReceivedPdo(CanOpenImage* image, RxPdoBufferArray* slots, std::uint16_t pdo, const std::uint8_t* data);

// Dictionary position of the first COB-ID table entry with this COB-ID and kind;
// 0xFFFF when there is none (linear search, first match first).
std::uint16_t GetIndexFromPdoIdTable(const PdoIdEntry* table, std::uint32_t cob_id, std::uint16_t kind,
                                     std::uint16_t entries);
// Sorts a COB-ID table ascending by its unsigned COB-IDs.
void can_sort(std::uint16_t entries, PdoIdEntry* table);
// Like GetIndexFromPdoIdTable, from the entry at the cursor on; the cursor is left
// behind the match (or at the end), so repeated calls visit every match.
std::uint16_t GetSameIndexFromPdoIdTable(std::uint16_t* cursor, const PdoIdEntry* table, std::uint32_t cob_id,
                                         std::uint16_t kind, std::uint16_t entries);

// The three SYNC steps of an operational port, in this order.
void UpdateReceivedSyncPdoData(CanOpenImage* image);
void DecrementSyncReceivePdoTimers(CanOpenImage* image);
void ProcessSyncTransmitPdos(CanOpenImage* image);

// Builds transmit PDO k from its mapped variables and sends it.
void SendPdo(CanOpenImage* image, std::uint16_t pdo);
// Sends transmit PDO k when it is sent on remote request (types 252 and 253).
void ProcessReadPdo(CanOpenImage* image, std::uint16_t pdo);
// Makes PDOs 1-4 of both directions valid / every PDO from 5 on invalid.
void EnablePdos(CanOpenImage* image);
void DisablePdos(CanOpenImage* image);

// PDO callbacks of ports 0, 1 and 2: a stored asynchronous receive PDO k raises the
// new-data flag of slot k of RxPdoBufferA, B or C.
void CallBackAHandler(const PdoNotice* notice);
void CallBackBHandler(const PdoNotice* notice);
void CallBackCHandler(const PdoNotice* notice);

// Communication and mapping records of PDO k by position; null when the entry at
// that position is not the k-th record of its range.
PdoCommunicationRecord* CanOpenRxPdoComm(const CanOpenImage* image, std::uint16_t pdo);
PdoCommunicationRecord* CanOpenTxPdoComm(const CanOpenImage* image, std::uint16_t pdo);
