// Daylight-saving rule check.
#pragma once

// Answers 1 when daylight saving is in force at the given local time, else 0.
//
// The rule: start and end month (1-12), week, weekday and hour. Week w >= 1 is
// the w-th occurrence of the weekday in the month, w <= 0 counts from the end
// (-1 the last). Weekdays: 1 Sunday, 2 Monday ... 6 Friday, 0 Saturday. A start
// before the end within the year is a northern rule (in force from start to
// end), a start after the end a southern one (in force outside end to start);
// identical start and end never apply. The year is two digits from 2000.
//
// Mode 0, a year above 99 or a rule month outside 1-12 answers 0. The dates
// computed for a rule and year are kept for the next call (not reentrant).
int dst_check(int start_month, int start_week, int start_day, int start_hour, int end_month, int end_week,
              int end_day, int end_hour, int year, int month, int day, int hour, int mode);
