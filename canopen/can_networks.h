// The application's three CAN networks on the stack: the set-up of the three
// port images at start, the reset routine of each network (every COB-ID of the
// port derived from the node ids of its sheet) and the network check that opens
// a port the first time and closes and reopens it on its sheet's reset request.
//
// Network A is port 0 (sheet CNFG_CAN1, two valve positioners), B port 1
// (CNFG_CAN2, five distributed I/O nodes), C port 2 (CNFG_CAN3, the multifunction
// relay and the breaker-control device). The application values read and written
// here are runtime pins of the network blocks and their sheets.
#pragma once
#include <array>
#include <cstdint>

#include "canopen/canopen.h"
#include "canopen/canopen_sdo_client.h"
#include "canopen/kplus_nodes_b.h"

// In-use word of each port: the dispatchers run the stack only for a port whose
// word is 1.
extern std::int32_t COisused[3];

// COB-ID tables (room in entries) and their set sizes.
extern std::array<PdoIdEntry, 44> IdTableA;
extern std::array<PdoIdEntry, 37> IdTableB;
extern std::array<PdoIdEntry, 19> IdTableC;

// Heartbeat-consumer records of each port's monitored nodes.
extern std::array<NmtErrCntrlRecord, 2> NmtErrCntrlStA;  // NmtErrCntrlSt1A, 2A
// NmtErrCntrlStB: canopen/kplus_nodes_b.h.
extern std::array<NmtErrCntrlRecord, 2> NmtErrCntrlStC;

// Bit 30 of a network-B node's status word asks the node status block to take
// the node id over and configure the node again; the reset sets it on every node.
inline constexpr std::uint32_t KPLUS_NEW_NODE_ID = 0x40000000u;

// Prepares the three ports once at start: tables, FIFOs, timers, in-use words;
// opens none of them.
void init_can_protocols();

// Reset routines: every COB-ID of the port from the node ids in force.
void CNFG_CAN1_NETWORK1_11188_InitForCopenReset();
void CNFG_CAN2_CAN2_NTW1_4827_InitForCopenReset();
void CNFG_CAN3_NETWORK3_11339_InitForCopenReset();

// Positioner k's (0, 1) identity pins, written by network A's reset and by the
// identity process: 0 ID_READ_REQ, 1 RD_ID_STAT, 2-8 the seven identity values
// (VENDOR_ID ... VLV_SER). Null before the first link.
std::int32_t* QktIdentityPin(int k, int i);

// Network checks, one call per chassis cycle each.
void COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
void COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
void COpenNtwCheckCNFG_CAN3_NETWORK3_11339();

// The board's CAN LEDs from the network blocks' GRN_LED and RED_LED: network A
// drives LED 1, networks B and C both LED 2; the platform is called only when a
// network's pair changes.
void CanNetworkLedUpdate(int network);


// The identity of this controller as its ports show it (0x1018 sub-indices 2-4).
std::uint32_t ZTGetCanOpenPartNumber();
std::uint32_t ZTGetCanOpenRevision();
std::uint32_t ZTGetCanOpenSerialNumber();
