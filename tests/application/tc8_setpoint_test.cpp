// The process controllers' setpoints on the bench, for each of the three
// instances: raise at the normal and fast rate, the step test with its limit,
// tracking while not active, the power-up jump, the negative-minimum offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "executive/rederive.h"
#include "tests/application/tc4_bench.h"

namespace {

// Every test builds a new Setpoint for each of the three instances, so no setpoint or latch passes
// from one instance to the next. Inputs are set first, the manual clock is then run, and only
// after that are outputs read, since a pin set by the test has no effect until the sheets have
// run.
constexpr RateGroup R80 = RateGroup::R80;

struct Inst {
  std::string x;        // sheet prefix
  std::string droop;    // the droop term tracking adds
};
// The droop pin is written out in full because it can't be formed from the prefix: EXT_CTRL calls
// the block DROOP, the other two DROOP_SW.
const Inst kInstances[] = {{"EXT", "EXT_CTRL.DROOP.A_SW"}, {"INL", "INL_CTRL.DROOP_SW.A_SW"},
                           {"EXH", "EXH_CTRL.DROOP_SW.A_SW"}};

// Runs the three setpoint sheets of one instance on a bench of its own. The instance is held by
// reference and must outlive this object, as the entries of kInstances do.
struct Setpoint {
  const Inst& i;
  Tc4Bench b;
  explicit Setpoint(const Inst& in)
      : i(in), b(sheets_named({in.x + "_R_L", in.x + "_SETPT", in.x + "_RATE"})) {
    // Starting state shared by the tests: range 0 to 100, rate 5 per second, fast rate after 3 s,
    // controller enabled and in control. For EXT, MIN_%_SETPT becomes
    // IFACE_IN_EXT.MIN_EXT_SETPT.A_NAME.
    for (const auto& [pin, v] : std::vector<std::pair<std::string, double>>{
             {"USE_%", 1}, {"MIN_%_SETPT", 0}, {"MAX_%_SETPT", 100}, {"%_RATE", 5}, {"FAST_RATE_DLY", 3},
             {"%_INCTRL", 1}, {"%_CTRL_EN", 1}})
      in_pin(pin, v);
    // Set by its full name, as in_pin only reaches the IFACE_IN_ sheets.
    b.set("IFACE_OUT_" + i.x + "." + i.x + "_IN_CONTROL.B_NAME", 1);
  }
  std::string sub(const std::string& pattern) const {
    std::string r;
    for (char c : pattern) r += c == '%' ? i.x : std::string(1, c);
    return r;
  }
  void in_pin(const std::string& pattern, double v) {
    // The suffix follows from the pattern: one of the six word pieces makes it a number (.A_NAME),
    // anything else a switch (.B_NAME). So %_RATE is a number and %_RSE a switch. A new numeric
    // pin with none of these pieces in its name needs one added here, or it is addressed as a
    // switch.
    b.set("IFACE_IN_" + i.x + "." + sub(pattern) + (pattern.find("RATE") != std::string::npos ||
                                                            pattern.find("SETPT") != std::string::npos ||
                                                            pattern.find("INPUT") != std::string::npos ||
                                                            pattern.find("AI_MIN") != std::string::npos ||
                                                            pattern.find("DLY") != std::string::npos ||
                                                            pattern.find("SP_INI") != std::string::npos
                                                        ? ".A_NAME"
                                                        : ".B_NAME"),
          v);
  }
  void write(const std::string& name, double v) {
    b.set(name, v);
    // This call gets only the address, so the new value must already be stored when it is made.
    special_case_tune(b.bench().address(name));
  }
  double sp() const { return b.get(i.x + "_SETPT.SETPT.RAMP"); }
};

TEST(ProcessSetpoint, RaiseNormalThenFast) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.b.run_ms(400);
    ASSERT_EQ(t.sp(), 0) << in.x;
    t.in_pin("%_RSE", 1);
    t.b.run_passes(R80, 25);  // 2 s at 5 per second
    EXPECT_NEAR(t.sp(), 10, 1e-3) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.MOVING_UP"), 1) << in.x;
    // After 2 s the setpoint is at 10, and at 3 s it is at 15. The remaining 85 take 8.5 s at the
    // fast rate, so the maximum is reached about 9.5 s after the raise began, within the 12 s run.
    t.b.run_ms(10000);  // past the 3 s delay: the fast rate (10 per second) up to the maximum
    EXPECT_EQ(t.sp(), 100) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.P_LIM_5"), 1) << in.x;
    // The raise input is still on, so this shows that the flag follows the movement and not the
    // command.
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.MOVING_UP"), 0) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.RAMP_RATE.INT_SEL"), 1) << in.x;  // fast
    EXPECT_EQ(t.b.get("IFACE_OUT_" + in.x + "." + in.x + "_SP.A_NAME"), 100) << in.x;
    // Raise and lower at once: lower wins, towards the minimum.
    t.in_pin("%_LWR", 1);
    t.b.run_ms(400);
    // Had raise won, the setpoint would still stand at 100.
    EXPECT_LT(t.sp(), 100) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.SETPT.POS_SEL"), 4) << in.x;
  }
}

