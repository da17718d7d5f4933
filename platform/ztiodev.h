// Device table and device calls: every byte stream of the system is reached by
// device number through the ten-entry device table.
#pragma once
#include <cstdint>

// Result words shared by all drivers.
inline constexpr std::uint32_t ZTIO_ERROR = 0x80000000u;       // bad device, refused write, closed socket
inline constexpr std::uint32_t ZTIO_TIMEOUT = 0x80000001u;     // nothing within the time-out; null device
inline constexpr std::uint32_t ZTIO_OTHER_SLOT = 0x80000002u;  // device of another CPU slot

// Writes len bytes to the device; answers the byte count or an error word.
std::uint32_t ZTIO_devWrite(std::int32_t dev, const void* buf, std::int32_t len);
