// Network B's two latched lists on the bench: the node conditions with their
// enables, latching and the partial and full reset, the delayed network
// error, the error counter's entry, acknowledge and override, the trip list
// with its copies, the summaries, and the entries' texts as the service
// readers and the event log see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "can4_bench.h"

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
