// The platform's chip and board services the board drivers call: the SPI
// devices, LEDs, general-purpose outputs, the calibration store and the CAN
// interrupt connection.
#pragma once
#include "host/board_chips.h"
