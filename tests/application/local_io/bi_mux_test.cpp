// The board inputs, the contact multiplexer, the clock and the trip routing in
// the linked application: their place in the pass, the tag table, and the
// exact stubs they still read.
//
// The contact multiplexer and the function- and channel-used lists: presets,
// last writer wins, selectors out of range, the named tags.
//
// Trip time-stamp routing: the trip edge of each input into the slot of its
// trip number, the clock time elsewhere and during the power-up window.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/local_io/local_io.h"

namespace {

// Steps of each task function in the order they run: "_R10_TASK_4" -> blocks.
std::map<std::string, std::vector<std::string>> pass_order() { return test_support::pass_order_by_task(); }

std::size_t position(const std::vector<std::string>& steps, const std::string& what) {
  const auto it = std::find(steps.begin(), steps.end(), what);
  EXPECT_NE(it, steps.end()) << what;
  return static_cast<std::size_t>(it - steps.begin());
}

std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TEST(Lio1Link, PlacedInThePartsOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  auto order = pass_order();
  // Board inputs in their channels' task functions, in input order.
  for (int n = 2; n <= 20; ++n) {
    const std::string fn = n <= 5 ? "_R10_TASK_2" : n <= 17 ? "_R10_TASK_3" : "_R10_TASK_4";
    position(order[fn], "CNFG_BI.BI_" + nn(n) + "_VANTA");
    if (n != 2 && n != 6 && n != 18) {
      EXPECT_LT(position(order[fn], "CNFG_BI.BI_" + nn(n - 1) + "_VANTA"),
                position(order[fn], "CNFG_BI.BI_" + nn(n) + "_VANTA"));
    }
  }
  // _R10_TASK_4: inputs 18 to 20, the multiplexer, the clock, input 1 and its
  // emergency stop, the edge times, the window, the slots and the sources.
  const auto& t4 = order["_R10_TASK_4"];
  const std::vector<std::string> chain = {
      "CNFG_BI.BI_20_VANTA",  "BI_MUX.CONT_MUX",     "BI_MUX.UTL_BRKR_CONT",   "VANTAT92_IO.SET_CLOCK",
      "BI_MUX.TIME_SYNC",     "VANTAT92_IO.SET_TIME", "VANTAT92_IO.RTC",       "CNFG_BI.BI_01_VANTA",
      "CNFG_BI.BI01_ACTIV",   "CNFG_BI.ESD_BI01",     "BI_MUX.BI_01_TIME",     "BI_MUX.BI_20_TIME",
      "BI_MUX.PWR_UP_TS",     "BI_MUX.BI_TRIP_TS",    "BI_MUX.BI_TRIP_TS01",   "BI_MUX.BI_TRIP_TS15"};
  for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_LT(position(t4, chain[k - 1]), position(t4, chain[k])) << chain[k];
  // Only the shutdowns that read the trip stamps follow them.
  for (std::size_t k = position(t4, "BI_MUX.BI_TRIP_TS15") + 1; k < t4.size(); ++k)
    EXPECT_EQ(t4[k].rfind("SHUTDOWNS.", 0), 0u) << t4[k];

  // The tags AUX2_ENBL_CONT ... EXH_PRES_SP_RAISE end _R10_TASK_20, in name order.
  const std::vector<std::string> task20 = {
      "AUX2_ENBL_CONT", "AUX2_LWR_CONT",  "AUX2_RAISE_CONT", "AUX_ENBL_CONT",      "AUX_LWR_CONT",
      "AUX_RAISE_CONT", "BI_FUNC_51",     "CASC_ENBL_CONT",  "CASC_LWR_CONT",      "CASC_RAISE_CONT",
      "CONTL_SD_CONT",  "DECOUPLE_ENBL",  "EXH_PRES_CNTL_ENBL", "EXH_PRES_RMT_ENBL", "EXH_PRES_SP_LOWER",
      "EXH_PRES_SP_RAISE"};
  const auto& t20 = order["_R10_TASK_20"];
  ASSERT_GE(t20.size(), task20.size());
  for (std::size_t k = 0; k < task20.size(); ++k)
    EXPECT_EQ(t20[t20.size() - task20.size() + k], "BI_MUX." + task20[k]);

  // 160 ms: input 1's function before the function-used list in _R160_TASK_19;
  // the channel-used list, then trip numbers 2 ... 5 in _R160_TASK_21, 6 ... 20
  // in _R160_TASK_22.
  const auto& t19 = order["_R160_TASK_19"];
  EXPECT_LT(position(t19, "CNFG_BI.BI01_USED"), position(t19, "BI_MUX.BI_FUNC_USED"));
  EXPECT_LT(position(t19, "BI_MUX.BI_FUNC_USED"), position(t19, "BI_MUX.RESET_USED"));
  const auto& t21 = order["_R160_TASK_21"];
  EXPECT_LT(position(t21, "BI_MUX.BI_CHAN_USED"), position(t21, "BI_MUX.BI_20_USED"));
  EXPECT_LT(position(t21, "BI_MUX.BI_20_USED"), position(t21, "BI_MUX.BI_02_TRIP"));
  position(t21, "BI_MUX.BI_05_TRIP");
  position(order["_R160_TASK_22"], "BI_MUX.BI_06_TRIP");
  position(order["_R160_TASK_22"], "BI_MUX.BI_20_TRIP");
}

// Every function's tags: 90 contact tags in 10 ms (each reads its own slot),
// 75 used tags and the 20 channel-used tags in 160 ms.
TEST(Lio1Link, TagTable) {
  Lio1Bench b;
  std::map<std::string, std::string> sources;  // tag -> its source
  int fast = 0, slow = 0;
  for (const auto& c : loaded_app()->decl->categories()) {
    if (c->path() != "BI_MUX") continue;
    for (const auto& blk : c->blocks()) {
      if (std::string(blk->type_name) != "B_NAME") continue;
      (blk->group == RateGroup::R10 ? fast : slow) += 1;
      for (const PinDecl& p : blk->pins)
        if (std::string(p.name) == "IN") sources[blk->name] = p.source;
    }
  }
  EXPECT_EQ(fast, 90);
  EXPECT_EQ(slow, 95);
  EXPECT_EQ(sources["RESET_CONT"], "CONT_MUX.OUT_2");
  EXPECT_EQ(sources["EXT_TRIP_10"], "CONT_MUX.OUT_41");
  EXPECT_EQ(sources["EXT_TRIP_11"], "CONT_MUX.OUT_89");
  EXPECT_EQ(sources["EXT_ALM_15"], "CONT_MUX.OUT_99");
  EXPECT_EQ(sources["USEDL_SD_USED"], "BI_FUNC_USED.OUT_32");
  EXPECT_EQ(sources["ISO_RMT_ENBL__USED"], "BI_FUNC_USED.OUT_57");
  EXPECT_EQ(sources["RMT_KW_SP_USED"], "BI_FUNC_USED.OUT_59");
  EXPECT_EQ(sources["BI_13_USED"], "BI_CHAN_USED.OUT_13");
  EXPECT_FALSE(sources.count("EXT_TRIP_11_USED"));
}

}  // namespace

