// The analog-input function multiplexer: clear values, the first inputs, the
// last writer, node channels on the value table only, selectors that write
// nothing, the channel-used map, and the named copies of unserved functions.
#include <gtest/gtest.h>

#include <string>

#include "lio2_bench.h"

namespace {

std::string out(const char* table, int f) { return std::string("AI_MUX.") + table + ".OUT_" + std::to_string(f); }

// Nothing configured (every function number 0): each table holds its clear
// value, slot 1 its first input, and the named copies follow.
TEST(Lio2Mux, ClearValuesAndFirstInputs) {
  Lio2Bench b;
  b.settle();
  for (int f = 1; f <= 40; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(b.get(out("AI_MUX", f)), 0.0);
    EXPECT_EQ(b.get(out("AI_PERCENT", f)), 0.0);
    EXPECT_EQ(b.get(out("AI_FLTS", f)), 0);
    EXPECT_EQ(b.get(out("AI_MAX", f)), f == 1 ? 20.0 : 0.0);
    EXPECT_EQ(b.get(out("AI_MIN", f)), f == 1 ? 4.0 : 0.0);
    EXPECT_EQ(b.get(out("AI_MULT", f)), f == 1 ? 20.0 : 1.0);
    EXPECT_EQ(b.get(out("QT_DECIMAL_DISP", f)), 1);
    EXPECT_EQ(b.text(out("AI_ENG_UNITS", f)), "");
    EXPECT_EQ(b.get(out("AI_FUNC_USED", f)), f == 1 ? 1 : 0);
  }
  // A function with no channel: value, range 0, multiplier 1, decimals 1,
  // no units, fault and used flags false.
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 0.0);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 0.0);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MODX.A_NAME"), 1.0);
  EXPECT_EQ(b.get("AI_MUX.INLET_DECIMALS.I_NAME"), 1);
  EXPECT_EQ(b.text("AI_MUX.INL_PR_UNITS.S_NAME"), "");
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.SPARE_40_USED.B_NAME"), 0);
}

// Two board channels on one function: the higher channel wins every table;
// a node channel on it wins the value slot only.
TEST(Lio2Mux, LastWriterWinsAndNodesFeedValuesOnly) {
  Lio2Bench b;
  for (int n : {3, 5}) {
    b.function(n, 12);
    b.set(lio2_ch(n, "VALUE.A_NAME"), 10 * n);
    b.set(lio2_ch(n, "PCT.A_NAME"), n);
    b.set(lio2_ch(n, "MAX.SAMP_TUNE"), 100 * n);
    b.set(lio2_ch(n, "MIN.SAMP_TUNE"), -n);
    b.set(lio2_ch(n, "MOD_MULT.A_NAME"), n * 0.5);
    b.set(lio2_ch(n, "QT_DECIMALS.I_NAME"), n);
    b.set_text(lio2_ch(n, "ENG_UNIT.S_NAME"), n == 3 ? "bar" : "psi");
  }
  b.set(lio2_ch(5, "CHNL_FLT.B_NAME"), 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 50);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_PCT.A_NAME"), 5);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 500);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MIN.A_NAME"), -5);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MODX.A_NAME"), 2.5);
  EXPECT_EQ(b.get("AI_MUX.INLET_DECIMALS.I_NAME"), 5);
  EXPECT_EQ(b.text("AI_MUX.INL_PR_UNITS.S_NAME"), "psi");
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_USED.B_NAME"), 1);

  // Node channel 9 (KO2_AIO.CNFG_AI_1) on the same function.
  b.node(9, 12, 77);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 77);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_PCT.A_NAME"), 5);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRESS_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 500);
  // Node channel 16 writes after node channel 9.
  b.node(16, 12, 88);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 88);

  // Channel 5 moves to function 13: slot 12 shows channel 3 again, 13 channel 5.
  b.node(9, 1, 0);
  b.node(16, 1, 0);
  b.function(5, 13);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES.A_NAME"), 30);
  EXPECT_EQ(b.get("AI_MUX.INLET_PRES_MAX.A_NAME"), 300);
  EXPECT_EQ(b.get("AI_MUX.IH_ACT1_FDBK.A_NAME"), 50);
  EXPECT_EQ(b.text("AI_MUX.IHA_ENG_UNITS.S_NAME"), "psi");
}

// A function served only by a node channel: its value only.
TEST(Lio2Mux, NodeOnlyFunction) {
  Lio2Bench b;
  b.node(2, 8, 42);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AUX_IN.A_NAME"), 42);
  EXPECT_EQ(b.get(out("AI_PERCENT", 8)), 0);
  EXPECT_EQ(b.get(out("AI_FLTS", 8)), 0);
  EXPECT_EQ(b.get(out("AI_MAX", 8)), 0);
  EXPECT_EQ(b.get(out("AI_FUNC_USED", 8)), 0);
  EXPECT_EQ(b.get(out("AI_MULT", 8)), 1.0);
}

