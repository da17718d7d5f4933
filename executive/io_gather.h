// The I/O gathers: the board's own inputs and outputs exchanged with the
// application memory, and the CAN SYNC frames. The scheduler runs each in its
// 5 ms pass, right after it released the gather's group, so the inputs written
// are those of the group's coming pass and the outputs those of its last one.
//
//  10 ms: discrete inputs 1 ... 19, 0 (state and the two event-latch words into
//         each CNFG_BI block), actuators 6 and 7, analog outputs 1 ... 6, SYNC
//         of networks A and C, relays 1 ... 8 (readback first, then command);
//  20 ms: analog inputs 0 ... 7 (current and fault), SYNC of network B, the
//         converter fault;
//  80 ms: the emergency stop.
//
// SYNC: a network whose NMT_MSTR is 2 adds the gather's period to its
// accumulator and sends when it is due (A: above 9 ms; B: always; C: at
// NETWORK3.SYNC_RATE or more), then restarts the accumulator at 0. A network
// that is not SYNC producer keeps its accumulator.
//
// Pins by name that the symbol table need not name (the block types declare
// them as inputs or outputs): CNFG_BI.BI_nn_VANTA.RAW_IN (boolean), .LO_EVT and
// .HI_EVT (integers); CNFG_AO.AO_nn_VANTA.COUNTS (real); CNFG_AI.AI_nn_VANTA.RAW_MA
// (real); the network blocks' SYNC_ACC (integer).
//
// R10_iogather ... R80_iogather are registered as "_R10_iogather" ... .
#pragma once

[[gnu::hot]] void R10_iogather();
[[gnu::hot]] void R20_iogather();
[[gnu::hot]] void R80_iogather();
