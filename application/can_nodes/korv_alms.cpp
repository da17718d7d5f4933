// Sheet KORV_ALMS: network B's alarm and trip conditions and their two latched
// lists. SUMMARY (list 3 of the service readers) latches the link and network
// errors, the node faults, the channel faults and the channel alarm levels;
// TRIP_SUM (list 4) the loss of vibration signals and the channels' level-2
// trips. Both are reset by CNFG_CAN2.KO_RST.OR, acknowledged with the alarm
// horn, overridden while network B is not in use, stamped with the board's
// clock, and hand every latch, reset, acknowledge and emptying to the event log.
//
// Placement (80 ms):
//   _R80_TASK_35   after the relay commands (keys 1000 ...): the network
//                  conditions, the node faults, the overrides and the first
//                  three level-2 trips of node 1
//   _R80_TASK_43   after the level-1 stages of node 3's alarm blocks and the
//                  load-sharing and LP-limiter pieces (keys 1000 ...): the
//                  other level-2 trips, then SUMMARY (2000), the vibration
//                  supervision of KORV_VIB (2100 ...), its copy here (2190),
//                  TRIP_SUM (2200) and the summaries of KORV_OUTS (2300 ...)
#include <string>
#include <vector>

#include "blocks/compare.h"
#include "blocks/latch_list.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* kClock = "VANTAT92_IO.RTC.TOD";
constexpr int kSummaryEntries = 90;
constexpr int kTripEntries = 35;
constexpr int kSummaryList = 3;
constexpr int kTripList = 4;

using KorvList = LatchList<kSummaryEntries, LATCH_ACK | LATCH_OVERRIDE | LATCH_EVENT_LOG>;
using KorvTripList = LatchList<kTripEntries, LATCH_ACK | LATCH_OVERRIDE | LATCH_EVENT_LOG>;

// A condition entry: its source pin ("" for a saved spare input, "0" for an
// entry that never latches) and its message.
struct Entry {
  std::string source;
  std::string text;
};

constexpr const char* kNodeEnable[5] = {"CNFG_CAN2.KO1_ENABLED.B_NAME", "CNFG_CAN2.KO2_ENA.B_NAME",
                                        "CNFG_CAN2.KO3_ENA.B_NAME", "CNFG_CAN2.KO4_ENA.B_NAME",
                                        "CNFG_CAN2.KO5_ENA.B_NAME"};
constexpr const char* kNodeBlock[5] = {"CNFG_CAN2.KO_NODE1_AIO.", "CNFG_CAN2.KO_NODE2_AIO.",
                                       "CNFG_CAN2.KO_NODE3_RTD_8C.", "CNFG_CAN2.KO_NODE4_BI.",
                                       "CNFG_CAN2.KO_NODE5_BO."};

std::string num(int n) { return std::to_string(n); }

std::vector<Entry> summary_entries() {
  std::vector<Entry> e;
  for (int k = 1; k <= 5; ++k) e.push_back({"KO" + num(k) + "_CFLT_ENA.AND", "KorVane Node " + num(k) + " Comm Fault"});
  for (int k = 1; k <= 5; ++k) e.push_back({"KO" + num(k) + "_FLT_ENA.AND", "KorVane Node " + num(k) + " Failed"});
  for (int node = 1; node <= 2; ++node) {
    const std::string sheet = "KO" + num(node) + "_AIO.";
    for (int n = 1; n <= 8; ++n)
      e.push_back({sheet + "CNFG_AI_" + num(n) + ".CHNL_FLT.B_NAME", "Node " + num(node) + " AI_" + num(n) + " Fault"});
    for (int n = 1; n <= 2; ++n)
      e.push_back({sheet + "CNFG_AO_" + num(n) + ".DBK_FLT.B_NAME", "Node " + num(node) + " AO_" + num(n) + " Fault"});
  }
  for (int n = 1; n <= 8; ++n)
    e.push_back({"KO3_RTD.CNFG_RTD_" + num(n) + ".CHNL_FLT.B_NAME", "Node 3 RTD_" + num(n) + " Fault"});
  for (int node = 1; node <= 3; ++node)
    for (int n = 1; n <= 8; ++n) {
      const std::string block = node == 3 ? "KO3_RTD.RTD_" + num(n) + "_EVENT."
                                          : "KO" + num(node) + "_AIO.AI_" + num(n) + "_EVENT.";
      const std::string what = "Node " + num(node) + (node == 3 ? " RTD " : " AI ") + num(n) + " Alarm Level ";
      e.push_back({block + "ALARM_LVL1.B_NAME", what + "1"});
      e.push_back({block + "ALARM_LVL2.B_NAME", what + "2"});
    }
  e.push_back({"CAN2_LINK_LOST.B_NAME", "CAN2 Communication Link Error"});
  e.push_back({"COPEN_FAULT.B_NAME", "Errors on TX/RX messages"});
  e.push_back({"CAN_RT_FAULT.B_NAME", "Errors on Real Time TX/RX messages"});
  e.push_back({"", "SPARE_90"});
  return e;
}

// The level-2 trip copy of node `node`'s channel n ("SD_KO1_AI1_LVL2").
std::string trip_copy(int node, int n) {
  return "SD_KO" + num(node) + (node == 3 ? "_RTD" : "_AI") + num(n) + "_LVL2";
}

