// Alarm latch: a latched alarm with an on-delay, an optional override and an
// optional suppression input.
//
// While the condition holds (IN is 1, and INHIBIT is 0 where the latch has
// one), the override OVRD is 0 and B_ALARM is still 0, the hidden timer DLY_T
// counts the condition's time in steps of the block's period; once it has
// reached DLY_TIME (compared before the step is added, so a delay of 0 latches
// at once) B_ALARM, LIGHT and HORN become 1. Otherwise (condition 0 or
// override 1) the timer goes back to 0 and the reset RESET clears the three
// outputs, so a latched alarm whose condition is still 1 survives a reset.
//
// The options (template parameter Opts) choose the pins a latch has:
//   ALARM_OVRD     override OVRD (a tunable on the alarm sheet, wired elsewhere)
//   ALARM_DELAY    delay input DLY_TIME (without it the latch has no delay)
//   ALARM_INHIBIT  suppression input INHIBIT, taking part in the condition
//                  inverted
// The hidden timer's pin is named DLY_T unless TimerName names it otherwise.
#pragma once
#include "blocks/block_support.h"
#include "blocks/type_name.h"

enum AlarmLatchOpt : unsigned {
  ALARM_OVRD = 1u << 0,
  ALARM_DELAY = 1u << 1,
  ALARM_INHIBIT = 1u << 2,
};

template <unsigned Opts, BlockName TimerName = "DLY_T"> struct AlarmLatch {
  static constexpr const char* type_name = "B_ALARM";
  PinB B_ALARM, LIGHT, HORN;
  PinB IN, INHIBIT, OVRD, RESET;
  PinR DLY_TIME;
  PinR DLY_T;  // time the condition has held while not yet latched
  float T = 0.0f;

  void pins(PinList& p) {
    p.out(TC_PINS(B_ALARM, LIGHT, HORN));
    p.in(IN, "IN");
    if constexpr ((Opts & ALARM_INHIBIT) != 0) p.in(INHIBIT, "INHIBIT");
    if constexpr ((Opts & ALARM_OVRD) != 0) p.in(OVRD, "OVRD");
    p.in(RESET, "RESET");
    if constexpr ((Opts & ALARM_DELAY) != 0) p.in(DLY_TIME, "DLY_TIME");
    p.hidden(DLY_T, TimerName.s);
  }
  void init() { T = block_period(this); }

  void pass() {
    bool cond = on(*IN);
    if constexpr ((Opts & ALARM_INHIBIT) != 0) cond = cond && !on(*INHIBIT);
    if constexpr ((Opts & ALARM_OVRD) != 0) cond = cond && !on(*OVRD);
    if (!cond) {
      *DLY_T = 0.0f;
      if (on(*RESET)) *B_ALARM = *LIGHT = *HORN = 0;
      return;
    }
    if (on(*B_ALARM)) return;
    float delay = 0.0f;
    if constexpr ((Opts & ALARM_DELAY) != 0) delay = *DLY_TIME;
    if (*DLY_T >= delay) {
      *B_ALARM = *LIGHT = *HORN = 1;
    } else {
      *DLY_T = *DLY_T + T;
    }
  }
};
