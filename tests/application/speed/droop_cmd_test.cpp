// Droop setpoint sources and the entered load setpoint, on the bench stepped
// in whole frames.
#include <gtest/gtest.h>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

// A generator set past its power-up, Modbus in use, droop limits 0 ... 12 %.
struct DroopEntry : ::testing::Test {
  Tc9Bench b{Tc9Bench::droop_sheets()};
  void SetUp() override {
    b.set("IFACE_IN_SPEED.GEN_SET.B_NAME", 1);
    b.set("PWR_UP_MSG.DLY_EN_SRC.DELAY", 1);
    b.set("PWR_UP_MSG.PWR_UP_COMPLETE.DELAY", 1);
    b.set("IFACE_IN_SPEED.DROOP_MAX.A_NAME", 12);
    b.run_passes(R160);
  }
  double ramp() const { return b.get("DROOP_SEL.DROOP_SETPOINT.RAMP"); }
  // Accepts `value` at the display: the go command's rising edge (the pulse
  // selects the display in the next pass).
  void display_go(double value) {
    b.set("DROOP_CMD.ENTR_DROOP_SP.TUNE", value);
    b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 1);
    b.run_passes(R160);
    b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 0);
  }
  // Brings the droop to `value` at once (power-up not complete: rate 1000).
  void droop_at(double value) {
    b.set("PWR_UP_MSG.PWR_UP_COMPLETE.DELAY", 0);
    display_go(value);
    b.run_passes(R160, 4);
    b.set("PWR_UP_MSG.PWR_UP_COMPLETE.DELAY", 1);
    ASSERT_FLOAT_EQ(ramp(), value);
    ASSERT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 0);
  }
};

TEST_F(DroopEntry, EnteredDroopRampsAtItsRateAndTheSelectionEndsOnArrival) {
  droop_at(3);
  display_go(5);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 1);
  EXPECT_NEAR(ramp(), 3.032, 1e-5);  // 0.2 %/s x 0.16 s
  EXPECT_EQ(b.get("DROOP_SEL.DROOP_SETPOINT.MOVING_UP"), 1);
  int passes = 1;
  while (ramp() < 5 && passes < 100) {
    b.run_passes(R160);
    ++passes;
  }
  EXPECT_EQ(passes, 63);  // 2 % at 0.032 per pass: 10 s
  EXPECT_EQ(b.get("DROOP_SEL.DROOP_SETPOINT.MOVING_UP"), 0);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 0);
  b.run_passes(R160, 5);
  EXPECT_FLOAT_EQ(ramp(), 5);
  EXPECT_FLOAT_EQ(b.get("DROOP_SEL.M4DROOPPV.MULTIPLY"), 500);
}

TEST_F(DroopEntry, ModbusRegisterIsDroopTimes100WithinTheLimits) {
  b.set("PWR_UP_MSG.PWR_UP_COMPLETE.DELAY", 0);
  // The selection ends once the register (/ 100) equals the droop, else the
  // cancel command ends it.
  const struct {
    double reg, droop;
    bool still_selected;
  } cases[] = {{450, 4.5, false}, {50, 1, true}, {1400, 12, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg);
    b.set("MOD.MOD1.AW_V_5", c.reg);
    b.set("MOD_BW.BW_CMD.SEL_70", 1);
    b.run_passes(R160, 2);
    EXPECT_FLOAT_EQ(b.get("DROOP_CMD.DROOP1.SAMP_TUNE"), c.droop);
    EXPECT_FLOAT_EQ(ramp(), c.droop);
    b.set("MOD_BW.BW_CMD.SEL_70", 0);
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get("DROOP_CMD.SEL_M1.LATCH_R"), c.still_selected);
    b.set("MOD_BW.BW_CMD.SEL_71", 1);
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get("DROOP_CMD.SEL_M1.LATCH_R"), 0);
    b.set("MOD_BW.BW_CMD.SEL_71", 0);
    b.run_passes(R160);
  }
}

TEST_F(DroopEntry, DisplayAndModbusInOnePassCancelEachOther) {
  droop_at(3);
  b.set("MOD.MOD1.AW_V_5", 450);
  b.set("DROOP_CMD.ENTR_DROOP_SP.TUNE", 5);
  b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 1);
  b.run_passes(R160);  // the display's go pulse
  b.set("MOD_BW.BW_CMD.SEL_70", 1);
  b.run_passes(R160);  // both selections rise in this pass
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 1);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_M1.LATCH_R"), 1);
  EXPECT_EQ(b.get("DROOP_CMD.ENTRD_MUX.INT_SEL"), 2);
  EXPECT_NEAR(ramp(), 3.032, 1e-5);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 0);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_M1.LATCH_R"), 0);
  b.run_passes(R160, 3);
  EXPECT_NEAR(ramp(), 3.032, 1e-5);
}

