// The speed, start and steam-map checks and the speed-probe sheet in the
// whole application: the stubs they still read, where their pieces run, and
// the pins the board's speed-probe process takes by name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

const std::vector<std::string> kOwnFiles = {
    "config/cnfg_speed.cpp",      "config/conf_val_2.cpp",       "config/cnfg_check_speed.cpp",
    "config/crit_check_idle1.cpp", "config/crit_check_idle2.cpp", "config/crit_check_idle3.cpp",
    "config/conf_chk_3.cpp",      "config/conf_chk_4.cpp",       "config/conf_chk_5.cpp",
    "config/cnfg_check_hc.cpp",   "config/cnfg_check_temp.cpp",  "config/cnfg_check_ext.cpp",
    "config/cnfg_check_map.cpp",  "config/speed_checks.h"};

using Cfg4Whole = test_support::WholeAppLink;

TEST_F(Cfg4Whole, ReadsExactlyTheseStubs) {
  for (const std::string& e : report.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(report.ok());
  const std::set<std::string> read =
      test_support::stubs_by_path(test_support::stubs_read_by_files(report, kOwnFiles));
  std::set<std::string> expected;
  test_support::expect_stubs(read, expected);
}

// Each piece runs in its task function, in the order of the pass.
TEST_F(Cfg4Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_order(at, {
      {"_R10_TASK_1", {"CNFG_SPEED.SPD1_PROX", "CNFG_SPEED.SPD2_PROX_V"}},
      {"_R10_TASK_26", {"CNFG_SPEED.NOT_SLOW", "CNFG_SPEED.SPEED_ZERO1", "CNFG_SPEED.SPEED_ZERO2",
                        "CNFG_SPEED.SPD2_TAG"}},
      {"_R40_TASK_7", {"CNFG_SPEED.ENA_ROT_CHK", "CNFG_SPEED.WRONG_DIRECT"}},
      {"_R40_TASK_10", {"CNFG_SPEED.ZERO_SPEED", "IFACE_IN_START.Z_SETPOINT"}},
      {"_R80_TASK_19", {"CNFG_SPEED.OPNCHK1_DIS", "CNFG_SPEED.OPENWIRE2", "SPDC.DLY_Z00_C1", "SPDC.Z00_STEP"}},
      // The ready step's transitions first, then the open-wire test.
      {"_R80_TASK_20", {"SPDC.A00_STEP", "CNFG_SPEED.RESET_OR_START", "CNFG_SPEED.WAIT4RST1",
                        "CNFG_SPEED.WAIT4RST2"}},
      {"_R160_TASK_31", {"CNFG_CHECK.OTHR_STRT", "CNFG_START.IDLE_2_ASEQ", "CNFG_START.USE_HOTCOLD",
                         "CNFG_CHECK.USE_A_CRIT", "CNFG_CHECK.NUM_IDL_CHK", "CONF_VAL_2.NO_MPU2"}},
      {"_R160_TASK_46", {"CNFG_CHECK_MAP.MODE_D_CALCS._C_FUNC", "CNFG_CHECK_MAP.MODE1_ERROR_AND",
                         "CNFG_CHECK_MAP.MODE3_D4_NOT"}},
      {"_R160_TASK_47", {"CNFG_CHECK_MAP.MODE3_D5", "CNFG_CHECK_MAP.MAP_VLV_ERROR", "CNFG_CHECK_MAP.ALT_MODE_ERR"}},
      {"_R160_TASK_48", {"CRIT_CHECK_IDLE1.IDLE1_IN_CRIT", "CRIT_CHECK_IDLE3.IDLE3_IN_CRIT"}},
      {"_R160_TASK_49", {"CNFG_SPEED.SPD2_USED", "CNFG_SPEED.CONFIG_B", "MPU.OST_LIM_GT_MAX_SPD1", "MPU.SP2_MINERR"}},
      {"_R160_TASK_50", {"CONF_CHK_3.CRIT_IDLE", "CONF_CHK_5.CRIT_MINMAX"}},
      {"_R160_TASK_51", {"SPDC.RATED_SELD", "CNFG_CHECK_SPEED.MIN_SPD1_ER", "CNFG_CHECK_SPEED.OS_OSTSP_ER"}},
      {"_R160_TASK_53", {"CNFG_CHECK_HC.OTHR_STRT", "CNFG_CHECK_HC.RST_TIMER_ERR"}},
      {"_R160_TASK_54", {"CNFG_CHECK_TEMP.TEMP_CFG", "CNFG_CHECK_EXT.MAP_ENTRY_ERR"}},
      {"_R160_TASK_64", {"CNFG_CHECK_EXT.HPA_HPC", "CNFG_CHECK_EXT.HPB_LT_HPD"}},
      {"_R160_TASK_65", {"CNFG_CHECK_EXT.SA_SC", "CNFG_CHECK_EXT.EXT_ADM_ERR2", "CNFG_CHECK_MAP.MODE0_ERROR",
                         "CNFG_CHECK_EXT.ERROR", "CNFG_CHECK_EXT.HP_D"}},
      {"_R160_TASK_66", {"CNFG_CHECK_EXT.SC_SB", "CNFG_CHECK_EXT.S_D", "CNFG_CHECK_MAP.CNFG_MAP_OK",
                         "CNFG_CHECK_MAP.ONLINE_MAP_ERR", "CNFG_DRIVER.HP2_OFFSET"}},
      {"_R160_TASK_69", {"CNFG_SPEED.OWT_AT_START", "CNFG_SPEED.SPD2_MINSPD"}},
  });
  // The probe range checks left _R160_TASK_2.
  EXPECT_EQ(at.at("MPU.BUFFER").first, "_R160_TASK_49");

  // The rest of the ready-step task: the stop flags, the condition monitor's
  // capture, the cascade copy, the message flags and the data-log commands
  // follow the open-wire test, in this order, as far as their sheets exist.
  int last = at.at("CNFG_SPEED.WAIT4RST2").second;
  for (const char* step : {"CNTRL_STOP.CSD_SEQ", "CNTRL_STOP.STP_CPLT", "COND_MON.PWRUPOS", "COND_MON.NV_MEM_LOG",
                           "IFACE_OUT_CASC.RMT_CAS_EN", "DATALOG_FAST.DLOG_CMDS"}) {
    const auto it = at.find(step);
    if (it == at.end()) continue;
    EXPECT_EQ(it->second.first, "_R80_TASK_20") << step;
    EXPECT_GT(it->second.second, last) << step;
    last = it->second.second;
  }
}

// The board's speed-probe process reads the probe type, the test request and
// the proximity threshold of this sheet, not stubs.
TEST_F(Cfg4Whole, TheBoardProcessReadsTheSheetsPins) {
  ASSERT_TRUE(report.ok());
  for (const char* pin : {"CNFG_SPEED.SPD1_TYPE.I_SW", "CNFG_SPEED.SPD2_TYPE.I_SW", "CNFG_SPEED.WAIT4RST1.DELAY",
                          "CNFG_SPEED.WAIT4RST2.DELAY", "CNFG_SPEED.SPD1_PROX_V.A_NAME",
                          "CNFG_SPEED.SPD2_PROX_V.A_NAME"}) {
    SCOPED_TRACE(pin);
    EXPECT_EQ(loaded_app()->pins.count(pin), 1u);
    for (const StubCell& s : report.stubs) EXPECT_NE(s.source, pin);
  }
}

}  // namespace
