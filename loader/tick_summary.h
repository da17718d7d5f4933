// What a series of clock-tick times says about time the clock did not run: the
// ticks it never produced and how far its count fell behind the host's time.
// While the host withholds the CPU the board's clock stands still (a 10 ms
// step stays 10 ms of control time), so every later tick comes that much
// later: the lateness of the intervals adds up, and a tick is missing for
// each whole period of it. Many pauses shorter than a period lose ticks as
// surely as one long pause; a tick that is late and the next one early again
// lose nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace loader {

struct TickSummary {
  std::size_t produced = 0;  // ticks noted
  std::size_t missed = 0;    // ticks the clock did not produce between them
  double drift_ms = 0;       // host time over the series less the ticks' time
};

inline TickSummary summarize_ticks(const std::int64_t* t, std::size_t n, std::int64_t period_ns) {
  TickSummary s;
  s.produced = n;
  if (n < 2) return s;
  // The lateness of each interval (its length less one period) summed over
  // the series, fractions included: the host time the ticks do not cover.
  std::int64_t lateness = 0;
  for (std::size_t i = 1; i < n; ++i) lateness += t[i] - t[i - 1] - period_ns;
  if (lateness > 0) s.missed = static_cast<std::size_t>((lateness + period_ns / 2) / period_ns);  // nearest
  s.drift_ms = static_cast<double>(lateness) / 1e6;
  return s;
}

}  // namespace loader
