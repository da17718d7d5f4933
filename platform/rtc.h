// The calendar clock of the system (real time, as set through the platform).
#pragma once
#include "host/rtc.h"

namespace platform {
using host::rtc_gettime;
}  // namespace platform
