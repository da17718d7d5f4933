// Alarm latch with an on-delay, as the two-level analog alarms use it.
#pragma once
#include "blocks/block_support.h"

// While IN is 1 and OVRD is 0 the condition counts: an alarm already set stays
// as it is; otherwise, once the hidden timer has reached DLY_TIME (seconds),
// B_ALARM, LIGHT and HORN become 1, else the timer grows by the group period
// (compared before it grows, summed in single precision). Without the
// condition (IN 0 or OVRD 1) the timer restarts from 0 and the reset RESET
// clears all three.
struct DelayAlarm {
  static constexpr const char* type_name = "B_ALARM";
  PinB B_ALARM, LIGHT, HORN;
  PinB IN, OVRD, RESET;
  PinR DLY_TIME;
  PinR TIMER;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(B_ALARM, "B_ALARM");
    p.out(LIGHT, "LIGHT");
    p.out(HORN, "HORN");
    p.in(IN, "IN");
    p.in(OVRD, "OVRD");
    p.in(RESET, "RESET");
    p.in(DLY_TIME, "DLY_TIME");
    p.hidden(TIMER, "TIMER");
  }
  void init() { T = block_period(this); }
  void pass() {
    if (on(*IN) && !on(*OVRD)) {
      if (on(*B_ALARM)) return;
      if (*TIMER >= *DLY_TIME)
        *B_ALARM = *LIGHT = *HORN = 1;
      else
        *TIMER = *TIMER + T;
      return;
    }
    *TIMER = 0.0f;
    if (on(*RESET)) *B_ALARM = *LIGHT = *HORN = 0;
  }
};
