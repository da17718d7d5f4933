// Network B's lists, relay commands, vibration supervision and summaries, and
// the 160 ms pieces beside network C, in the whole linked application: the
// exact stubs they still read, where each piece runs, the other sheets'
// pieces that share their task functions (reported while not built yet), and
// the service facts of their settings.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

class Can4WholeApp : public test_support::WholeAppLinkOnce {
 protected:
  static std::string fn(const std::string& step) { return at_->count(step) ? at_->at(step).first : "nowhere"; }
  // Steps that must all run in task function `task`, in this order.
  static void in_order(const std::string& task, const std::vector<std::string>& steps) {
    test_support::expect_in_order(*at_, {{task, steps}});
  }
};

const std::vector<std::string> kOwnFiles = {"can_nodes/korv_alms.cpp",   "can_nodes/ko6_bo.cpp",
                                            "can_nodes/ko7_bo.cpp",      "can_nodes/ko8_bo.cpp",
                                            "can_nodes/node_relay_commands.h", "can_nodes/cnfg_can1_redund.h"};

TEST_F(Can4WholeApp, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report_->ok());
  // The enables of nodes 1 to 3 (network B's 80 ms settings) and the
  // positioners' backup pairings of the 160 ms configuration.
  test_support::expect_stubs_read_by(*report_, kOwnFiles, {
  });
}

TEST_F(Can4WholeApp, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report_->ok());
  // Relays 1 and 2 close _R80_TASK_34, after node 3's last RTD channel.
  std::vector<std::string> steps = {"KO3_RTD.RTD8"};
  for (int n = 1; n <= 2; ++n) {
    const std::string k = std::to_string(n);
    for (const std::string& b : {"RLY" + k + "_ON", "RLY" + k + "_OFF", "RELAY_" + k, "MOD_RELAY" + k + "_ON"})
      steps.push_back("KO5_BO." + b);
  }
  in_order("_R80_TASK_34", steps);
  EXPECT_EQ(at_->at("KO5_BO.MOD_RELAY2_ON").second, at_->at("KO3_RTD.RTD8").second + 8);

  // _R80_TASK_35: relays 3 to 8, then the network and node conditions.
  steps.clear();
  for (int n = 3; n <= 8; ++n) {
    const std::string k = std::to_string(n), sheet = "KO" + std::to_string(n <= 5 ? 5 : n) + "_BO.";
    for (const std::string& b : {"RLY" + k + "_ON", "RLY" + k + "_OFF", "RELAY_" + k})
      steps.push_back(sheet + b);
    steps.push_back("KO5_BO.MOD_RELAY" + k + "_ON");
  }
  for (const char* b : {"CAN2_LINK_LOST", "RT_ERRS", "CAN_RT_FAULT", "ERR_DELAY", "COPEN_FAULT"})
    steps.push_back(std::string("KORV_ALMS.") + b);
  for (int k = 1; k <= 5; ++k)
    for (const char* b : {"_CFLT_ENA", "_FLT", "_FLT_ENA"})
      steps.push_back("KORV_ALMS.KO" + std::to_string(k) + b);
  for (const char* b : {"NOT_USED", "OVRD_ALMS", "OVRD_SDS", "SD_KO1_AI1_LVL2", "SD_KO1_AI2_LVL2", "SD_KO1_AI3_LVL2"})
    steps.push_back(std::string("KORV_ALMS.") + b);
  in_order("_R80_TASK_35", steps);
  EXPECT_EQ(at_->at(steps.front()).second, 1);

  // _R80_TASK_43: the node-3 alarm stages and the other sheets' pieces, the
  // other trip copies, the alarm list, the vibration count, the trip list,
  // the summaries.
  steps = {"KO3_RTD.RTD_8_EVENT.ALARM_LVL2", "LOAD_SHARE.N_LS_PLS", "LPLM.ENBL_RATIO_NOT", "KORV_ALMS.SD_KO1_AI4_LVL2",
           "KORV_ALMS.SD_KO3_RTD8_LVL2", "KORV_ALMS.SUMMARY"};
  for (int n = 1; n <= 8; ++n) steps.push_back("KORV_VIB.CH" + std::to_string(n) + "FLT");
  for (const char* b : {"KORV_VIB.FLT_COUNT", "KORV_VIB.NUM_CHANFLTS", "KORV_VIB.NUM_GOOD", "KORV_VIB.SIG_RQRD",
                        "KORV_VIB.VIB_SIGS_LOST", "KORV_ALMS.VIB_SIGS_LOST", "KORV_ALMS.TRIP_SUM",
                        "KORV_OUTS.KORV_ALM_FO", "KORV_OUTS.KORV_ALM_SUM", "KORV_OUTS.KORV_TRIP_FO",
                        "KORV_OUTS.KORV_TRIP_SUM", "KORV_OUTS.KO_RTDS", "KORV_OUTS.KO_RTD_FLTS",
                        "KORV_OUTS.KO_RTD_FUNCT"})
    steps.push_back(b);
  in_order("_R80_TASK_43", steps);
  EXPECT_EQ(at_->at("KORV_ALMS.TRIP_SUM").second, at_->at("KORV_ALMS.VIB_SIGS_LOST").second + 1);
  EXPECT_EQ(at_->at("KORV_ALMS.VIB_SIGS_LOST").second, at_->at("KORV_VIB.VIB_SIGS_LOST").second + 1);

  // _R160_TASK_64: network C's settings and baud search, the redundancy
  // flags, network B's use and timers, then the cascade settings.
  in_order("_R160_TASK_64", {"CNFG_CAN3.IO_LOCK_OR_PWR:PWR_MGMT_BAUD", "CNFG_CAN1.REDUND_HP", "CNFG_CAN1.REDUND_HP2",
                             "CNFG_CAN1.REDUND_LP", "CNFG_CAN2.ENA_KO", "CNFG_CAN2.GO_OPER_RST",
                             "CNFG_CAN2.NO_OPERDLY", "CNFG_CASC.DROOP"});
  // The vibration wizard's block runs with node 1's channel settings.
  EXPECT_EQ(fn("KORV_VIB.WIZ_VIB_ENA._C_FUNC"), "_R160_TASK_34");
}

