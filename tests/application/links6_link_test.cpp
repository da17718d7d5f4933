// The code-list sheets and the display copies link with the whole
// application; the stubs they leave are exactly pins of sheets not built yet;
// their settings carry their defaults, limits, items and levels; their pieces
// run in their task functions in their order.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Blocks of these pieces, by "SHEET.BLOCK" prefix.
const std::vector<std::string> kOwn = {
    "MOD_IO_AI.",          "MOD_IO_AO.",           "MOD_IO_BI.",           "MOD_IO_BO.",
    "MOD_IO.IN",           "MOD_IO.OUT",           "CNFG_CAN1.CAN1_FAULT.", "CNFG_CAN1.QKT1_COM_OK.",
    "CNFG_CAN1.QKT2_COM_OK.", "CNFG_CAN1.QKT1_STATUS_FLAG0.", "CNFG_CAN1.QKT2_STATUS_FLAG0.",
    "IFACE_OUT_EXH.QT_STATUS_LEDS.", "IFACE_OUT_EXH.ENTRD_RATE.", "IFACE_OUT_EXH.INVALID_SP.",
    "IFACE_OUT_EXH.EN_ENTR_SETPT.", "IFACE_OUT_EXH.RMT_N_MATCH_RATE.", "IFACE_OUT_EXT.QT_STATUS_LEDS.",
    "IFACE_OUT_EXT.EXT_IS_LIMITER.", "IFACE_OUT_EXT.NOT_USED.", "IFACE_OUT_EXT.ENTRD_RATE.",
    "IFACE_OUT_EXT.EN_ENTR_SETPT.", "IFACE_OUT_EXT.INVALID_SP.", "IFACE_VQR.DELTA_DUMMY.", "S_PORT_1.S2.",
    "S_PORT_1.S3.",
};

bool own(const std::string& reader) {
  for (const std::string& p : kOwn)
    if (reader.rfind(p, 0) == 0) return true;
  return false;
}

// Pins of sheets not built yet that these pieces read (instance pins by the
// instance's path).
const std::set<std::string> kStubs = {
};

// "IFACE_VQR.VQR300.HZ.MULTIPLY" for the stub "_ub<N>.HZ.MULTIPLY" of that instance.
std::string by_path(const std::string& source) {
  if (source.rfind("_ub", 0) != 0) return source;
  const std::string cat = source.substr(0, source.find('.'));
  for (const auto& [path, ub] : loaded_app()->instance_cats)
    if (ub == cat) return path + source.substr(cat.size());
  return source;
}

TEST(Links6Link, LinksWithEveryRegisteredSheetAndLeavesOnlyMissingNeighbours) {
  const LinkReport r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  std::set<std::string> read;
  for (const StubCell& s : r.stubs)
    for (const std::string& reader : s.readers)
      if (own(reader)) read.insert(by_path(s.source));
  test_support::expect_stubs(read, kStubs);
  for (const std::string& w : r.warnings)
    for (const char* f : {"mod_io", "tuner_lamps"}) EXPECT_EQ(w.find(f), std::string::npos) << w;
}

TEST(Links6Link, SettingsCarryTheirDefaultsLimitsItemsAndLevels) {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  const std::map<std::string, const PinDecl*> pins = test_support::pins_by_name(*app);
  const PinDecl* list = pins.at("MOD_IO_AI.MOD_LIST.IN");
  EXPECT_TRUE(list->tunable && list->saved);
  EXPECT_EQ(list->type, VarType::Int);
  EXPECT_EQ(list->init, 1);
  ASSERT_TRUE(list->extra);
  EXPECT_EQ(list->extra->min, 1);
  EXPECT_EQ(list->extra->max, 3);
  EXPECT_EQ(list->extra->service.item, "QT_USE_T92E_LIST");
  EXPECT_EQ(list->extra->service.write_level, 2);
  const PinDecl* wye = pins.at("IFACE_VQR.DELTA_DUMMY.IN");
  EXPECT_TRUE(wye->tunable && wye->saved);
  EXPECT_EQ(wye->type, VarType::Bool);
  EXPECT_EQ(wye->init, 0);
  ASSERT_TRUE(wye->extra);
  EXPECT_EQ(wye->extra->service.item, "QT_WYE");
  EXPECT_EQ(wye->extra->service.write_level, 0);
  EXPECT_EQ(wye->extra->service.read_level, 0);
}

