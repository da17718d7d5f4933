// The device links' meeting points with the runtime: the application's Modbus
// master blocks handed to their master ports, the board temperature the
// chassis status block copies, and the SDO calls of the network C devices.
#pragma once
#include <cstdint>

#include "blocks/block_port.h"

namespace loader {

// Starts the master port of the application's master block of `instance`
// (the Modbus port's call from the start-up list, for instances 3 and 4): builds the port's
// transaction records from the block's list, points the block at the port's
// progress counter and starts the port. Nothing when the application has no
// master block of that instance.
void start_modbus_master(std::int32_t instance);

// Binds the board temperature into the chassis status block.
void bind_device_links();

// The block port's part device_sdo: the network C device links' SDO calls to
// the stack.
DeviceSdoStack device_sdo_binding();

}  // namespace loader
