// Small declaration helpers shared by the speed sheets.
#pragma once
#include "executive/declare.h"

namespace speed_util {

// A saved tunable with its initial value and limits.
inline void tunable(SheetDecl& s, PinBase& pin, double init, double min, double max) {
  s.tune(pin, {.init = init, .min = min, .max = max, .saved = true});
}

// A constant input kept with the saved values; the application never writes it.
inline void fixed(SheetDecl& s, PinBase& pin, double value) {
  s.named(pin);
  s.saved(pin);
  s.preset(pin, value);
}

}  // namespace speed_util
