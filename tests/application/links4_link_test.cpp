// The pieces of this part in the whole application: the order of the first
// 80 ms task and of task 19, the stubs they still read, and the settings'
// initial values and limits.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The blocks of this part (other blocks of the same sheets belong to others).
const std::vector<std::string> kOwnBlocks = {
    "CNFG_ENET1.",          "CNFG_ENET2.",          "CNFG_ENET3.",         "CNFG_SIO.",
    "CNFG_ETHER.",          "CNFG_COM_TRAX.",       "CNFG_COM_VLMO.",      "VANTAT92_IO.INIT_BLINK.",
    "VANTAT92_IO.KEYPAD_T92.", "CNFG_CAN2.KO3_INIT", "CNFG_CAN2.KO4_",     "CNFG_CAN2.KO5_",
    "CNFG_CAN2.KO_RST.",    "CNFG_CAN2.RST_CAN2.",  "CNFG_CAN2.RXTXERRS.", "CNFG_CAN2.USE_DEG_F.",
    "CNFG_CAN2.USE_KO.",    "IFACE_TRAX2.AUTORST_COMMERR.", "IFACE_VQR.VQR300.RD_03.", "IFACE_VQR.VQR300.TPDO3_",
    "IFACE_IN_ACCEL.START_TO_", "ACCEL_CTRL.NOR."};

// The sources of the stubs that a block of this part reads.
std::set<std::string> stubs_read_by_own_blocks(const LinkReport& report) {
  std::set<std::string> read;
  for (const StubCell& s : report.stubs)
    for (const std::string& reader : s.readers)
      for (const std::string& own : kOwnBlocks)
        if (reader.rfind(own, 0) == 0) read.insert(s.source);
  return read;
}

using Links4Whole = test_support::WholeAppLink;

// Steps of one task function in the order written, each checked against the
// listing: same task function, later index than the step before.
void expect_order(const std::string& task, const std::vector<std::string>& steps) {
  test_support::expect_in_order({{task, steps}});
}

TEST_F(Links4Whole, FirstEightyMsTaskRunsItsPiecesInOrder) {
  ASSERT_TRUE(report.ok());
  expect_order("_R80_TASK_1",
               {// 1. the relay's message 3
                "IFACE_VQR.VQR300.RD_03", "IFACE_VQR.VQR300.TPDO3_MUX_ID", "IFACE_VQR.VQR300.TPDO3_DATA_BYTE3456",
                // 2. start-phase gate of the acceleration limiter
                "IFACE_IN_ACCEL.START_TO_L1", "IFACE_IN_ACCEL.START_TO_L1_OVRD", "IFACE_IN_ACCEL.START_TO_RTD",
                "IFACE_IN_ACCEL.START_TO_RTD_OVRD", "ACCEL_CTRL.NOR",
                // 4. reset contact
                "RESET.DEBUG_RST", "RESET.RESET_DI", "RESET.RMT_LCL_RS",
                // 5. panel
                "VANTAT92_IO.INIT_BLINK", "VANTAT92_IO.KEYPAD_T92",
                // 6. keypad reset, 7. coil list, 8. Modbus reset
                "RESET.RST_KEYPAD", "MOD_BW.OR_ENABLE", "MOD_BW.BW_CMD_EN", "RESET.RST_M1",
                // 9. synchronizer link's automatic reset
                "IFACE_TRAX2.AUTORST_COMMERR", "RESET.RST_OPC"});
  expect_order("_R80_TASK_19",
               {"CNFG_CAN2.KO3_INIT", "CNFG_CAN2.KO3_INIT_OS", "CNFG_CAN2.KO5_INIT_OS", "CNFG_CAN2.KO4_ENA",
                "CNFG_CAN2.KO_RST", "CNFG_CAN2.RST_CAN2", "CNFG_CAN2.USE_KO", "CNFG_ENET1.GATE_OR",
                "CNFG_ENET1.SET_GATEWAY", "CNFG_ENET1.PWR_UP_DLY", "CNFG_ENET1.PWR_UP_DLY_OS",
                "CNFG_ENET1.INIT_ENET3", "CNFG_ENET1.OR", "CNFG_ENET2.OR", "CNFG_ENET3.OR", "CNFG_ENET1.SET_IP_1",
                "CNFG_ENET1.SET_IP_3", "CNFG_ENET1.ENET_IPS"});
  for (const std::string& w : report.warnings)
    for (const char* own : {"CNFG_ENET", "KEYPAD_T92", "INIT_BLINK", "IFACE_IN_ACCEL.START_TO", "CNFG_CAN2.KO"})
      EXPECT_EQ(w.find(own), std::string::npos) << w;
}

TEST_F(Links4Whole, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  const std::set<std::string> read = stubs_read_by_own_blocks(report);
  const std::set<std::string> expected = {
  };
  test_support::expect_stubs(read, expected);
}

TEST_F(Links4Whole, SettingsHaveTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  struct Row {
    const char* pin;
    double init, min, max;
  };
  const Row rows[] = {
      {"VANTAT92_IO.KEYPAD_T92.DELAY_TIME", 100, 10, 1000}, {"CNFG_ENET1.PWR_UP_DLY.DLY_TIME", 5, 0, 120},
      {"CNFG_ENET1.ENET_IPS.SNTP_RATE", 300, 1, 9999},      {"CNFG_ENET1.ENET_IPS.SNTP_TIMEOUT", 300, 1, 9999},
      {"CNFG_ENET3.IP_1.IN", 192, 0, 255},                  {"CNFG_ENET3.IP_8.IN", 0, 0, 255},
      {"CNFG_COM_VLMO.IP_4.IN", 5, 0, 255},                 {"CNFG_COM_VLMO.SLAV_ADDR.IN", 247, 1, 255},
      {"CNFG_SIO.COMM1_PORT.BAUD", 12, 1, 12},              {"CNFG_SIO.COMM1_PORT.STOP", 1, 1, 3},
      {"CNFG_SIO.COMM1_PORT.ENDLINE", 3, 1, 3},             {"CNFG_SIO.COMM1_PORT.DRIVER", 1, 1, 3},
      {"CNFG_CAN2.RST_CAN2.DLY_TIME", 60, 10, 600},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pin);
    const auto it = loaded_app()->pins.find(r.pin);
    ASSERT_NE(it, loaded_app()->pins.end());
    const PinDecl& d = *it->second.second;
    ASSERT_TRUE(d.tunable);
    EXPECT_EQ(d.init, r.init);
    EXPECT_EQ(d.extra->min, r.min);
    EXPECT_EQ(d.extra->max, r.max);
  }
  struct Flag {
    const char* pin;
    bool init;
  };
  for (const Flag& f : {Flag{"CNFG_ENET1.INIT_ENET1.IN_2", false}, Flag{"CNFG_ENET1.INIT_ENET2.IN_2", true},
                        Flag{"CNFG_ENET1.INIT_ENET3.IN_2", true}, Flag{"CNFG_ENET1.ENET_IPS.SNTP_ENABLE", false},
                        Flag{"CNFG_CAN2.USE_DEG_F.IN", true}, Flag{"CNFG_CAN2.KO4_ENA.IN", false},
                        Flag{"CNFG_SIO.COMM1_PORT.P_FLUSH", false}}) {
    SCOPED_TRACE(f.pin);
    const auto it = loaded_app()->pins.find(f.pin);
    ASSERT_NE(it, loaded_app()->pins.end());
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved);
    EXPECT_EQ(it->second.second->init, f.init ? 1 : 0);
  }
}

}  // namespace
