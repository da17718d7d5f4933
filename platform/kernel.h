// The kernel calls the runtime makes outside the ZTOS_ layer: the interrupt
// lock, the preemption point of long loops, and the kernel's microsecond time.
#pragma once
#include "host/kernel.h"

namespace platform {
using host::int_lock;
using host::int_unlock;
using host::kernel_time_us;
using host::preempt_point;

// Empties a map or set an element at a time, with a preemption point after
// each: freeing tens of thousands of nodes in one step holds the CPU for
// milliseconds.
template <class Container> void clear_gradually(Container& c) {
  for (auto it = c.begin(); it != c.end();) {
    it = c.erase(it);
    preempt_point();
  }
}
}  // namespace platform