TEST_F(DroopEntry, GoPulsesNeedAGeneratorSetAndTheSourcesEnabled) {
  // The coil held for several passes gives one pulse.
  b.set("MOD_BW.BW_CMD.SEL_70", 1);
  int pulses = 0;
  for (int k = 0; k < 6; ++k) {
    b.run_passes(R160);
    pulses += static_cast<int>(b.get("DROOP_CMD.M1_SH_ON.B_ACTION"));
    EXPECT_EQ(b.get("DROOP_CMD.M1_SH_ON.ACT_OUT"), 5);
  }
  EXPECT_EQ(pulses, 1);
  b.set("MOD_BW.BW_CMD.SEL_70", 0);
  b.run_passes(R160, 2);

  // Not a generator set: no pulse, the display latch does not change.
  b.set("IFACE_IN_SPEED.GEN_SET.B_NAME", 0);
  b.set("MOD_BW.BW_CMD.SEL_70", 1);
  b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("DROOP_CMD.M1_SH_ON.B_ACTION"), 0);
  EXPECT_EQ(b.get("DROOP_CMD.FR_SH_ON.B_ACTION"), 0);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 0);
  b.set("MOD_BW.BW_CMD.SEL_70", 0);
  b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 0);
  b.run_passes(R160);

  // A generator set before the sources are enabled: the display pulse comes,
  // the bypass keeps its latch reset.
  b.set("IFACE_IN_SPEED.GEN_SET.B_NAME", 1);
  b.set("PWR_UP_MSG.DLY_EN_SRC.DELAY", 0);
  b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DROOP_CMD.FR_SH_ON.B_ACTION"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DROOP_CMD.BY_PASS.NOT"), 1);
  EXPECT_EQ(b.get("DROOP_CMD.SEL_FR.LATCH_R"), 0);
}

TEST_F(DroopEntry, InvalidEntryIsRefusedAndRevertsAfterItsDelay) {
  const struct {
    double entered;
    bool invalid;
  } cases[] = {{0, false}, {12, false}, {12.5, true}, {20, true}};
  b.set("IFACE_IN_SPEED.DROOP_CMD_TUNE_OK.B_NAME", 1);  // valid entries are accepted
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered);
    b.set("DROOP_CMD.ENTR_DROOP_SP.TUNE", c.entered);
    b.run_passes(R160);
    EXPECT_EQ(b.get("DROOP_CMD.INVALID_SP.OR"), c.invalid);
  }
  EXPECT_FLOAT_EQ(b.get("DROOP_CMD.ENTR_DROOP_SP.SAMP_TUNE"), 16);  // held at the block's limit
  b.run_passes(R160, 25);  // 3 s and the sample of the next pass
  EXPECT_FLOAT_EQ(b.get("DROOP_CMD.ENTR_DROOP_SP.TUNE"), 12);  // the last accepted value
  EXPECT_EQ(b.get("DROOP_CMD.INVALID_SP.OR"), 0);
}

// Entered load on a 3000 rpm machine with governor range 2800 ... 3300 rpm.
struct EnteredLoad : DroopEntry {
  void SetUp() override {
    DroopEntry::SetUp();
    b.set("DROOP.RATED_USED.MULTIPLY", 3000);
    b.set("IFACE_IN_SPEED.MIN_GOV.A_NAME", 2800);
    b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3300);
    b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 20000);
    b.set("IFACE_OUT_SPEED.SPEED_REF.A_NAME", 3000);
  }
  void go() {
    b.set("IFACE_IN_SPEED.GOTO_LOAD_SP.B_NAME", 1);
    b.run_passes(R160);
  }
  double target() const { return b.get("ENTR_LOAD_SP.A_LIMITER.A_LIMITER"); }
};

TEST_F(EnteredLoad, GoCommandTurnsALoadIntoASpeedTarget) {
  droop_at(5);  // 150 rpm for 100 % load
  b.set("ENTR_LOAD_SP.ENTR_LOAD_SP.TUNE", 50);
  go();
  EXPECT_FLOAT_EQ(b.get("RMT_SETPT.RPM_RANGE.MULTIPLY"), 150);
  EXPECT_EQ(b.get("ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R"), 1);
  EXPECT_EQ(b.get("ENTR_LOAD_SP.LOAD_ENTRD_PULSE.B_ACTION"), 1);
  EXPECT_FLOAT_EQ(target(), 3075);
  b.run_passes(R160);
  EXPECT_EQ(b.get("ENTR_LOAD_SP.LOAD_ENTRD_PULSE.B_ACTION"), 0);
  // The acceptance pulse lasts four passes: a later entry is not taken.
  b.run_passes(R160, 2);
  b.set("ENTR_LOAD_SP.ENTR_LOAD_SP.TUNE", 60);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(target(), 3075);

  // kW droop comes on: the latch drops and the entry is resampled in kW
  // from the load the reference implies (3075 rpm: 50 % of 20000 kW).
  b.set("IFACE_OUT_SPEED.SPEED_REF.A_NAME", 3075);
  b.set("DROOP.KW_DROOP.AND", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("ENTR_LOAD_SP.DROOP_CHANGE_OS.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R"), 0);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(b.get("ENTR_LOAD_SP.ENTR_LOAD_SP.TUNE"), 10000);
}

TEST_F(EnteredLoad, ZeroDroopAimsAtRatedSpeed) {
  droop_at(0);
  b.set("ENTR_LOAD_SP.ENTR_LOAD_SP.TUNE", 50);
  go();
  EXPECT_EQ(b.get("RMT_SETPT.RPM_RANGE.MULTIPLY"), 0);
  EXPECT_FLOAT_EQ(b.get("ENTR_LOAD_SP.DROOP_PCT.DIVIDE"), 1e34f);  // reference 3000 >= rated
  EXPECT_FLOAT_EQ(target(), 3000);
}

TEST_F(EnteredLoad, EntryIsValidUpToTheFullLoad) {
  droop_at(5);
  b.set("SPDC.LOWER_LOAD_PCT.A_SW", 0);
  const struct {
    double entered;
    bool valid;
  } cases[] = {{100, true}, {0, true}, {-1, false}, {100.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entered);
    b.set("ENTR_LOAD_SP.ENTR_LOAD_SP.TUNE", c.entered);
    b.run_passes(R160);
    EXPECT_EQ(b.get("ENTR_LOAD_SP.INVALID_SP.OR"), !c.valid);
  }
  // An invalid entry is not accepted by the go command.
  go();
  EXPECT_EQ(b.get("ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R"), 0);
}

}  // namespace
