#include "blocks/keypad.h"

namespace {

KeypadCalls standins() {
  return {
      [](std::int32_t) {},
      [] { return 0.0f; },
      [] { return std::int32_t{0}; },
      [](std::int32_t* const*) {},
      [](std::int32_t) {},
      nullptr,
  };
}

}  // namespace

KeypadCalls keypad_calls = standins();

void keypad_calls_reset() { keypad_calls = standins(); }
