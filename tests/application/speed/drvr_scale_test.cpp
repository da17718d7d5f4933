// The self-powered HP actuator: its trip switch and delay, the speed test
// with hysteresis, the trip ramp, the shutdown flag of the actuator channels,
// and the valve-control status, on the bench stepped in whole frames.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R160 = RateGroup::R160;

constexpr const char* ANY_SD = "IFACE_IN_VLV.ANY_SD.B_NAME";
constexpr const char* RAMP = "DRVR_SCALE.SELF_PWR_R.RAMP";
constexpr const char* GO = "DRVR_SCALE.SLF_PWR_GO.AND";
constexpr const char* SPEED = "MPU.TURB_SPD.A_NAME";

// A self-powered actuator on an idle/rated unit with a forward-acting HP
// output: threshold 50 % of a 1000 rpm minimum governor speed (500 rpm,
// released above 550 rpm), 5 s delay, self-powered position 30 %, actuators
// tripped on a trip. Running at 3000 rpm.
struct SelfPowered : ::testing::Test {
  Tc10Bench b;
  void SetUp() override {
    b.set("CNFG_START.IDLE_RATED_SEQ.B_NAME", 1);
    b.set("IFACE_IN_VLV.SELF_PWACT.B_NAME", 1);
    b.set("S_MPU_OVRD.SELFPWRACT.A_NAME", 50);
    b.set("IFACE_IN_SPEED.MIN_GOV.A_NAME", 1000);
    b.set("IFACE_IN_VLV.SELFPWR_TDLY.IN", 5);
    b.set("IFACE_IN_START.SELFPWRPCT.A_NAME", 30);
    b.set("CNFG_OPERATE.TRIP_ACTS.B_NAME", 1);
    b.set(SPEED, 3000);
    b.run_ms(500);
  }
  double hp_demand() const { return b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"); }
};

TEST_F(SelfPowered, DerivedSettings) {
  EXPECT_TRUE(b.on("DRVR_SCALE.SELFPWRACT_OK.AND"));
  EXPECT_EQ(b.get("DRVR_SCALE.SLF_PWR_PCT.MULTIPLY"), 500);
  EXPECT_EQ(b.get("DRVR_SCALE.SLF_PWR_HYST.MULTIPLY"), -50);
  EXPECT_EQ(b.get("DRVR_SCALE.SLF_PWR_DLY_A.OUT_1"), 5);
  EXPECT_EQ(b.get("IFACE_IN_VLV.SELFPWR_TDLY.I_NAME"), 5);
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1200);
  b.set("BI_MUX.IDLE_RATED_USED.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DRVR_SCALE.IDL_OR_RATED.A_SW"), 1200);
  b.set("BI_MUX.IDLE_RATED_USED.B_NAME", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("DRVR_SCALE.IDL_OR_RATED.A_SW"), 1000);
  // Not used without the idle/rated sequence, with a reverse-acting output
  // or when not configured.
  for (const char* pin : {"CNFG_START.IDLE_RATED_SEQ.B_NAME", "IFACE_IN_VLV.SELF_PWACT.B_NAME"}) {
    b.set(pin, 0);
    b.run_passes(R10);
    EXPECT_FALSE(b.on("DRVR_SCALE.SELFPWRACT_OK.AND")) << pin;
    b.set(pin, 1);
  }
  b.set("CNFG_DRIVER.INVERT.B_NAME", 1);
  b.run_ms(400);
  EXPECT_FALSE(b.on("DRVR_SCALE.SELFPWRACT_OK.AND"));
}

TEST_F(SelfPowered, SpeedTestWithHysteresis) {
  const struct {
    double speed;
    bool compare, equal;
  } steps[] = {
      {600, false, false}, {500, true, true},   {520, true, false},   {550, true, false},
      {551, false, false}, {520, false, false}, {500.5, false, false}, {500, true, true},
      {450, true, false},
  };
  for (const auto& s : steps) {
    b.set(SPEED, s.speed);
    b.run_passes(R10);
    EXPECT_EQ(b.on("DRVR_SCALE.SLF_PWR_SPD.A_COMPARE"), s.compare) << s.speed;
    EXPECT_EQ(b.on("DRVR_SCALE.SLF_PWR_SPD.A_EQUAL"), s.equal) << s.speed;
  }
}

