// Timer blocks on the application bench: the pass counts of on-delays,
// off-delays and pulses follow from single-precision sums of the period.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "blocks/timers.h"
#include "support/app_bench.h"

namespace {

struct TimerCase {
  RateGroup group;
  float time;
  int passes;  // rise pass of the on-delay / true passes of the pulse
};

TimerCase g_case;  // the case the sheets below declare

void declare_DLY(AppDecl& app) {
  SheetDecl& s = app.sheet("DLY");
  auto& d = s.block<Delay>("ON_DLY", g_case.group);
  s.preset(d.DLY_TIME, g_case.time);
  s.run(d, 1, 1);
  auto& off = s.block<Delay>("OFF_DLY", g_case.group);
  s.preset(off.NEG_DTIME, g_case.time);
  s.run(off, 1, 2);
  auto& os = s.block<OneShot>("PULSE", g_case.group);
  s.preset(os.DLY_TIME, g_case.time);
  s.run(os, 1, 3);
}

// Passes until `pin` first reads `value` (1-based), at most `limit`.
int passes_until(AppBench& b, RateGroup g, const char* pin, double value, int limit = 1000) {
  for (int n = 1; n <= limit; ++n) {
    b.run_pass(g);
    if (b.get(pin) == value) return n;
  }
  return -1;
}

TEST(LibTimers, OnDelayRisesInThePassAfterTheTimeIsReached) {
  const TimerCase cases[] = {
      {RateGroup::R160, 2.0f, 14}, {RateGroup::R10, 4.0f, 402}, {RateGroup::R80, 0.5f, 8},
      {RateGroup::R160, 3.0f, 20}, {RateGroup::R40, 0.0f, 1},   {RateGroup::R80, 0.01f, 2},
  };
  for (const TimerCase& c : cases) {
    g_case = c;
    AppBench b({declare_DLY});
    b.start();
    b.set("DLY.ON_DLY.TRIGGER", 1);
    EXPECT_EQ(passes_until(b, c.group, "DLY.ON_DLY.DELAY", 1), c.passes) << c.time << " s at " << rate_group_period(c.group);
    b.run_pass(c.group);
    EXPECT_EQ(b.get("DLY.ON_DLY.DELAY"), 1);
    b.set("DLY.ON_DLY.TRIGGER", 0);  // no off-delay: falls at once
    b.run_pass(c.group);
    EXPECT_EQ(b.get("DLY.ON_DLY.DELAY"), 0);
  }
}

TEST(LibTimers, OffDelayFallsAfterTheInputHasBeenZeroForTheTime) {
  const TimerCase cases[] = {{RateGroup::R160, 2.0f, 14}, {RateGroup::R80, 0.5f, 8}, {RateGroup::R20, 0.0f, 1}};
  for (const TimerCase& c : cases) {
    g_case = c;
    AppBench b({declare_DLY});
    b.start();
    b.set("DLY.OFF_DLY.TRIGGER", 1);
    b.run_pass(c.group);  // no on-delay: rises at once
    EXPECT_EQ(b.get("DLY.OFF_DLY.DELAY"), 1);
    b.set("DLY.OFF_DLY.TRIGGER", 0);
    EXPECT_EQ(passes_until(b, c.group, "DLY.OFF_DLY.DELAY", 0), c.passes) << c.time;
  }
}

TEST(LibTimers, DelayRemainingWholeSeconds) {
  g_case = {RateGroup::R160, 2.0f, 0};
  AppBench b({declare_DLY});
  b.start();
  b.set("DLY.ON_DLY.TRIGGER", 1);
  b.run_pass(RateGroup::R160);  // 2.0 - 0.16 = 1.84 -> 1
  EXPECT_EQ(b.get("DLY.ON_DLY.R_TIME"), 1);
  for (int i = 0; i < 6; ++i) b.run_pass(RateGroup::R160);  // 2.0 - 1.12 -> 0
  EXPECT_EQ(b.get("DLY.ON_DLY.R_TIME"), 0);
  for (int i = 0; i < 10; ++i) b.run_pass(RateGroup::R160);
  EXPECT_EQ(b.get("DLY.ON_DLY.R_TIME"), 0);  // held at the delay, never negative
  b.set("DLY.ON_DLY.TRIGGER", 0);
  b.run_pass(RateGroup::R160);
  EXPECT_EQ(b.get("DLY.ON_DLY.R_TIME"), 0);
}

TEST(LibTimers, OneShotGivesOnePulseWhileTheInputStaysTrue) {
  const TimerCase cases[] = {{RateGroup::R160, 0.32f, 2}, {RateGroup::R80, 1.0f, 13}, {RateGroup::R160, 0.5f, 4},
                             {RateGroup::R160, 1.0f, 7},  {RateGroup::R10, 0.0f, 0}};
  for (const TimerCase& c : cases) {
    g_case = c;
    AppBench b({declare_DLY});
    b.start();
    b.set("DLY.PULSE.TRIGGER", 1);
    int true_passes = 0;
    for (int n = 0; n < 200; ++n) {
      b.run_pass(c.group);
      true_passes += static_cast<int>(b.get("DLY.PULSE.ONE_SHOT"));
    }
    EXPECT_EQ(true_passes, c.passes) << c.time << " s at " << rate_group_period(c.group);
  }
}

TEST(LibTimers, OneShotRearmsOnlyAfterInputAndOutputAreZero) {
  g_case = {RateGroup::R160, 0.5f, 0};
  AppBench b({declare_DLY});
  b.start();
  b.set("DLY.PULSE.TRIGGER", 1);
  b.run_pass(RateGroup::R160);
  b.set("DLY.PULSE.TRIGGER", 0);  // input drops during the pulse: the pulse runs on
  for (int n = 2; n <= 4; ++n) {
    b.run_pass(RateGroup::R160);
    EXPECT_EQ(b.get("DLY.PULSE.ONE_SHOT"), 1) << n;
  }
  b.run_pass(RateGroup::R160);
  EXPECT_EQ(b.get("DLY.PULSE.ONE_SHOT"), 0);
  b.set("DLY.PULSE.TRIGGER", 1);  // no pass with input and output both 0 yet: no new pulse
  b.run_pass(RateGroup::R160);
  EXPECT_EQ(b.get("DLY.PULSE.ONE_SHOT"), 0);
  b.set("DLY.PULSE.TRIGGER", 0);
  b.run_pass(RateGroup::R160);
  b.set("DLY.PULSE.TRIGGER", 1);  // re-armed: a new rising edge starts a new pulse
  b.run_pass(RateGroup::R160);
  EXPECT_EQ(b.get("DLY.PULSE.ONE_SHOT"), 1);
}

}  // namespace
