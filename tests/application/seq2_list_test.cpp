// The latched event list block on a small instance (ten entries, every input
// a stub the test drives, one pass per 10 ms): latching order, reset and
// removal with renumbering, the command events and their times, acknowledge,
// first-out reset, override, the readers and the event texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "blocks/latch_list.h"
#include "support/app_bench.h"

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
    latch_event_sink = capture;
    bench_.start();
    clock(1000, 0);
  }
  ~ListFixture() { latch_event_sink = nullptr; }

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
