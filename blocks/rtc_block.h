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
    p.out(YEARS, "YEARS");
    p.out(MONTHS, "MONTHS");
    p.out(DAYS, "DAYS");
    p.out(DAYOFWEEK, "DAYOFWEEK");
    p.out(HOURS, "HOURS");
    p.out(MINUTES, "MINUTES");
    p.out(SECONDS, "SECONDS");
    p.out(F_SECS, "F_SECS");
    p.out(TOD, "TOD");
    p.out(FAULT, "FAULT");
    p.out(DST_ACTIVE, "DST_ACTIVE");
    p.in(RST, "RST");
    p.in(YEAR_IN, "YEAR_IN");
    p.in(MONTH_IN, "MONTH_IN");
    p.in(DAY_IN, "DAY_IN");
    p.in(DOW_IN, "DOW_IN");
    p.in(HOUR_IN, "HOUR_IN");
    p.in(MIN_IN, "MIN_IN");
    p.in(SEC_IN, "SEC_IN");
    p.in(ZONE, "ZONE");
    p.in(SET_DATE, "SET_DATE");
    p.in(SET_TIME, "SET_TIME");
    p.hidden(LAST_MS, "LAST_MS");
    p.hidden(FORGIVE, "FORGIVE");
    p.hidden(ARM_YEAR, "ARM_YEAR");
    p.hidden(ARM_MONTH, "ARM_MONTH");
    p.hidden(ARM_DAY, "ARM_DAY");
    p.hidden(ARM_DOW, "ARM_DOW");
    p.hidden(ARM_HOUR, "ARM_HOUR");
    p.hidden(ARM_MIN, "ARM_MIN");
    p.hidden(ARM_SEC, "ARM_SEC");
    p.hidden(ARM_RST, "ARM_RST");
  }
  void pass();
};