std::vector<Entry> trip_entries() {
  std::vector<Entry> e;
  e.push_back({"VIB_SIGS_LOST.B_NAME", "Loss of VIB Signals -Trip"});
  for (int node = 1; node <= 3; ++node)
    for (int n = 1; n <= 8; ++n)
      e.push_back({trip_copy(node, n) + ".B_NAME",
                   "Node " + num(node) + (node == 3 ? " RTD_" : " AI_") + num(n) + " Level 2 Trip"});
  for (int n = 26; n <= 30; ++n) e.push_back({"", "Spare" + num(n)});
  for (int n = 31; n <= 35; ++n) e.push_back({"0", ""});
  return e;
}

// The source of node `node`'s channel n's level-2 trip.
std::string trip_source(int node, int n) {
  return node == 3 ? "KO3_RTD.RTD_" + num(n) + "_EVENT.TRIP_LVL2.B_NAME"
                   : "KO" + num(node) + "_AIO.AI_" + num(n) + "_EVENT.TRIP_LVL2.B_NAME";
}

template <class List> void declare_list(SheetDecl& s, PassSeq& q, const char* name, int number,
                                        const std::vector<Entry>& entries, const char* override_pin) {
  auto& list = s.block<List>(name, q);
  std::vector<std::string> texts;
  for (const Entry& e : entries) texts.push_back(e.text);
  std::string list_name = "KORV_ALMS.";
  list_name += name;
  list.name(number, list_name, texts);
  for (int k = 0; k < List::capacity; ++k) {
    const Entry& e = entries[static_cast<std::size_t>(k)];
    if (e.source.empty())
      s.tunable(list.IN[k], false);
    else if (e.source == "0")
      s.wire(list.IN[k], 0);
    else
      s.wire(list.IN[k], e.source);
    s.wire(list.TS[k], kClock);
  }
  s.wire(list.RST, "CNFG_CAN2.KO_RST.OR");
  s.wire(list.ACK, "ALARMS.HORN_Z.ZMINUS1_B");
  s.wire(list.OVRD, override_pin);
  s.wire(list.CLOCK, kClock);
}

TC_SHEET(KORV_ALMS, "can_nodes") {
  PassSeq q{RateGroup::R80, 35, 1000};
  s.add<BName>("CAN2_LINK_LOST", q, {"CNFG_CAN2.CAN2_FLT.AND"});
  s.add<ICompare>("RT_ERRS", q, {"CNFG_CAN2.RXTXERRS.I_NAME", 0});
  s.add<BName>("CAN_RT_FAULT", q, {"RT_ERRS.GT"});
  auto& err = s.add<Delay>("ERR_DELAY", q, {"CNFG_CAN2.COPEN_ERRS.OR", 2.0, 0.0});
  s.tunable(err.DLY_TIME, 2.0, 0.05, 5.0);
  s.add<BName>("COPEN_FAULT", q, {"ERR_DELAY.DELAY"});
  for (int k = 1; k <= 5; ++k) {
    const std::string node = "KO" + num(k);
    const std::string block = kNodeBlock[k - 1];
    s.add<And<2>>(node + "_CFLT_ENA", q, {block + "COMM_FLT_1", kNodeEnable[k - 1]});
    s.add<Or<3>>(node + "_FLT", q, {block + "NODE_FLT", block + "CFG_FAULT", block + "ID_FAULT"});
    s.add<And<2>>(node + "_FLT_ENA", q, {node + "_FLT.OR", kNodeEnable[k - 1]});
  }
  s.add<Not>("NOT_USED", q, {"CNFG_CAN2.ENA_KO.OR"});
  auto& ovrd_alms = s.add<Or<2>>("OVRD_ALMS", q, {0, "NOT_USED.NOT"});
  s.tunable(ovrd_alms.IN[0], false);
  auto& ovrd_sds = s.add<Or<2>>("OVRD_SDS", q, {0, "NOT_USED.NOT"});
  s.tunable(ovrd_sds.IN[0], false);
  for (int n = 1; n <= 3; ++n) s.add<BName>(trip_copy(1, n), q, {trip_source(1, n)});

  // The other level-2 trip copies, then the alarm list.
  q = {RateGroup::R80, 43, 1000};
  for (int node = 1; node <= 3; ++node)
    for (int n = node == 1 ? 4 : 1; n <= 8; ++n) s.add<BName>(trip_copy(node, n), q, {trip_source(node, n)});
  q = {RateGroup::R80, 43, 2000};
  declare_list<KorvList>(s, q, "SUMMARY", kSummaryList, summary_entries(), "OVRD_ALMS.OR");

  // The vibration supervision's result, then the trip list.
  q = {RateGroup::R80, 43, 2190};
  s.add<BName>("VIB_SIGS_LOST", q, {"KORV_VIB.VIB_SIGS_LOST.B_NAME"});
  q = {RateGroup::R80, 43, 2200};
  declare_list<KorvTripList>(s, q, "TRIP_SUM", kTripList, trip_entries(), "OVRD_SDS.OR");
}

}  // namespace
