// Start-up and configuration of a distributed I/O node of network B: the
// per-node step machine that resets the node, checks that one device answers
// on its id, reads and checks its identity and function, configures its
// channels, receive deadline and message rates, judges the configuration, and
// afterwards reads its error register and temperature on request.
//
// The step machine runs over the SDO client (canopen_sdo_client.h) on the
// variables a node record points at. The node status block of the 20 ms group
// starts the sequence (status bit 29), advances Sdo_Timer and moves the step on
// at the rest steps 15, 13, 17, 10, 38, 2 and 6; the chassis thread calls the
// machine on each of its cycles.
#pragma once
#include <cstdint>

#include "canopen/canopen_sdo_client.h"

// Bits of the status word used by the step machine (the client's are in
// canopen_sdo_client.h).
inline constexpr std::uint32_t KPLUS_FINISHED = 1u << 31;
inline constexpr std::uint32_t KPLUS_REINIT = 1u << 30;
inline constexpr std::uint32_t KPLUS_START = 1u << 29;
inline constexpr std::uint32_t KPLUS_FAILED = 1u << 25;
inline constexpr std::uint32_t KPLUS_BUSY = 1u << 24;
inline constexpr std::uint32_t KPLUS_RETRY = 1u << 23;
inline constexpr int KPLUS_OBJECTS_SHIFT = 13;  // bits 13-15: configuration objects per channel

// Result fields (4 bits each).
inline constexpr std::uint32_t KPLUS_FIELD_BUSY = 1;
inline constexpr std::uint32_t KPLUS_FIELD_ABORTED = 2;
inline constexpr std::uint32_t KPLUS_FIELD_TIMED_OUT = 4;
inline constexpr std::uint32_t KPLUS_FIELD_DONE = 8;

// Longest text kept of the node's device name and software version.
inline constexpr int KPLUS_TEXT_MAX = 39;

// A module: its list of configuration objects (4-byte items: index high byte,
// index low byte, spare, size), the number of objects per channel and its number.
struct KPlusModule {
  const std::uint8_t* Sdo_Index;
  int Objects;
  int Number;
};
extern const std::uint8_t ko_rtd_8c_sdo_index[8];
extern const std::uint8_t ko_tc_8c_sdo_index[12];
extern const KPlusModule ko_rtd_8c_module, ko_tc_8c_module, ko_bo_16c_module, ko_bi_16c_module, ko_aio_10c_module;
// Indexed by bits 12-19 of the node's function code; entries 0 and 7 are empty.
extern const KPlusModule* const k_plus_modules[8];
// Message-rate objects: the event timers (sub-index 5, two bytes) of the node's
// transmit PDOs 1-4 (5-byte items: index high, index low, spare, size, sub-index).
extern const std::uint8_t ht_msg_info_sdo_index[20];

// One step of the node's machine: 1 while a transfer or the reset is in
// progress (or a reset ended in failure), 4 when the call finished an item, was
// at a rest step or had nothing to do. A busy counter, when given, goes up by 1
// when a transfer of the node begins and down by 1 when it ends.
int Process_CO_K_PLUS_Sdo(KPlusNodeRecord* node, int* busy);