namespace {

std::string slot(int f) { return "BI_MUX.CONT_MUX.OUT_" + std::to_string(f); }
std::string ch(int n, const char* pin) {
  return std::string("CNFG_BI.BI_") + (n < 10 ? "0" : "") + std::to_string(n) + "." + pin;
}
bool external_trip(int f) { return (f >= 33 && f <= 41) || (f >= 89 && f <= 93); }

TEST(Lio1Mux, NoChannelLeavesOnlyThePresets) {
  Lio1Bench b;
  b.set("BI_MUX.CONT_MUX.DFLT_90", 0);
  b.run_passes(RateGroup::R160);
  b.run_passes(RateGroup::R10);
  for (int f = 1; f <= 101; ++f) {
    const double preset = f == 9 || (external_trip(f) && f != 90) ? 1 : 0;
    EXPECT_EQ(b.get(slot(f)), preset) << f;
    EXPECT_EQ(b.get("BI_MUX.BI_FUNC_USED.OUT_" + std::to_string(f)), f == 1 ? 1 : 0) << f;
  }
  EXPECT_EQ(b.get("BI_MUX.START_PERM_CONT.B_NAME"), 1);
  EXPECT_EQ(b.get("BI_MUX.EXT_TRIP_12.B_NAME"), 0);
  EXPECT_EQ(b.get("BI_MUX.EXT_TRIP_11.B_NAME"), 1);
}

// Board channels 3 and 7 both serve function 2: the higher channel wins; a
// node input on the same function wins over both.
TEST(Lio1Mux, LastWriterWins) {
  Lio1Bench b;
  b.set(ch(3, "FUNCT_INT_OUT"), 2);
  b.set(ch(7, "FUNCT_INT_OUT"), 2);
  b.set(ch(3, "SIGNAL_OUT"), 1);
  b.set(ch(7, "SIGNAL_OUT"), 0);
  b.run_ms(40);
  EXPECT_EQ(b.get("BI_MUX.RESET_CONT.B_NAME"), 0);
  b.set(ch(7, "SIGNAL_OUT"), 1);
  b.run_ms(40);
  EXPECT_EQ(b.get("BI_MUX.RESET_CONT.B_NAME"), 1);
  b.set("KORV_OUTS.KO_BINS_FUN.LIST_4", 2);
  b.set("KORV_OUTS.KO_BINS.LIST_4", 0);
  b.run_ms(40);
  EXPECT_EQ(b.get("BI_MUX.RESET_CONT.B_NAME"), 0);
  // A channel on function 1 writes slot 1.
  b.set(ch(5, "FUNCT_INT_OUT"), 1);
  b.set(ch(5, "SIGNAL_OUT"), 1);
  b.run_ms(40);
  EXPECT_EQ(b.get(slot(1)), 1);
}

TEST(Lio1Mux, SelectorsOutOfRangeWriteNothing) {
  for (const int sel : {0, -1, 102}) {
    Lio1Bench b;
    b.set(ch(2, "FUNCT_INT_OUT"), sel);
    b.set(ch(2, "SIGNAL_OUT"), 1);
    b.set(ch(9, "FUNCT_INT_OUT"), sel);
    b.set(ch(9, "SIGNAL_OUT"), 0);
    b.run_passes(RateGroup::R160, 2);
    for (int f = 1; f <= 101; ++f) {
      EXPECT_EQ(b.get(slot(f)), f == 9 || external_trip(f) ? 1 : 0) << sel << " " << f;
      EXPECT_EQ(b.get("BI_MUX.BI_FUNC_USED.OUT_" + std::to_string(f)), f == 1 ? 1 : 0) << sel << " " << f;
    }
  }
}

// An unserved external trip reads its preset: 0 makes it a trip.
TEST(Lio1Mux, ExternalTripPresetZeroTrips) {
  Lio1Bench b;
  b.run_ms(20);
  EXPECT_EQ(b.get("BI_MUX.EXT_TRIP_4.B_NAME"), 1);
  b.set("BI_MUX.CONT_MUX.DFLT_35", 0);
  b.run_ms(20);
  EXPECT_EQ(b.get("BI_MUX.EXT_TRIP_4.B_NAME"), 0);
  // A channel on function 35 with its contact healthy overrides the preset.
  b.set(ch(12, "FUNCT_INT_OUT"), 35);
  b.set(ch(12, "SIGNAL_OUT"), 1);
  b.run_ms(20);
  EXPECT_EQ(b.get("BI_MUX.EXT_TRIP_4.B_NAME"), 1);
}

TEST(Lio1Mux, TagsCarryTheirSlots) {
  struct Case {
    const char* contact;
    const char* used;
    int function;
  };
  // Early, _R10_TASK_20 and _R10_TASK_21 tags, the clock sync contact, and the
  // crosswise used tags of functions 57 and 59.
  const Case cases[] = {{"UTL_BRKR_CONT", "UTL_BRKR_USED", 6}, {"AUX2_ENBL_CONT", "AUX2_ENBL_USED", 28},
                        {"EXH_PRES_SP_RAISE", "EXH_PRES_SP_RSE_USED", 73}, {"MAN_DMD_LWR", nullptr, 80},
                        {"TIME_SYNC", "TIME_SYNC_USED", 58}, {"RMT_KW_SP", "ISO_RMT_ENBL__USED", 57},
                        {"ISO_PID_RMT_ENBL", "RMT_KW_SP_USED", 59}, {"EXT_ALM_15", nullptr, 99}};
  for (const Case& c : cases) {
    Lio1Bench b;
    b.set(ch(6, "FUNCT_INT_OUT"), c.function);
    b.set(ch(6, "SIGNAL_OUT"), 1);
    b.run_passes(RateGroup::R160, 2);
    EXPECT_EQ(b.get(std::string("BI_MUX.") + c.contact + ".B_NAME"), 1) << c.contact;
    if (c.used) {
      EXPECT_EQ(b.get(std::string("BI_MUX.") + c.used + ".B_NAME"), 1) << c.used;
      b.set(ch(6, "FUNCT_INT_OUT"), 100);
      b.run_passes(RateGroup::R160);
      EXPECT_EQ(b.get(std::string("BI_MUX.") + c.used + ".B_NAME"), 0) << c.used;
    }
  }
}

TEST(Lio1Mux, ChannelUsedFlagsFollowTheirSelectors) {
  Lio1Bench b;
  b.set(ch(3, "IS_USED_OUT"), 1);
  b.set(ch(5, "IS_USED_OUT"), 0);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("BI_MUX.BI_03_USED.B_NAME"), 1);
  EXPECT_EQ(b.get("BI_MUX.BI_05_USED.B_NAME"), 0);
  // Channel 3 routed to slot 5, where channel 5 (written later) overwrites it.
  b.set("BI_MUX.BI_CHAN_USED.SEL_3", 5);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("BI_MUX.BI_03_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("BI_MUX.BI_05_USED.B_NAME"), 0);
  b.set(ch(5, "IS_USED_OUT"), 1);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("BI_MUX.BI_05_USED.B_NAME"), 1);
}

}  // namespace

