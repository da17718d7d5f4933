// Connections of the board drivers to their neighbours, bound at start: the
// executive's application events and the CANopen stack's CAN interrupt handlers.
#pragma once
#include <cstdint>

#include "platform/platform_services.h"

// Application event sender: level and text (the executive's SendAppEvent).
using VantaAppEventRoutine = std::int32_t (*)(std::uint32_t level, const char* text);
void VantaBindAppEvent(VantaAppEventRoutine routine);
// Sends an event through the bound sender; 0 when none is bound.
std::int32_t VantaSendAppEvent(std::uint32_t level, const char* text);

// The start gate "app_inited" on which the board processes wait: the address of
// the executive's handle word (created at start, after the binding). Unbound,
// the processes start without waiting.
void VantaBindStartGate(const std::int32_t* gate);
// Waits on the bound start gate without time limit.
void VantaWaitStartGate();

// Interrupt handlers of CAN controllers A, B and C that the bring-up connects.
extern ZTCanIsr MSCANAInterruptRoutine;
extern ZTCanIsr MSCANBInterruptRoutine;
extern ZTCanIsr MSCANCInterruptRoutine;