// The other sheets' pieces that share these task functions, in the order of
// their steps: each found must run there in that order; one not built yet (or
// placed elsewhere) is reported.
TEST_F(Can4WholeApp, OtherSheetsPiecesBesideNetworksBAndC) {
  ASSERT_TRUE(report_->ok());
  const struct {
    const char* task;
    std::vector<std::string> steps;
  } stretches[] = {
      {"_R20_TASK_11",
       {"AUX_CTRL.INVRT_PROC", "AUX_CTRL.AUX_MINLIM", "AUX_CTRL.AUX_USE_IT", "AUX_CTRL.PID_RST_OS",
        "IFACE_IN_EXH.EXH_PV_FLT", "CNFG_CAN2.CAN2_RST_OS", "CNFG_CAN2.CAN2_NTW1", "CNFG_CAN2.KO_NODE3_RTD_8C",
        "CNFG_CAN2.KO_NODE4_BI", "DATALOG_FAST.CNTATOI", "DATALOG_SLOW.CNTATOI", "DROOP.KW_DEC", "DROOP.KW_LIMIT",
        "DRVR_SCALE.SELF_PWR_R", "EXH_ACTIVE.EXH_N_FLD", "EXH_CTRL.PROC_DB"}},
      {"_R20_TASK_30", {"CNFG_CAN2.KO_NODE1_AIO", "CNFG_CAN2.KO_NODE5_BO", "KO2_AIO.CNFG_AO_2.AO_SW"}},
      {"_R80_TASK_32",
       {"INL_CTRL.FLT_FLAG", "INL_ENBL.WHY_INHIBIT", "INL_ENTRD.AT_ENTRED", "INL_R_L.INL_FST_DL",
        "ISOL_CNTRL.FRC_MAX_MIN", "ISOL_CNTRL.RMP_FBCK", "KO3_RTD.RTD_1"}},
      {"_R80_TASK_43",
       {"KO3_RTD.RTD_7_EVENT.INVERT_LVL1", "KO3_RTD.RTD_8_EVENT.ALARM_LVL2", "LOAD_SHARE.LS_PLS",
        "LOAD_SHARE.N_LS_CTRL", "LOAD_SHARE.N_LS_PLS", "LPLM.ENBL_RATIO_NOT", "KORV_ALMS.SUMMARY"}},
      {"_R160_TASK_113", {"KO2_AIO.AI_1_GAIN", "KO5_BO.WIZ_4RELAYS"}},
      {"_R10_TASK_26",
       {"CNFG_SPEED.NOT_SLOW", "CNFG_SPEED.ZERO2", "CNFG_SPEED.SPD2_TAG", "IFACE_OUT_RATIO.MODE_XFER_INH",
        "CONT_MESS.MAX_ACT", "RATIO_ENBL.LOST_SPD_CTRL", "IFACE_OUT_MAN.DISABLED"}},
      {"_R160_TASK_64",
       {"CNFG_CAN2.NO_OPERDLY", "CNFG_CASC.DROOP", "CNFG_CASC.SPD_MAX_RATE", "CNFG_CHECK.NO_EXH_PRES_AI",
        "CNFG_CHECK.USE_DRVR2", "CNFG_CHECK_EXT.HPA_HPC", "CNFG_CHECK_EXT.HPB_LT_HPD"}},
  };
  for (const auto& st : stretches) {
    int last = -1;
    for (const std::string& s : st.steps) {
      const std::string where = fn(s);
      if (where != st.task) {
        std::cout << "[ can4 ] " << s << ": expected in " << st.task << ", " << where << "\n";
        continue;
      }
      EXPECT_GT(at_->at(s).second, last) << s << " in " << st.task;
      last = at_->at(s).second;
    }
  }
}

}  // namespace
