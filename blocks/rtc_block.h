// Real-time clock block: every pass applies the time zone, reads the local
// calendar time, publishes its fields and the time of day TOD (seconds since
// 1970 of the local calendar fields, and microseconds), and keeps TOD moving
// on a 10 ms estimate while the clock's millisecond reading stands still; after
// 400 such passes FAULT is set and TOD shows the raw reading. On the rising
// edge of a set command it sets the clock from the field tunables: SET_DATE
// sets year, month, day and day of week; SET_TIME hour, minute and second; RST
// everything at once. The values published are those read before the commands
// of the same pass.
#pragma once
#include <cstdint>

#include "blocks/block_support.h"
#include "platform/TIME.h"

struct RtcBlock {
  static constexpr const char* type_name = "RTC";
  PinI YEARS, MONTHS, DAYS, DAYOFWEEK, HOURS, MINUTES, SECONDS, F_SECS;
  PinT TOD;
  PinB FAULT, DST_ACTIVE;
  PinB RST;
  PinI YEAR_IN, MONTH_IN, DAY_IN, DOW_IN, HOUR_IN, MIN_IN, SEC_IN;
  PinR ZONE;      // time zone in hours
  PinB SET_DATE;  // command: set the date fields (and with them the time fields)
  PinB SET_TIME;  // command: set hour, minute and second
  PinI LAST_MS, FORGIVE;
  // Arm words of the year, month, day, day-of-week, hour, minute and second
  // commands and of RST: 1 once the command has been seen at 0.
  PinI ARM_YEAR, ARM_MONTH, ARM_DAY, ARM_DOW, ARM_HOUR, ARM_MIN, ARM_SEC;
  PinB ARM_RST;
  CalendarTime time{};
  void pins(PinList& p) {
    p.out(TC_PINS(YEARS, MONTHS, DAYS, DAYOFWEEK, HOURS, MINUTES, SECONDS, F_SECS, TOD, FAULT, DST_ACTIVE));
    p.in(TC_PINS(RST, YEAR_IN, MONTH_IN, DAY_IN, DOW_IN, HOUR_IN, MIN_IN, SEC_IN, ZONE, SET_DATE, SET_TIME));
    p.hidden(TC_PINS(LAST_MS, FORGIVE, ARM_YEAR, ARM_MONTH, ARM_DAY, ARM_DOW, ARM_HOUR, ARM_MIN, ARM_SEC,
        ARM_RST));
  }
  [[gnu::hot]] void pass();
};
