// Network B's lists, relay commands, vibration supervision and summaries, and
// the 160 ms pieces beside network C, in the whole linked application: the
// exact stubs they still read, where each piece runs, the other sheets'
// pieces that share their task functions (reported while not built yet), and
// the service facts of their settings.
//
// Network B's two latched lists on the bench: the node conditions with their
// enables, latching and the partial and full reset, the delayed network
// error, the error counter's entry, acknowledge and override, the trip list
// with its copies, the summaries, and the entries' texts as the service
// readers and the event log see them.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/can_nodes/can_nodes.h"

namespace {

class Can4WholeApp : public test_support::WholeAppLinkOnce {
 protected:
  static std::string fn(const std::string& step) { return at_->count(step) ? at_->at(step).first : "nowhere"; }
  // Steps that must all run in task function `task`, in this order.
  static void in_order(const std::string& task, const std::vector<std::string>& steps) {
    test_support::expect_in_order(*at_, {{task, steps}});
  }
};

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

namespace {

constexpr const char* kResetPin = "CNFG_CAN2.KO_RST.OR";

const LatchListInfo* list_info(const std::vector<LatchListInfo>& v, int number) {
  for (const LatchListInfo& i : v)
    if (i.number == number) return &i;
  return nullptr;
}

TEST(Can4Lists, NodeFaultsLatchOnlyForEnabledNodes) {
  Can4Bench b;
  // Node 2's comm fault while node 2 is not enabled: nothing.
  b.set("CNFG_CAN2.KO_NODE2_AIO.COMM_FLT_1", 1);
  b.pass(2);
  EXPECT_EQ(b.get("KORV_ALMS.KO2_CFLT_ENA.AND"), 0);
  EXPECT_EQ(b.summary("LATCH_AE"), 0);
  EXPECT_TRUE(b.take_events().empty());

  b.set("CNFG_CAN2.KO2_ENA.B_NAME", 1);
  b.pass(2);
  EXPECT_EQ(b.summary("SEL_2"), 1);
  EXPECT_EQ(b.summary("ALM_NO_2"), 1);
  EXPECT_EQ(b.summary("FIRST_ALM"), 2);
  EXPECT_EQ(b.summary("HORN"), 1);
  EXPECT_EQ(b.summary_time(2).sec, 5000);
  EXPECT_EQ(b.summary_time(2).usec, 250u);
  EXPECT_EQ(b.get("KORV_OUTS.KORV_ALM_SUM.B_NAME"), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KORV_ALM_FO.I_NAME"), 2);
  EXPECT_EQ(b.take_events(), std::vector<std::string>{"KORV_ALMS.SUMMARY.SEL_2,KorVane Node 2 Comm Fault,,500"});

  // Any of the three node faults of an enabled node is its "Failed" entry.
  struct Case {
    int node;
    const char* pin;
    const char* enable;
  };
  const Case cases[] = {{1, "NODE_FLT", "KO1_ENABLED"}, {3, "CFG_FAULT", "KO3_ENA"}, {5, "ID_FAULT", "KO5_ENA"}};
  const char* blocks[] = {"", "KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI", "KO_NODE5_BO"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    b.set(std::string("CNFG_CAN2.") + blocks[c.node] + "." + c.pin, 1);
    b.pass();
    EXPECT_EQ(b.summary("SEL_" + std::to_string(5 + c.node)), 0);
    b.set(std::string("CNFG_CAN2.") + c.enable + ".B_NAME", 1);
    b.pass();
    EXPECT_EQ(b.summary("SEL_" + std::to_string(5 + c.node)), 1);
  }
  EXPECT_EQ(b.summary("ALM_NO_10"), 4);
  EXPECT_EQ(b.summary("FIRST_ALM"), 2);
}

TEST(Can4Lists, ResetKeepsPresentEntriesAndEmptiesStepByStep) {
  Can4Bench b;
  b.set("KO1_AIO.CNFG_AI_3.CHNL_FLT.B_NAME", 1);  // entry 13
  b.pass();
  b.clock(5001, 0);
  b.set("KO3_RTD.RTD_2_EVENT.ALARM_LVL2.B_NAME", 1);  // entry 74
  b.pass();
  ASSERT_EQ(b.summary("ALM_NO_13"), 1);
  ASSERT_EQ(b.summary("ALM_NO_74"), 2);
  b.take_events();

  // A reset while both conditions are present keeps both.
  b.set(kResetPin, 1);
  b.pass();
  b.set(kResetPin, 0);
  b.pass();
  EXPECT_EQ(b.summary("SEL_13"), 1);
  EXPECT_EQ(b.summary("SEL_74"), 1);
  EXPECT_EQ(b.take_events(), std::vector<std::string>{"KORV_ALMS.SUMMARY,Reset command activated,,1"});

  // Only the first gone: it is taken out, the second becomes number 1, the
  // first-out is 0 for that pass and names the second on the next one.
  b.set("KO1_AIO.CNFG_AI_3.CHNL_FLT.B_NAME", 0);
  b.set(kResetPin, 1);
  b.pass();
  EXPECT_EQ(b.summary("SEL_13"), 0);
  EXPECT_EQ(b.summary("ALM_NO_13"), 0);
  EXPECT_EQ(b.summary("ALM_NO_74"), 1);
  EXPECT_EQ(b.summary("FIRST_ALM"), 0);
  EXPECT_EQ(b.summary("LATCH_AE"), 1);
  EXPECT_EQ(b.take_events(), std::vector<std::string>{"KORV_ALMS.SUMMARY,Reset command activated,,1"});
  b.pass();
  EXPECT_EQ(b.summary("FIRST_ALM"), 74);
  b.set(kResetPin, 0);
  b.pass();

  // Every condition gone: the list empties, 1 us after the reset.
  b.set("KO3_RTD.RTD_2_EVENT.ALARM_LVL2.B_NAME", 0);
  b.clock(5002, 999999);
  can4_events().clear();
  b.set(kResetPin, 1);
  b.pass();
  EXPECT_EQ(b.summary("LATCH_AE"), 0);
  EXPECT_EQ(b.summary("HORN"), 0);
  EXPECT_EQ(b.get("KORV_OUTS.KORV_ALM_SUM.B_NAME"), 0);
  const auto events = can4_events();
  ASSERT_EQ(events.size(), 3u);  // and the trip list's reset
  EXPECT_EQ(events[2].second, "KORV_ALMS.TRIP_SUM,Reset command activated,,1");
  EXPECT_EQ(events[0].second, "KORV_ALMS.SUMMARY,Reset command activated,,1");
  EXPECT_EQ(events[1].second, "KORV_ALMS.SUMMARY,All events cleared,,1");
  EXPECT_EQ(events[0].first.sec, 5002);
  EXPECT_EQ(events[1].first.sec, 5003);
  EXPECT_EQ(events[1].first.usec, 0u);
}

TEST(Can4Lists, NetworkErrorsAfterTheirDelayAndTheErrorCounter) {
  Can4Bench b;
  // 1 s of receive/transmit errors (13 passes of 80 ms) is not yet a fault.
  b.set("CNFG_CAN2.COPEN_ERRS.OR", 1);
  b.pass(13);
  EXPECT_EQ(b.get("KORV_ALMS.COPEN_FAULT.B_NAME"), 0);
  b.set("CNFG_CAN2.COPEN_ERRS.OR", 0);
  b.pass();
  b.set("CNFG_CAN2.COPEN_ERRS.OR", 1);
  b.pass(31);  // 2.48 s
  EXPECT_EQ(b.get("KORV_ALMS.COPEN_FAULT.B_NAME"), 1);
  EXPECT_EQ(b.summary("SEL_88"), 1);

  // The real-time error counter above 0 latches entry 89, which stays after
  // the counter returns to 0 until a reset.
  b.set("CNFG_CAN2.RXTXERRS.I_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get("KORV_ALMS.RT_ERRS.GT"), 1);
  EXPECT_EQ(b.summary("SEL_89"), 1);
  b.set("CNFG_CAN2.RXTXERRS.I_NAME", 0);
  b.pass();
  EXPECT_EQ(b.summary("SEL_89"), 1);
  b.set(kResetPin, 1);
  b.pass();
  EXPECT_EQ(b.summary("SEL_89"), 0);
  EXPECT_EQ(b.summary("SEL_88"), 1);  // still present

  // The link fault.
  b.set("CNFG_CAN2.CAN2_FLT.AND", 1);
  b.pass();
  EXPECT_EQ(b.summary("SEL_87"), 1);
}

TEST(Can4Lists, AcknowledgeAndOverride) {
  Can4Bench b;
  b.set("KO2_AIO.CNFG_AO_1.DBK_FLT.B_NAME", 1);  // entry 29
  b.pass();
  ASSERT_EQ(b.summary("HORN"), 1);
  b.take_events();
  b.set("ALARMS.HORN_Z.ZMINUS1_B", 1);
  b.pass(2);
  EXPECT_EQ(b.summary("HORN"), 0);
  EXPECT_EQ(b.summary("LATCH_AE"), 1);
  EXPECT_EQ(b.take_events(), std::vector<std::string>{"KORV_ALMS.SUMMARY,Acknowledge command activated,,1"});
  b.set("ALARMS.HORN_Z.ZMINUS1_B", 0);

  // Network B not in use: both lists overridden; nothing new latches and a
  // reset takes out every entry, present or not.
  b.set("CNFG_CAN2.ENA_KO.OR", 0);
  b.set("KO1_AIO.AI_1_EVENT.TRIP_LVL2.B_NAME", 1);
  b.set("KO2_AIO.AI_8_EVENT.ALARM_LVL1.B_NAME", 1);
  b.pass(2);
  EXPECT_EQ(b.get("KORV_ALMS.OVRD_ALMS.OR"), 1);
  EXPECT_EQ(b.get("KORV_ALMS.OVRD_SDS.OR"), 1);
  EXPECT_EQ(b.get("KORV_ALMS.SD_KO1_AI1_LVL2.B_NAME"), 1);
  EXPECT_EQ(b.trips("SEL_2"), 0);
  EXPECT_EQ(b.summary("SEL_69"), 0);
  b.set(kResetPin, 1);
  b.pass();
  EXPECT_EQ(b.summary("SEL_29"), 0);
  EXPECT_EQ(b.summary("LATCH_AE"), 0);
  b.set(kResetPin, 0);

  // In use again, the trip list's own override still holds it alone.
  b.set("CNFG_CAN2.ENA_KO.OR", 1);
  b.set("KORV_ALMS.OVRD_SDS.IN_1", 1);
  b.pass();
  EXPECT_EQ(b.summary("SEL_69"), 1);
  EXPECT_EQ(b.trips("SEL_2"), 0);
  b.set("KORV_ALMS.OVRD_SDS.IN_1", 0);
  b.pass();
  EXPECT_EQ(b.trips("SEL_2"), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KORV_TRIP_SUM.B_NAME"), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KORV_TRIP_FO.I_NAME"), 2);
}

TEST(Can4Lists, TripListEntriesAndCopies) {
  Can4Bench b;
  // Every level-2 trip of the three nodes reaches its entry (2 ... 25).
  for (int node = 1; node <= 3; ++node)
    for (int n = 1; n <= 8; ++n)
      b.set(node == 3 ? "KO3_RTD.RTD_" + std::to_string(n) + "_EVENT.TRIP_LVL2.B_NAME"
                      : "KO" + std::to_string(node) + "_AIO.AI_" + std::to_string(n) + "_EVENT.TRIP_LVL2.B_NAME",
            1);
  for (int n = 26; n <= 30; ++n) b.set("KORV_ALMS.TRIP_SUM.IN_" + std::to_string(n), 1);
  b.pass();
  for (int n = 2; n <= 30; ++n) EXPECT_EQ(b.trips("SEL_" + std::to_string(n)), 1) << n;
  for (int n = 31; n <= 35; ++n) EXPECT_EQ(b.trips("SEL_" + std::to_string(n)), 0) << n;
  EXPECT_EQ(b.trips("ALM_NO_30"), 29);
  EXPECT_EQ(b.get("KORV_ALMS.SD_KO3_RTD8_LVL2.B_NAME"), 1);
  EXPECT_EQ(b.trips("SEL_1"), 0);  // defaults: no loss of vibration signals
  const auto events = b.take_events("TRIP_SUM");
  ASSERT_EQ(events.size(), 29u);
  EXPECT_EQ(events[16], "KORV_ALMS.TRIP_SUM.SEL_18,Node 3 RTD_1 Level 2 Trip,,500");
  EXPECT_EQ(events[28], "KORV_ALMS.TRIP_SUM.SEL_30,Spare30,,500");
}

TEST(Can4Lists, ServedAsListsThreeAndFourWithTheirTexts) {
  Can4Bench b;
  const std::vector<LatchListInfo> infos = latch_list_infos();
  const LatchListInfo* summary = list_info(infos, 3);
  const LatchListInfo* trips = list_info(infos, 4);
  ASSERT_NE(summary, nullptr);
  ASSERT_NE(trips, nullptr);
  EXPECT_EQ(summary->path, "KORV_ALMS.SUMMARY");
  EXPECT_EQ(trips->path, "KORV_ALMS.TRIP_SUM");
  ASSERT_EQ(summary->entry_texts.size(), 90u);
  ASSERT_EQ(trips->entry_texts.size(), 35u);
  const std::pair<int, const char*> rows[] = {
      {1, "KorVane Node 1 Comm Fault"}, {10, "KorVane Node 5 Failed"},     {11, "Node 1 AI_1 Fault"},
      {20, "Node 1 AO_2 Fault"},        {28, "Node 2 AI_8 Fault"},         {30, "Node 2 AO_2 Fault"},
      {38, "Node 3 RTD_8 Fault"},       {39, "Node 1 AI 1 Alarm Level 1"}, {54, "Node 1 AI 8 Alarm Level 2"},
      {55, "Node 2 AI 1 Alarm Level 1"}, {71, "Node 3 RTD 1 Alarm Level 1"}, {86, "Node 3 RTD 8 Alarm Level 2"},
      {87, "CAN2 Communication Link Error"}, {88, "Errors on TX/RX messages"},
      {89, "Errors on Real Time TX/RX messages"}, {90, "SPARE_90"},
  };
  for (const auto& [n, text] : rows) EXPECT_EQ(summary->entry_texts[n - 1], text) << n;
  const std::pair<int, const char*> trip_rows[] = {
      {1, "Loss of VIB Signals -Trip"}, {2, "Node 1 AI_1 Level 2 Trip"}, {17, "Node 2 AI_8 Level 2 Trip"},
      {25, "Node 3 RTD_8 Level 2 Trip"}, {26, "Spare26"}, {31, ""}, {35, ""},
  };
  for (const auto& [n, text] : trip_rows) EXPECT_EQ(trips->entry_texts[n - 1], text) << n;

  // The readers: a latched entry, then the reset command with its id 91.
  b.set("KORV_ALMS.SUMMARY.IN_90", 1);
  b.pass();
  b.set(kResetPin, 1);
  b.pass();
  EXPECT_EQ(latch_list_size(3), 2);
  std::uint16_t id = 0;
  TimerValue t{};
  ASSERT_EQ(latch_list_item(3, 0, &id, &t), 1);
  EXPECT_EQ(id, 91);
  ASSERT_EQ(latch_list_item(3, 1, &id, &t), 1);
  EXPECT_EQ(id, 90);
  EXPECT_EQ(latch_list_size(4), 1);  // the trip list's reset
}

}  // namespace
