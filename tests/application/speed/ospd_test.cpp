// The overspeed, self-powered actuator and valve-control status sheets in the
// whole application: the stubs they still read, the task functions and order
// of their pieces, and their tunables and fixed inputs.
//
// Overspeed trip and overspeed test: the trip at the active level, the
// test-limit trip, the external and internal test demands and what clears
// them, the test contact, the held maximum speed and the first seconds after
// power-up, on the bench stepped in whole frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/speed/speed.h"

namespace {

using Tc10Whole = test_support::WholeAppLink;

TEST_F(Tc10Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      {"_R10_TASK_2", {"DRVR_SCALE.SELFPWRACT_OK", "MPU.TURB_SPD", "OSPD.OSPD_LEVEL", "OSPD.OSPD_SD", "OSPD.OSPD_TRIP",
                       "OSPD.SPD_OR_SP", "OSPD.OSPD_MAX_LIM", "OSPD.OSPD_LIMIT_SD", "CNFG_BI.BI_02_VANTA"}},
      {"_R10_TASK_7", {"SHUTDOWNS.ANY_SD"}},
      {"_R10_TASK_10", {"DRVR_SCALE.TRIP_SWITCH", "MPU_OVRD.SELFPWRED"}},
      {"_R10_TASK_15", {"HP_DRIVER.HP_ACT", "DRVR_SCALE.SELF_PWR", "DRVR_SCALE.DUAL_COIL", "IFACE_OUT_VLV.HP_DMD"}},
      {"_R10_TASK_17", {"DRVR_SCALE.CAL_DRVRS", "DRVR_SCALE.SD_DRV", "DRVR_SCALE.N_SD_DRVRS", "DRVR_SCALE.SELFPWR_SD",
                        "DRVR_SCALE.SDDRV_HP"}},
      {"_R10_TASK_27", {"DRVR_REDUN.NO_SD", "DRVR_SCALE.DELAY", "DRVR_SCALE.SLF_PWR_SPD", "DRVR_SCALE.SLF_PWR_SD",
                        "DRVR_SCALE.SLF_PWR_SD_NOT", "DRVR_SCALE.SLF_PWR_GO", "EXH_ACTIVE.EXH_EN_N_FLD"}},
      {"_R20_TASK_11", {"DROOP.SAMPLE_LSS_LD_OR", "DRVR_SCALE.SELF_PWR_R", "EXH_ACTIVE.EXH_N_FLD"}},
      {"_R40_TASK_20", {"OSPD.SPEED_HOLD", "IFACE_OUT_SPEED.SPEED_HOLD", "OSPD.HOLD_RST"}},
      {"_R80_TASK_48", {"OSPD.REF_CHK", "OSPD.LP_DSBL", "OSPD.EXT_DSBL_OR", "OSPD.EXT_DISBALE", "OSPD.OR_DISABLE",
                        "OSPD.OSPD_DMD_EXT", "OSPD.NAND_TEST", "IFACE_OUT_SPEED.OSPD_TRIP_EN", "OSPD.OSPD_DMD_INT",
                        "OSPD.OSPD_DMD_OR", "OSPD.DISABLED", "OSPD.OSPD_PLS"}},
      {"_R160_TASK_108", {"OSPD.PERMISSIVE", "IFACE_OUT_SPEED.OST_PERMISSIVE", "OSPD.CONTACT", "OSPD.PLS_ON",
                          "OSPD.NOT_ACTV", "OSPD.PLS_OFF", "OSPD.LATCH_DMD", "OSPD.AND_OK", "OSPD.NO_OST_CONT",
                          "OSPD.CONT_PLS_DIS", "OSPD.DISABLE_OST", "OSPD.ENABLE_EXT_OST", "OSPD.ENABLE_INT_OST",
                          "OSPD.ENABLE_EXT_OST_OS", "OSPD.ENABLE_INT_OST_OS", "OSPD.NOT_REDUCED", "OSPD.SP_MIN",
                          "OSPD.OSPD_SP", "OSPD.RST_HOLD"}},
      {"_R160_TASK_134", {"DRVR_SCALE.IDL_OR_RATED", "DRVR_SCALE.SELFPWRACT_OK:IN_3!", "IFACE_IN_VLV.SELFPWR_TDLY",
                          "DRVR_SCALE.SLF_PWR_DLY_A", "DRVR_SCALE.SLF_PWR_PCT", "DRVR_SCALE.SLF_PWR_HYST"}},
      {"_R160_TASK_137", {"TUTORIAL.A_TUNABLE", "VLV_CNTRL.HP_MAX_MAP_LIM", "VLV_CNTRL.NOT_MANUAL",
                          "VLV_CNTRL.HP_MAP_LIMIT", "VLV_CNTRL.HP_LIM_CNTRL", "VLV_CNTRL.HP_RAT_LIM_CNTRL",
                          "VLV_CNTRL.LP_MAP_LIM", "VLV_CNTRL.LP_LIM_CNTRL", "VLV_CNTRL.LP_RAT_LIM_CNTRL"}},
  });
  // The copies of the valve-control status are the last lines of their task
  // function.
  int last_137 = 0;
  for (const auto& [step, where] : at)
    if (where.first == "_R160_TASK_137") last_137 = std::max(last_137, where.second);
  EXPECT_EQ(at.at("VLV_CNTRL.LP_RAT_LIM_CNTRL").second, last_137);
}

