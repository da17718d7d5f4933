// Device writes of the board start-up land here while the test program has no
// device table of its own; a real device table, when linked, takes precedence.
#include "device_stand_in.h"

#include <cstdint>
#include <string>

std::string& board_test_device0() {
  static std::string text;
  return text;
}

__attribute__((weak)) std::uint32_t ZTIO_devWrite(std::int32_t dev, const void* buf, std::int32_t len) {
  if (dev == 0 && len > 0) board_test_device0().append(static_cast<const char*>(buf), static_cast<std::size_t>(len));
  return static_cast<std::uint32_t>(len);
}