TEST(Links6Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"MOD_IO_AI.MOD_LIST", "_R160_TASK_120"},           {"MOD_IO_AI.AI_08_LIST_SEL", "_R160_TASK_120"},
      {"MOD_IO_AO.AO_06_CNFG", "_R160_TASK_120"},         {"MOD_IO.OUT6_100", "_R160_TASK_120"},
      {"MOD_IO_BI.BI_CNFG", "_R160_TASK_121"},            {"MOD_IO_BI.BI_15_CNFG_ENH", "_R160_TASK_121"},
      {"MOD_IO_BI.BI_15_CNFG_E", "_R160_TASK_122"},       {"MOD_IO_BI.BI_20_CNFG", "_R160_TASK_122"},
      {"MOD_IO_BO.RELAY_01_CNFG", "_R160_TASK_122"},      {"MOD_IO_BO.RELAY_06_CNFG_ENH", "_R160_TASK_122"},
      {"MOD_IO_BO.RLY_06_LSW_CNFG_ENH", "_R160_TASK_123"}, {"MOD_IO_BO.RELAY_08_SW_SW", "_R160_TASK_123"},
      {"MOD_IO.IN1_100", "_R160_TASK_124"},               {"MOD_IO.IN8_100", "_R160_TASK_124"},
      {"CNFG_CAN1.CAN1_FAULT", "_R40_TASK_10"},           {"CNFG_CAN1.QKT2_STATUS_FLAG0", "_R40_TASK_10"},
      {"IFACE_OUT_ACCEL.ACCEL_SP_MESS", "_R160_TASK_101"}, {"IFACE_OUT_EXT.INVALID_SP", "_R160_TASK_101"},
      {"IFACE_VQR.ALM_2012", "_R160_TASK_100"},           {"IFACE_VQR.DELTA_DUMMY", "_R160_TASK_100"},
      {"S_MPU_OVRD.S4", "_R160_TASK_137"},                {"S_PORT_1.S3", "_R160_TASK_137"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // Each channel's codes before its selection; the selection copy first.
  EXPECT_TRUE(before("MOD_IO_AI.MOD_LIST", "MOD_IO_AI.ANIN_CNFIG"));
  EXPECT_TRUE(before("MOD_IO_AI.EXT_T92E_AI_01_CNFG", "MOD_IO_AI.AI_01_LIST_SEL"));
  EXPECT_TRUE(before("MOD_IO_BI.BI_CNFG", "MOD_IO_BI.BI_02_CNFG_ENH"));
  EXPECT_TRUE(before("MOD_IO_BI.BI_20_CNFG", "MOD_IO_BO.RELAY_01_CNFG"));
  // Relay 02's two codes, then the relay function numbers of all seven relays.
  EXPECT_TRUE(before("MOD_IO_BO.RELAY_02_CNFG_E", "MOD_IO_BO.RELAY_02_CNFG_ENH"));
  EXPECT_EQ(at.at("MOD_IO_BO.RELAY_02_CNFG_ENH").second + 1, at.at("MOD_IO_BO.RLY_CNFG").second);
  EXPECT_TRUE(before("MOD_IO_BO.RELAY_02_SW_E", "MOD_IO_BO.RELAY_02_CNFG_ENH_SW"));
  // The link status before the relays that follow it in the pass.
  EXPECT_TRUE(before("MOD_LNK_STAT.ALL_LNK_FAIL", "MOD_IO_BO.RLY_06_LSW_CNFG_ENH"));
  // Positioner 1 whole, then positioner 2.
  EXPECT_TRUE(before("CNFG_CAN1.CAN1_FAULT", "CNFG_CAN1.QKT1_COM_OK"));
  EXPECT_TRUE(before("CNFG_CAN1.QKT1_STATUS_FLAG0", "CNFG_CAN1.QKT2_COM_OK"));
  // After the language logic: acceleration message, auxiliary and cascade
  // copies, exhaust lamps and copies, extraction lamps and copies.
  EXPECT_TRUE(before("IFACE_MODE.ZERO", "IFACE_OUT_ACCEL.ACCEL_SP_MESS"));
  EXPECT_TRUE(before("IFACE_OUT_ACCEL.ACCEL_SP_MESS", "IFACE_OUT_AUX.AUX_IS_LIMITER"));
  EXPECT_TRUE(before("IFACE_OUT_CASC.INVALID_SP", "IFACE_OUT_EXH.QT_STATUS_LEDS"));
  EXPECT_TRUE(before("IFACE_OUT_EXH.DATA_STEPS", "IFACE_OUT_EXH.ENTRD_RATE"));
  EXPECT_TRUE(before("IFACE_OUT_EXH.OPTI_CMPLT", "IFACE_OUT_EXH.RMT_N_MATCH_RATE"));
  EXPECT_TRUE(before("IFACE_OUT_EXH.RMT_N_MATCH_RATE", "IFACE_OUT_EXT.QT_STATUS_LEDS"));
  EXPECT_TRUE(before("IFACE_OUT_EXT.DATA_STEPS", "IFACE_OUT_EXT.EXT_IS_LIMITER"));
  // The relay device's copies open _R160_TASK_100; probe 2's override and the
  // port copies open _R160_TASK_137.
  EXPECT_TRUE(before("IFACE_VQR.DELTA_DUMMY", "IFACE_MODE.A_PT"));
  EXPECT_EQ(at.at("S_MPU_OVRD.S4").second, 1);
  EXPECT_EQ(at.at("S_PORT_1.S2").second, 2);
  EXPECT_EQ(at.at("S_PORT_1.S3").second, 3);
}

}  // namespace
