#include "blocks/device_control.h"

#include "platform/ztiodev.h"

std::uint32_t block_device_control(std::int32_t dev, std::int32_t code) { return ZTIO_devControl(dev, code, 0, 0); }
