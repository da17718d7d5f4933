// A block's control request to a device of the device table (a port's
// reconfiguration), by device number: the device's driver answers it.
#pragma once
#include <cstdint>

std::uint32_t block_device_control(std::int32_t dev, std::int32_t code);
