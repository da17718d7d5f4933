// The breaker logic on the bench: contact states, the opening pulses with
// their frame latches and setpoint conditions, the isochronous pulse and the
// rated latch, the droop step flag; the small enable sheets and the steam-map
// message.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/sequencing/sequencing.h"

namespace {

using namespace seq5;

struct Seq5Breakers : ::testing::Test {
  Seq5Bench b{sheets_named({"BRKR_LOGIC"})};
  void SetUp() override {
    b.set("DROOP.RATED_USED.MULTIPLY", 3600);
    b.set("SPD_SETPT.BELOW_SYNC.SAMP_TUNE", 3500);
    b.set("SPD_CTRL.SPD_SETPT.A_NAME", 3600);
    closed(true, true);
    b.run_passes(R160, 3);
  }
  void closed(bool gen, bool tie) {
    b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", gen);
    b.set("BI_MUX.CONT_MUX.OUT_6", tie);
  }
};

TEST_F(Seq5Breakers, ContactStates) {
  const struct {
    bool gen, tie;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& c : cases) {
    closed(c.gen, c.tie);
    b.run_passes(R10);
    EXPECT_EQ(b.get("BRKR_LOGIC.GEN_BRKR.B_NAME"), c.gen);
    EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OPEN.NOT"), !c.gen);
    EXPECT_EQ(b.get("BRKR_LOGIC.UTIL_TIE.B_NAME"), c.tie);
    EXPECT_EQ(b.get("BRKR_LOGIC.TIE_OPEN.NOT"), !c.tie);
    EXPECT_EQ(b.get("BRKR_LOGIC.BOTH_BRKRS.AND"), c.gen && c.tie);
    EXPECT_EQ(b.get("BRKR_LOGIC.BOTH_OPEN.AND"), !c.gen && !c.tie);
  }
}

TEST_F(Seq5Breakers, GeneratorOpenedPulse) {
  // Opening after more than a frame closed, setpoint above below-synchronous.
  closed(false, true);
  b.run_passes(R10);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_PLS.AND"), 1);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_OS.ONE_SHOT"), 1);
  // The pulse lasts until the 160 ms latch has seen the opening; the one-shot 2 s.
  b.run_ms(400);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_BRKFLT.LATCH"), 0);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_PLS.AND"), 0);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_OS.ONE_SHOT"), 1);
  b.run_ms(1700);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_OS.ONE_SHOT"), 0);
  EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_OS_T.A_NAME"), 2);

  // No pulse with the setpoint more than 2 rpm below the below-synchronous
  // speed, nor with the pulse disabled.
  const struct {
    const char* what;
    float setpoint;
    bool enabled, pulse;
  } cases[] = {{"at below-synchronous less 2", 3498, true, true},
               {"below it", 3497.5f, true, false},
               {"disabled", 3600, false, false}};
  for (const auto& c : cases) {
    b.set("SPD_CTRL.SPD_SETPT.A_NAME", 3600);
    closed(true, true);
    b.run_passes(R160, 3);
    b.set("SPD_CTRL.SPD_SETPT.A_NAME", c.setpoint);
    b.set("BRKR_LOGIC.GEN_OP_PLS.IN_4", c.enabled);
    b.run_passes(R160, 2);
    closed(false, true);
    b.run_passes(R10);
    EXPECT_EQ(b.get("BRKR_LOGIC.GEN_OP_PLS.AND"), c.pulse) << c.what;
    b.set("BRKR_LOGIC.GEN_OP_PLS.IN_4", 1);
  }
}

TEST_F(Seq5Breakers, TieOpenedPulseOnlyNearRatedSetpoint) {
  const struct {
    const char* what;
    float setpoint;
    bool pulse;
  } cases[] = {{"at rated", 3600, true}, {"rated less 2 rpm", 3598, true}, {"more than 2 rpm below", 3597.9f, false}};
  for (const auto& c : cases) {
    b.set("SPD_CTRL.SPD_SETPT.A_NAME", 3600);
    closed(true, true);
    b.run_ms(2500);  // the pulse of the case before has ended
    b.set("SPD_CTRL.SPD_SETPT.A_NAME", c.setpoint);
    b.run_passes(R160, 2);
    closed(true, false);
    b.run_passes(R10);
    EXPECT_EQ(b.get("BRKR_LOGIC.TIE_OP_PLS.AND"), c.pulse) << c.what;
    EXPECT_EQ(b.get("BRKR_LOGIC.UTIL_OP_OS.ONE_SHOT"), c.pulse) << c.what;
  }
  // A tie that was never closed gives no pulse.
  Seq5Bench fresh{sheets_named({"BRKR_LOGIC"})};
  fresh.set("DROOP.RATED_USED.MULTIPLY", 3600);
  fresh.set("SPD_CTRL.SPD_SETPT.A_NAME", 3600);
  fresh.run_ms(1000);
  EXPECT_EQ(fresh.get("BRKR_LOGIC.TIE_OP_PLS.AND"), 0);
}

TEST_F(Seq5Breakers, IsochronousPulseIsThreePasses) {
  b.set("FREQ.ISOCH.AND", 1);
  int on = 0;
  for (int k = 0; k < 20; ++k) {
    b.run_passes(R40);
    on += static_cast<int>(b.get("BRKR_LOGIC.RTD_OS.ONE_SHOT"));
  }
  EXPECT_EQ(on, 3);
  EXPECT_EQ(b.get("BRKR_LOGIC.RTD_OS.R_TIME"), 0);
}

