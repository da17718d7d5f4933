// The remote setpoints of the six controller members on the bench, one body
// per behaviour run over the member table: range, lag and deadband of the
// remote value, enabling from the contact and commands, the not-matched
// latch and its window, the range re-derived on the hold pulse and held
// within the controller's setpoint range.
#include <gtest/gtest.h>

#include <string>

#include "application/aux_control/remote_member.h"
#include "tests/application/ctrl3_bench.h"

namespace {

using remote_member::Member;

struct Ctrl3Member : ::testing::TestWithParam<const Member*> {
  Ctrl3Bench b;
  const Member& m = *GetParam();

  std::string en(const std::string& pin) const { return std::string(m.en) + "." + pin; }
  std::string val(const std::string& pin) const { return std::string(m.val) + "." + pin; }
  // The cell a test drives for an input: a stub itself, or the input of the
  // block this issue declares for it.
  static std::string driven(const std::string& pin) {
    if (pin == "REMOTE.REMOTE.B_NAME") return "RMT_LOCAL.DSBL_DI.NOT";
    for (const char* own : {"IFACE_IN_CASC.RMT_DB.A_NAME", "IFACE_IN_CASC.RMT_CAS_ENBL.B_NAME"})
      if (pin == own) return pin.substr(0, pin.rfind('.')) + ".IN";
    return pin;
  }
  void drive(const char* pin, double v) { b.set(driven(pin), v); }

  bool enabled() const { return b.on(en("ENABLED.LATCH_R")); }
  bool not_matched() const { return b.on(en("N_MTCH_RTE.LATCH")); }
  double value() const { return b.get(val(std::string(m.dead) + ".A_DEADBAND")); }
  void range(double lo, double hi) {
    b.write(val(std::string(m.mn) + ".TUNE"), lo);
    b.write(val(std::string(m.mx) + ".TUNE"), hi);
  }
  // Configured, a wide setpoint range; the cascade's steps active and its
  // speed reference matched, so that an enabled remote setpoint is selected.
  void configure() {
    drive(m.configured, 1);
    drive(m.sp_min, -1000);
    drive(m.sp_max, 1000);
    range(-500, 500);
    if (m.cascade) {
      b.set("IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", 1);
      b.set("CASC_RATE.MATCHED.NOT", 1);
    }
    b.run_ms(320);
  }
  // The Modbus enable command for one 160 ms frame.
  void enable_command() {
    drive(m.mod_en, 1);
    b.run_ms(320);
    drive(m.mod_en, 0);
    b.run_ms(320);
  }
};

TEST_P(Ctrl3Member, ValueIsLimitedToTheRangeTopEvenWhenTheRangeIsCrossed) {
  configure();
  range(10, 50);
  drive(m.remote_in, 80);
  b.run_ms(1600);
  EXPECT_EQ(b.get(val("REMOTE.A_LIMITER")), 50);
  EXPECT_NEAR(value(), 50, 1e-3);
  range(60, 50);  // crossed: the upper bound wins
  for (const double in : {80.0, 55.0, 0.0}) {
    drive(m.remote_in, in);
    b.run_ms(160);
    EXPECT_EQ(b.get(val("REMOTE.A_LIMITER")), 50) << in;
  }
  // Not configured: the value path keeps its output.
  range(-500, 500);
  drive(m.configured, 0);
  drive(m.remote_in, 20);
  b.run_ms(800);
  EXPECT_NEAR(value(), 50, 1e-3);
}

TEST_P(Ctrl3Member, WithoutLagAndDeadbandItFollowsAndADeadbandHoldsSmallSteps) {
  configure();
  for (const double in : {30.0, -12.5, 250.0}) {
    drive(m.remote_in, in);
    b.run_ms(800);
    EXPECT_NEAR(value(), in, 1e-3) << in;
  }
  drive(m.deadband, 2);
  drive(m.remote_in, 30);
  b.run_ms(1600);
  const double held = value();
  EXPECT_NEAR(held, 32, 1e-3);  // came down from 250 to the band's upper edge
  drive(m.remote_in, 33.9);     // still within the band around 32
  b.run_ms(1600);
  EXPECT_EQ(value(), held);
  drive(m.remote_in, 35);  // deadband + 1 above the value: it moves by 1
  b.run_ms(1600);
  EXPECT_NEAR(value(), held + 1, 1e-3);
}

TEST_P(Ctrl3Member, ContactHeldAtPowerUpDoesNotEnableAndCommandsEnableAndDisable) {
  // Power-up: the contacts are deselected for the first frame while the
  // contact already stands closed.
  drive(m.contacts_off, 1);
  drive(m.contact, 1);
  configure();
  drive(m.contacts_off, 0);
  b.run_ms(800);
  EXPECT_FALSE(enabled());
  // Opening and closing it again enables; opening it disables.
  drive(m.contact, 0);
  b.run_ms(320);
  drive(m.contact, 1);
  b.run_ms(320);
  EXPECT_TRUE(enabled());
  drive(m.contact, 0);
  b.run_ms(320);
  EXPECT_FALSE(enabled());
  // While the contacts are deselected their edges do nothing.
  drive(m.contacts_off, 1);
  drive(m.contact, 1);
  b.run_ms(320);
  EXPECT_FALSE(enabled());
  drive(m.contacts_off, 0);
  drive(m.contact, 0);
  b.run_ms(320);

  // An enable command in the same frame as a disable condition leaves it
  // disabled; without the condition the same command enables.
  drive(m.fault, 1);
  enable_command();
  EXPECT_FALSE(enabled());
  drive(m.fault, 0);
  b.run_ms(320);
  enable_command();
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(b.on(en("REM_SEL.AND")));
  EXPECT_FALSE(b.on(en("DISABLED.NOT")));
}

TEST_P(Ctrl3Member, NotMatchedLatchHoldsAtLeastOneSecondThenUntilTheWindow) {
  configure();
  drive(m.remote_in, 50);
  drive(m.setpoint, 50);  // already matched
  b.run_ms(1600);
  // Selected: the latch stands for 1 s even though the setpoint matches.
  drive(m.mod_en, 1);
  int selected_at = -1, cleared_at = -1;
  for (int t = 0; t < 3000 && cleared_at < 0; t += 80) {
    b.run_ms(80);
    if (selected_at < 0 && b.on(en("REM_SEL.AND"))) {
      selected_at = t;
      EXPECT_TRUE(not_matched());
    }
    if (selected_at >= 0 && !not_matched()) cleared_at = t;
  }
  drive(m.mod_en, 0);
  ASSERT_GE(selected_at, 0);
  ASSERT_GE(cleared_at, 0);
  EXPECT_GE(cleared_at - selected_at, 1000);
  EXPECT_LE(cleared_at - selected_at, 1200);

  // Selected again away from the remote value: latched until the setpoint
  // comes within 0.05 % of it.
  drive(m.fault, 1);
  b.run_ms(320);
  drive(m.fault, 0);
  drive(m.setpoint, 40);
  b.run_ms(320);
  ASSERT_FALSE(enabled());
  enable_command();
  b.run_ms(2000);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, 50.03);  // the window is 0.025
  b.run_ms(320);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, 49.98);
  b.run_ms(320);
  EXPECT_FALSE(not_matched());
}