namespace {

constexpr const char* kClock = "VANTAT92_IO.RTC.TOD";
constexpr const char* kPowerUp = "SHUTDOWNS.PWR_UP_OVRD.ONE_SHOT";
const TimerValue kOpen{1773143000, 250000};
const TimerValue kClose{1773143500, 750000};

std::string source(int k) { return std::string("BI_MUX.BI_TRIP_TS") + (k < 10 ? "0" : "") + std::to_string(k) + ".T_SW"; }

// Channel 5 on function 35 (external trip 4) with edges captured earlier.
struct TripBench : Lio1Bench {
  TripBench() {
    set("CNFG_BI.BI_05.FUNCT_INT_OUT", 35);
    set_timer("CNFG_BI.BI_05_VANTA.LO_TIME", kOpen);
    set_timer("CNFG_BI.BI_05_VANTA.HI_TIME", kClose);
  }
};

TEST(Lio1Trip, OpeningEdgeOfTheTripChannel) {
  TripBench b;
  b.run_passes(RateGroup::R160, 2);  // trip numbers through the 160-to-10 ms transfer
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("BI_MUX.BI_05_TRIP.I_MUX_N_1"), 4);
  EXPECT_EQ(b.timer(source(4)), kOpen);
  const TimerValue clock = b.timer(kClock);
  EXPECT_NE(clock, kOpen);
  EXPECT_EQ(b.timer(source(1)), TimerValue{});  // input 1 feeds trip 1: nothing captured
  for (int k = 2; k <= 15; ++k) {
    if (k != 4) {
      EXPECT_EQ(b.timer(source(k)), clock) << k;
    }
  }
  EXPECT_EQ(b.timer("BI_MUX.BI_TRIP_TS.OUT_16"), TimerValue{});
  // The clock runs on; the trip time stays.
  b.clock(kLio1Noon + 60, 0);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(4)), kOpen);
  EXPECT_EQ(b.timer(source(5)), (TimerValue{static_cast<std::int32_t>(kLio1Noon + 60), 0}));
}

