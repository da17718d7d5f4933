// Process-local real-time clock and battery-backed clock of the host platform.
//
// The real-time clock runs in UTC. Reading it answers a time source (by default
// the kernel's clock: the machine's clock in the real mode, the manual clock's
// time in the manual mode; tests may replace it)
// plus an offset kept in this process; setting it moves the offset only, so the
// machine clock is never changed. The battery clock records the last time
// written to it so that tests can read it back.
#pragma once
#include <ctime>
#include <functional>

namespace host {

// Current UTC time of the real-time clock; answers 0.
int rtc_gettime(timespec* now);
// Sets the real-time clock; -1 (nothing changed) when the nanoseconds are
// outside 0..999,999,999 or the pointer is null, else 0.
int rtc_settime(const timespec* to);

// The clock's resolution: recorded, never applied to the machine. A resolution
// must be positive with nanoseconds below one second, else -1 and unchanged.
int rtc_getres(timespec* res);
int rtc_setres(const timespec* res);

// Replaces the time source the clock runs on; an empty function restores the
// machine's CLOCK_REALTIME. The offset set so far is kept.
void rtc_set_source(std::function<timespec()> source);

// Back to the machine clock, no offset, the default resolution, and a battery
// clock that was never written and answers 0 (for tests).
void rtc_reset();

// Battery clock, seen from tests.
// Seconds since 1970 (UTC) of the last accepted write; false when none yet.
bool rtc_battery_last(std::time_t* utc);
// Number of ZTRTCSetTime calls so far, failed ones included.
int rtc_battery_calls();
// The next `count` writes answer nonzero and record nothing.
void rtc_battery_fail_next(int count);

}  // namespace host

// Platform service: sets the battery-backed clock from a broken-down UTC time.
// Answers 0 when written; nonzero makes the caller try once more.
int ZTRTCSetTime(const std::tm* time);
