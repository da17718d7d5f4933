// Network-B unpack of the 20 ms dispatcher: the received-PDO records of the five
// distributed I/O nodes into their node blocks (sheet CNFG_CAN2), and the
// nodes' raw words into the raw inputs of their channel blocks.
//
// Each record is taken under the interrupt lock, one at a time: when its
// new-data flag is exactly 1 the node block's received flag of the message is
// set, the message's data bytes become the block's raw words (little-endian;
// an 8-byte message fills two words, a 4-byte one the first, the 3- and 2-byte
// messages the low 24 or 16 bits of the first) and the flag is cleared.
// Records 0, 4 and 8 are not touched.
//
// After a node's records the raw words go, as they stand, to the channel blocks
// whose group's gate holds (20 ms: _R20_frame_count 1..4; 40 ms: _R40 5..8;
// 80 ms: _R80 13..16), so a slower group's inputs change only in the 20 ms pass
// that begins its frame. A 16-bit value is a half of a raw word (data bytes 0-1
// the low half, 2-3 the high half), written zero-extended.
//
//   record  node             msg bytes  distributed to (channel blocks, group)
//   3       KO_NODE1_AIO     1   4      word 1 halves -> KO1_AIO.AO_1, AO_2 readback (20 ms)
//   1       KO_NODE1_AIO     2   8      halves -> KO1_AIO.AI_1 ... AI_4 (20 ms)
//   2       KO_NODE1_AIO     3   8      halves -> KO1_AIO.AI_5 ... AI_8 (20 ms)
//   7, 5, 6 KO_NODE2_AIO     likewise to KO2_AIO
//   9       KO_NODE3_RTD_8C  1   8      halves -> KO3_RTD.RTD_1 ... RTD_4 (80 ms)
//   10      KO_NODE3_RTD_8C  2   8      halves -> KO3_RTD.RTD_5 ... RTD_8 (80 ms)
//   11      KO_NODE4_BI      1   3      the 24-bit word -> KO4_BI.BIN_01 ... BIN_16 (20 ms)
//   12      KO_NODE5_BO      1   2      bit k-1 -> KO5_BO.BOUT_k readback (40 ms)
//
// Pins by name (inputs or outputs of the block types, named in the symbol table
// or not): node block RX_FLAG_<m> (boolean) and RX_<m>_1, RX_<m>_2 (integers);
// channel block RAW_IN (integer; READBACK for the node outputs AO_1/AO_2 and the
// BOUT_ blocks).
#pragma once

void net_b_unpack();
