// The CANopen stack's orchestrator: opens and closes a port, runs its receive
// cycle (the dispatcher hands each frame to its service) and its timer pass.
// Every operation takes the port number; operations answer 0, or -1 (or do
// nothing) for an unknown port and, except where noted, for a port that is not
// open.
//
// The stack from the bottom up: the port images (canopen_image.h); the
// controller driver (canopen_mscan.h), which calls the stack only through the
// callbacks it is given at open; the services, NMT and heartbeat
// (canopen_nmt.h), PDO (canopen_pdo.h), SYNC and TIME (canopen_sync.h), SDO
// server (canopen_sdo.h) and SDO client (canopen_sdo_client.h); and this
// orchestrator with its dispatcher (canopen_dispatch.h), which initialises and
// drives each service. No file includes a header of a layer above its own.
#pragma once
#include "canopen/canopen_dispatch.h"
#include "canopen/canopen_image.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_pdo.h"
#include "canopen/canopen_sdo.h"
#include "canopen/canopen_sdo_client.h"
#include "canopen/canopen_sync.h"

// Opens the port: node id check, dictionary positions, FIFOs, controller, NMT
// start-up. 0 or -1 (Open stays as it was on -1).
int CanOpenOpen(int port);
// Marks the port closed and closes its controller; -1 for an unknown port or when
// the controller refuses (an open port is not required).
int CanOpenClose(int port);
// One receive cycle: refresh the controller flags, dispatch up to RxDrainCount
// received frames, then allow a whole FIFO's worth again. The period is not used.
int CanOpen(int port, int period);
// One timer pass of the port: the NMT start-up of a port in state 0 (initialising),
// otherwise the heartbeat production. -1 for an unknown or closed port, else 0.
int CanOpenProcessTimers(int port);

// The stack's version number.
int CanVersion();
// Shows the stack's version in the version pin of CAN port `port` (0 ... 2).
void ShowCanVersion(int port);