TEST_F(Tc10Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  test_support::expect_saved_tunables(pins, {
      {"DRVR_SCALE.SELF_PWR_R.R_SP_1", 10, 0.5, 1000},
      {"DRVR_SCALE.SELF_PWR_R.R_SP_2", 10000, 0.5, 30000},
      {"DRVR_SCALE.SLF_PWR_HYST.IN_2", 0.1, 0, 1},
      {"IFACE_IN_VLV.SELFPWR_TDLY.IN", 60, 5, 50000},
  });
  EXPECT_EQ(pins.at("IFACE_IN_VLV.SELFPWR_TDLY.IN")->type, VarType::Int);
  ASSERT_TRUE(pins.at("DRVR_SCALE.DUAL_COIL.CTRL")->tunable);
  EXPECT_EQ(pins.at("DRVR_SCALE.DUAL_COIL.CTRL")->init, 0);
  // Saved constant: kept with the saved values, not tunable.
  const PinDecl& lp_no = *pins.at("OSPD.LP_DSBL.NO");
  EXPECT_TRUE(lp_no.saved);
  EXPECT_FALSE(lp_no.tunable);
  EXPECT_EQ(lp_no.init, 0);
  // The overspeed sheet has no tunables: its one-shots are fixed at 0.5 s.
  for (const auto& [name, p] : pins)
    if (name.rfind("OSPD.", 0) == 0) {
      EXPECT_FALSE(p->tunable) << name;
    }
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("OSPD.ENABLE_EXT_OST_OS.DLY_TIME")->init), 0.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("OSPD.ENABLE_INT_OST_OS.DLY_TIME")->init), 0.5f);
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

constexpr const char* SPEED = "IFACE_IN_SPEED.SPEED.A_NAME";
constexpr const char* TRIP = "OSPD.OSPD_TRIP.B_NAME";
constexpr const char* LIMIT_TRIP = "OSPD.OSPD_LIMIT_SD.OR";
constexpr const char* EXT = "OSPD.OSPD_DMD_EXT.B_ACTION";
constexpr const char* INT = "OSPD.OSPD_DMD_INT.B_ACTION";

// Trip level 3300 rpm, reduced level 3200 rpm (not used), test limit
// 3500 rpm; running at 3000 rpm with the reference at 3000 rpm.
struct Overspeed : ::testing::Test {
  Tc10Bench b;
  void SetUp() override {
    b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 3300);
    b.set("CNFG_SETPT.REDUC_OSPD_SP.A_NAME", 3200);
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 3500);
    b.set(SPEED, 3000);
    b.set("IFACE_OUT_SPEED.SPEED_REF.A_NAME", 3000);
    b.run_ms(500);
  }
  // A command held for 400 ms, then released (the 160 ms one-shot and the
  // 80 ms demand see it).
  void command(const char* pin) {
    b.set(pin, 1);
    b.run_ms(400);
    b.set(pin, 0);
    b.run_ms(400);
  }
};

