// Alarm latch with an on-delay, as the two-level analog alarms use it.
#pragma once
#include "blocks/alarm_latch.h"

// While IN is 1 and OVRD is 0 the condition counts: an alarm already set stays
// as it is; otherwise, once the hidden timer TIMER has reached DLY_TIME
// (seconds), B_ALARM, LIGHT and HORN become 1, else the timer grows by the
// group period (compared before it grows, summed in single precision). Without
// the condition (IN 0 or OVRD 1) the timer restarts from 0 and the reset RESET
// clears all three.
using DelayAlarm = AlarmLatch<ALARM_OVRD | ALARM_DELAY, "TIMER">;
