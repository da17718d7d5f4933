// NMT slave state changes of a port and the frames the port sends as NMT master
// and SYNC producer of its network.
#pragma once
#include <cstdint>

#include "canopen/canopen.h"

// NMT start-up: state 0, PDO start-up, boot-up message (when open), state 127.
void CanOpenNmtStartUp(CanOpenImage* image);
// NMT command received: data byte 0 the command, byte 1 the node (0 for all).
void ProcessNmtCommand(CanOpenImage* image, const std::uint8_t* data);

// Sends a frame the caller prepared, with this COB-ID and length; a SYNC first
// limits the port's next receive cycle to the frames received so far.
int CanOpenSendNmtNow(int port, std::uint32_t cob_id, CanFrame* frame, std::uint16_t length);
// NMT start of every node, start of one node, pre-operational of one node.
void CanOpenGoOperational(int port);
void CanOpenNodeGoOperational(int port, std::uint8_t node_id);
void CanOpenNodeGoPreOperational(int port, std::uint8_t node_id);
// One SYNC without data.
void SendCanOpenRtSyncObject(int port);

// One timer pass of the port's NMT slave: the start-up in state 0, otherwise the
// heartbeat production. -1 for an unknown or closed port, else 0.
int CanOpenProcessTimers(int port);
// Sends the TIME object when the dictionary's TIME COB-ID (0x1012) has bit 30 set.
// -1 for an unknown or closed port, else 0.
int CanOpenSendTime(int port);