TEST_F(SelfPowered, AfterTheDelayAtLowSpeedTheRampTakesTheSelfPoweredPosition) {
  b.set(SPEED, 400);
  b.set(ANY_SD, 1);
  b.run_passes(R10);
  EXPECT_TRUE(b.on("DRVR_SCALE.TRIP_SWITCH.B_SW"));  // the HP demand follows the ramp at once
  b.run_passes(R10);
  EXPECT_EQ(hp_demand(), 0);
  EXPECT_EQ(b.get("DRVR_SCALE.DELAY.R_TIME"), 4);
  b.run_ms(4800);
  EXPECT_FALSE(b.on(GO));
  EXPECT_EQ(b.get(RAMP), 0);
  b.run_ms(300);
  EXPECT_TRUE(b.on(GO));
  b.run_passes(R20, 2);
  EXPECT_EQ(b.get("DRVR_SCALE.SELF_PWR_R.POS_SEL"), 1);
  EXPECT_TRUE(b.on("DRVR_SCALE.SELF_PWR_R.MOVING_UP"));
  // 10 %/s up to 30 %.
  b.run_ms(3100);
  EXPECT_FLOAT_EQ(b.get(RAMP), 30);
  EXPECT_TRUE(b.on("DRVR_SCALE.SELF_PWR_R.P_LIM_1"));
  EXPECT_FALSE(b.on("DRVR_SCALE.SELF_PWR_R.MOVING_UP"));
  EXPECT_FLOAT_EQ(hp_demand(), 30);
  // The shutdown reset returns the HP demand to the normal path; the ramp
  // holds its value.
  b.set(ANY_SD, 0);
  b.run_ms(100);
  EXPECT_FALSE(b.on("DRVR_SCALE.TRIP_SWITCH.B_SW"));
  EXPECT_FALSE(b.on(GO));
  EXPECT_EQ(b.get("DRVR_SCALE.SELF_PWR_R.POS_SEL"), 0);
  EXPECT_FLOAT_EQ(b.get(RAMP), 30);
  EXPECT_NE(b.get("HP_DRIVER.HP_ACT.A_NAME"), 30);
  EXPECT_FLOAT_EQ(hp_demand(), b.get("HP_DRIVER.HP_ACT.A_NAME"));
}

TEST_F(SelfPowered, AnOverspeedOrSpeedLossTripDrivesTheRampToZeroAndItStays) {
  for (const char* trip : {"SHUTDOWNS.SD_03.B_ALARM", "SHUTDOWNS.SD_04.B_ALARM", "SHUTDOWNS.SD_37.B_ALARM"}) {
    SCOPED_TRACE(trip);
    // A plain shutdown at low speed first brings the ramp to its position.
    b.set(SPEED, 400);
    b.set(ANY_SD, 1);
    b.run_ms(9000);
    ASSERT_FLOAT_EQ(b.get(RAMP), 30);
    b.set(ANY_SD, 0);
    b.run_ms(200);
    // Then the trip, while the speed is already low.
    b.set(trip, 1);
    b.set(ANY_SD, 1);
    b.run_passes(R20, 2);
    EXPECT_EQ(b.get(RAMP), 0);  // 10000 %/s
    EXPECT_TRUE(b.on("DRVR_SCALE.SELF_PWR_R.P_LIM_2"));
    for (int k = 0; k < 30; ++k) {
      b.run_ms(500);
      ASSERT_FALSE(b.on(GO));
      ASSERT_EQ(b.get(RAMP), 0);
      ASSERT_EQ(hp_demand(), 0);
    }
    b.set(trip, 0);
    b.set(ANY_SD, 0);
    b.run_ms(200);
  }
}