TEST_F(Overspeed, SpeedAtTheActiveLevelTripsEveryPass) {
  const struct {
    bool use_reduced;
    double normal, reduced, level;
  } cases[] = {
      {false, 3300, 3200, 3300},  // the normal level
      {true, 3300, 3200, 3200},   // the smaller, reduced level
      {true, 3300, 3400, 3300},   // a reduced level above the normal one is not used
      {true, 3300, 3300, 3300},   // equal levels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.use_reduced) + " " + std::to_string(c.normal) + " " + std::to_string(c.reduced));
    b.set(SPEED, 3000);
    b.set("CNFG_SETPT.USE_REDUC_OSPD.B_NAME", c.use_reduced);
    b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", c.normal);
    b.set("CNFG_SETPT.REDUC_OSPD_SP.A_NAME", c.reduced);
    b.run_ms(400);
    EXPECT_EQ(b.get("OSPD.OSPD_SP.A_SW"), c.level);
    EXPECT_EQ(b.get("OSPD.NOT_REDUCED.NOT"), !c.use_reduced);
    EXPECT_FALSE(b.on(TRIP));
    b.set(SPEED, c.level - 0.5);
    b.run_passes(R10, 5);
    EXPECT_FALSE(b.on(TRIP));
    b.set(SPEED, c.level);
    for (int k = 0; k < 20; ++k) {  // the pass that sees the speed, and every later one
      b.run_passes(R10);
      ASSERT_TRUE(b.on(TRIP)) << "pass " << k;
      EXPECT_TRUE(b.on("OSPD.OSPD_SD.AND"));
      EXPECT_TRUE(b.on("OSPD.OSPD_LEVEL.A_COMPARE"));
    }
    b.set(SPEED, c.level - 0.5);
    b.run_passes(R10);
    EXPECT_FALSE(b.on(TRIP));  // the shutdown list latches it, not this sheet
  }
}

TEST_F(Overspeed, TheReferenceAtTheTestLimitTripsWhateverTheTestState) {
  const struct {
    double speed, ref;
    bool trip;
  } cases[] = {{3000, 3499.5, false}, {3000, 3500, true}, {3500, 3000, true}, {3600, 3400, true}};
  for (const bool external_test : {false, true}) {
    if (external_test) {
      command("IFACE_IN_SPEED.ENABLE_EXT_OST.B_NAME");
      b.set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 1);
      b.run_ms(200);
      ASSERT_TRUE(b.on(EXT));
      ASSERT_FALSE(b.on("OSPD.NAND_TEST.NAND"));
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(external_test) + " " + std::to_string(c.speed) + " " + std::to_string(c.ref));
      b.set(SPEED, c.speed);
      b.set("IFACE_OUT_SPEED.SPEED_REF.A_NAME", c.ref);
      b.run_passes(R10);
      EXPECT_EQ(b.on(LIMIT_TRIP), c.trip);
      EXPECT_EQ(b.get("OSPD.SPD_OR_SP.A_MAX"), std::max(c.speed, c.ref));
    }
  }
}

TEST_F(Overspeed, AnExternalTestSuppressesTheTripAnInternalOneDoesNot) {
  b.set(SPEED, 3400);  // above the trip level, below the test limit
  b.run_passes(R10);
  ASSERT_TRUE(b.on(TRIP));

  command("IFACE_IN_SPEED.ENABLE_EXT_OST.B_NAME");
  EXPECT_TRUE(b.on(EXT));
  EXPECT_FALSE(b.on("OSPD.DISABLED.NOT"));
  EXPECT_TRUE(b.on(TRIP));  // demanded, but the start chart has not begun the test
  b.set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 1);
  b.run_ms(200);
  EXPECT_FALSE(b.on("IFACE_OUT_SPEED.OSPD_TRIP_EN.B_NAME"));
  for (int k = 0; k < 10; ++k) {
    b.run_passes(R10);
    EXPECT_FALSE(b.on(TRIP));
  }
  EXPECT_FALSE(b.on(LIMIT_TRIP));
  b.set(SPEED, 3500);  // the test limit still trips
  b.run_passes(R10);
  EXPECT_TRUE(b.on(LIMIT_TRIP));
  EXPECT_FALSE(b.on(TRIP));

  // A disable ends the external demand and rearms the trip.
  b.set(SPEED, 3400);
  command("IFACE_IN_SPEED.DISABLE_OST.B_NAME");
  EXPECT_FALSE(b.on(EXT));
  EXPECT_TRUE(b.on("OSPD.DISABLED.NOT"));
  EXPECT_TRUE(b.on(TRIP));

  // During an internal test the trip stays armed.
  command("IFACE_IN_SPEED.ENABLE_INT_OST.B_NAME");
  EXPECT_TRUE(b.on(INT));
  EXPECT_FALSE(b.on(EXT));
  b.run_ms(200);
  EXPECT_TRUE(b.on("IFACE_OUT_SPEED.OSPD_TRIP_EN.B_NAME"));
  EXPECT_TRUE(b.on(TRIP));
}

