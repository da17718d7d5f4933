// Small declaration helpers shared by the speed sheets.
#pragma once
#include "executive/declare.h"

namespace speed_util {

// A saved tunable with its initial value and limits.
inline void tunable(SheetDecl& s, PinBase& pin, double init, double min, double max) {
  s.tune(pin, {.init = init, .min = min, .max = max, .saved = true});
}

}  // namespace speed_util
