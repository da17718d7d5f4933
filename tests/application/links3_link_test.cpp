// The network C device links link with the whole application: the only stub
// they leave is the rated load of a sheet not built yet; their settings carry
// their defaults and limits; their pieces run in their task functions in
// their order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

const std::vector<std::string> kFiles = {"links/iface_vqr.cpp", "links/iface_kb7.cpp"};

TEST(Links3Link, LinksWithEveryRegisteredSheetAndLeavesNoStub) {
  const LinkReport r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  test_support::expect_stubs_read_by(r, kFiles, {});
  for (const std::string& w : r.warnings)
    for (const std::string& f : kFiles) EXPECT_EQ(w.find(f), std::string::npos) << w;
}

TEST(Links3Link, SettingsCarryTheirDefaultsAndLimits) {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  const std::map<std::string, const PinDecl*> pins = test_support::pins_by_name(*app);
  const struct {
    const char* pin;
    double init, min, max;
  } rows[] = {
      {"IFACE_VQR.VQR300.VQR_SDO_PT.ENABLE", 1, 0, 0},    {"IFACE_VQR.VQR300.VQR_SDO_PT.DN_TRIG", 0, 0, 0},
      {"IFACE_VQR.VQR300.VQR_SDO_PT.INDEX", 9993, 0, 65535}, {"IFACE_VQR.VQR300.VQR_SDO_PT.SUB_INDEX", 1, 0, 255},
      {"IFACE_VQR.VQR300.VQR_SDO_CT.INDEX", 9998, 0, 65535}, {"IFACE_VQR.VQR300.VQR_SDO_CT.SUB_INDEX", 1, 0, 255},
      {"IFACE_VQR.VQR300.VQR_SDO_CT.ENABLE", 1, 0, 0},    {"IFACE_VQR.VQR300.DELTA_WYE_SW.CTRL", 0, 0, 0},
      {"IFACE_VQR.SIGNAL_FILTER.LAG_TAU", 0, 0, 10},      {"IFACE_VQR.PWR_SIG_SW.CTRL", 0, 0, 0},
      {"IFACE_VQR.RANGE_FLT.IN_2", 1, 0, 0},              {"IFACE_VQR.ENA_VQR300_TO.IN_2", 1, 0, 0},
      {"IFACE_KB7.KB7_UB.MUX_ID.DEF_IOUT", 0, 0, 100},    {"IFACE_KB7.KB7_UB.DATA_BYTE12.DEF_IOUT", 0, 0, 100},
      {"IFACE_KB7.KB7_UB.DATA_BYTE3456.DEF_IOUT", 0, 0, 100}, {"IFACE_KB7.KB7_UB.SYS_A_SW.CTRL", 0, 0, 0},
      {"IFACE_KB7.KB7_UB.SYS_B_SW.CTRL", 0, 0, 0},        {"IFACE_KB7.SYS_A_DUMMY.IN", 1, 0, 0},
      {"IFACE_KB7.SYS_B_DUMMY.IN", 1, 0, 0},              {"IFACE_KB7.GBRKR_FLT.IN", 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = pins.find(row.pin);
    ASSERT_NE(it, pins.end());
    const PinDecl* pin = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    if (pin->type == VarType::Bool) continue;
    ASSERT_TRUE(pin->extra);
    EXPECT_DOUBLE_EQ(pin->extra->min, row.min);
    EXPECT_DOUBLE_EQ(pin->extra->max, row.max);
  }
}

TEST(Links3Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"IFACE_VQR.VQR300.RD_01", "_R10_TASK_32"},          {"IFACE_VQR.VQR300.CALC_KW", "_R10_TASK_32"},
      {"IFACE_VQR.COMM_FLT", "_R10_TASK_32"},              {"IFACE_VQR.KW_FAULT", "_R20_TASK_17"},
      {"IFACE_VQR.VQR300.RD_03", "_R80_TASK_1"},           {"IFACE_VQR.VQR300.VQR_SDO_PT", "_R80_TASK_53"},
      {"IFACE_VQR.VQR300.HZ", "_R80_TASK_53"},             {"IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC", "_R80_TASK_54"},
      {"IFACE_VQR.PF_LEAD_LAG", "_R160_TASK_100"},         {"IFACE_KB7.KB7_UB.RD_00", "_R20_TASK_17"},
      {"IFACE_KB7.KB7_UB.KB7_DATA._C_FUNC", "_R20_TASK_17"}, {"IFACE_KB7.KW_FAULT", "_R20_TASK_17"},
      {"IFACE_KB7.REAL_POWER", "_R160_TASK_131"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // Each message before its fields, the fields before the demultiplexer and
  // the demultiplexer before the values formed from it; the PT read before the
  // pulse that starts the CT read, and that before the CT read; the published
  // relay values first in their task function.
  EXPECT_TRUE(before("IFACE_VQR.VQR300.RD_01", "IFACE_VQR.VQR300.TPDO1_DATA_BYTE34"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.TPDO1_DATA_BYTE34", "IFACE_VQR.VQR300.SAMP_HOLD"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.CALC_KW", "IFACE_VQR.SIGNAL_FILTER"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.VQR_SDO_PT", "IFACE_VQR.VQR300.PULSE_AND"));
  EXPECT_TRUE(before("IFACE_VQR.VQR300.PULSE_AND", "IFACE_VQR.VQR300.VQR_SDO_CT"));
  EXPECT_TRUE(before("IFACE_KB7.KB7_UB.DATA_BYTE3456", "IFACE_KB7.KB7_UB.KB7_DATA._C_FUNC"));
  EXPECT_TRUE(before("IFACE_KB7.KB7_UB.KB7_DATA._C_FUNC", "IFACE_KB7.KB7_UB.SYS_A_PF_A"));
  EXPECT_TRUE(before("IFACE_KB7.KB7_UB.SYS_B_VOLT_MULT", "IFACE_KB7.KB7_LINK_FLT"));
  EXPECT_EQ(at.at("IFACE_VQR.GEN_VOLTAGE").second, 1);
}

}  // namespace