TEST_F(Overspeed, TheDemandPulseMarksANewDemandOnce) {
  int pulses = 0;
  b.set("IFACE_IN_SPEED.ENABLE_INT_OST.B_NAME", 1);
  for (int k = 0; k < 10; ++k) {
    b.run_passes(R80);
    pulses += b.on("OSPD.OSPD_PLS.B_ACTION") ? 1 : 0;
  }
  EXPECT_EQ(pulses, 1);
  EXPECT_TRUE(b.on("OSPD.OSPD_DMD_OR.OR"));
}

TEST_F(Overspeed, DisableConditionsClearTheDemandsAndBlockNewOnes) {
  const struct {
    const char* pin;
    double value;
  } cases[] = {
      {"IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1},
      {"SHUTDOWNS.ANY_SD.B_NAME", 1},
      {"SPDC.REM_ACT.NOT", 1},
      {"SPDC.SR_MXGGRRE.A_COMPARE", 1},  // without the reduced level: reference below maximum governor
      {"RATIO_ENBL.P_ENABLED.OR", 1},    // with the steam map (set below)
      {"IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1},
      {"IFACE_OUT_VLV.LP_LMT_AT_MAX.B_NAME", 0},  // LP limiter below its maximum
  };
  b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 1);
  b.set("IFACE_OUT_VLV.LP_LMT_AT_MAX.B_NAME", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pin);
    command("IFACE_IN_SPEED.ENABLE_EXT_OST.B_NAME");
    command("IFACE_IN_SPEED.ENABLE_INT_OST.B_NAME");
    ASSERT_TRUE(b.on(EXT));
    ASSERT_TRUE(b.on(INT));
    ASSERT_TRUE(b.on("IFACE_OUT_SPEED.OST_PERMISSIVE.B_NAME"));
    const double before = b.get(c.pin);
    b.set(c.pin, c.value);
    b.run_passes(R80);  // cleared in the next 80 ms pass
    EXPECT_FALSE(b.on(EXT));
    EXPECT_FALSE(b.on(INT));
    EXPECT_TRUE(b.on("OSPD.OR_DISABLE.OR"));
    command("IFACE_IN_SPEED.ENABLE_EXT_OST.B_NAME");
    command("IFACE_IN_SPEED.ENABLE_INT_OST.B_NAME");
    EXPECT_FALSE(b.on(EXT));  // no new demand is stored
    EXPECT_FALSE(b.on(INT));
    EXPECT_FALSE(b.on("IFACE_OUT_SPEED.OST_PERMISSIVE.B_NAME"));
    b.set(c.pin, before);
    b.run_ms(400);
  }
  // On an admission turbine the LP limiter does not disable the test.
  b.set("IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", 1);
  b.set("IFACE_OUT_VLV.LP_LMT_AT_MAX.B_NAME", 0);
  command("IFACE_IN_SPEED.ENABLE_EXT_OST.B_NAME");
  EXPECT_TRUE(b.on(EXT));
  // Without the steam map neither does ratio control.
  b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 0);
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1);
  b.run_ms(400);
  EXPECT_TRUE(b.on(EXT));
  // With the reduced level the reference check does not apply.
  b.set("CNFG_SETPT.USE_REDUC_OSPD.B_NAME", 1);
  b.run_ms(400);
  b.set("SPDC.SR_MXGGRRE.A_COMPARE", 1);
  b.run_ms(400);
  EXPECT_FALSE(b.on("OSPD.REF_CHK.AND"));
  EXPECT_TRUE(b.on(EXT));
}

TEST_F(Overspeed, TheTestContactDemandsOnlyWhenContactsAreTheSource) {
  const char* contact = "BI_MUX.OVSPD_CONT.B_NAME";
  b.set(contact, 1);
  b.run_ms(400);
  EXPECT_TRUE(b.on("OSPD.LATCH_DMD.LATCH_R"));  // the latch follows the contact's edge
  EXPECT_FALSE(b.on("OSPD.AND_OK.AND"));
  EXPECT_FALSE(b.on(EXT));
  b.set(contact, 0);
  b.run_ms(400);

  b.set("RMT_LOCAL.SEL_CONT.B_SW", 1);
  b.run_ms(400);
  b.set(contact, 1);
  b.run_ms(400);
  EXPECT_TRUE(b.on("OSPD.AND_OK.AND"));
  EXPECT_TRUE(b.on(EXT));
  // Opening the contact ends the contact-started test.
  b.set(contact, 0);
  b.run_ms(400);
  EXPECT_FALSE(b.on(EXT));
  // The end of the test in progress releases the latch.
  b.set(contact, 1);
  b.set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 1);
  b.run_ms(400);
  ASSERT_TRUE(b.on("OSPD.LATCH_DMD.LATCH_R"));
  b.set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 0);
  b.run_ms(400);
  EXPECT_FALSE(b.on("OSPD.LATCH_DMD.LATCH_R"));
  EXPECT_FALSE(b.on("OSPD.AND_OK.AND"));
}