TEST(Lio1Trip, InvertedChannelTakesTheClosingEdge) {
  TripBench b;
  b.set("CNFG_BI.BI_05.SIG_INVERTED", 1);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(4)), kClose);
  EXPECT_EQ(b.timer("BI_MUX.BI_05_TIME.T_SW"), kClose);
}

// A trip number outside 1 ... 16 writes nowhere; a function outside 1 ... 100
// keeps the last trip number; a function that is no trip goes to slot 16.
TEST(Lio1Trip, TripNumbersOutOfRangeGiveTheClockTime) {
  for (const int number : {0, 17}) {
    TripBench b;
    b.set("BI_MUX.BI_05_TRIP.IN_35", number);
    b.run_passes(RateGroup::R160, 2);
    b.run_passes(RateGroup::R10);
    EXPECT_EQ(b.timer(source(4)), b.timer(kClock)) << number;
    EXPECT_EQ(b.timer("BI_MUX.BI_TRIP_TS.OUT_16"), TimerValue{}) << number;
  }
  TripBench b;
  b.run_passes(RateGroup::R160);
  b.set("CNFG_BI.BI_05.FUNCT_INT_OUT", 101);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("BI_MUX.BI_05_TRIP.I_MUX_N_1"), 4);
  b.set("CNFG_BI.BI_05.FUNCT_INT_OUT", 2);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("BI_MUX.BI_05_TRIP.I_MUX_N_1"), 16);
  EXPECT_EQ(b.timer("BI_MUX.BI_TRIP_TS.OUT_16"), kOpen);
  EXPECT_EQ(b.timer(source(4)), b.timer(kClock));
}

