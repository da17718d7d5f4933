// The NMT and heartbeat service of a port: its NMT slave state changes, the
// heartbeat it produces and those it consumes, and the frames the port sends as
// NMT master of its network.
#pragma once
#include <cstdint>

#include "canopen/canopen_image.h"

// NMT part of the start-up: state 0, boot-up message (when open), state 127.
// The orchestrator runs the other services' start-up first (CanOpenStartUp).
void CanOpenNmtStartUp(CanOpenImage* image);
// NMT command received: data byte 0 the command, byte 1 the node (0 for all).
// True when the command asks for the port's start-up now (reset communication,
// or reset node in pre-operational); a reset node in another state enters state
// 0, which the next timer pass or frame starts up.
bool ProcessNmtCommand(CanOpenImage* image, const std::uint8_t* data);
// Heartbeat production of one timer pass: sent on the first pass at or after the
// producer time (0x1017).
void CanOpenNmtProduceHeartbeat(CanOpenImage* image);
// Heartbeat or boot-up of another node: counted in the monitored-node records.
void ProcessSlaveNmtErrorContrlMsg(CanOpenImage* image, std::uint16_t cob_id, const std::uint8_t* data);

// Sends a frame the caller prepared, with this COB-ID and length; a SYNC first
// limits the port's next receive cycle to the frames received so far.
int CanOpenSendNmtNow(int port, std::uint32_t cob_id, CanFrame* frame, std::uint16_t length);
// NMT start of every node, start of one node, pre-operational of one node.
void CanOpenGoOperational(int port);
void CanOpenNodeGoOperational(int port, std::uint8_t node_id);
void CanOpenNodeGoPreOperational(int port, std::uint8_t node_id);