TEST(ProcessSetpoint, StepLimitedToAQuarterOfTheRange) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.b.run_ms(400);
    const double start = t.sp();
    // The enable comes first and is given time to latch; the step size is entered only once
    // EN_ENT_OUT shows that entry is open.
    t.write(in.x + "_R_L.GO_STEP_SP.IN_2", 1);  // enable
    t.b.run_ms(400);
    ASSERT_EQ(t.b.get(in.x + "_R_L.IFENA_STEPTEST.B_ACTION"), 1) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_R_L.SP_STEP.EN_ENT_OUT"), 1) << in.x;
    t.b.set(in.x + "_R_L.SP_STEP.TUNE", 40);
    t.b.run_ms(400);
    // A quarter of the range 0 to 100 is 25, so the 40 entered is cut to that.
    EXPECT_EQ(t.b.get(in.x + "_R_L.SP_STEP.SAMP_TUNE"), 25) << in.x;
    t.write(in.x + "_R_L.GO_STEP_SP.IN_1", 1);  // go
    t.b.run_ms(400);
    EXPECT_NEAR(t.sp(), std::min(start + 25, 100.0), 1e-3) << in.x;
    // The go input is not taken back by the test, so an unchanged setpoint a second later shows
    // that the step is taken once and not repeated.
    t.b.run_ms(1000);
    EXPECT_NEAR(t.sp(), std::min(start + 25, 100.0), 1e-3) << in.x;
    // The PID leaving control ends the test.
    t.in_pin("%_INCTRL", 0);
    t.b.run_ms(200);
    EXPECT_EQ(t.b.get(in.x + "_R_L.IFENA_STEPTEST.B_ACTION"), 0) << in.x;
  }
}

TEST(ProcessSetpoint, TracksProcessValuePlusDroopWhileNotActive) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.in_pin("%_INPUT", 40);
    t.b.set(in.droop, 2);
    t.b.set("IFACE_OUT_" + in.x + "." + in.x + "_IN_CONTROL.B_NAME", 0);
    // That is 375 per second, so the 42 is covered in little more than 0.1 s and the rest of the
    // run shows it holding there.
    t.b.run_ms(1000);  // at 75 x 5 per second
    EXPECT_NEAR(t.sp(), 42, 1e-3) << in.x;
    // Limited to the setpoint range.
    t.in_pin("%_INPUT", 140);
    t.b.run_ms(1000);
    // Process value and droop add up to 142, which is held at the maximum of 100.
    EXPECT_NEAR(t.sp(), 100, 1e-3) << in.x;
    EXPECT_EQ(t.b.get(in.x + "_SETPT.RAMP_RATE.INT_SEL"), 5) << in.x;
  }
}

TEST(ProcessSetpoint, PowerUpJumpsToTheInitialSetpointAndPresetsTheRates) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    t.in_pin("%_CTRL_EN", 0);  // limiter function: the initial setpoint
    t.in_pin("SP_INI", 30);
    t.in_pin("%_RATE", 4);
    t.in_pin("PWR_UP_RST", 1);
    t.b.run_ms(400);
    // At the entered rate of 4 per second, 400 ms would bring the setpoint only to 1.6.
    EXPECT_EQ(t.sp(), 30) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.ENTR_RATE.SAMP_TUNE"), 4) << in.x;
    // The fast rate is preset to three times the entered rate, 3 x 4 = 12, and the tracking rate
    // below to 75 times, 75 x 4 = 300.
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.FST_RATE.SAMP_TUNE"), 12) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.N_MTCH_RMT.SAMP_TUNE"), 4) << in.x;
    EXPECT_FLOAT_EQ(t.b.get(in.x + "_RATE.TRACK_RATE.MULTIPLY"), 300) << in.x;
  }
}

// The process range's lower end against 0 with a hysteresis of 1.
TEST(ProcessSetpoint, NegativeMinimumHysteresis) {
  for (const Inst& in : kInstances) {
    Setpoint t(in);
    // The order of the rows matters, as all run on one bench and the comparator remembers its
    // state. At -0.5 it is still off; -1.0 turns it on; it stays on at -0.5 and even at 0.0, and
    // only 0.1 turns it off. While it is on the offset equals the minimum, otherwise it is 0.
    for (const auto& [m, neg, offset] : {std::tuple{-0.5, 0, 0.0}, std::tuple{-1.0, 1, -1.0},
                                         std::tuple{-0.5, 1, -0.5}, std::tuple{0.0, 1, 0.0},
                                         std::tuple{0.1, 0, 0.0}}) {
      t.in_pin("%_AI_MIN", m);
      t.b.run_ms(160);
      EXPECT_EQ(t.b.get(in.x + "_SETPT.NEG_MIN.A_COMPARE"), neg) << in.x << " " << m;
      EXPECT_FLOAT_EQ(t.b.get(in.x + "_SETPT.NEG_OFFSET.A_SW"), offset) << in.x << " " << m;
    }
  }
}

}  // namespace
