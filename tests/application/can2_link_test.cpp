// The positioner pieces in the whole application: the stubs they still read,
// and where they run in the 10 ms and 40 ms passes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

const std::vector<std::string> kOwnFiles = {"can_nodes/qkt_sheet.h", "can_nodes/qkt_channel.cpp",
                                            "analog_out/act_mux_faults.h"};

using Can2Whole = test_support::WholeAppLink;

TEST_F(Can2Whole, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  // A stub inside a user-block instance is named by its path.
  test_support::expect_stubs(test_support::stubs_by_path(test_support::stubs_read_by_files(report, kOwnFiles)), {
#include "tests/application/can2_stubs.inc"
  });
}

// Each piece runs in its task function in the order of the pass: the
// actuator fault routing after analog output 1's HP2 fault, the link
// supervision, then positioner 1's channel; positioner 1's shutdown select,
// device block and fault list, then positioner 2's; positioner 2's fault list
// opening _R10_TASK_20 before the positioner routing and the shutdown logic;
// the 40 ms lists around the alarm latches that read them.
TEST_F(Can2Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_order(at, {
      {"_R10_TASK_18",
       {"ACT_MUX.HP2_AO_01_FLT", "ACT_MUX.FLT_ACT", "CNFG_CAN1.CAN1_RST", "CNFG_CAN1.P_STAT", "CNFG_CAN1.CAN1_FLT",
        "CNFG_CAN1.QKT_DEVICE_1.CNFG_ENBL", "CNFG_CAN1.QKT_DEVICE_1.ACT_FUNCTION", "CNFG_CAN1.QKT_DEVICE_1.ACT1_MUX",
        "CNFG_CAN1.QKT_DEVICE_1.RST_FRC", "CNFG_CAN1.QKT_DEVICE_1.COMMANDS", "CNFG_CAN1.QKT_DEVICE_1.FRC_LWR",
        "CNFG_CAN1.QKT_DEVICE_1.FRC_RSE", "CNFG_CAN1.QKT_DEVICE_1.GOTO_CMD", "CNFG_CAN1.QKT_DEVICE_1.ENTR_SETPT",
        "CNFG_CAN1.QKT_DEVICE_1.FORCE_SETPT", "CNFG_CAN1.QKT_DEVICE_1.ACT_FORCE", "CNFG_CAN1.QKT_DEVICE_1.DEMAND",
        "CNFG_CAN1.SIM_MODE1"}},
      {"_R10_TASK_19",
       {"CNFG_CAN1.QKT_DEVICE_1.HP_SD", "CNFG_CAN1.QKT_DEVICE_1.SD", "CNFG_CAN1.SD_POS1", "CNFG_CAN1.QKT1",
        "CNFG_CAN1.QKT1_COMMFLT", "CNFG_CAN1.QKT1_FLT_LAT", "CNFG_CAN1.QKT1_FLT", "CNFG_CAN1.QKT_DEVICE_2.CNFG_ENBL",
        "CNFG_CAN1.QKT_DEVICE_2.DEMAND", "CNFG_CAN1.SIM_MODE2", "CNFG_CAN1.QKT_DEVICE_2.SD", "CNFG_CAN1.SD_POS2",
        "CNFG_CAN1.QKT2", "CNFG_CAN1.QKT2_COMMFLT"}},
      {"_R10_TASK_20",
       {"CNFG_CAN1.QKT2_FLT_LAT", "CNFG_CAN1.QKT2_FLT", "ACT_MUX.FLT_QKT", "ACT_MUX.OVRD_HP2_FLT_ACT",
        "ACT_MUX.HP2_FLT_ACTOUT", "ACT_MUX.OVRD_HP2_FLT_QKT", "ACT_MUX.HP2_FLT_QKTOUT", "ACT_MUX.OVRD_HP_FLT_ACT",
        "ACT_MUX.HP_FLT_QKTOUT", "ACT_MUX.OVRD_LP_FLT_QKT", "ACT_MUX.LP_FLT_QKTOUT", "SHUTDOWNS.NOT_SD"}},
      {"_R10_TASK_37", {"CNFG_CAN1.QKT_DEVICE_1.ACT_FUNC_SEL_STRG", "CNFG_CAN1.QKT_DEVICE_2.FUNCT_STRG"}},
      {"_R40_TASK_6",
       {"AI_EVENT.PV3.TRIP_LVL2", "CNFG_CAN1.QKT1_FLT_ALM", "CNFG_CAN1.QKT1_STATUS_FLAG2", "CNFG_CAN1.QKT1_AI_FLT",
        "CNFG_CAN1.QKT1_AIFLT_ENA", "CNFG_CAN1.QKT1_ALM_LAT", "CNFG_CAN1.QKT1_ALM", "ALARMS.ALM_080",
        "ALARMS.ALM_087", "CNFG_CAN1.QKT2_FLT_ALM", "CNFG_CAN1.QKT2_ALM_LAT"}},
      {"_R40_TASK_7", {"CNFG_CAN1.QKT2_ALM", "ALARMS.ALM_088"}},
      {"_R80_TASK_18", {"CNFG_CAN1.QKT1_RST", "CNFG_CAN1.QKT2_RST", "CNFG_CAN1.RST_CAN1", "CNFG_CAN1.CAN1_RST_OS"}},
  });
  // The unit delays of the channel blocks run at the end of the pass.
  EXPECT_EQ(at.count("CNFG_CAN1.QKT_DEVICE_1.P_LIM_1_DLY"), 0u);
}

}  // namespace
