// The latched event list block on a small instance (ten entries, every input
// a stub the test drives, one pass per 10 ms): latching order, reset and
// removal with renumbering, the command events and their times, acknowledge,
// first-out reset, override, the readers and the event texts.
//
// The shutdown sheets on the bench: the table of the 55 shutdowns, the
// power-up trip, the list's reset held off by the trip pulse, the trip relay
// and its options, the first-out history, the latest trip, the Modbus trip,
// the emergency-stop key, the trip LED test and the delays of the 20 ms group.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "application/sequencing/shutdown_table.h"
#include "blocks/latch_list.h"
#include "executive/link.h"
#include "support/app_bench.h"
#include "tests/application/sequencing/sequencing.h"

namespace {

constexpr int N = 10;

template <unsigned Opts, int ListNo> void declare_tlist(AppDecl& app) {
  SheetDecl& s = app.sheet("TLIST");
  PassSeq q{RateGroup::R10, 1, 100};
  auto& l = s.block<LatchList<N, Opts>>("ANY", q);
  std::vector<std::string> texts;
  for (int k = 1; k <= N; ++k) texts.push_back(k == N ? "" : "ENTRY " + std::to_string(k));
  l.name(ListNo, "TLIST.ANY", texts);
  for (int k = 0; k < N; ++k) {
    s.wire(l.IN[k], "TIN.X.C_" + std::to_string(k + 1));
    s.wire(l.TS[k], "TIN.X.CLOCK");
  }
  s.wire(l.RST, "TIN.X.RST");
  if constexpr ((Opts & LATCH_ACK) != 0) s.wire(l.ACK, "TIN.X.ACK");
  if constexpr ((Opts & LATCH_OVERRIDE) != 0) s.wire(l.OVRD, "TIN.X.OVRD");
  if constexpr ((Opts & LATCH_FIRST_RST) != 0) s.tunable(l.FA_RST, false);
  s.wire(l.CLOCK, "TIN.X.CLOCK");
}

std::vector<std::pair<TimerValue, std::string>> events;
void capture(const TimerValue* t, const char* text) { events.emplace_back(*t, text); }

// A list as lists 1 and 2 are (acknowledge, event log), or as lists 3 to 5
// (override); served under list number 2 or 3.
template <unsigned Opts, int ListNo> class ListFixture {
 public:
  ListFixture() : bench_({declare_tlist<Opts, ListNo>}) {
    events.clear();
    block_port.latch_events = capture;
    bench_.start();
    clock(1000, 0);
  }
  ~ListFixture() { block_port_reset(); }

  void cond(int n, double v) { bench_.set("TIN.X.C_" + std::to_string(n), v); }
  void reset(bool v) { bench_.set("TIN.X.RST", v); }
  void ack(bool v) { bench_.set("TIN.X.ACK", v); }
  void override_input(bool v) { bench_.set("TIN.X.OVRD", v); }
  void clock(std::int32_t sec, std::uint32_t usec) { bench_.set_timer("TIN.X.CLOCK", {sec, usec}); }
  void pass(int n = 1) { bench_.run_passes(RateGroup::R10, n); }
  double get(const std::string& pin) const { return bench_.get("TLIST.ANY." + pin); }
  TimerValue time(const std::string& pin) const { return bench_.get_timer("TLIST.ANY." + pin); }
  AppBench& bench() { return bench_; }

  // Order numbers of entries 1 ... N.
  std::vector<int> numbers() const {
    std::vector<int> v;
    for (int k = 1; k <= N; ++k) v.push_back(static_cast<int>(get("ALM_NO_" + std::to_string(k))));
    return v;
  }
  // What the readers serve: (id, seconds, microseconds) of every item.
  std::vector<std::vector<long>> items() const {
    std::vector<std::vector<long>> v;
    const std::int32_t n = latch_list_size(ListNo);
    for (std::int32_t k = 0; k < n; ++k) {
      std::uint16_t id = 0;
      TimerValue t{};
      EXPECT_EQ(latch_list_item(ListNo, static_cast<std::uint32_t>(k), &id, &t), 1);
      v.push_back({id, t.sec, static_cast<long>(t.usec)});
    }
    return v;
  }

 private:
  AppBench bench_;
};

using Shutdownlike = ListFixture<LATCH_ACK | LATCH_FIRST_RST | LATCH_EVENT_LOG, 2>;
using Overridable = ListFixture<LATCH_OVERRIDE | LATCH_FIRST_RST, 3>;

TEST(Seq2List, SamePassLatchesInEntryOrder) {
  Shutdownlike l;
  l.cond(7, 1);
  l.cond(4, 1);
  l.pass();
  EXPECT_EQ(l.numbers(), (std::vector<int>{0, 0, 0, 1, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(l.get("FIRST_ALM"), 4);
  EXPECT_EQ(l.get("LATCH_AE"), 1);
  EXPECT_EQ(l.get("HORN"), 1);
  EXPECT_EQ(l.get("SEL_4"), 1);
  EXPECT_EQ(l.time("EV_TM_7").sec, 1000);
  // A later entry does not change the first-out; a condition still 1 makes no
  // new event.
  l.cond(2, 1);
  l.pass(3);
  EXPECT_EQ(l.get("FIRST_ALM"), 4);
  EXPECT_EQ(l.get("ALM_NO_2"), 3);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].second, "TLIST.ANY.SEL_4,ENTRY 4,,500");
  EXPECT_EQ(events[2].second, "TLIST.ANY.SEL_2,ENTRY 2,,500");
}

TEST(Seq2List, ResetCases) {
  struct Case {
    const char* what;
    std::vector<int> latch;     // entries latched, in this order (one pass each)
    std::vector<int> gone;      // conditions 0 at the reset
    std::vector<int> numbers;   // ALM_NO_1 ... ALM_NO_10 after the reset pass
    double latch_ae, horn, first;
    std::vector<std::string> texts;  // events of the reset pass
  };
  const std::vector<Case> cases = {
      {"every condition still 1", {2, 5}, {}, {0, 1, 0, 0, 2, 0, 0, 0, 0, 0}, 1, 1, 2,
       {"TLIST.ANY,Reset command activated,,1"}},
      {"empty list", {}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, {"TLIST.ANY,Reset command activated,,1"}},
      {"3, 7, 9 with 7 gone", {3, 7, 9}, {7}, {0, 0, 1, 0, 0, 0, 0, 0, 2, 0}, 1, 1, 3,
       {"TLIST.ANY,Reset command activated,,1"}},
      {"first-out gone", {3, 7, 9}, {3}, {0, 0, 0, 0, 0, 0, 1, 0, 2, 0}, 1, 1, 0,
       {"TLIST.ANY,Reset command activated,,1"}},
      {"all gone", {3, 7}, {3, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0,
       {"TLIST.ANY,Reset command activated,,1", "TLIST.ANY,All events cleared,,1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shutdownlike l;
    for (int e : c.latch) {
      l.cond(e, 1);
      l.pass();
    }
    for (int e : c.gone) l.cond(e, 0);
    events.clear();
    l.reset(true);
    l.pass();
    EXPECT_EQ(l.numbers(), c.numbers);
    EXPECT_EQ(l.get("LATCH_AE"), c.latch_ae);
    EXPECT_EQ(l.get("HORN"), c.horn);
    EXPECT_EQ(l.get("FIRST_ALM"), c.first);
    std::vector<std::string> texts;
    for (const auto& e : events) texts.push_back(e.second);
    EXPECT_EQ(texts, c.texts);
    // Held reset: no further command events.
    events.clear();
    l.pass(3);
    EXPECT_TRUE(events.empty());
  }
}

TEST(Seq2List, HeldResetBringsCompactedFirstOutAndClearsOnlyOnce) {
  Shutdownlike l;
  for (int e : {3, 7, 9}) {
    l.cond(e, 1);
    l.pass();
  }
  l.cond(3, 0);
  l.reset(true);
  l.pass();
  EXPECT_EQ(l.get("FIRST_ALM"), 0);  // the removed entry's position 0, just emptied
  l.pass();
  EXPECT_EQ(l.get("FIRST_ALM"), 7);  // the entry the compaction moved there
  // The last entries go while the reset stays 1: one all-cleared event.
  events.clear();
  l.cond(7, 0);
  l.cond(9, 0);
  l.pass();
  l.pass(2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second, "TLIST.ANY,All events cleared,,1");
}

TEST(Seq2List, ResetAndAllClearedOneMicrosecondApart) {
  for (const auto& [usec, cleared_sec, cleared_usec] :
       std::vector<std::tuple<std::uint32_t, std::int32_t, std::uint32_t>>{{500, 2000, 501}, {999999, 2001, 0}}) {
    SCOPED_TRACE(usec);
    Shutdownlike l;
    l.cond(1, 1);
    l.pass();
    l.cond(1, 0);
    l.clock(2000, usec);
    events.clear();
    l.reset(true);
    l.pass();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first.sec, 2000);
    EXPECT_EQ(events[0].first.usec, usec);
    EXPECT_EQ(events[1].first.sec, cleared_sec);
    EXPECT_EQ(events[1].first.usec, cleared_usec);
    // The readers serve reset then all cleared, ids N+1 and N+2.
    EXPECT_EQ(l.items(), (std::vector<std::vector<long>>{{N + 1, 2000, usec}, {N + 2, cleared_sec, cleared_usec}}));
  }
}

TEST(Seq2List, AcknowledgeAndReaders) {
  Shutdownlike l;
  l.reset(true);
  l.clock(1500, 10);
  l.pass();
  l.reset(false);
  l.clock(1600, 20);
  l.ack(true);
  l.pass();
  l.ack(false);
  l.clock(1700, 30);
  l.cond(5, 1);
  l.pass();
  l.clock(1800, 40);
  l.cond(2, 1);
  l.pass();
  // Reset, acknowledge, then the two entries oldest first.
  EXPECT_EQ(latch_list_size(2), 4);
  EXPECT_EQ(l.items(), (std::vector<std::vector<long>>{
                           {N + 1, 1500, 10}, {N + 3, 1600, 20}, {5, 1700, 30}, {2, 1800, 40}}));
  // A held acknowledge silences the horn, a new entry sounds it again.
  l.ack(true);
  l.pass();
  EXPECT_EQ(l.get("HORN"), 0);
  l.cond(8, 1);
  l.pass();
  EXPECT_EQ(l.get("HORN"), 1);
  // Items that do not exist, and list numbers outside 1 ... 5, leave the
  // output alone.
  std::uint16_t id = 77;
  TimerValue t{9, 9};
  EXPECT_EQ(latch_list_item(2, 5, &id, &t), 0);
  EXPECT_EQ(latch_list_item(2, 2 + N + 2, &id, &t), 0);
  EXPECT_EQ(latch_list_item(6, 0, &id, &t), 0);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(t.sec, 9);
  EXPECT_EQ(latch_list_size(0), 0);
  EXPECT_EQ(latch_list_size(0x102), latch_list_size(2));  // only the low 8 bits count
  // An entry with an empty text queues an empty event text.
  events.clear();
  l.cond(N, 1);
  l.pass();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second, "");
}

TEST(Seq2List, FirstOutResetAndChangeCounter) {
  Shutdownlike l;
  l.cond(6, 1);
  l.pass();
  const double changes = l.bench().get("TLIST.ANY.CHANGES");
  EXPECT_GT(changes, 0);
  l.pass(2);
  EXPECT_EQ(l.bench().get("TLIST.ANY.CHANGES"), changes);  // nothing changed
  l.bench().set("TLIST.ANY.FA_RST", 1);
  l.pass();
  EXPECT_EQ(l.get("FIRST_ALM"), 0);
  l.bench().set("TLIST.ANY.FA_RST", 0);
  l.cond(9, 1);
  l.pass();
  EXPECT_EQ(l.get("FIRST_ALM"), 9);  // the first new entry after a first-out reset
  EXPECT_EQ(l.get("LOGICAL_OR"), 1);
  l.cond(6, 0);
  l.cond(9, 0);
  l.pass();
  EXPECT_EQ(l.get("LOGICAL_OR"), 0);
  EXPECT_EQ(l.get("LATCH_AE"), 1);
}

TEST(Seq2List, OverrideRemovesAtResetAndBlocksLatching) {
  Overridable l;
  l.cond(2, 1);
  l.cond(4, 1);
  l.pass();
  l.override_input(true);
  l.pass();
  EXPECT_EQ(l.get("LATCH_AE"), 1);  // the override alone removes nothing
  l.cond(6, 1);
  l.pass();
  EXPECT_EQ(l.get("SEL_6"), 0);  // no entry latches while it is 1
  l.reset(true);
  l.pass();
  EXPECT_EQ(l.numbers(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(l.get("LATCH_AE"), 0);
  l.reset(false);
  l.override_input(false);
  l.pass();
  EXPECT_EQ(l.numbers(), (std::vector<int>{0, 1, 0, 2, 0, 3, 0, 0, 0, 0}));
  // No acknowledge command: reset and all cleared only; no event log.
  EXPECT_EQ(latch_list_size(3), 5);
  EXPECT_TRUE(events.empty());
}

TEST(Seq2List, ConditionMustBeExactlyOne) {
  Shutdownlike l;
  *static_cast<std::int32_t*>(l.bench().address("TIN.X.C_3")) = 2;
  l.pass();
  EXPECT_EQ(l.get("SEL_3"), 0);
  EXPECT_EQ(l.get("LOGICAL_OR"), 0);
}

}  // namespace

namespace {

using shutdowns::kShutdowns;
using shutdowns::SdKind;

TEST(Seq2Shutdowns, TableOfTheFiftyFiveShutdowns) {
  ASSERT_EQ(std::size(kShutdowns), 55u);
  int contacts = 0, overridden = 0, spares = 0;
  for (int k = 0; k < 55; ++k) {
    EXPECT_EQ(kShutdowns[k].number, k + 1);
    contacts += kShutdowns[k].kind == SdKind::Contact;
    overridden += kShutdowns[k].kind == SdKind::Ovrd || kShutdowns[k].kind == SdKind::Contact;
    spares += std::string(kShutdowns[k].source) == "UNUSED.B_NAME";
  }
  EXPECT_EQ(contacts, 14);
  EXPECT_EQ(overridden, 18);
  EXPECT_EQ(spares, 10);
  EXPECT_STREQ(kShutdowns[0].time_source, "BI_MUX.BI_TRIP_TS01.T_SW");
  EXPECT_STREQ(kShutdowns[44].time_source, "BI_MUX.BI_TRIP_TS15.T_SW");
  EXPECT_STREQ(kShutdowns[44].source, "BI_MUX.CONT_MUX.OUT_93");
  EXPECT_STREQ(kShutdowns[45].list_text, "TRIP_046 Trip cmd from Display/Drummelin");
  EXPECT_STREQ(kShutdowns[24].first_out_text, "SD_25 - Trip from Redundant Unit");
  EXPECT_STREQ(kShutdowns[35].first_out_text, "SD_36 - Aux 2 Input Failed");

  // In the linked sheet: first-out texts as tunables, event texts of the list.
  Seq2Bench b;
  EXPECT_EQ(b.text("SHUTDOWNS.SD_FO_NOW.IN_22"), "SD_22 - External/XFER Trip 9");
  EXPECT_EQ(b.text("SHUTDOWNS.SD_FO_NOW.IN_55"), "SD_55");
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->pins.count("SHUTDOWNS.SD_34.OVRD"), 1u);
  EXPECT_EQ(app->pins.count("SHUTDOWNS.SD_33.OVRD"), 0u);
}

TEST(Seq2Shutdowns, ExactStubs) {
  Seq2Bench b;
  const std::vector<std::string> sheets = {"SHUTDOWNS.", "SD_LOGIC.", "S_ALARMS.", "S_PORT_1.",
                                           "SIO1.",      "SIO_1.",    "BO_MUX."};
  std::set<std::string> stubs;
  for (const StubCell& s : b.bench().report().stubs)
    for (const std::string& reader : s.readers)
      for (const std::string& sheet : sheets)
        if (reader.rfind(sheet, 0) == 0) stubs.insert(s.source);
  std::set<std::string> expected = {
      "ACT_MUX.HP2_FLT_ACTOUT.B_NAME",    "ACT_MUX.HP2_FLT_QKTOUT.B_NAME",   "ACT_MUX.HP_FLT_ACTOUT.B_NAME",
      "ACT_MUX.HP_FLT_QKTOUT.B_NAME",     "ACT_MUX.LP_FLT_ACTOUT.B_NAME",    "ACT_MUX.LP_FLT_QKTOUT.B_NAME",
      "AI_EVENT.EXH_PRESS.TRIP_LVL2_OUT", "AI_EVENT.INLET_PRESS.TRIP_LVL2_OUT", "AI_EVENT.PV1.TRIP_LVL2_OUT",
      "AI_EVENT.PV2.TRIP_LVL2_OUT",       "AI_EVENT.PV3.TRIP_LVL2_OUT",      "ALARMS.ANY.HORN",
      "ALARMS.ANY_ALM.B_NAME",            "BRKR_LOGIC.GEN_OP_PLS.AND",       "BRKR_LOGIC.TIE_OP_PLS.AND",
      "CALMODE.CALMODE.B_NAME",           "CNFG_ACT.ACT_SCALE_SD.OR",        "CNFG_AUX.AI_FLT_SD.B_NAME",
      "CNFG_BI.ESD_BI01.B_NAME",          "CNFG_CAN1.HP2_CAN.OR",            "CNFG_CAN1.HP_CAN.OR",
      "CNFG_CAN1.LP_CAN.OR",              "CNFG_CAN1.REDUND_HP.OR",          "CNFG_CAN1.REDUND_HP2.OR",
      "CNFG_CAN1.REDUND_LP.OR",           "CNFG_DRIVER.HP2_USED.B_NAME",     "CNFG_DRIVER.USE_HP1_FLT_SD.B_NAME",
      "CNFG_DRIVER.USE_HP2_FLT_SD.B_NAME", "CNFG_DRIVER.USE_LP_FLT_SD.B_NAME", "CNFG_EXHAUST.AI_FLT_SD.B_NAME",
      "CNFG_EXTRACT.AI_FLT_SD.B_NAME",    "CNFG_INLET.AI_FLT_SD.B_NAME",     "CNFG_LATCH.ANY.LATCH_AE",
      "CNFG_OPERATE.EXT_TRIPS_RELAY.B_NAME", "CNFG_OPERATE.GEN_BRKR_OPN_TRIP.B_NAME",
      "CNFG_OPERATE.RST_CLRS_TRIP.B_NAME", "CNFG_OPERATE.TIE_BRKR_OPN_TRIP.B_NAME",
      "CNFG_SPEED.OWT_TRIP_OS.ONE_SHOT",  "CNTRL_STOP.STP_CPLT.AND",         "HP_LIMTER.DLY_SDMAX.DELAY",
      "IFACE_IN_AUX.AUX_PV_FLT.B_NAME",   "IFACE_IN_EXH.EXH_PV_FLT.B_NAME",  "IFACE_IN_EXT.EXT_ADM_PV_FLT.B_NAME",
      "IFACE_IN_INL.INL_PV_FLT.B_NAME",   "IFACE_OUT_AUX.AUX_IN_CONTROL.B_NAME",
      "IFACE_OUT_EXH.EXH_IN_CONTROL.B_NAME", "IFACE_OUT_EXT.EXT_IN_CONTROL.B_NAME",
      "IFACE_OUT_INL.INL_IN_CONTROL.B_NAME", "KORV_OUTS.KORV_TRIP_SUM.B_NAME", "MASTER.IO_LOCK.B_NAME",
      "MOD.MOD1.BW_V_1",                  "MOD.MOD1.BW_V_2",                 "MOD.MOD1.BW_V_42",
      "MOD.MOD1.ERR_NUM_1",               "MOD.MOD1.EX_ERR_1",
      "MOD.USE_MOD.B_NAME",               "MOD_BW.BW_CMD.SEL_1",             "MOD_BW.BW_CMD.SEL_42",
      "MPU_OVRD.B_MPUS_FLD.AND",          "OSPD.OSPD_LIMIT_SD.OR",           "OSPD.OSPD_SD.AND",
      "PWR_UP_MSG.RUN_PRGM.ONE_SHOT",     "RESET.RESET.B_NAME",              "RESET.RST.ONE_SHOT",
      "RMT_LOCAL.ANY_MOD_EN.OR",          "SPDC.Z01_STEP.SFC_STEP",          "SPEED_SIM.ENA__SIM.B_NAME",
      "UNIT_DEMO1.B_CMDS.LIST_2",         "VANTAT92_IO.KEYPAD_T92.ESTOP",    "VANTAT92_IO.RTC.TOD",
  };
  for (int n = 1; n <= 15; ++n) {
    char ts[40];
    std::snprintf(ts, sizeof ts, "BI_MUX.BI_TRIP_TS%02d.T_SW", n);
    expected.insert(ts);
    if (n >= 2) expected.insert("BI_MUX.EXT_TRIP_" + std::to_string(n) + ".B_NAME");
  }
  for (const std::string& c : seq2_contacts()) expected.insert(c);
  EXPECT_EQ(stubs, expected);
}

// Start-up: the power-up trip latches and is first-out; a reset in the trip
// pulse clears the block but leaves the list; a later reset empties it.
TEST(Seq2Shutdowns, PowerUpTrip) {
  Seq2Bench b;
  b.run_ms(300);
  EXPECT_EQ(b.sd("SD_08.B_ALARM"), 1);
  EXPECT_EQ(b.sd("ANY.SEL_8"), 1);
  EXPECT_EQ(b.sd("ANY.FIRST_ALM"), 8);
  EXPECT_EQ(b.sd("ANY_SD.B_NAME"), 1);
  EXPECT_EQ(b.sd("NOT_SD.NOT"), 0);
  EXPECT_EQ(b.sd("FIRST_OUT.I_NAME"), 8);
  EXPECT_EQ(b.sd("SD_FRSTOUT.A_NAME"), 8);
  EXPECT_EQ(b.sd("FIRSTOUT_A.OUT_1"), 8);
  // 0.9 s: the power-up pulse is over, the trip pulse still runs.
  b.run_ms(600);
  EXPECT_EQ(b.sd("SD_SHOOT.ONE_SHOT"), 1);
  b.reset_pulse(100);
  EXPECT_EQ(b.sd("SD_08.B_ALARM"), 0);
  EXPECT_EQ(b.sd("ANY.SEL_8"), 1);
  EXPECT_EQ(b.sd("ANY_SD.B_NAME"), 1);
  b.run_ms(500);
  EXPECT_EQ(b.sd("SD_SHOOT.ONE_SHOT"), 0);
  b.reset_pulse(100);
  EXPECT_EQ(b.sd("ANY.SEL_8"), 0);
  EXPECT_EQ(b.sd("ANY_SD.B_NAME"), 0);
  b.run_ms(20);
  EXPECT_EQ(b.sd("NOT_SD.NOT"), 1);
  // The power-up trip is an option.
  Seq2Bench off;
  off.set("S_ALARMS.S6.IN", 0);
  off.run_ms(1000);
  EXPECT_EQ(off.sd("ANY_SD.B_NAME"), 0);
}

TEST(Seq2Shutdowns, ListReachesTheSheetsShutdowns) {
  Seq2Bench b;
  b.bench().set_timer("VANTAT92_IO.RTC.TOD", {1700000000, 250000});
  b.clear_power_up();
  // Same pass: entry order; reset with 3 and 9 still 1 keeps them renumbered.
  b.set("CNTRL_STOP.STP_CPLT.AND", 1);
  b.set("OSPD.OSPD_SD.AND", 1);
  b.run_ms(10);
  EXPECT_EQ(b.sd("ANY.ALM_NO_3"), 1);
  EXPECT_EQ(b.sd("ANY.ALM_NO_9"), 2);
  EXPECT_EQ(b.sd("ANY.FIRST_ALM"), 3);
  b.set("OSPD.OSPD_SD.AND", 0);
  b.set("MASTER.IO_LOCK.B_NAME", 1);  // SD_35, read at 160 ms
  b.run_ms(400);
  EXPECT_EQ(b.sd("ANY.ALM_NO_35"), 3);
  b.run_ms(1000);
  b.reset_pulse(100);
  EXPECT_EQ(b.sd("ANY.ALM_NO_3"), 0);
  EXPECT_EQ(b.sd("ANY.ALM_NO_9"), 1);
  EXPECT_EQ(b.sd("ANY.ALM_NO_35"), 2);
  EXPECT_EQ(b.sd("ANY.LATCH_AE"), 1);
  EXPECT_EQ(b.get("BO_MUX.OSPD_TRIP.B_NAME"), 0);
  EXPECT_EQ(b.get("BO_MUX.TRIPPED.B_NAME"), 1);
  // The shutdown list is list 1 of the readers: the commands (reset 56, all
  // cleared 57) first, then the entries oldest first.
  std::vector<int> ids;
  for (std::int32_t k = 0; k < latch_list_size(1); ++k) {
    std::uint16_t id = 0;
    TimerValue t{};
    ASSERT_EQ(latch_list_item(1, static_cast<std::uint32_t>(k), &id, &t), 1);
    ids.push_back(id);
    EXPECT_GE(t.sec, 1700000000);
  }
  EXPECT_EQ(ids, (std::vector<int>{56, 57, 9, 35}));
}

// Trip relay over reset-clears-trip x external-trips-relay x first-out class.
TEST(Seq2Shutdowns, TripRelayTable) {
  struct Trip {
    int first_out;
    const char* pin;
    double value;
  };
  const std::vector<Trip> trips = {{1, "CNFG_BI.ESD_BI01.B_NAME", 1}, {15, "BI_MUX.CONT_MUX.OUT_33", 0},
                                   {19, "BI_MUX.CONT_MUX.OUT_37", 0}, {23, "BI_MUX.CONT_MUX.OUT_41", 0},
                                   {41, "BI_MUX.CONT_MUX.OUT_89", 0}, {45, "BI_MUX.CONT_MUX.OUT_93", 0},
                                   {3, "OSPD.OSPD_SD.AND", 1}};
  for (int rst_clears = 0; rst_clears <= 1; ++rst_clears)
    for (int ext_relay = 0; ext_relay <= 1; ++ext_relay)
      for (const Trip& t : trips) {
        SCOPED_TRACE("reset clears trip " + std::to_string(rst_clears) + ", external trips relay " +
                     std::to_string(ext_relay) + ", first-out " + std::to_string(t.first_out));
        Seq2Bench b;
        b.set("CNFG_OPERATE.RST_CLRS_TRIP.B_NAME", rst_clears);
        b.set("CNFG_OPERATE.EXT_TRIPS_RELAY.B_NAME", ext_relay);
        b.clear_power_up();
        EXPECT_EQ(b.sd("RELY_NOT.NOT"), 1);
        b.set(t.pin, t.value);
        b.run_ms(30);
        ASSERT_EQ(b.sd("ANY.FIRST_ALM"), t.first_out);
        const bool exempt = t.first_out == 1 || (t.first_out >= 15 && t.first_out <= 23);
        const double energised = ext_relay == 0 && exempt ? 1 : 0;
        EXPECT_EQ(b.sd("RELY_NOT.NOT"), energised);
        EXPECT_EQ(b.get("BO_MUX.TRIP_RLY.B_NAME"), energised);
        // A second trip does not change the first-out nor the relay.
        b.set("CNTRL_STOP.STP_CPLT.AND", 1);
        b.run_ms(30);
        EXPECT_EQ(b.sd("ANY.FIRST_ALM"), t.first_out);
        EXPECT_EQ(b.sd("RELY_NOT.NOT"), energised);
        // A reset with the conditions still 1 re-energises the relay only when
        // reset clears trip.
        b.run_ms(1200);
        b.reset_pulse(200);
        EXPECT_EQ(b.sd("ANY_SD.B_NAME"), 1);
        EXPECT_EQ(b.sd("RELY_NOT.NOT"), rst_clears == 1 ? 1 : energised);
      }
}

TEST(Seq2Shutdowns, HistoryWrapsAfterSixTrips) {
  Seq2Bench b;
  b.clear_power_up();
  EXPECT_EQ(b.sd("LAST_5_SD.I_OUT_1"), 8);  // slot 1: the power-up trip
  b.run_ms(10000);                          // the history counts from 10 s on
  const int trips[] = {3, 9, 11, 35, 24, 37, 4};
  const char* pins[] = {"OSPD.OSPD_SD.AND",          "CNTRL_STOP.STP_CPLT.AND",         "CALMODE.CALMODE.B_NAME",
                        "MASTER.IO_LOCK.B_NAME",     "HP_LIMTER.DLY_SDMAX.DELAY",       "CNFG_SPEED.OWT_TRIP_OS.ONE_SHOT",
                        "MPU_OVRD.B_MPUS_FLD.AND"};
  std::vector<int> seen = {8};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(trips[k]);
    b.bench().set_timer("VANTAT92_IO.RTC.TOD", {5000 + k, 0});
    b.set(pins[k], 1);
    b.run_ms(200);
    b.set(pins[k], 0);
    seen.insert(seen.begin(), trips[k]);
    // Most recent first, six slots.
    for (int j = 0; j < 6 && j < static_cast<int>(seen.size()); ++j)
      EXPECT_EQ(b.sd("LAST_5_SD.I_OUT_" + std::to_string(j + 1)), seen[j]) << j;
    const int slot = (k + 1) % 6 + 1;  // slot 1 held the power-up trip
    EXPECT_EQ(b.bench().get_timer("SHUTDOWNS.TIME_STAMP_SD" + std::to_string(slot) + ".T_NAME").sec, 5000 + k);
    EXPECT_EQ(b.sd("LAST_TRIP.OUT_1"), trips[k]);
    EXPECT_EQ(b.sd("LAST_TRIP_INT.OUT_1"), trips[k]);
    EXPECT_EQ(b.text("SHUTDOWNS.SD_FO_NOW.S_MUX_N_1"), kShutdowns[trips[k] - 1].first_out_text);
    b.run_ms(1200);
    b.reset_pulse(200);
    b.run_ms(200);
    ASSERT_EQ(b.sd("ANY_SD.B_NAME"), 0);
  }
  EXPECT_EQ(b.sd("COUNTER.COUNTER"), 2);  // the seventh trip after start-up went to slot 2
}

TEST(Seq2Shutdowns, LatestTripNeedsAWhole160msFrame) {
  Seq2Bench b;
  b.clear_power_up();
  b.run_ms(400);
  EXPECT_EQ(b.sd("LAST_TRIP.OUT_1"), 8);
  // A trip state of 20 ms between two 160 ms frames is not captured.
  b.set("SHUTDOWNS.ANY.FIRST_ALM", 30);
  b.run_passes(RateGroup::R160);
  b.set("SHUTDOWNS.ANY.LATCH_AE", 1);
  b.run_ms(20);
  b.set("SHUTDOWNS.ANY.LATCH_AE", 0);
  b.run_ms(400);
  EXPECT_EQ(b.sd("LAST_TRIP.OUT_1"), 8);
  // A trip is captured once; a second trip while tripped changes nothing.
  b.set("OSPD.OSPD_SD.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(b.sd("LAST_TRIP.OUT_1"), 3);
  b.set("CNTRL_STOP.STP_CPLT.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(b.sd("LAST_TRIP.OUT_1"), 3);
}

TEST(Seq2Shutdowns, ModbusTwoStepTrip) {
  struct Case {
    int gap_ms;
    double tripped;
  };
  for (const Case& c : {Case{1000, 1}, Case{4500, 1}, Case{5500, 0}}) {
    SCOPED_TRACE(c.gap_ms);
    Seq2Bench b;
    b.set("S_PORT_1.S5.IN", 1);
    b.set("RMT_LOCAL.ANY_MOD_EN.OR", 1);
    b.clear_power_up();
    b.set("MOD_BW.BW_CMD.SEL_1", 1);  // step 1 alone: no trip
    b.run_ms(c.gap_ms);
    EXPECT_EQ(b.sd("ANY.SEL_10"), 0);
    b.set("MOD.MOD1.BW_V_2", 1);
    b.run_ms(400);
    EXPECT_EQ(b.sd("ANY.SEL_10"), c.tripped);
  }
  // One step (S5 = 0): command 1 trips.
  Seq2Bench b;
  b.clear_power_up();
  b.set("MOD_BW.BW_CMD.SEL_1", 1);
  b.run_ms(400);
  EXPECT_EQ(b.sd("ANY.SEL_10"), 1);
  EXPECT_EQ(b.get("SIO1.MOD1_OS.ONE_SHOT"), 1);
}

TEST(Seq2Shutdowns, EmergencyStopKeyIgnoredWhileTripped) {
  Seq2Bench b;
  b.run_ms(300);
  b.set("VANTAT92_IO.KEYPAD_T92.ESTOP", 1);
  b.run_ms(1500);
  EXPECT_EQ(b.sd("SD_02.B_ALARM"), 0);
  // Held through the end of the trip state: latches about 0.1 s later.
  b.set("RESET.RESET.B_NAME", 1);
  int ms = 0;
  while (b.sd("ANY.LATCH_AE") == 1 && ms < 200) {
    b.run_ms(10);
    ms += 10;
  }
  b.set("RESET.RESET.B_NAME", 0);
  ASSERT_EQ(b.sd("ANY.LATCH_AE"), 0);
  int after = 0;
  while (b.sd("SD_02.B_ALARM") == 0 && after < 500) {
    b.run_ms(10);
    after += 10;
  }
  EXPECT_GE(after, 100);
  EXPECT_LE(after, 130);
  EXPECT_EQ(b.sd("ANY.FIRST_ALM"), 2);
}

TEST(Seq2Shutdowns, LedTestLightsFiveSeconds) {
  Seq2Bench b;
  b.clear_power_up();
  b.run_ms(400);
  EXPECT_EQ(b.sd("TRIPPED_LED.B_NAME"), 0);
  b.write("SHUTDOWNS.LED_TEST.IN_1", 1);
  b.run_ms(400);
  EXPECT_EQ(b.sd("TRIPPED_LED.B_NAME"), 1);
  b.run_ms(4400);
  EXPECT_EQ(b.sd("TRIPPED_LED.B_NAME"), 1);
  b.run_ms(600);
  EXPECT_EQ(b.sd("TRIPPED_LED.B_NAME"), 0);
  EXPECT_EQ(b.sd("LED_TEST.IN_1"), 0);
}

// The pieces of the 20 ms group: the untripped delay, the list's reset held
// off by the trip pulse, and the input-lost terms.
TEST(Seq2Shutdowns, TwentyMillisecondPieces) {
  {
    Seq2Bench u;  // untripped from start
    u.set("S_ALARMS.S6.IN", 0);
    u.run_ms(3400);
    EXPECT_EQ(u.get("SD_LOGIC.SD_NOT_DLY.DELAY"), 0);
    u.run_ms(200);
    EXPECT_EQ(u.get("SD_LOGIC.SD_NOT_DLY.DELAY"), 1);
  }
  Seq2Bench b;
  b.clear_power_up();

  // A reset in the shot pass of SD_SHOOT: the list's reset stays 0.
  b.set("OSPD.OSPD_SD.AND", 1);
  b.run_ms(30);
  ASSERT_EQ(b.sd("SD_SHOOT.ONE_SHOT"), 1);
  b.set("RESET.RESET.B_NAME", 1);
  for (int k = 0; k < 20; ++k) {
    b.run_ms(5);
    EXPECT_EQ(b.sd("DLY_SDREAC.B_ACTION"), 0);
  }
  b.set("RESET.RESET.B_NAME", 0);

  // Input lost: fault, option and the 80 ms inhibit delay all needed.
  struct Case {
    double fault, option, in_control, lost;
  };
  for (const Case& c : {Case{1, 1, 1, 1}, Case{0, 1, 1, 0}, Case{1, 0, 1, 0}, Case{1, 1, 0, 0}}) {
    b.set("IFACE_IN_INL.INL_PV_FLT.B_NAME", c.fault);
    b.set("CNFG_INLET.AI_FLT_SD.B_NAME", c.option);
    b.set("IFACE_OUT_INL.INL_IN_CONTROL.B_NAME", c.in_control);
    b.run_ms(500);
    EXPECT_EQ(b.get("SD_LOGIC.INL_PV_LOST.AND"), c.lost);
  }
  // The inhibit delay holds for 0.2 s after the controller leaves control.
  b.set("IFACE_IN_INL.INL_PV_FLT.B_NAME", 1);
  b.set("CNFG_INLET.AI_FLT_SD.B_NAME", 1);
  b.set("IFACE_OUT_INL.INL_IN_CONTROL.B_NAME", 1);
  b.run_ms(500);
  b.set("IFACE_OUT_INL.INL_IN_CONTROL.B_NAME", 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("SD_LOGIC.INL_PV_LOST.AND"), 1);
  b.run_ms(300);
  EXPECT_EQ(b.get("SD_LOGIC.INL_PV_LOST.AND"), 0);
}

TEST(Seq2Shutdowns, ActuatorFaultRedundancy) {
  struct Case {
    double can, redund, qkt, act, trips;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 1, 1}, {0, 0, 1, 0, 0}, {1, 0, 1, 0, 1}, {1, 0, 0, 1, 0}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    Seq2Bench b;
    b.set("CNFG_DRIVER.USE_HP1_FLT_SD.B_NAME", 1);
    b.set("CNFG_CAN1.HP_CAN.OR", c.can);
    b.set("CNFG_CAN1.REDUND_HP.OR", c.redund);
    b.clear_power_up();
    b.run_ms(3600);  // untripped long enough
    b.set("ACT_MUX.HP_FLT_QKTOUT.B_NAME", c.qkt);
    b.set("ACT_MUX.HP_FLT_ACTOUT.B_NAME", c.act);
    b.run_ms(800);
    EXPECT_EQ(b.sd("SD_05.B_ALARM"), 0);  // 0.9 s delay
    b.run_ms(200);
    EXPECT_EQ(b.sd("SD_05.B_ALARM"), c.trips) << c.can << c.redund << c.qkt << c.act;
  }
}

}  // namespace