TEST_F(Seq5Breakers, RatedLatch) {
  // Set through the isochronous pulse on a tie-open ramp, reset by any source.
  b.set("IFACE_IN_LOAD.TIE_OPEN_RAMP.B_NAME", 1);
  b.set("FREQ.ISOCH.AND", 1);
  b.run_passes(R80, 2);
  EXPECT_EQ(b.get("BRKR_LOGIC.RTD_LTCH.LATCH"), 1);
  b.set("FREQ.ISOCH.AND", 0);
  for (const char* rst : {"SHUTDOWNS.ANY_SD.B_NAME", "SPD_R_L.RSE_LWR.OR", "FREQ.N_FREQ_CTR.NOT",
                          "SPDC.SPEED_REF.P_LIM_7", "BI_MUX.GEN_BRKR_CONT.B_NAME"}) {
    b.set("LOAD_SHARE.LS_CTRL.AND", 1);  // load sharing takes control, breaker closed
    b.run_passes(R80);
    EXPECT_EQ(b.get("BRKR_LOGIC.RTD_LTCH.LATCH"), 1) << rst;
    b.set("LOAD_SHARE.LS_CTRL.AND", 0);
    b.set(rst, std::string(rst) == "BI_MUX.GEN_BRKR_CONT.B_NAME" ? 0 : 1);
    b.run_passes(R80, 3);
    EXPECT_EQ(b.get("BRKR_LOGIC.RTD_LTCH.LATCH"), 0) << rst;
    b.set(rst, std::string(rst) == "BI_MUX.GEN_BRKR_CONT.B_NAME" ? 1 : 0);
    b.run_passes(R80, 3);
  }
}

TEST_F(Seq5Breakers, IsochronousToDroopStep) {
  b.set("LOAD.A03_STEP.SFC_STEP", 1);
  b.run_passes(R160, 2);  // the 10 ms group takes the 160 ms values at the frame start
  b.run_passes(R10);
  EXPECT_EQ(b.get("BRKR_LOGIC.ISO_TO_DROOP.AND"), 1);
  closed(true, false);
  b.run_passes(R10);
  EXPECT_EQ(b.get("BRKR_LOGIC.ISO_TO_DROOP.AND"), 0);
  closed(true, true);
  b.set("LOAD.A03_STEP.SFC_STEP", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("BRKR_LOGIC.ISO_LDSH_STEP.DELAY"), 1);  // the 0.16 s off-delay
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("BRKR_LOGIC.ISO_LDSH_STEP.DELAY"), 0);
}

TEST(Seq5Enables, CascadeAndStrokeEnables) {
  Seq5Bench b{sheets_named({"RCLTR", "STRK_DRVR2", "STRK_DRVR_LP"})};
  const struct {
    bool b02, b03, stroke, hp2, lp;
  } cases[] = {{false, false, true, true, true}, {true, false, true, false, true}, {false, true, false, true, true}};
  for (const auto& c : cases) {
    b.set("SPDC.B02_STEP.SFC_STEP", c.b02);
    b.set("SPDC.B03_STEP.SFC_STEP", c.b03);
    b.set("HP_DRIVER.STRK_LTCH.LATCH_R", c.stroke);
    b.set("IFACE_IN_VLV.HP2_USED.B_NAME", c.hp2);
    b.set("IFACE_IN_VLV.LP_USED.B_NAME", c.lp);
    b.run_passes(R160);
    EXPECT_EQ(b.get("RCLTR.OR_CASCADE.OR"), c.b02 || c.b03);
    EXPECT_EQ(b.get("STRK_DRVR2.ENBL_STRK2.AND"), c.stroke && c.hp2);
    EXPECT_EQ(b.get("STRK_DRVR_LP.ENBL_STRK_LP.AND"), c.stroke && c.lp);
  }
}

TEST(Seq5Enables, MapMessageInPriority) {
  Seq5Bench b{sheets_named({"ST_RATLIM"})};
  const struct {
    std::initializer_list<int> faults;  // K_ADM.B_OUT_n that are 1
    int number;
    const char* text;
  } cases[] = {
      {{}, 0, "Map OK"},
      {{5}, 4, "MAP: Flow Point C < Flow Point A"},
      {{4}, 3, "MAP: Flow Point C < Flow Point A"},
      {{6}, 5, "MAP: slope (AC) < slope (BC)"},
      {{3, 6}, 2, "MAP: Error Load point C< Load point B"},
      {{2, 3, 4, 5, 6}, 1, "MAP: Error Load point C < Load Point A"},
  };
  for (const auto& c : cases) {
    for (int n = 2; n <= 6; ++n) b.set("MAP_CONV.K_ADM.B_OUT_" + std::to_string(n), 0);
    for (int n : c.faults) b.set("MAP_CONV.K_ADM.B_OUT_" + std::to_string(n), 1);
    b.run_passes(R160);
    EXPECT_EQ(b.get("ST_RATLIM.ERR_ADM.MSG_SEL"), c.number) << c.text;
    EXPECT_EQ(b.bench().get_text("ST_RATLIM.ERR_ADM.B_TO_STR"), c.text);
  }
}

}  // namespace
