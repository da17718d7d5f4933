// The plain PID (single precision) and the self-tuning block's PID (double
// precision) against closed-loop step responses computed independently, plus
// the edge cases of the lead, the windup push and the restart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "blocks/PID_2.h"
#include "blocks/PID_2_OPTI.h"
#include "blocks/RunOptiPID.h"
#include "platform/numeric.h"

namespace {

// Record plus the cells its addresses point to, all starting at 0 like the
// application memory.
struct Pid2Cell {
  float E_PREV = 0, E_FILT = 0, RESET = 0, FDBK_PREV = 0, OUT = 0;
  pid2_vars v{};
  Pid2Cell() {
    v.E_PREV = &E_PREV;
    v.E_FILT = &E_FILT;
    v.RESET = &RESET;
    v.FDBK_PREV = &FDBK_PREV;
    v.PID_2 = &OUT;
    v.LO_LMT = 0.0f;
    v.HI_LMT = 100.0f;
  }
};

// A closed-loop case: controller settings, setpoint per pass, plant, and the
// feedback the select gives back.
struct LoopCase {
  const char* name;
  float I, P, SDR, DT;
  int RATE_CTRL, LSS_HSS, FEEDBACK1;
  float THRESH;
  std::function<float(int)> sp;               // setpoint of pass k
  std::function<float(float, float)> plant;   // next PV from PV and output
  std::function<float(int, float)> fdbk;      // feedback of pass k from last output
  std::vector<float> expect_f32;              // pid2
  std::vector<double> expect_f64;             // PID_2_OPTI
};

float lag(float y, float u, float alpha) { return y + alpha * (u - y); }

std::vector<LoopCase> loop_cases() {
  auto own_output = [](int, float u) { return u; };
  auto other_controller = [](int, float) { return 30.0f; };
  return {
      // In control on a lag plant: lead kick, then integral creep to SP = 1.
      // By hand, pass 1: e = 1, E_FILT = c1 + c2 = 20/3 + 1/3 = 7, u = 0.55 * 7.
      {"in_control", 1.0f, 1.0f, 0.5f, 0.1f, 0, 1, 1, 0.01f, [](int) { return 1.0f; },
       [](float y, float u) { return lag(y, u, 0.2f); }, own_output,
       {3.85000014f, 0.0f, 0.811793804f, 0.68592155f, 0.754868567f, 0.745925903f,
        0.766859114f, 0.775139928f, 0.787606716f, 0.797646403f, 0.80790776f, 0.817379236f,
        0.826494694f, 0.8351143f},
       {3.85, 0.0, 0.8117939393939396, 0.6859214949494951, 0.7548686886195286,
        0.7459259075721661, 0.7668590966899409, 0.7751398330507371, 0.7876067800050186,
        0.7976463963205062, 0.807907673757865, 0.8173793362248629, 0.8264945254270998,
        0.8351143906359038}},
      // Unreachable setpoint: held at the upper limit; the reset term follows
      // the limited feedback only, so the output leaves the limit in the very
      // pass the setpoint comes down.
      {"windup", 0.5f, 2.0f, 100.0f, 0.1f, 0, 1, 1, 0.01f,
       [](int k) { return k < 6 ? 200.0f : 50.0f; },
       [](float y, float u) { return lag(y, u, 0.3f); }, own_output,
       {100, 100, 100, 100, 100, 100, 0, 0.540899277f, 37.0169983f, 41.6012421f},
       {100, 100, 100, 100, 100, 100, 0, 0.5409138385654089, 37.01700537784768,
        41.60124574352972}},
      // Not in control, low select: pushed to 101 while the filtered error
      // exceeds THRESH, then the lag of the selected 30.
      {"push_low_select", 2.0f, 1.0f, 0.5f, 0.1f, 0, 1, 0, 0.5f, [](int) { return 2.0f; },
       [](float y, float) { return y + 0.25f; }, other_controller,
       {101, 101, 101, 24.3648148f, 26.0962963f, 27.2318935f, 27.9493828f, 28.3811836f},
       {101, 101, 101, 30.29074074074074, 30.046913580246915, 29.865637860082305,
        29.705212620027435, 29.551737540009146}},
      // Not in control, high select: pushed to -1 while below -THRESH.
      {"push_high_select", 2.0f, 1.0f, 0.5f, 0.1f, 0, 2, 0, 0.5f, [](int) { return -2.0f; },
       [](float y, float) { return y - 0.25f; }, other_controller,
       {-1, -1, -1, 23.7833328f, 26.00247f, 27.5006161f, 28.5389557f, 29.27771f},
       {-1, -1, -1, 29.70925925925926, 29.953086419753085, 30.134362139917695,
        30.294787379972565, 30.448262459990854}},
      // Rate form: the feedback's jump from 20 to 25 enters the reset term in
      // the same pass.
      {"rate_form", 4.0f, 0.5f, 5.0f, 0.01f, 1, 1, 1, 0.01f, [](int) { return 0.0f; },
       [](float y, float) { return y; }, [](int k, float) { return k < 4 ? 20.0f : 25.0f; },
       {20.7843132f, 20.7535553f, 20.7240047f, 20.695612f, 25.8644104f, 25.8305111f,
        25.7979412f, 25.7666492f},
       {20, 20, 20, 20, 25.19607843137255, 25.188389081122644, 25.181001274019795,
        25.173903184842548}},
  };
}

TEST(Pid2, ClosedLoopStepResponses) {
  for (const LoopCase& c : loop_cases()) {
    SCOPED_TRACE(c.name);
    Pid2Cell b;
    b.v.I = c.I;
    b.v.P = c.P;
    b.v.SDR = c.SDR;
    b.v.DT = c.DT;
    b.v.RATE_CTRL = c.RATE_CTRL;
    b.v.LSS_HSS = c.LSS_HSS;
    b.v.FEEDBACK1 = c.FEEDBACK1;
    b.v.THRESH = c.THRESH;
    float y = 0.0f, u = 0.0f;
    for (size_t k = 0; k < c.expect_f32.size(); ++k) {
      b.v.PV = y;
      b.v.SP = c.sp(static_cast<int>(k));
      b.v.FDBK = c.fdbk(static_cast<int>(k), u);
      pid2(&b.v);
      u = b.OUT;
      EXPECT_FLOAT_EQ(u, c.expect_f32[k]) << "pass " << k;
      y = c.plant(y, u);
    }
  }
}

// The double-precision PID starts its reset term from the first feedback.
TEST(Pid2Opti, ClosedLoopStepResponses) {
  for (const LoopCase& c : loop_cases()) {
    SCOPED_TRACE(c.name);
    pid_opti_pdata ctx{};
    double y = 0.0, u = 0.0;
    for (size_t k = 0; k < c.expect_f64.size(); ++k) {
      const double sp = c.sp(static_cast<int>(k));
      const double fb = c.fdbk(static_cast<int>(k), static_cast<float>(u));
      u = PID_2_OPTI(&ctx, 3, c.RATE_CTRL, c.LSS_HSS, c.FEEDBACK1, 0, sp, y, fb, c.P, c.I, c.SDR,
                     c.THRESH, c.DT, 0.0);
      EXPECT_NEAR(u, c.expect_f64[k], 1e-5) << "pass " << k;
      // The plant in single precision, as in the table's computation.
      y = c.plant(static_cast<float>(y), static_cast<float>(u));
    }
  }
}

TEST(Pid2, WindupPushNeedsStrictlyMoreThanThreshold) {
  struct Row {
    int LSS_HSS, FEEDBACK1;
    float err;
    float expect;
  };
  // SDR 100: no lead, the filtered error is the error. G = I * P * (DT/2 +
  // 1/I) = 1.05; the reset term stays 0 with a zero feedback.
  const Row rows[] = {
      {1, 0, 0.5f, 1.05f * 0.5f},   // equal to THRESH: clamped value
      {1, 0, 0.51f, 101.0f},
      {1, 1, 0.51f, 1.05f * 0.51f}, // in control: never pushed
      {0, 0, 0.51f, 1.05f * 0.51f}, // no select: never pushed
      {2, 0, -0.5f, 0.0f},          // equal: clamped at the lower limit
      {2, 0, -0.51f, -1.0f},
      {1, 0, -0.51f, 0.0f},         // push only toward the ignored side
  };
  for (const Row& r : rows) {
    Pid2Cell b;
    b.v.I = 1.0f;
    b.v.P = 1.0f;
    b.v.SDR = 100.0f;
    b.v.DT = 0.1f;
    b.v.THRESH = 0.5f;
    b.v.LSS_HSS = r.LSS_HSS;
    b.v.FEEDBACK1 = r.FEEDBACK1;
    b.v.SP = r.err;
    pid2(&b.v);
    EXPECT_FLOAT_EQ(b.OUT, r.expect) << r.LSS_HSS << " " << r.FEEDBACK1 << " " << r.err;
  }
}

TEST(Pid2, LeadDroppedOrKept) {
  struct Row {
    float I, SDR, DT;
    bool lead_dropped;  // the filtered error equals the error
  };
  const Row rows[] = {
      {1.0f, 100.0f, 0.01f, true},  // SDR at its upper end: no lead
      {4.0f, 5.0f, 0.1f, true},     // lead 1/(4*5) = 0.05 shorter than DT
      {4.0f, 5.0f, 0.01f, false},
      {1.0f, 1.0f, 0.01f, false},   // SDR = 1 takes the first case
  };
  for (const Row& r : rows) {
    Pid2Cell b;
    b.v.I = r.I;
    b.v.P = 1.0f;
    b.v.SDR = r.SDR;
    b.v.DT = r.DT;
    b.v.FEEDBACK1 = 1;
    b.v.SP = 1.0f;
    pid2(&b.v);
    EXPECT_EQ(b.E_FILT == 1.0f, r.lead_dropped) << r.I << " " << r.SDR << " " << r.DT;
  }
}

TEST(Pid2, ZeroIntegralGainUsesTheFloorForTheLead) {
  // I = 0, SDR = 1: lead a = 999.99994, lag 0.2 a; the first pass from rest
  // gives E_FILT = (2a + DT) / (DT + 0.4a) for a unit error.
  Pid2Cell b;
  b.v.I = 0.0f;
  b.v.P = 1.0f;
  b.v.SDR = 1.0f;
  b.v.DT = 0.01f;
  b.v.FEEDBACK1 = 1;
  b.v.SP = 1.0f;
  pid2(&b.v);
  const double a = 999.99994;
  EXPECT_NEAR(b.E_FILT, (2 * a + 0.01) / (0.01 + 0.4 * a), 1e-5);
  EXPECT_EQ(b.OUT, 0.0f);  // the gain uses the raw I = 0
}

TEST(Pid2, ProportionalOnlyBelowThreshold) {
  Pid2Cell b;
  b.v.I = 0.2f;
  b.v.P = 3.0f;
  b.v.SDR = 1.0f;
  b.v.DT = 0.1f;
  b.v.P_ONLY = 1;
  b.v.P_ONLY_I = 0.5f;
  b.v.FEEDBACK1 = 1;
  b.v.SP = 2.0f;
  b.v.FDBK = 10.0f;
  pid2(&b.v);
  EXPECT_FLOAT_EQ(b.OUT, 6.0f);  // P * e, no reset term
  EXPECT_FLOAT_EQ(b.E_FILT, 2.0f);
  EXPECT_GT(b.RESET, 0.0f);      // the reset term is still updated
  b.v.P_ONLY_I = 0.1f;           // I above the threshold: full PID again
  pid2(&b.v);
  EXPECT_GT(b.OUT, 6.0f);
}

TEST(Pid2, NonFiniteValuesBecomeZero) {
  // A NaN process value clears the filtered error; an infinite gain times a
  // zero error gives a NaN output, which becomes 0.
  Pid2Cell b;
  b.v.I = 1.0f;
  b.v.P = 1.0f;
  b.v.SDR = 1.0f;
  b.v.DT = 0.1f;
  b.v.FEEDBACK1 = 1;
  b.v.FDBK = 20.0f;
  b.v.PV = std::numeric_limits<float>::quiet_NaN();
  pid2(&b.v);
  EXPECT_EQ(b.E_FILT, 0.0f);
  EXPECT_TRUE(std::isfinite(b.OUT));

  Pid2Cell c;
  c.v.I = 1.0f;
  c.v.P = std::numeric_limits<float>::infinity();
  c.v.SDR = 100.0f;
  c.v.DT = 0.1f;
  c.v.FEEDBACK1 = 1;
  pid2(&c.v);
  EXPECT_EQ(c.OUT, 0.0f);
}

TEST(Pid2Opti, RestartFromFeedbackIsBumpless) {
  // The clear flag gives the feedback as output and sets the states so that
  // the next pass with the same error continues from it.
  for (double sdr : {0.5, 100.0}) {
    SCOPED_TRACE(sdr);
    pid_opti_pdata ctx{};
    double u = PID_2_OPTI(&ctx, 3, 0, 1, 1, 0, 50, 48, 10, 2.0, 1.0, sdr, 0.5, 0.01, 1.0);
    EXPECT_NE(u, 40.0);
    u = PID_2_OPTI(&ctx, 3, 0, 1, 1, 1, 50, 48, 40, 2.0, 1.0, sdr, 0.5, 0.01, 0.0);
    EXPECT_EQ(u, 40.0);
    u = PID_2_OPTI(&ctx, 3, 0, 1, 1, 0, 50, 48, 40, 2.0, 1.0, sdr, 0.5, 0.01, 0.0);
    EXPECT_NEAR(u, 40.0, sdr < 1 ? 1e-9 : 0.1);
  }
}

TEST(Pid2Opti, ProportionalTypeIgnoresResetAndClear) {
  pid_opti_pdata ctx{};
  double u = PID_2_OPTI(&ctx, 1, 0, 1, 1, 1, 50, 45, 30, 4.0, 1.0, 1.0, 0.5, 0.01, 1.0);
  EXPECT_DOUBLE_EQ(u, 20.0);  // P * e; the clear flag does not apply
  EXPECT_DOUBLE_EQ(ctx.E_PREV, 5.0);
  EXPECT_DOUBLE_EQ(ctx.RESET, 30.0);
}

TEST(Pid2Opti, LimitsAndPushAreFixed) {
  pid_opti_pdata ctx{};
  EXPECT_EQ(PID_2_OPTI(&ctx, 3, 0, 0, 1, 0, 500, 0, 0, 5, 1, 1, 0.5, 0.01, 1.0), 100.0);
  EXPECT_EQ(PID_2_OPTI(&ctx, 3, 0, 0, 1, 0, -500, 0, 0, 5, 1, 1, 0.5, 0.01, 1.0), 0.0);
  EXPECT_EQ(PID_2_OPTI(&ctx, 3, 0, 1, 0, 0, 5, 0, 0, 5, 1, 1, 0.5, 0.01, 1.0), 101.0);
  EXPECT_EQ(PID_2_OPTI(&ctx, 3, 0, 2, 0, 0, -5, 0, 0, 5, 1, 1, 0.5, 0.01, 1.0), -1.0);
}

}  // namespace

// The number helpers the blocks share.
TEST(Numeric, SaturatingConversionAndFiniteness) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    double in;
    std::int32_t out;
  };
  const Row rows[] = {{2.9, 2},           {-2.9, -2},          {nan, INT32_MIN},
                      {inf, INT32_MAX},   {-inf, INT32_MIN},   {3e9, INT32_MAX},
                      {-3e9, INT32_MIN},  {2147483647.0, INT32_MAX}};
  for (const Row& r : rows) EXPECT_EQ(sat_f2i(r.in), r.out) << r.in;
  EXPECT_EQ(finite_or_zero(static_cast<float>(nan)), 0.0f);
  EXPECT_EQ(finite_or_zero(-inf), 0.0);
  EXPECT_EQ(finite_or_zero(3.5f), 3.5f);
  // A float that only overflows when narrowed is finite as a double.
  EXPECT_TRUE(is_finite_real(1e300));
}
