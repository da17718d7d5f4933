// The contact multiplexer and the function- and channel-used lists: presets,
// last writer wins, selectors out of range, the named tags.
#include <gtest/gtest.h>

#include <string>

#include "lio1_bench.h"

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
