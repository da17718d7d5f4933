// The ratio tuning block, the S/P feedback and the inverse steam map, called
// as their wrappers call them: the tuning run's statuses with stub tuners, the
// held-term demands, the converted movement limit and the fault codes; the
// inverse map against an exact solve of the same 2 x 2 system.
//
// The ratio tuning sheet around its block: the time limit of a run seen by
// the 80 ms group, and the status flags of the 160 ms group.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "application/ratio/ratio_tuning_fns.h"
#include "blocks/custom_fn.h"
#include "support/command.h"
#include "tests/application/ratio/ratio.h"

namespace {

// One opti_ratio instance with its inputs and outputs, as its wrapper holds
// them.
struct Opti {
  std::uint32_t rpt = 0;
  std::array<double, 16> ai{};
  std::array<std::int32_t, 6> ii{};
  std::array<std::int32_t, 3> bi{};
  std::array<float, 9> ao{};
  std::array<std::int32_t, 4> io{};
  std::array<std::int32_t, 3> bo{};

  Opti() {
    // Both loops in ratio control, the map of the examples, both tuners idle.
    ai = {60, 20, 50, 0, 20, 0, 1, 1, 0, 1, -1, 0, 4, 10, 6, 20};
    ii = {1, 0, 1, 0, 3, 3};
  }
  void call() {
    float* a[9];
    std::int32_t* i[4];
    std::int32_t* b[3];
    for (int k = 0; k < 9; ++k) a[k] = &ao[k];
    for (int k = 0; k < 4; ++k) i[k] = &io[k];
    for (int k = 0; k < 3; ++k) b[k] = &bo[k];
    ratio_tuning::opti_ratio("OPTI_RATIO.RUN_OPTI_RATIO", &rpt, ai.data(), ii.data(), bi.data(), a, i, b, 0.01);
  }
  int status() const { return io[1]; }
  int fault() const { return io[2]; }
  void enable(bool e, bool s, bool p) { bi = {e, s, p}; }
};

TEST(Tc13OptiRatio, ScriptedRunWalksTheStatuses) {
  Opti o;
  o.call();
  EXPECT_EQ(o.status(), 1);
  EXPECT_EQ(o.bo[0], 1);
  // Only the speed loop is to be tuned.
  o.enable(true, true, false);
  o.call();
  EXPECT_EQ(o.status(), 11);
  EXPECT_EQ(o.bo[1], 1);
  EXPECT_EQ(o.bo[2], 1);
  EXPECT_FLOAT_EQ(o.ao[6], 3e35f);  // P enable false: the extraction tuner holds
  o.ii[0] = 12;                      // the speed tuner reports above 11, the extraction tuner idle
  o.call();
  EXPECT_EQ(o.status(), 13);
  EXPECT_EQ(o.bo[2], 0);
  o.call();
  EXPECT_EQ(o.status(), 15);  // the P enable is false
  o.call();
  EXPECT_EQ(o.status(), 15);
  o.ii[0] = 16;
  o.call();
  EXPECT_EQ(o.status(), 16);
  o.call();
  EXPECT_EQ(o.status(), 18);
  EXPECT_FLOAT_EQ(o.ao[8], 18.0f);
  // Disabled: back to ready.
  o.enable(false, false, false);
  o.call();
  EXPECT_EQ(o.status(), 1);
}

TEST(Tc13OptiRatio, SpeedTestHoldsTheSampledPAndConvertsTheMovement) {
  Opti o;
  o.call();  // S 50, P 20 filtered from the first call
  o.enable(true, true, true);
  o.call();
  ASSERT_EQ(o.status(), 11);
  o.call();
  // HP = D1 S + D2 P0 + D3, LP = D4 S + D5 P0 + D6 with the held P0 = 20.
  EXPECT_FLOAT_EQ(o.ao[0], 70.0f);
  EXPECT_FLOAT_EQ(o.ao[1], 30.0f);
  // A new P does not move the demands while the speed loop is tested.
  o.ai[4] = 35;
  o.call();
  EXPECT_FLOAT_EQ(o.ao[0], 70.0f);
  EXPECT_FLOAT_EQ(o.ao[1], 30.0f);

  // With D1 = 0.8 and D4 = 0.5 an allowed movement of 4 % is 5 % of S.
  Opti m;
  m.ai[6] = 0.8;
  m.ai[9] = 0.5;
  m.call();
  EXPECT_FLOAT_EQ(m.ao[2], 5.0f);
  m.ii[4] = 2;  // off ratio: in valve percent
  m.call();
  EXPECT_FLOAT_EQ(m.ao[2], 4.0f);
}

TEST(Tc13OptiRatio, Faults) {
  struct Case {
    const char* what;
    int s_type, p_type;
    bool s_en, p_en;
    int s_fault, p_fault, fault;
  };
  const Case cases[] = {
      {"speed loop off ratio", 2, 3, true, true, 0, 0, 61}, {"extraction loop off ratio", 3, 1, true, true, 0, 0, 62},
      {"nothing to tune", 3, 3, false, false, 0, 0, 63},     {"speed tuner's fault", 3, 3, true, true, 7, 4, 7},
      {"extraction tuner's fault", 3, 3, true, true, 0, 4, 34},
  };
  for (const Case& c : cases) {
    Opti o;
    o.call();
    o.ii[4] = c.s_type;
    o.ii[5] = c.p_type;
    o.ii[1] = c.s_fault;
    o.ii[3] = c.p_fault;
    o.enable(true, c.s_en, c.p_en);
    o.call();
    EXPECT_EQ(o.fault(), c.fault) << c.what;
    EXPECT_EQ(o.status(), 17) << c.what;
    EXPECT_FLOAT_EQ(o.ao[0], 60.0f) << c.what;  // the limiter's demands pass
  }

  // A setting or an enable changed during the run.
  for (int which = 0; which < 4; ++which) {
    Opti o;
    o.call();
    o.enable(true, true, true);
    o.call();
    ASSERT_EQ(o.status(), 11);
    if (which == 0) o.bi[1] = 0;
    if (which == 1) o.bi[2] = 0;
    if (which == 2) o.ai[13] = 11;
    if (which == 3) o.ai[15] = 21;
    o.call();
    EXPECT_EQ(o.fault(), 64 + which);
    EXPECT_EQ(o.status(), 17);
  }
}

TEST(Tc13OptiRatio, BothLoopsOffRatioIsAFaultUntilTheNextEnableAndDisable) {
  Opti o;
  o.ii[4] = o.ii[5] = 1;
  o.call();
  o.enable(false, true, false);  // a single loop off ratio tunes on its own
  o.call();
  EXPECT_EQ(o.bo[1], 1);
  EXPECT_EQ(o.bo[2], 0);
  EXPECT_EQ(o.fault(), 0);
  o.enable(false, true, true);
  o.call();
  EXPECT_EQ(o.fault(), 68);
  EXPECT_EQ(o.status(), 1);
  o.enable(false, false, false);  // both requests reset: the fault stays
  for (int k = 0; k < 3; ++k) o.call();
  EXPECT_EQ(o.fault(), 68);
  o.enable(true, false, false);
  o.call();
  EXPECT_EQ(o.status(), 17);
  EXPECT_EQ(o.fault(), 68);
  o.enable(false, false, false);
  o.call();
  EXPECT_EQ(o.fault(), 0);
  EXPECT_EQ(o.status(), 1);
}

TEST(Tc13OptiRatio, ARestartedInstanceStartsFromZero) {
  Opti o;
  o.call();
  o.enable(true, true, true);
  o.call();
  ASSERT_EQ(o.status(), 11);
  o.rpt = 0;  // the application's start clears the state word
  o.enable(false, false, false);
  o.ii[4] = o.ii[5] = 1;
  o.enable(false, true, true);
  o.call();
  EXPECT_EQ(o.fault(), 68);  // a fresh state: status 0 becomes 1 first
  EXPECT_EQ(o.status(), 1);
}

// rev_map and ratio_lim_fdbk on one map K1 ... K6.
struct Inverse {
  std::array<double, 10> ai{};
  std::int32_t type = 1;
  std::array<float, 4> ao{};
  std::int32_t err = 0, done = 0;
  explicit Inverse(std::array<double, 6> k) {
    for (int n = 0; n < 6; ++n) ai[n] = k[n];
  }
  void call(CustomFunction fn) {
    float* a[4] = {&ao[0], &ao[1], &ao[2], &ao[3]};
    std::int32_t* i[1] = {&err};
    std::int32_t* b[1] = {&done};
    std::uint32_t rpt = 0;
    done = 0;
    fn("", &rpt, ai.data(), &type, nullptr, a, i, b, 0.01);
    EXPECT_EQ(done, 1);
  }
  std::array<float, 4> rev(double hp, double lp) {
    ai[6] = hp;
    ai[7] = lp;
    call(ratio_tuning::rev_map);
    return ao;
  }
  std::array<float, 2> fdbk(double hp, double lp, double x, double p) {
    ai[6] = hp;
    ai[7] = lp;
    ai[8] = x;
    ai[9] = p;
    call(ratio_tuning::ratio_lim_fdbk);
    return {ao[0], ao[1]};
  }
};

// S and P of an exact solve, or an empty string for a singular map.
std::string exact(const std::array<double, 6>& k, double hp, double lp) {
  std::ostringstream args;
  args.precision(17);
  for (double v : k) args << ' ' << v;
  args << ' ' << hp << ' ' << lp;
  std::string out;
  const int rc = test_support::run(
      test_support::python() + " " TC_SOURCE_DIR "/tests/application/ratio/inverse_map.py" + args.str(), &out);
  EXPECT_EQ(rc, 0) << out;
  return out;
}

TEST(Tc13InverseMap, SolvesTheMapBackwards) {
  const std::array<double, 6> k = {1, 1, 0, 1, -1, 0};
  Inverse m(k);
  const auto r = m.rev(60, 20);
  EXPECT_FLOAT_EQ(r[0], 40.0f);
  EXPECT_FLOAT_EQ(r[1], 20.0f);
  EXPECT_FLOAT_EQ(r[2], 20.0f);  // the LP input passed through
  EXPECT_FLOAT_EQ(r[3], 40.0f);  // 100 - HP
  // The feedback at the end of the transfer is the map's S and P.
  const auto f = m.fdbk(60, 20, 1, 0);
  EXPECT_FLOAT_EQ(f[0], 40.0f);
  EXPECT_FLOAT_EQ(f[1], 20.0f);
  // Before the transfer the S feedback is the HP demand, on every type.
  for (std::int32_t type : {0, 1, 2, 3}) {
    m.type = type;
    EXPECT_FLOAT_EQ(m.fdbk(60, 20, 0, 5)[0], 60.0f) << type;
  }
  m.type = 3;
  EXPECT_FLOAT_EQ(m.fdbk(60, 20, 1, 20)[0], 40.0f);
}

TEST(Tc13InverseMap, AgreesWithAnExactSolve) {
  const std::array<std::array<double, 8>, 4> cases = {{
      {1, 1, 0, 1, -1, 0, 60, 20},
      {1.2, 0.35, -4.5, 0.9, -0.75, 12, 73.25, 41.5},
      {0.8, 0.001, 2, 0.5, -0.001, 3, 50, 30},
      {2, 1, 0, 4, 2, 0, 50, 30},  // singular: K1 K5 = K2 K4
  }};
  for (const auto& c : cases) {
    const std::array<double, 6> k = {c[0], c[1], c[2], c[3], c[4], c[5]};
    Inverse m(k);
    const auto r = m.rev(c[6], c[7]);
    const auto f = m.fdbk(c[6], c[7], 1, 0);
    const std::string want = exact(k, c[6], c[7]);
    if (want.rfind("singular", 0) == 0) {
      EXPECT_EQ(r[0], 0.0f);
      EXPECT_EQ(r[1], 0.0f);
      EXPECT_EQ(r[2], 0.0f);
      EXPECT_EQ(f[0], 0.0f);
      EXPECT_EQ(f[1], 0.0f);
      continue;
    }
    std::istringstream in(want);
    double s = 0, p = 0;
    in >> s >> p;
    EXPECT_NEAR(r[0], s, 1e-4 * std::fabs(s) + 1e-4) << want;
    EXPECT_NEAR(r[1], p, 1e-4 * std::fabs(p) + 1e-4) << want;
    EXPECT_NEAR(f[0], s, 1e-4 * std::fabs(s) + 1e-4) << want;
    EXPECT_NEAR(f[1], p, 1e-4 * std::fabs(p) + 1e-4) << want;
  }
}

}  // namespace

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