// The external trips 11 to 15 (functions 89 to 93) carry their edge times too.
TEST(Lio1Trip, LaterExternalTripsAreRouted) {
  TripBench b;
  b.set("CNFG_BI.BI_05.FUNCT_INT_OUT", 90);
  b.set("CNFG_BI.BI_20.FUNCT_INT_OUT", 93);
  b.set_timer("CNFG_BI.BI_20_VANTA.LO_TIME", kClose);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(12)), kOpen);
  EXPECT_EQ(b.timer(source(15)), kClose);
}

// The time sources show the clock time during the power-up pulse and until the
// twelfth pass after it; input 1 always feeds trip 1.
TEST(Lio1Trip, PowerUpWindowEndsOnTheTwelfthPass) {
  TripBench b;
  b.set_timer("CNFG_BI.BI_01_VANTA.LO_TIME", kClose);
  b.set(kPowerUp, 1);
  b.run_passes(RateGroup::R160, 2);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.timer(source(1)), b.timer(kClock));
  EXPECT_EQ(b.timer(source(4)), b.timer(kClock));
  b.set(kPowerUp, 0);
  for (int pass = 1; pass <= 11; ++pass) {
    b.run_passes(RateGroup::R10);
    ASSERT_EQ(b.get("BI_MUX.PWR_UP_TS.DELAY"), 1) << pass;
    ASSERT_EQ(b.timer(source(4)), b.timer(kClock)) << pass;
  }
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("BI_MUX.PWR_UP_TS.DELAY"), 0);
  EXPECT_EQ(b.timer(source(4)), kOpen);
  EXPECT_EQ(b.timer(source(1)), kClose);
}

}  // namespace
