/*
 * Holds the run flag, 0 until a start sets it.
 */
#include "platform/app_running.h"

std::int32_t ApplicationRunning = 0;
