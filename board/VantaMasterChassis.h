// The chassis supervision thread "__MASTER_CHASS_T92_4821": the one
// free-running thread beside the rate groups. It applies the Ethernet and SNTP
// settings that the configuration logic requests, publishes the resulting
// addresses, keeps the three CAN networks open and their LEDs current, and
// drives the start-up and supervision of the five distributed I/O nodes of
// network B.
//
// It reaches the CANopen stack through the board port's part chassis
// (board/VantaSeams.h; the loader points it at the stack); application values
// through their pins, without a lock.
#pragma once
#include <cstdint>

#include "executive/chassis_requests.h"  // the change requests it applies and clears

// The last LED code (2 * green + red) shown for networks A, B, C.
extern std::int32_t PreviousLEDStateA, PreviousLEDStateB, PreviousLEDStateC;

// The thread: 100 ms, the start part, then one cycle per 5 ms sleep, for ever.
void MASTER_CHASS_T92_4821(std::intptr_t arg);

// Its parts, for the tests: the start part (without its sleeps), one cycle
// (without its sleep), and the state it keeps between cycles, back to start.
void ChassisStart();
void ChassisCycle();
void ChassisReset();
