// Running average of the last N samples of IN. A sample is taken whenever the
// pass counter exceeds LOG_RATE (every LOG_RATE passes); RUNNING_AVG is then
// the single-precision sum of the N samples in index order divided by N. Until
// every rate group has run once the ring is held at 0, the write index and the
// average at 0 and the counter at 1, so start-up passes leave no samples.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <int N> struct RunningAvg {
  static constexpr const char* type_name = "RUNNING_AVG";
  PinR RUNNING_AVG;
  PinR IN;
  PinI LOG_RATE;
  PinI RATE, COUNT, INDEX;  // copy of LOG_RATE, pass counter, write index
  PinB READY;               // every rate group has been seen to run
  std::array<PinR, N> SAMPLE;

  void pins(PinList& p) {
    p.out(RUNNING_AVG, "RUNNING_AVG");
    p.in(TC_PINS(IN, LOG_RATE));
    p.hidden(TC_PINS(RATE, COUNT, INDEX, READY));
    hidden_list(p, SAMPLE, "S_");
  }

  void pass() {
    *RATE = *LOG_RATE;
    *COUNT = wrap_add(*COUNT, 1);
    if (!on(*READY)) {
      *READY = bit(on(AllRgExecutedwMMM));
      for (PinR& s : SAMPLE) *s = 0.0f;
      *INDEX = 0;
      *RUNNING_AVG = 0.0f;
      *COUNT = 1;
      return;
    }
    if (*COUNT > *RATE) {
      std::int32_t i = *INDEX;
      if (i < 0 || i >= N) i = 0;
      *SAMPLE[static_cast<std::size_t>(i)] = *IN;
      float sum = 0.0f;
      for (const PinR& s : SAMPLE) sum += *s;
      *RUNNING_AVG = sum / static_cast<float>(N);
      *COUNT = 1;
      *INDEX = i + 1 >= N ? 0 : i + 1;
    }
  }
};