TEST_P(Ctrl3Member, NegativeRemoteValueMatchesWithinItsWindow) {
  configure();
  drive(m.remote_in, -50);
  drive(m.setpoint, -50.1);  // outside the window of 0.025
  b.run_ms(1600);
  enable_command();
  b.run_ms(1600);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, -50.02);
  b.run_ms(320);
  EXPECT_FALSE(not_matched());
  // A remote value of zero has no window: only equality matches.
  drive(m.remote_in, 0);
  drive(m.setpoint, 0.001);
  b.run_ms(6000);  // the lag has come down to exactly 0
  drive(m.fault, 1);
  b.run_ms(320);
  drive(m.fault, 0);
  b.run_ms(320);
  enable_command();
  b.run_ms(1600);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, 0);
  b.run_ms(320);
  EXPECT_FALSE(not_matched());
}

TEST_P(Ctrl3Member, RangeIsDerivedOnTheHoldPulseAndHeldWithinTheSetpointRange) {
  const auto hold_pulse = [&] {
    drive(m.hold, 1);
    b.run_ms(320);
    drive(m.hold, 0);
    b.run_ms(320);
  };
  const auto lo = [&] { return b.get(val(std::string(m.mn) + ".SAMP_TUNE")); };
  const auto hi = [&] { return b.get(val(std::string(m.mx) + ".SAMP_TUNE")); };
  configure();
  drive(m.ai_min, -20);
  drive(m.ai_max, 80);
  hold_pulse();
  EXPECT_EQ(lo(), -20);  // the larger of the minima
  EXPECT_EQ(hi(), 80);   // the smaller of the maxima
  drive(m.ai_min, -1e6);
  drive(m.ai_max, 1e6);
  drive(m.sp_min, -1e6);
  drive(m.sp_max, 1e6);
  hold_pulse();
  EXPECT_EQ(lo(), -20000);
  EXPECT_EQ(hi(), 20000);
  // Held within the setpoint range once every group has run; crossed
  // bounds give the lower one; configuration mode lifts the bounds.
  drive(m.sp_min, 0);
  drive(m.sp_max, 100);
  b.all_groups_ran();
  b.run_ms(320);
  EXPECT_EQ(lo(), 0);
  EXPECT_EQ(hi(), 100);
  drive(m.sp_min, 150);
  b.run_ms(320);
  EXPECT_EQ(lo(), 150);
  EXPECT_EQ(hi(), 150);
  b.set("MASTER.IO_LOCK.B_NAME", 1);
  range(-300, 400);
  b.run_ms(320);
  EXPECT_EQ(lo(), -300);
  EXPECT_EQ(hi(), 400);
}

std::string member_name(const ::testing::TestParamInfo<const Member*>& info) { return info.param->en; }

INSTANTIATE_TEST_SUITE_P(Members, Ctrl3Member, ::testing::ValuesIn(remote_member::members()), member_name);

}  // namespace