TEST_F(SelfPowered, TheActuatorShutdownActsOnePassAfterTheTrip) {
  const struct {
    bool self_powered, trip_acts, cal, hp_sd, any_sd;
  } cases[] = {
      {true, true, false, false, true},    // a self-powered actuator is never de-energised
      {false, true, false, true, true},    // the trip shuts the outputs down
      {false, false, false, false, false}, // actuator tripping configured off
      {false, true, true, false, false},   // calibration mode keeps the outputs alive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.self_powered) + std::to_string(c.trip_acts) + std::to_string(c.cal));
    b.set("IFACE_IN_VLV.SELF_PWACT.B_NAME", c.self_powered);
    b.set("CNFG_OPERATE.TRIP_ACTS.B_NAME", c.trip_acts);
    b.set("CALMODE.CALMODE.B_NAME", c.cal);
    b.set(ANY_SD, 1);
    b.run_ms(400);
    EXPECT_EQ(b.on("DRVR_SCALE.TRIP_SWITCH.B_SW"), c.self_powered);
    EXPECT_FALSE(b.on("DRVR_SCALE.SDDRV_HP.B_NAME"));
    b.set("SHUTDOWNS.SD_REL_SW.B_SW", 1);  // tripped from the next pass on
    b.run_passes(R10);
    EXPECT_FALSE(b.on("DRVR_SCALE.SD_DRV.AND"));
    EXPECT_FALSE(b.on("DRVR_SCALE.SDDRV_HP.B_NAME"));
    b.run_passes(R10);
    EXPECT_EQ(b.on("DRVR_SCALE.SD_DRV.AND"), c.trip_acts);
    EXPECT_EQ(b.on("DRVR_SCALE.N_SD_DRVRS.AND"), c.any_sd);
    EXPECT_EQ(b.on("DRVR_SCALE.SELFPWR_SD.B_SW"), c.hp_sd);
    EXPECT_EQ(b.on("DRVR_SCALE.SDDRV_HP.B_NAME"), c.hp_sd);
    b.set("SHUTDOWNS.SD_REL_SW.B_SW", 0);
    b.set(ANY_SD, 0);
    b.run_passes(R10, 2);
    EXPECT_FALSE(b.on("DRVR_SCALE.SDDRV_HP.B_NAME"));
  }
}

TEST(ValveControlStatus, NamesWhatHoldsEachValve) {
  Tc10Bench b(sheets_named({"VLV_CNTRL"}));
  b.run_ms(0);
  const struct {
    bool max_hp, manual, on_ratio, hp_sel_2, hp_sel_1;
    bool hp_lim, hp_rat;
  } hp[] = {
      {true, false, true, false, false, true, false},  // steam map's maximum during ratio control
      {true, true, true, false, true, false, false},   // not with a manual demand; at the map's maximum
      {true, false, false, false, true, false, false}, // not before the ratio transfer
      {false, false, false, true, false, true, false}, // the HP valve limiter
      {false, false, true, false, true, false, true},  // the ratio limiter
  };
  for (const auto& c : hp) {
    b.set("IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", c.max_hp);
    b.set("IFACE_OUT_MAN.ENABLED.B_NAME", c.manual);
    b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", c.on_ratio);
    b.set("IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", c.hp_sel_2);
    b.set("IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", c.hp_sel_1);
    b.run_passes(R160);
    EXPECT_EQ(b.on("VLV_CNTRL.HP_LIM_CNTRL.B_NAME"), c.hp_lim);
    EXPECT_EQ(b.on("VLV_CNTRL.HP_MAP_LIM_OR.OR"), c.hp_lim);
    EXPECT_EQ(b.on("VLV_CNTRL.HP_RAT_LIM_CNTRL.B_NAME"), c.hp_rat);
    EXPECT_EQ(b.on("VLV_CNTRL.NOT_MANUAL.NOT"), !c.manual);
  }
  b.set("IFACE_OUT_MAN.ENABLED.B_NAME", 0);
  const struct {
    bool admission, min_lp, max_lp, lp_lim_cntrl, lp_rl;
    bool lp_lim, lp_rat;
  } lp[] = {
      {false, true, false, false, true, true, false},  // extraction: the map's minimum
      {false, false, true, false, true, false, true},  // extraction: the maximum does not count
      {true, false, true, false, true, true, false},   // admission: the map's maximum
      {true, true, false, false, false, false, false},
      {false, false, false, true, false, true, false}, // the LP valve limiter
  };
  for (const auto& c : lp) {
    b.set("IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", c.admission);
    b.set("IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME", c.min_lp);
    b.set("IFACE_OUT_RATIO.MAX_LP_LMT.B_NAME", c.max_lp);
    b.set("IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME", c.lp_lim_cntrl);
    b.set("IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", c.lp_rl);
    b.run_passes(R160);
    EXPECT_EQ(b.on("VLV_CNTRL.LP_LIM_CNTRL.B_NAME"), c.lp_lim);
    EXPECT_EQ(b.on("VLV_CNTRL.LP_RAT_LIM_CNTRL.B_NAME"), c.lp_rat);
  }
}

}  // namespace
