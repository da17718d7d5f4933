// The platform's CAN controller driver (the MSCAN calls, its controller block
// and callbacks) as the CANopen stack and the executive reach it.
#pragma once
#include "host/can_bus.h"
