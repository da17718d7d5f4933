// Configuration mode on the configuration bench: tunables written through the
// service path act only in configuration mode (outputs locked, the power-up
// pulse and the 2 s after either), except the demand lists that copy on every
// pass and the plain tunables; and the derived logic of the configuration
// sheets.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/application/config/config.h"

namespace {

// Every test writes tunables by pin name (the IN_n and .IN pins), lets the bench run passes, then
// reads the named outputs. Whether a written value has arrived there depends on the mode, so a
// test first picks its mode: it stays in the power-up period, calls run_to_operation, or calls
// enter_config. A write on its own moves no output; a pass has to follow it.
class CfgMode : public ::testing::Test {
 protected:
  void SetUp() override {
    b.power_up_clean();
    b.run_ms(0);
  }
  // Past the power-up pulse: the lists hold.
  void run_to_operation() {
    // 2500 ms outlasts the 2 s that still copy after the power-up pulse. A failed ASSERT_FALSE
    // leaves only this helper, and the test body goes on.
    b.run_ms(2500);
    ASSERT_FALSE(b.config_mode());
  }
  // GoogleTest builds a new fixture object for each test, so no test inherits tunables from
  // another one.
  CfgBench b;
};

TEST_F(CfgMode, ThePowerUpPassCopiesEveryDefaultAndTheBaselineLatchesNothing) {
  EXPECT_EQ(b.get("CNFG_START.IDLE_1_SP.A_NAME"), 1000);
  EXPECT_EQ(b.get("CNFG_START.NO_START_SEQ.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_SETPT.OST_LIMIT.A_NAME"), 1100);
  EXPECT_EQ(b.get("CNFG_OPERATE.FREQ.I_NAME"), 2);
  EXPECT_EQ(b.get("CNFG_OPERATE.FF_CASCADE_ONLY.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_EXTRACT.EXT_CTRL_EN.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_DRIVER.USE_HP1_FLT_SD.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_DRIVER.IHB_UNITS.I_NAME"), 5);
  EXPECT_EQ(b.get("CNFG_SNTP.IP_3.I_NAME"), 128);
  // 0.3 has no exact binary form, so this is compared as a float, while the whole numbers around
  // it can be compared exactly.
  EXPECT_FLOAT_EQ(b.get("CNFG_CASC.I.A_NAME"), 0.3f);
  EXPECT_EQ(b.get("CNFG_DRIVER.HP2_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_DRIVER.LP_USED.B_NAME"), 0);
  // By now the power-up period is over, so the error list is judged on settled defaults.
  b.run_ms(3000);
  EXPECT_TRUE(b.latched().empty());
}

TEST_F(CfgMode, AWriteOutsideConfigurationModeActsOnlyInTheNextConfigurationPeriod) {
  run_to_operation();
  b.set("CNFG_START.CONFIG_B.IN_4", 0);     // QT_NO_START_SEQ
  // set throws when a write is refused, so this line also proves that the step from 1100 to 1200
  // is accepted while the control runs.
  b.set("CNFG_SETPT.CONFIG_A.IN_1", 1200);  // QT_OST_LIMIT, one step of the running control
  // Status 3 is not the limit status 2: the same value is accepted on the same pin further down,
  // once the outputs are locked.
  EXPECT_EQ(b.write("CNFG_SETPT.CONFIG_A.IN_5", 1200), 3) << "a jump while the control runs is refused";
  b.run_ms(1000);
  EXPECT_EQ(b.get("CNFG_START.CONFIG_B.IN_4"), 0) << "the tunable keeps what was written";
  EXPECT_EQ(b.get("CNFG_START.NO_START_SEQ.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_SETPT.OST_LIMIT.A_NAME"), 1100);

  // Nothing is written again here. The values stored during operation are what the first
  // configuration passes pick up.
  b.enter_config();
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_START.NO_START_SEQ.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_SETPT.OST_LIMIT.A_NAME"), 1200);
  b.set("CNFG_SETPT.CONFIG_A.IN_5", 1200);  // outputs locked: any value within the limits
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_SETPT.MIN_GOV.A_NAME"), 1200);

  // The 2 s after the lock still copy.
  b.leave_config();
  // 1000 ms of the 2 s are used, so the mode still holds and the next write must act.
  b.run_ms(1000);
  ASSERT_TRUE(b.config_mode());
  b.set("CNFG_START.CONFIG_B.IN_7", 1);  // QT_USE_IDLE_2
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_START.USE_IDLE_2.B_NAME"), 1);

  // 1000 + 1100 ms is past the 2 s, so the write that follows is stored but must not reach its
  // output.
  b.run_ms(1100);
  ASSERT_FALSE(b.config_mode());
  b.set("CNFG_START.CONFIG_B.IN_8", 1);  // QT_USE_IDLE_3
  b.run_ms(1000);
  EXPECT_EQ(b.get("CNFG_START.USE_IDLE_3.B_NAME"), 0);
}

TEST_F(CfgMode, UnwiredOperateEntriesReadZeroAfterTheFirstConfigurationPass) {
  run_to_operation();
  // The 7s are planted in the list entries themselves. Without a non-zero mark, a later 0 could
  // not be told from an entry that no pass ever wrote.
  for (int n = 2; n <= 14; ++n) b.poke("CNFG_OPERATE.CONFIG_A.LIST_" + std::to_string(n), 7);
  b.poke("CNFG_OPERATE.CONFIG_B.LIST_6", 1);
  b.poke("CNFG_OPERATE.CONFIG_B.LIST_8", 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("CNFG_OPERATE.CONFIG_A.LIST_9"), 7) << "outside configuration mode the list holds";
  b.enter_config();
  b.run_passes();
  for (int n = 2; n <= 14; ++n) EXPECT_EQ(b.get("CNFG_OPERATE.CONFIG_A.LIST_" + std::to_string(n)), 0) << n;
  EXPECT_EQ(b.get("CNFG_OPERATE.CONFIG_B.LIST_6"), 0);
  EXPECT_EQ(b.get("CNFG_OPERATE.CONFIG_B.LIST_8"), 0);
  // Clearing the unwired entries must leave the configured load value alone.
  EXPECT_EQ(b.get("CNFG_OPERATE.KW_MAX_LOAD.A_NAME"), 5000);
}

TEST_F(CfgMode, DemandRealAndBooleanListsAndPlainTunablesActAtOnceTheDemandIntegerListNot) {
  run_to_operation();
  b.set("CNFG_EXT_DMD.CONFIG_A.IN_2", 95);  // QT_MAX_SP
  b.set("CNFG_EXT_DMD.CONFIG_B.IN_1", 1);   // QT_ONLY_MAN_P
  b.set("CNFG_EXT_DMD.CONFIG_B.IN_3", 1);   // QT_INV
  // This is the exception in the test: the integer list still shows 1 after the passes below and
  // takes the 3 only after enter_config.
  b.set("CNFG_EXT_DMD.CONFIG_I.IN_1", 3);
  b.set("CNFG_CASC.P.IN", 1.05);
  b.set("CNFG_EXT_DMD.SP_RATE.IN", 0.45);
  b.run_passes();
  EXPECT_FLOAT_EQ(b.get("CNFG_EXT_DMD.MAX_DMD_SETPT.A_NAME"), 95);
  EXPECT_EQ(b.get("CNFG_EXT_DMD.ONLY_MAN_P.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_EXT_DMD.INVERT_EXT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_EXT_DMD.CONFIG_I.LIST_1"), 1);
  EXPECT_FLOAT_EQ(b.get("CNFG_CASC.P.A_NAME"), 1.05f);
  EXPECT_FLOAT_EQ(b.get("CNFG_EXT_DMD.DMD_RATE.A_NAME"), 0.45f) << "one tunable, two names";
  b.enter_config();
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_EXT_DMD.CONFIG_I.LIST_1"), 3);
}

// The service write path with its limits and levels; names are checked.
TEST_F(CfgMode, WritesKeepTheirLimitsAndLevelsAndNamesMustExist) {
  b.enter_config();
  struct Case {
    const char* what;
    const char* pin;
    double value;
    std::uint8_t level;
    std::uint8_t status;
  };
  // Statuses seen here: 0 accepted, 2 outside the limits, 254 level too low. The rows run in order
  // on one bench, so accepted values stay: CONFIG_I.IN_1 refuses 4, then keeps 3.
  const Case cases[] = {
      {"integer above its maximum", "CNFG_SETPT.CONFIG_I.IN_1", 4, 15, 2},
      {"integer at its maximum", "CNFG_SETPT.CONFIG_I.IN_1", 3, 15, 0},
      {"real below its minimum", "CNFG_START.CONFIG_A.IN_8", 0.005, 15, 2},
      {"real above its maximum", "CNFG_SETPT.CONFIG_A.IN_1", 25000, 15, 2},
      {"configuration entry below its level", "CNFG_START.CONFIG_B.IN_1", 1, 2, 254},
      {"configuration entry at its level", "CNFG_START.CONFIG_B.IN_1", 1, 3, 0},
      {"operating tunable at level 2", "CNFG_CASC.SDR.IN", 50, 2, 0},
      {"entry with no level", "CNFG_DRIVER.CONFIG_B.IN_10", 1, 0, 0},
      {"unlimited real", "CNFG_CASC.CONFIG_A.IN_1", -5e37, 15, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(b.write(c.pin, c.value, c.level), c.status) << c.what;
  EXPECT_EQ(b.get("CNFG_SETPT.CONFIG_I.IN_1"), 3) << "a refused write changes nothing";
  // The refused 25000 left the default of 1100 in place.
  EXPECT_FLOAT_EQ(b.get("CNFG_SETPT.CONFIG_A.IN_1"), 1100);
  EXPECT_THROW(b.set("CNFG_SETPT.CONFIG_A.IN_99", 1), std::out_of_range);
  EXPECT_THROW(b.set("CNFG_ACT.ACT_1.FUNCT_INT.I_NAME", 2), std::out_of_range) << "a misspelt stub";
  // An unknown name gives out_of_range, a refused value (9 above the maximum of 3) runtime_error.
  // A test that uses set therefore cannot carry on with a write that never took effect; use write
  // where the status itself is being checked.
  EXPECT_THROW(b.set("CNFG_SETPT.CONFIG_I.IN_1", 9), std::runtime_error);
}

TEST_F(CfgMode, RemoteSetpointSelection) {
  b.enter_config();
  struct Case {
    int selection;
    int speed, kw;
  };
  // The selections share one bench, so the step from 2 to 3 also shows the speed flag falling as
  // the kW flag rises.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 0, 1}}) {
    b.set("CNFG_SETPT.CONFIG_I.IN_1", c.selection);
    b.run_passes();
    EXPECT_EQ(b.get("CNFG_SETPT.RMT_SP_SEL.I_NAME"), c.selection);
    EXPECT_EQ(b.get("CNFG_SETPT.USE_RMT_SPD_SP.B_NAME"), c.speed) << c.selection;
    EXPECT_EQ(b.get("CNFG_SETPT.USE_RMT_KW_SP.B_NAME"), c.kw) << c.selection;
  }
}

// A remote setpoint counts only while its controller is used (the demand's
// only on a steam-map turbine).
TEST_F(CfgMode, RemoteSetpointInUse) {
  b.enter_config();
  for (const char* sheet : {"CNFG_EXTRACT", "CNFG_INLET", "CNFG_EXHAUST", "CNFG_AUX"}) {
    const std::string s = sheet;
    for (const int used : {0, 1})
      for (const int rmt : {0, 1}) {
        b.set(s + ".CONFIG_B.IN_1", used);
        b.set(s + ".CONFIG_B.IN_7", rmt);
        b.run_passes();
        // USE_RMT_SP follows its tunable alone, while RMT_SP_USED needs both. With used 0 and
        // remote 1 they read 1 and 0.
        EXPECT_EQ(b.get(s + ".USE_RMT_SP.B_NAME"), rmt) << s;
        EXPECT_EQ(b.get(s + ".RMT_SP_USED.B_SW"), used && rmt) << s << " used " << used << " remote " << rmt;
      }
  }
  for (const int map : {0, 1})
    for (const int rmt : {0, 1}) {
      b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", map);
      b.set("CNFG_EXT_DMD.CONFIG_B.IN_7", rmt);
      b.run_passes();
      EXPECT_EQ(b.get("CNFG_EXT_DMD.EXT_RMT.B_NAME"), map && rmt) << "map " << map << " remote " << rmt;
      // The loop above left CONFIG_B.IN_1 of the inlet and exhaust sheets at 1, so these two lines
      // show the effect of the map only, whatever the remote flag is.
      EXPECT_EQ(b.get("CNFG_INLET.INL_CTRL_EN.B_NAME"), map);
      EXPECT_EQ(b.get("CNFG_EXHAUST.EXH_CTRL_EN.B_NAME"), map);
    }
}

// Admission and admission/extraction turbines always use the automatic
// enable; an extraction-only turbine when it is configured.
TEST_F(CfgMode, ExtractionAutomaticEnable) {
  b.enter_config();
  struct Case {
    int extraction_only, adm_turbine, use_auto;
    int autox, no_auto, use_auto_enbl;
  };
  // AUTO_ENBLX is extraction_only with use_auto, NO_AUTO_ENBL is extraction_only without it, and
  // USE_AUTO_ENBL is AUTO_ENBLX or adm_turbine. Row {1, 0, 0} thus gives 0, 1, 0, and row {0, 1,
  // 0} gives 0, 0, 1 although the tunable is off.
  const Case cases[] = {
      {0, 0, 1, 0, 0, 0}, {1, 0, 1, 1, 0, 1}, {1, 0, 0, 0, 1, 0},
      {0, 1, 0, 0, 0, 1}, {0, 1, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    b.set("IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", c.extraction_only);
    b.set("IFACE_OUT_RATIO.ADM_EA_TURB.OR", c.adm_turbine);
    b.set("CNFG_EXTRACT.CONFIG_B.IN_8", c.use_auto);
    b.run_passes();
    // The label joins the three inputs, so a failure under "101" belongs to the extraction-only
    // row with use_auto set.
    SCOPED_TRACE(std::to_string(c.extraction_only) + std::to_string(c.adm_turbine) + std::to_string(c.use_auto));
    // The plain copy of the tunable is checked in every row, so a wrong result below can be told
    // from a value that was never copied.
    EXPECT_EQ(b.get("CNFG_EXTRACT.AUTO_ENBL.B_NAME"), c.use_auto);
    EXPECT_EQ(b.get("CNFG_EXTRACT.AUTO_ENBLX.AND"), c.autox);
    EXPECT_EQ(b.get("CNFG_EXTRACT.NO_AUTO_ENBL.AND"), c.no_auto);
    EXPECT_EQ(b.get("CNFG_EXTRACT.USE_AUTO_ENBL.OR"), c.use_auto_enbl);
  }
}

}  // namespace
