// The records of the five distributed I/O nodes of network B (nodes 1-5 are
// k = 0-4: the analog nodes, the RTD node, the discrete-input node, the relay
// node). A record holds the addresses of the node's variables, which are cells
// of the node's status block on sheet CNFG_CAN2 (reached here by name), of the
// port's client SDO and monitored-node records, and of the RTD node's channel
// set-up words.
#pragma once
#include <array>
#include <cstdint>

#include "canopen/canopen_image.h"
#include "canopen/kplus_node.h"

inline constexpr int KPLUS_NODES_B = 5;

// Heartbeat-consumer records of network B's monitored nodes (defined with the
// other ports' records in can_networks.cpp).
extern std::array<NmtErrCntrlRecord, KPLUS_NODES_B> NmtErrCntrlStB;  // NmtErrCntrlSt1B ... 5B

// The record of node k as the node's cells now stand (a copy: the step
// machine and its callers may keep or change it freely).
[[gnu::hot]] KPlusNodeRecord CO_K_PLUS_NodeRecordB(int k);

// Sixteen words of the RTD node, channel-major: the sensor word and the unit
// word of channels 1-8. They live with the application's RTD channels; the
// loader points this at them (null: the node configures nothing).
extern const std::uint32_t* KPlusRtdSetupWords;

// Result words of the nodes' configuration channels.
extern std::uint32_t KPlusChanResultB[KPLUS_NODES_B][16];
