// The rows in which the tests of the interface sheets give the pins they
// expect those sheets to serve.
#pragma once

namespace iface_pins {

// A copy: its pin, type, rate group and source ("" where the test does not
// check a single source).
struct Copy {
  const char* pin;
  char type;  // R real, B boolean, I integer
  int group_ms;
  const char* source;
};

// A stored value: the saved pin, the pin that publishes it ("" for none),
// its type, initial value, limits and rate group.
struct Stored {
  const char* stored;
  const char* published;
  char type;
  double init, min, max;
  int group_ms;
};

}  // namespace iface_pins
