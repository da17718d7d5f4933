// The ratio tuning sheet around its block: the time limit of a run seen by
// the 80 ms group, and the status flags of the 160 ms group.
#include <gtest/gtest.h>

#include <array>

#include "tests/application/tuning_bench.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

TEST(Tc13RatioSheet, RunEndsAfterItsTimeLimit) {
  TuningBench b;
  b.set("EXT_CTRL.ENA_OPTI.D_TIME", 900);  // the extraction tuner's own request outlasts the run
  b.frame40(R80);
  b.write("IFACE_IN_RATIO.ANLYZ.IN_1", 1);
  // The request falls when its 500 s are used up, and the time-out flag
  // turns true with it (then resets the expired request, whose time clears).
  int fell = -1, timed_out = -1;
  for (int k = 1; k <= 12600 && (fell < 0 || timed_out < 0); ++k) {
    b.frame40(R80);
    if (fell < 0 && b.get("OPTI_RATIO.ENA_OPTI.B_ACTION") == 0) fell = k;
    if (timed_out < 0 && b.get("OPTI_RATIO.ENA_TO.A_EQUAL") == 1) timed_out = k;
  }
  EXPECT_NEAR(fell, 12500, 2);
  EXPECT_NEAR(timed_out, fell, 2);
  EXPECT_EQ(b.get("OPTI_RATIO.TUNE_BOTH.B_NAME"), 0);
}

TEST(Tc13RatioSheet, StatusFlags) {
  struct Case {
    int status;
    std::array<int, 6> flags;  // READY, S_PID_TUNING, P_PID_TUNING, STEP_TESTS, FAULT, COMPLETED
  };
  const Case cases[] = {{0, {0, 0, 0, 0, 0, 0}},  {1, {1, 0, 0, 0, 0, 0}},  {11, {0, 1, 0, 0, 0, 0}},
                        {13, {0, 0, 1, 0, 0, 0}}, {15, {0, 0, 0, 1, 0, 0}}, {16, {0, 0, 0, 1, 0, 0}},
                        {17, {0, 0, 0, 0, 1, 0}}, {18, {0, 0, 0, 0, 0, 1}}, {19, {0, 0, 0, 0, 0, 0}}};
  const char* names[6] = {"READY.B_NAME", "S_PID_TUNING.B_NAME", "P_PID_TUNING.B_NAME",
                          "STEP_TESTS.OR", "FAULT.B_NAME",       "COMPLETED.B_NAME"};
  TuningBench b;
  for (const Case& c : cases) {
    b.set("OPTI_RATIO.OPTI_RATIO_STATUS.I_NAME", c.status);
    b.pass(R160);
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(b.get(std::string("OPTI_RATIO.") + names[k]), c.flags[k]) << c.status << ' ' << names[k];
    EXPECT_EQ(b.get("OPTI_RATIO.BOTH_CLS_LP_STEPS.B_NAME"), c.flags[3]) << c.status;
  }
}

}  // namespace