TEST_F(Overspeed, TheHeldMaximumSpeedOnlyGrowsWithinItsLimits) {
  const struct {
    double speed, held;
    bool hi, lo;
  } rows[] = {{3000, 3000, false, false}, {3600, 3600, false, false}, {2000, 3600, false, false},
              {25000, 20000, true, false}, {4000, 20000, true, false}};
  for (const auto& r : rows) {
    b.set(SPEED, r.speed);
    b.run_passes(R40, 2);
    EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPEED_HOLD.A_NAME"), r.held) << r.speed;
    EXPECT_EQ(b.on("OSPD.SPEED_HOLD.HI_LIM_I"), r.hi) << r.speed;
    EXPECT_EQ(b.on("OSPD.SPEED_HOLD.LO_LIM_I"), r.lo) << r.speed;
  }
  // The reset command and the power-up reset pulse start it again from the
  // speed; a negative speed holds 0.
  for (const char* reset : {"IFACE_IN_SPEED.RESET_HOLD.B_NAME", "RESET.PWR_UP_RST.ONE_SHOT"}) {
    SCOPED_TRACE(reset);
    b.set(SPEED, -5);
    b.set(reset, 1);
    b.run_ms(400);
    b.set(reset, 0);
    b.run_ms(200);
    EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPEED_HOLD.A_NAME"), 0);
    EXPECT_TRUE(b.on("OSPD.SPEED_HOLD.LO_LIM_I"));
    b.set(SPEED, 2500);
    b.run_passes(R40, 2);
    EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPEED_HOLD.A_NAME"), 2500);
    b.set(SPEED, 20000);
    b.run_passes(R40, 2);
  }
}

// From power-up: the trip is not armed until the first 80 ms pass has
// computed it (its transfer reaches the 10 ms group at the start of the
// second 80 ms frame), and the selected speed is held at 0 for 2 s anyway;
// from then on a speed at the trip level trips in the 10 ms pass that sees
// it.
TEST(OverspeedPowerUp, TheTripIsArmedByTheFirst80msPass) {
  Tc10Bench b;
  b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 3300);
  b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 3500);
  b.set(SPEED, 4000);
  b.run_passes(R10);
  EXPECT_EQ(b.passes(R80), 1);
  EXPECT_TRUE(b.on("OSPD.NAND_TEST.NAND"));  // computed by the first 80 ms pass ...
  EXPECT_FALSE(b.on(TRIP));                   // ... after the first 10 ms pass
  bool armed = false;
  for (int k = 0; k < 50; ++k) {
    b.run_passes(R10);
    if (b.passes(R80) >= 2) armed = true;
    EXPECT_EQ(b.on(TRIP), armed) << k;
  }
  EXPECT_TRUE(armed);
}

TEST(OverspeedPowerUp, ASpeedAtTheLevelTripsInThePassThatSeesIt) {
  Tc10Bench b(sheets_named({"DRVR_SCALE", "HP_DRIVER", "MPU", "OSPD", "VLV_CNTRL"}));
  b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 3300);
  b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 3500);
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 200);
  b.set("VANTAT92_IO.TSS_01.TSS_VANTA", 3400);
  b.set("VANTAT92_IO.TSS_01.MONITOR", 3400);
  int first_speed = -1, first_trip = -1;
  for (int pass = 0; pass < 300; ++pass) {
    b.run_passes(R10);
    if (b.get("MPU.TURB_SPD.A_NAME") != 0 && first_speed < 0) first_speed = pass;
    // Once the trip level has reached the 10 ms group, nothing trips until
    // the selected speed is there.
    if (b.passes(R160) >= 2 && b.on(TRIP) && first_trip < 0) first_trip = pass;
    // The speed interface's copy of the selected speed, which the trip reads.
    b.set(SPEED, b.get("MPU.TURB_SPD.A_NAME"));
  }
  EXPECT_GE(first_speed, 199);  // 2 s of 10 ms passes
  EXPECT_LE(first_speed, 202);
  EXPECT_EQ(first_trip, first_speed + 1);  // the copy above reaches the trip one pass later
}

}  // namespace
