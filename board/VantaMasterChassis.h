// The chassis supervision thread "__MASTER_CHASS_T92_4821": the one
// free-running thread beside the rate groups. It applies the Ethernet and SNTP
// settings that the configuration logic requests, publishes the resulting
// addresses, keeps the three CAN networks open and their LEDs current, and
// drives the start-up and supervision of the five distributed I/O nodes of
// network B.
//
// It reaches the CANopen stack through ChassisCalls (the loader points it at
// the stack); application values through their pins, without a lock.
#pragma once
#include <cstdint>

#include "executive/chassis_requests.h"  // the change requests it applies and clears

// The last LED code (2 * green + red) shown for networks A, B, C.
extern std::int32_t PreviousLEDStateA, PreviousLEDStateB, PreviousLEDStateC;

struct ChassisCalls {
  // Network check of network 0-2: opens it the first time, reopens it on a
  // reset request.
  void (*NetworkCheck)(int network);
  // One step of the start-up machine of node k (0-4: nodes 1-5) on a copy of
  // its record.
  int (*ProcessNode)(int k);
  void (*NodeGoOperational)(int port, std::uint8_t node_id);
  void (*NodeGoPreOperational)(int port, std::uint8_t node_id);
  // The serial-parameter hook, called every 82nd cycle with 0.
  void (*SerialHook)(int arg);
};
extern ChassisCalls chassis_calls;
// Back to the stand-ins (which do nothing).
void chassis_calls_reset();

// The thread: 100 ms, the start part, then one cycle per 5 ms sleep, for ever.
void MASTER_CHASS_T92_4821(std::intptr_t arg);

// Its parts, for the tests: the start part (without its sleeps), one cycle
// (without its sleep), and the state it keeps between cycles, back to start.
void ChassisStart();
void ChassisCycle();
void ChassisReset();
