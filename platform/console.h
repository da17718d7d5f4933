// Console and log output of the runtime: the controller's console (printed
// text, kept for inspection) and the platform's log.
#pragma once
#include "host/console.h"

namespace platform {
using host::console_printf;
using host::log_msg;
}  // namespace platform
