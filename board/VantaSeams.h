// Connections of the board drivers to their neighbours, bound at start: the
// executive's application events and the CANopen stack's CAN interrupt handlers.
#pragma once
#include <cstdint>

#include "platform/platform_services.h"

// Application event sender: level and text (the executive's SendAppEvent).
using VantaAppEventRoutine = std::int32_t (*)(std::uint32_t level, const char* text);

// The board's port, filled once by the loader (loader/module_bindings.cpp). A
// program that runs the board's drivers alone (the tests) leaves hooks empty:
// each has the behaviour noted beside it.
struct BoardPort {
  VantaAppEventRoutine app_event;  // empty: events are dropped
  // The start gate "app_inited" on which the board processes wait: the address
  // of the executive's handle word (created at start, after the binding).
  // Empty, the processes start without waiting.
  const std::int32_t* start_gate;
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
