// What a series of clock-tick times says about time the clock did not run: the
// ticks it never produced and how far its count fell behind the host's time.
// While the host withholds the CPU the board's clock stands still (a 10 ms
// step stays 10 ms of control time), so an interval of k periods between two
// ticks means k - 1 ticks were not produced.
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
  for (std::size_t i = 1; i < n; ++i) {
    const std::int64_t periods = (t[i] - t[i - 1] + period_ns / 2) / period_ns;  // nearest whole count
    if (periods > 1) s.missed += static_cast<std::size_t>(periods - 1);
  }
  const std::int64_t span = t[n - 1] - t[0];
  s.drift_ms = static_cast<double>(span - static_cast<std::int64_t>(n - 1) * period_ns) / 1e6;
  return s;
}

}  // namespace loader
