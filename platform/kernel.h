// The kernel calls the runtime makes outside the ZTOS_ layer: the interrupt
// lock, the preemption point of long loops, and the kernel's microsecond time.
#pragma once
#include "host/kernel.h"

namespace platform {
using host::int_lock;
using host::int_unlock;
using host::kernel_time_us;
using host::preempt_point;
}  // namespace platform
