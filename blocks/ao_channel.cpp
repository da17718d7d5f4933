/*
 * Builds a driver table whose calls do nothing beyond filling their results, and lets
 * board_ao_driver_reset restore it over whatever was assigned since.
 */
#include "blocks/ao_channel.h"

namespace {

BoardAoDriver standins() {
  return {
      [](std::int32_t) {},
      [](std::int32_t) {},
      [](std::int32_t, BoardAoReadbacks* out) { *out = {}; },
      [](std::int32_t, float, std::uint32_t) {},
      [](std::int32_t, float* gain, float* offset) {
        *gain = 1.0f;
        *offset = 0.0f;
      },
  };
}

}  // namespace

BoardAoDriver board_ao_driver = standins();

void board_ao_driver_reset() { board_ao_driver = standins(); }