// Selectors outside 1 ... 40 write nothing: vibration functions, 0, negative.
TEST(Lio2Mux, SelectorsOutsideTheSlotsWriteNothing) {
  for (const int f : {41, 45, 50, 0, -3}) {
    SCOPED_TRACE(f);
    Lio2Bench b;
    b.function(2, f);
    b.set(lio2_ch(2, "VALUE.A_NAME"), 5);
    b.set(lio2_ch(2, "MAX.SAMP_TUNE"), 5);
    b.set(lio2_ch(2, "CHNL_FLT.B_NAME"), 1);
    b.node(4, f, 6);
    b.settle();
    for (int s = 1; s <= 40; ++s) {
      EXPECT_EQ(b.get(out("AI_MUX", s)), 0.0) << s;
      EXPECT_EQ(b.get(out("AI_FLTS", s)), 0) << s;
      EXPECT_EQ(b.get(out("AI_MAX", s)), s == 1 ? 20.0 : 0.0) << s;
      EXPECT_EQ(b.get(out("AI_FUNC_USED", s)), s == 1 ? 1 : 0) << s;
    }
  }
}

// The first inputs: a channel on the slot writes after them; a first selector
// of 0 or 41 drops the constant; slot 1 takes the last channel on function 1.
TEST(Lio2Mux, FirstInputSelectors) {
  Lio2Bench b;
  b.set("AI_MUX.AI_MULT.SEL_1", 12);
  b.set("AI_MUX.AI_MIN.SEL_1", 12);
  b.set("AI_MUX.AI_MAX.SEL_1", 12);
  b.settle();
  EXPECT_EQ(b.get(out("AI_MULT", 12)), 20.0);
  EXPECT_EQ(b.get(out("AI_MIN", 12)), 4.0);
  EXPECT_EQ(b.get(out("AI_MAX", 12)), 20.0);
  EXPECT_EQ(b.get(out("AI_MULT", 1)), 1.0);
  b.function(6, 12);
  b.set(lio2_ch(6, "MOD_MULT.A_NAME"), 0.1);
  b.set(lio2_ch(6, "MAX.SAMP_TUNE"), 250);
  b.settle();
  EXPECT_FLOAT_EQ(b.get(out("AI_MULT", 12)), 0.1);
  EXPECT_EQ(b.get(out("AI_MAX", 12)), 250);
  EXPECT_EQ(b.get(out("AI_MIN", 12)), 0.0);

  for (const int sel : {0, 41}) {
    b.set("AI_MUX.AI_MAX.SEL_1", sel);
    b.settle();
    for (int s = 1; s <= 40; ++s) EXPECT_NE(b.get(out("AI_MAX", s)), 20.0) << sel << " " << s;
  }

  // Every board channel on function 1: slot 1 holds channel 8's data.
  for (int n = 1; n <= 8; ++n) {
    b.function(n, 1);
    b.set(lio2_ch(n, "MAX.SAMP_TUNE"), n);
  }
  b.set("AI_MUX.AI_MAX.SEL_1", 1);
  b.settle();
  EXPECT_EQ(b.get(out("AI_MAX", 1)), 8);
  EXPECT_EQ(b.get(out("AI_FUNC_USED", 1)), 1);
  for (int s = 2; s <= 40; ++s) EXPECT_EQ(b.get(out("AI_FUNC_USED", s)), 0) << s;
}

// The channel-used map: selector k names the output of channel k's flag.
TEST(Lio2Mux, ChannelUsedMap) {
  Lio2Bench b;
  for (int n = 1; n <= 8; ++n) b.set(lio2_ch(n, "CH_ENABL.B_NAME"), n % 2);  // odd channels used
  b.settle();
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(b.get("AI_MUX.AI_" + lio2_nn(n) + "_USED.B_NAME"), n % 2) << n;
  // Channel 3's flag into output 5, where channel 5 writes after it.
  b.set(lio2_ch(5, "CH_ENABL.B_NAME"), 0);
  b.set("AI_MUX.AI_CHAN_USED.SEL_3", 5);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AI_03_USED.B_NAME"), 0);
  EXPECT_EQ(b.get("AI_MUX.AI_05_USED.B_NAME"), 0);
  // Channel 2's flag into output 1 after channel 1's.
  b.set("AI_MUX.AI_CHAN_USED.SEL_3", 3);
  b.set(lio2_ch(2, "CH_ENABL.B_NAME"), 1);
  b.set(lio2_ch(1, "CH_ENABL.B_NAME"), 0);
  b.set("AI_MUX.AI_CHAN_USED.SEL_2", 1);
  b.settle();
  EXPECT_EQ(b.get("AI_MUX.AI_01_USED.B_NAME"), 1);
  EXPECT_EQ(b.get("AI_MUX.AI_02_USED.B_NAME"), 0);
}

}  // namespace
