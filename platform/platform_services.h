// The controller platform's services the module calls (clock hook, CPU request
// interrupt, timer, identity, the by-name registry, LEDs, clean-up), and the
// operating system's version text.
#pragma once
#include "host/platform_services.h"

namespace platform {
using host::os_version;
}  // namespace platform
