// Connections of the board drivers to their neighbours, bound at start: the
// executive's application events and the CANopen stack's CAN interrupt handlers.
#pragma once
#include <cstdint>

#include "platform/platform_services.h"

// Application event sender: level and text (the executive's SendAppEvent).
using VantaAppEventRoutine = std::int32_t (*)(std::uint32_t level, const char* text);

// The CANopen stack calls of the chassis supervision thread
// (board/VantaMasterChassis.h). Empty: the call is not made.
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

// The board's port, filled once by the loader (loader/module_bindings.cpp). A
// program that runs the board's drivers alone (the tests) leaves hooks empty:
// each has the behaviour noted beside it.
struct BoardPort {
  VantaAppEventRoutine app_event;  // empty: events are dropped
  // The start gate "app_inited" on which the board processes wait: the address
  // of the executive's handle word (created at start, after the binding).
  // Empty, the processes start without waiting.
  const std::int32_t* start_gate;
  // The chassis supervision thread's stack calls; each empty one is skipped.
  ChassisCalls chassis;
};
extern BoardPort board_port;

// Sends an event through the port; 0 when it has no sender.
std::int32_t VantaSendAppEvent(std::uint32_t level, const char* text);
// Waits on the port's start gate without time limit.
void VantaWaitStartGate();

// Interrupt handlers of CAN controllers A, B and C that the bring-up connects.
extern ZTCanIsr MSCANAInterruptRoutine;
extern ZTCanIsr MSCANBInterruptRoutine;
extern ZTCanIsr MSCANCInterruptRoutine;
