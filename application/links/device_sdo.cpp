#include "application/links/device_sdo.h"

namespace {

constexpr DeviceSdoStack kStandIn = {
    [](int, std::uint32_t, const std::uint8_t*) {},
    [](int, int, std::uint8_t*) { return false; },
};

}  // namespace

DeviceSdoStack device_sdo_stack = kStandIn;

void device_sdo_stack_reset() { device_sdo_stack = kStandIn; }
