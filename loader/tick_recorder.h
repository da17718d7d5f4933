// Recorder of the 5 ms clock ticks on the real clock (--tick-record FILE): the
// clock hook notes the host's monotonic time of each tick in a table made
// before the start, then runs the scheduler's hook; it is put in place at the
// first start and again at each reset's, so that the record covers the
// process's whole life. At the stop the jitter of the ticks (how far each
// interval within one start lies from 5 ms) goes to FILE as "ticks N" (over
// every start), "starts N" (the first and each reset's), "p50_us", "p99_us", "max_us", "late N" (intervals over 7.5 ms) and
// "late_1ms N" (intervals over 6 ms), then what the host withheld: "missed N"
// (ticks the clock did not produce while it stood still), "drift_ms" (how far
// the tick count fell behind the host's time) and "paused_ms" (the clock's own
// count of the time it stood still). A stop before any start has an interval
// writes "no intervals: ..." in place of these figures. The last line,
// "ticks_by_start N...", gives the ticks of each start in order. A stop
// signal before the start writes "no intervals: the loader stopped before the
// application started" in their place.
#pragma once
#include <string>

namespace loader {

// Makes the table; false (with the reason) when FILE cannot be written.
bool tick_recorder_open(const std::string& path, std::string* error);
// Puts the recording hook in the scheduler's place, after a start that has
// connected the scheduler; nothing without a table.
void tick_recorder_start();
// Writes the figures of the ticks recorded so far; nothing without a table.
// before_start: the loader was stopped before it started the application,
// which the record says in place of the figures.
void tick_recorder_write(bool before_start = false);

}  // namespace loader
