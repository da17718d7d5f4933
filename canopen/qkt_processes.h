// The two processes that serve the valve positioners of network A (port 0)
// outside the rate groups: the identity process reads each positioner's
// identity (object 0x1018, sub-indices 1-7) by SDO when its sheet asks for it
// or after network A was (re)opened; the slow-message process sends the
// positioners' tracking and resolver settings as transmit PDOs, one positioner
// every 375 ms.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"

// The request frames of the two positioners' client SDOs.
extern CanFrame ClientSDOMessageBuffer1A;
extern CanFrame ClientSDOMessageBuffer2A;

// Process entries (no arguments, never return).
void QKT_Tx_Rcv_Identity0();
void CANOPEN_QKTSlowMsg0();

// Starts both processes (priority 39), keeping their ids in the executive's
// words for them, from which the stop ends them.
void StartQktProcesses();

// What the processes wait with; the platform's millisecond sleep unless a test
// puts its own.
extern void (*qkt_process_sleep)(std::uint32_t ms);

// One round of the identity process after its 200 ms sleep: both positioners,
// each read (seven sub-indices) made in full.
void QktIdentityRound();
// The slow messages of positioner k (0, 1): fills its TPDO records and sends
// them when network A is used and enabled; answers whether it did.
bool QktSlowMessages(int k);
