// The demonstration chart on the bench with a simulator played by the test:
// start, raise, trip at maximum governor, reset and return, the page of each
// stage, and the emergency-stop key.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/display/display.h"

namespace {

struct Disp3Demo : ::testing::Test {
  Disp3Bench b;
  double d(const std::string& pin) const { return b.get("UNIT_DEMO1." + pin); }
  std::string page() const { return b.text("UNIT_DEMO1.DEMO_PAGES.B_TO_STR"); }
  int active_step() const {
    int found = 0;
    for (int k = 1; k <= 5; ++k)
      if (d("DEMO_STEP" + std::to_string(k) + ".SFC_STEP") == 1) found = found == 0 ? k : -1;
    return found;
  }
  // 80 ms passes until `pin` of the sheet is 1 (at most `limit`); the count.
  int until(const std::string& pin, int limit = 400) {
    for (int k = 1; k <= limit; ++k) {
      b.run_passes(RateGroup::R80);
      if (d(pin) == 1) return k;
    }
    return -1;
  }
  void simulator(double on) {
    b.set("SPEED_SIM.ENA_SIM.B_ACTION", on);
    b.set("SPEED_SIM.ENA__SIM.B_NAME", on);
  }
  void demo_on() {
    b.set("SPEED_SIM.INTERNAL_SIM.OUT_3", 1);
    b.run_passes(RateGroup::R80);
    b.set("SPEED_SIM.INTERNAL_SIM.OUT_3", 0);
  }
};

TEST_F(Disp3Demo, ModeNeedsTheSimulator) {
  b.run_ms(0);
  demo_on();
  EXPECT_EQ(d("DEMO_MODE.B_NAME"), 0);
  simulator(1);
  demo_on();
  EXPECT_EQ(d("DEMO_MODE.B_NAME"), 1);
  EXPECT_EQ(d("ENA_DEMO.ACT_OUT"), 2);
  b.run_passes(RateGroup::R80, 3);
  EXPECT_EQ(d("DEMO_MODE.B_NAME"), 1);  // latched
  simulator(0);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(d("DEMO_MODE.B_NAME"), 0);  // leaving the simulator ends it at once
  EXPECT_EQ(d("B_CMDS.LIST_1"), 0);
}

TEST_F(Disp3Demo, FullRoundOfTheChart) {
  b.run_ms(0);
  EXPECT_EQ(active_step(), 1);
  simulator(1);
  demo_on();
  b.set("SPDC.A00_STEP.SFC_STEP", 1);
  b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(page(), "Overview_Page");
  EXPECT_EQ(d("DEMO_PAGE.I_NAME"), 1);

  // Start after DELAY.DLY_TIME (15 s) in step 1 at the ready step.
  const int start = until("DEMO_START.ONE_SHOT");
  EXPECT_NEAR(start * 0.08, 15.0, 0.5);
  EXPECT_EQ(d("B_CMDS.LIST_1"), 1);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(active_step(), 2);
  b.set("SPDC.A00_STEP.SFC_STEP", 0);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(page(), "Off");  // before the start-curve page's delay
  EXPECT_EQ(d("DEMO_PAGE.I_NAME"), 0);
  EXPECT_GT(until("GO2_CURV.DELAY"), 100);
  EXPECT_EQ(page(), "Start_Curve_Page");

  // Start complete: speed-control page, then the raise after DELAY3.
  b.set("MESSAGE_START.START_COMP.B_NAME", 1);
  EXPECT_GT(until("START_DONE.ONE_SHOT"), 0);
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(active_step(), 3);
  EXPECT_EQ(page(), "Speed_Control_Page");
  EXPECT_EQ(d("B_CMDS.LIST_4"), 0);
  EXPECT_GT(until("B_CMDS.LIST_4"), 100);

  // At maximum governor for AT_MAXGOV.DLY_TIME: the trip pulse.
  b.set("SPDC.SPEED_REF.P_LIM_9", 1);
  const int trip = until("B_CMDS.LIST_2");
  EXPECT_NEAR(trip * 0.08, 10.0, 0.5);
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(active_step(), 4);
  EXPECT_EQ(page(), "TRIP_View_Page");
  b.set("SPDC.SPEED_REF.P_LIM_9", 0);

  // DELAY4 later the reset pulse, then DELAY5 with no shutdown left: step 1.
  EXPECT_GT(until("DEMO_RESET.ONE_SHOT"), 100);
  EXPECT_EQ(d("B_CMDS.LIST_3"), 1);
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(active_step(), 5);
  EXPECT_EQ(page(), "TRIP_View_Page2");
  b.set("SHUTDOWNS.NOT_SD.NOT", 0);
  b.run_ms(8000);
  EXPECT_EQ(active_step(), 5);  // a shutdown still stands
  b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  b.run_passes(RateGroup::R80, 3);
  EXPECT_EQ(active_step(), 1);
  EXPECT_EQ(page(), "Overview_Page");
}

TEST_F(Disp3Demo, EmergencyStopReturnsToTheFirstStep) {
  b.run_ms(0);
  // Bring the chart to step 3 through its transitions.
  simulator(1);
  demo_on();
  b.set("SPDC.A00_STEP.SFC_STEP", 1);
  ASSERT_GT(until("DEMO_START.ONE_SHOT"), 0);
  b.set("MESSAGE_START.START_COMP.B_NAME", 1);
  ASSERT_GT(until("DEMO_STEP3.SFC_STEP"), 0);
  b.run_passes(RateGroup::R80);
  ASSERT_EQ(page(), "Speed_Control_Page");
  b.set("VANTAT92_IO.KEYPAD_T92.ESTOP", 1);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(d("DEMO_STEP3.TRAN_2"), 1);
  EXPECT_EQ(active_step(), 1);  // at the end of that pass
  EXPECT_EQ(page(), "Speed_Control_Page");
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(page(), "Overview_Page");
}

}  // namespace
