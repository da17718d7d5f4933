// The data-log sheets on the manual clock: timer lengths in passes, the print
// counters and file numbers, the momentary commands, the stop trigger, the
// trend log's commissioning mode and status pins, and the fast log's ring
// driven by the sheets; the valve drivers' redundancy delay.
//
// The data-log sheets and the redundancy delay as linked: their order in each
// task function, their tunables and saved booleans, the pins the data-log
// processes write, and the exact stubs they still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "storage/storage_fixture.h"
#include "support/link_checks.h"
#include "tests/application/display/display.h"

namespace {

// Drives the two data-log sheets on a bench whose clock moves only when a test runs passes, then
// checks how those sheets are linked. The behaviour tests set or write pins, run passes and read
// the result pins. pass() runs one rate group alone, while run_passes() and seconds() let the
// groups run together, which a signal needs when it crosses from one group to another. Several
// tests first run past the start-up pulses, which would otherwise mix with the pulse being
// measured. The link tests look at the declarations, step order and stubs of the loaded
// application instead.
constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                    R160 = RateGroup::R160;

// ---- Timer lengths in passes of their rate group ----

struct TimerRow {
  RateGroup group;
  const char* input;  // set to 1 before the first pass (a service write where `write`)
  const char* output;
  // Passes are numbered from 1, which leaves 0 free to mean that the output never rose.
  int rises;  // first pass (from 1) with the output at 1
  // Bounded by the 1000 passes a row runs: rises + count - 1 is the last pass with the output on
  // when it comes as one block. AUTO.DELAY gives 352 + 50 - 1 = 401, the last pass of the PRINTED
  // pulse. NO_SD gives 352 + 649 - 1 = 1000, so it was still on at the end.
  int count;  // passes with the output at 1
  bool write = false;
};

TEST(Disp4Timers, PassCountsOfEachTimer) {
  // The counts are exact, so a timer that moves by a single pass fails its row. A pulse covers the
  // whole passes in its time plus one: 5 s at 40 ms is 125 + 1 = 126, and 1 s at 160 ms is 6 + 1 =
  // 7. The delays follow no single formula: 20 s is 500 passes of 40 ms and BRK_D rises on 501,
  // but it is 125 passes of 160 ms and STP_DLY rises on 127. Measure a new row rather than
  // deriving it.
  const TimerRow rows[] = {
      {R10, "DATALOG_FAST.DLOG.PRINTING", "DATALOG_FAST.PRINTED.ONE_SHOT", 1, 401},
      {R10, "DATALOG_SLOW.TREND_DLOG.PRINTING", "DATALOG_SLOW.PRINTED.ONE_SHOT", 1, 401},
      {R10, "DATALOG_FAST.DLOG.PRINTING", "DATALOG_FAST.PRT_DISPLY_FB.B_NAME", 1, 301},
      {R10, "DATALOG_SLOW.TREND_DLOG.PRINTING", "DATALOG_SLOW.PRT_DISPLY_FB.B_NAME", 1, 301},
      // From 3.5 s into the print pulse until it ends.
      {R10, "DATALOG_SLOW.TREND_DLOG.PRINTING", "DATALOG_SLOW.AUTO.DELAY", 352, 50},
      {R10, "SHUTDOWNS.NOT_SD.NOT", "DRVR_REDUN.NO_SD.DELAY", 352, 649},
      {R40, "DATALOG_FAST.PRINTED.ONE_SHOT", "DATALOG_FAST.PRT_DLY.DELAY", 89, 912},
      {R40, "DATALOG_SLOW.SD_OR_OPTI.IN_1", "DATALOG_SLOW.SD_OS.ONE_SHOT", 1, 51},
      {R40, "DATALOG_FAST.EVENT_STP.IN_3", "DATALOG_FAST.WRITE_OS.ONE_SHOT", 1, 126},
      {R40, "DATALOG_SLOW.EVENT_STP.IN_3", "DATALOG_SLOW.WRITE_OS.ONE_SHOT", 1, 126},
      // On 3 s after the 5 s pulse rises, off on the 26th pass after it fell.
      {R40, "DATALOG_FAST.EVENT_STP.IN_3", "DATALOG_FAST.WRITE_DLY.DELAY", 77, 75},
      {R40, "DATALOG_SLOW.EVENT_STP.IN_3", "DATALOG_SLOW.PRINT.OR", 77, 75},
      {R40, "BI_MUX.GEN_BRKR_CONT.B_NAME", "DATALOG_SLOW.BRK_D.DELAY", 501, 500},
      {R80, "DATALOG_FAST.DLOG_CMDS.IN_1", "DATALOG_FAST.DLOG_CMDS.OUT_1", 1, 13, true},
      {R80, "DATALOG_SLOW.DLOG_CMDS.IN_3", "DATALOG_SLOW.DLOG_CMDS.OUT_3", 1, 13, true},
      {R160, "DATALOG_SLOW.TURB_TRIP.B_NAME", "DATALOG_SLOW.STP_DLY.DELAY", 127, 874},
      {R160, "START.STARTED.LATCH", "DATALOG_SLOW.STRT_ONE.ONE_SHOT", 1, 7},
  };
  for (const TimerRow& r : rows) {
    SCOPED_TRACE(r.output);
    Disp4Bench b;
    b.pass(R160, 10);  // the start-up pulses are over
    // The row's own group runs twice with the input still at 0, so the 1 that follows reaches the
    // timer as a change and not as its starting state.
    b.pass(r.group, 2);
    if (r.write)
      b.write(r.input, 1);
    else
      b.set(r.input, 1);
    int rises = 0, count = 0;
    // The input stays at 1 through all 1000 passes. A one-shot that fired again on a held input
    // would therefore show up as a larger count.
    for (int pass = 1; pass <= 1000; ++pass) {
      b.pass(r.group);
      if (b.get(r.output) == 1) {
        // Only the first rise is kept; a second pulse would still be caught, because its passes
        // add to the count.
        if (rises == 0) rises = pass;
        ++count;
      }
    }
    EXPECT_EQ(rises, r.rises);
    EXPECT_EQ(count, r.count);
  }
}

TEST(Disp4Timers, TrendLogIsStoppedForOneSecondRightAfterStartUp) {
  Disp4Bench b;
  int count = 0;
  for (int pass = 0; pass < 20; ++pass) {
    b.pass(R160);
    // The comparison adds 1 for a pass with the pulse on and 0 otherwise. Twenty passes are 3.2 s,
    // well past the pulse, so its end is seen too.
    count += b.get("DATALOG_SLOW.RST_DLOG_ONE_SHOT.ONE_SHOT") == 1;
    if (pass < 2) {
      EXPECT_EQ(b.get("DATALOG_SLOW.RST_DLOG.T_FLIPFLOP"), pass == 0 ? 1 : 0);
    }
  }
  // Six passes of 160 ms cover only 0.96 s, so a one-second pulse needs the seventh and really
  // lasts 1.12 s.
  EXPECT_EQ(count, 7);
  // The stop request reaches the trend log's decisions for as long.
  Disp4Bench c;
  int stopped = 0;
  for (int pass = 0; pass < 75; ++pass) {
    // The pulse is made in the 160 ms group and EVENT_STP is decided in the 40 ms group, so both
    // have to run; pass(R40) alone would never raise the pulse.
    c.run_passes(R40);
    stopped += c.get("DATALOG_SLOW.EVENT_STP.OR") == 1;
  }
  // 1.12 s is 28 passes of 40 ms. The tolerance of 0.05 s admits 27 to 29, one pass either way for
  // the hand-over between the groups.
  EXPECT_NEAR(stopped * 0.04, 7 * 0.16, 0.05);
}

// ---- Momentary commands ----

TEST(Disp4Commands, AWrittenOneHoldsAboutOneSecondAWrittenZeroEndsItAtTheNextPass) {
  Disp4Bench b;
  b.pass(R80, 2);
  b.write("DATALOG_SLOW.DLOG_CMDS.IN_2", 1);
  // Thirteen passes of 80 ms are 1.04 s. The command is still on in the last of them and off in
  // the fourteenth.
  b.pass(R80, 13);
  EXPECT_EQ(b.get("DATALOG_SLOW.DLOG_CMDS.OUT_2"), 1);
  b.pass(R80);
  EXPECT_EQ(b.get("DATALOG_SLOW.DLOG_CMDS.OUT_2"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.DLOG_CMDS.IN_2"), 0);  // cleared for the next command

  b.write("DATALOG_FAST.DLOG_CMDS.IN_4", 1);
  b.pass(R80, 3);
  EXPECT_EQ(b.get("DATALOG_FAST.DLOG_CMDS.OUT_4"), 1);
  // Without this 0 the command would last until its thirteenth pass; with it the output falls in
  // the fourth.
  b.write("DATALOG_FAST.DLOG_CMDS.IN_4", 0);
  b.pass(R80);
  EXPECT_EQ(b.get("DATALOG_FAST.DLOG_CMDS.OUT_4"), 0);
}

TEST(Disp4Commands, StopPrintRequestsFromTheCommandOrTheHeldInput) {
  for (const char* sheet : {"DATALOG_FAST.", "DATALOG_SLOW."}) {
    Disp4Bench b;
    const std::string s = sheet;
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get(s + "STOP_PRT.OR"), 0);
    b.write(s + "DLOG_CMDS.IN_4", 1);
    // The command block runs in the 80 ms group and STOP_PRT in the 160 ms group, so one full 160
    // ms step carries the request across.
    b.run_passes(R160, 1);
    EXPECT_EQ(b.get(s + "STOP_PRT.OR"), 1) << sheet;
    // Two seconds outlast the 1.04 s command and leave time for the slower group to see it end.
    // The held input set next has no such pulse behind it.
    b.seconds(2);
    EXPECT_EQ(b.get(s + "STOP_PRT.OR"), 0) << sheet;
    b.set(s + "STOP_PRT.IN_1", 1);
    b.run_passes(R160, 1);
    EXPECT_EQ(b.get(s + "STOP_PRT.OR"), 1) << sheet;
  }
}

// ---- Print counters and file numbers ----

TEST(Disp4Counter, PrintsCountOneTwoThreeAndOnePassLaterOne) {
  for (const char* sheet : {"DATALOG_FAST.", "DATALOG_SLOW."}) {
    SCOPED_TRACE(sheet);
    Disp4Bench b;
    const std::string s = sheet;
    // The status pins sit under a different block name on each sheet, while the counter pins share
    // theirs.
    const std::string printing = s + (s == "DATALOG_FAST." ? "DLOG.PRINTING" : "TREND_DLOG.PRINTING");
    // Makes one print of a single 10 ms pass and returns the count read in that same pass.
    // PRINTING is cleared without running a pass, so the counter block has not yet seen the 0. A
    // caller that wants the next print counted must run a 10 ms pass in between.
    const auto print = [&] {
      b.set(printing, 1);
      b.pass(R10);
      const double counted = b.get(s + "COUNTER.COUNTER");
      b.set(printing, 0);
      return counted;
    };
    b.pass(R10);
    EXPECT_EQ(b.get(s + "COUNTER.COUNTER"), 1);
    // The counter runs in the 10 ms group and its integer copy, the file number, in the 20 ms
    // group, so the copy changes only when that group is run.
    b.pass(R20);
    EXPECT_EQ(b.get(s + "CNTATOI.OUT_1"), 1);
    EXPECT_EQ(print(), 2);
    b.pass(R10, 5);
    EXPECT_EQ(print(), 3);
    // The preset shows for one pass only; the 20 ms copy may catch it.
    EXPECT_EQ(b.get(s + "COUNTER.CMP_OUT"), 1);
    b.pass(R20);
    EXPECT_EQ(b.get(s + "CNTATOI.OUT_1"), 3);
    // The counter reached its preset of 3 in the pass before; this pass takes it back to 1 and
    // drops CMP_OUT. The order of the calls around it fixes which value the 20 ms copy picks up,
    // first 3 and then 1.
    b.pass(R10);
    EXPECT_EQ(b.get(s + "COUNTER.COUNTER"), 1);
    EXPECT_EQ(b.get(s + "COUNTER.CMP_OUT"), 0);
    b.pass(R20);
    EXPECT_EQ(b.get(s + "CNTATOI.OUT_1"), 1);
    b.pass(R160);
    // One above the file number of 1 that the 20 ms copy has just taken.
    EXPECT_EQ(b.get(s + "NEXT_INDEX.I_ADD"), 2);
    EXPECT_EQ(b.get(s + "NEXT_INDEX_DISP.I_NAME"), 2);
    // A lasting print counts once; a preset of 2 wraps after one print.
    b.set(s + "COUNTER.IN_1", 2);
    EXPECT_EQ(print(), 2);
    // No pass ran since print() cleared the pin, so to the counter the same print is still going
    // on. The three passes below take it from the preset of 2 back to 1 and hold it there. A pass
    // inserted before this line would turn it into a new print.
    b.set(printing, 1);
    b.pass(R10, 3);
    EXPECT_EQ(b.get(s + "COUNTER.COUNTER"), 1);
  }
}

TEST(Disp4Counter, FileNumberIsTheCounterTruncatedAndSaturated) {
  // The cases are a fraction, which is cut and not rounded, and one value beyond each end of the
  // 32-bit signed range. A plain C++ conversion of the last two would be undefined, so the limits
  // have to be applied first.
  const std::pair<double, double> cases[] = {{2.9, 2}, {3e9, 2147483647}, {-3e9, -2147483648.0}};
  for (const auto& [counter, number] : cases) {
    Disp4Bench b;
    b.set("DATALOG_FAST.COUNTER.COUNTER", counter);
    // Only the 20 ms group runs, so the counter block in the 10 ms group cannot replace the value
    // set by hand.
    b.pass(R20);
    EXPECT_EQ(b.get("DATALOG_FAST.CNTATOI.OUT_1"), number) << counter;
  }
}

// ---- Stop trigger and the decisions of both logs ----

TEST(Disp4Decisions, BreakerStopFollowsTheSelectedContactWhenEnabled) {
  Disp4Bench b;
  b.pass(R160, 10);
  b.set("BI_MUX.UTL_BRKR_CONT.B_NAME", 1);
  // 600 passes are 24 s, longer than the 20 s delay, so a selected contact would have shown by
  // now.
  b.pass(R40, 600);
  EXPECT_EQ(b.get("DATALOG_SLOW.BRK_D.DELAY"), 0);  // generator breaker selected
  b.set("DATALOG_SLOW.BRKR_SEL.CTRL", 1);
  b.pass(R40, 501);
  EXPECT_EQ(b.get("DATALOG_SLOW.BRK_D.DELAY"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.BRKR_STOP.AND"), 0);  // not enabled
  EXPECT_EQ(b.get("DATALOG_SLOW.SD_OS.ONE_SHOT"), 0);
  // BRK_D is already on, so enabling is the last missing condition. The one-shot and the fast
  // log's stop both follow in one pass because BRKR_STOP, SD_OR_OPTI, SD_OS and EVENT_STP run in
  // that order in one task.
  b.set("DATALOG_SLOW.BRKR_STOP.IN_2", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("DATALOG_SLOW.SD_OS.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("DATALOG_FAST.EVENT_STP.OR"), 1);
  // The pulse would otherwise last 51 passes; the reset ends it after the first.
  b.set("DATALOG_SLOW.SD_OS.RST", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("DATALOG_SLOW.SD_OS.ONE_SHOT"), 0);
}

TEST(Disp4Decisions, ShortStopStillWritesTheFile) {
  for (const char* sheet : {"DATALOG_FAST.", "DATALOG_SLOW."}) {
    SCOPED_TRACE(sheet);
    Disp4Bench b;
    const std::string s = sheet;
    b.pass(R160, 10);
    int first = -1, count = 0;
    for (int k = 0; k < 250; ++k) {
      // The stop is on for k = 0 to 12, since 12 * 0.04 = 0.48 s and 13 * 0.04 = 0.52 s. That is
      // far shorter than the 3 s before the print request, so the request must be carried by the 5
      // s write pulse and not by the stop itself.
      b.set(s + "EVENT_STP.IN_3", k * 0.04 < 0.5 ? 1 : 0);
      b.pass(R40);
      if (b.get(s + "PRINT.OR") == 1) {
        if (first < 0) first = k;
        ++count;
      }
    }
    EXPECT_EQ(b.get(s + "EVENT_STP.OR"), 0);
    // The request rises on pass 77, which is k = 76 here, or 3.04 s; it stays for 75 passes, or 3
    // s.
    EXPECT_NEAR(first * 0.04, 3, 0.05);  // 3 s after the stop ...
    EXPECT_NEAR(count * 0.04, 3, 0.1);   // ... until 6 s after it
  }
}

TEST(Disp4Decisions, NoFileWithoutUseFileButTheToolCommandStillPrints) {
  Disp4Bench b;
  b.pass(R160, 10);
  b.set("DATALOG_SLOW.USE_FILE.IN_2", 0);
  b.set("DATALOG_SLOW.EVENT_STP.IN_3", 1);
  // These 10 s cover passes 77 to 151, where the stop would have asked for a file had USE_FILE
  // been on. ASSERT ends the test at the first wrong pass.
  for (int k = 0; k < 250; ++k) {
    b.pass(R40);
    ASSERT_EQ(b.get("DATALOG_SLOW.PRINT.OR"), 0) << k;
  }
  b.write("DATALOG_SLOW.DLOG_CMDS.IN_3", 1);
  // Three 40 ms passes are 120 ms, enough for the 80 ms command block to run once and for PRINT to
  // read its output.
  b.run_passes(R40, 3);
  EXPECT_EQ(b.get("DATALOG_SLOW.PRINT.OR"), 1);
}

TEST(Disp4Decisions, StartSources) {
  // The fast log is also started by a print of the trend log, but the trend log only by a print of
  // its own.
  const char* fast[] = {"DATALOG_FAST.DLOG_CMDS.IN_1", "START.STARTED.LATCH", "DATALOG_FAST.EVENT_STRT.IN_3",
                        "DATALOG_SLOW.TREND_DLOG.PRINTING", "DATALOG_FAST.DLOG.PRINTING"};
  const char* slow[] = {"DATALOG_SLOW.DLOG_CMDS.IN_1", "START.STARTED.LATCH", "DATALOG_SLOW.EVENT_STRT.IN_3",
                        "DATALOG_SLOW.TREND_DLOG.PRINTING"};
  for (const auto& [log, sources] : {std::pair{"DATALOG_FAST.", std::vector<const char*>(std::begin(fast), std::end(fast))},
                                     std::pair{"DATALOG_SLOW.", std::vector<const char*>(std::begin(slow), std::end(slow))}})
    for (const char* src : sources) {
      SCOPED_TRACE(std::string(log) + " from " + src);
      Disp4Bench b;
      b.seconds(2);  // the start-up stop is over
      const std::string strt = std::string(log) + "EVENT_STRT.OR";
      // Command pins take a service write, as the display would give them; the other sources are
      // plain pins and are set directly.
      if (std::string(src).find("DLOG_CMDS") != std::string::npos)
        b.write(src, 1);
      else
        b.set(src, 1);
      // Read after each 40 ms pass, because some sources give only a short pulse that a single
      // look at the end could miss.
      bool started = false;
      for (int k = 0; k < 160 && !started; ++k) {  // up to 4 s: the restart comes 3.5 s into a print
        b.run_passes(R40);
        started = b.get(strt) == 1;
      }
      EXPECT_TRUE(started);
    }
  // Without the automatic restart a print starts nothing.
  Disp4Bench b;
  b.seconds(2);
  b.set("DATALOG_FAST.AUTO.IN_1", 0);
  b.set("DATALOG_FAST.DLOG.PRINTING", 1);
  // 160 passes are 6.4 s. The restart would come on pass 89 of the 40 ms group, about 3.6 s into
  // the print, so the loop runs well beyond it.
  for (int k = 0; k < 160; ++k) {
    b.run_passes(R40);
    ASSERT_EQ(b.get("DATALOG_FAST.EVENT_STRT.OR"), 0) << k;
  }
}

// ---- The trend log's 160 ms pieces ----

TEST(Disp4Trend, LoadLevelsWithHysteresisAndTheLoadUsed) {
  Disp4Bench b;
  b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 60);
  b.set("DATALOG_SLOW.LOAD_50.HYSTER", 2);
  // One pass is enough for a load to reach both level pins, because the selection, the compares
  // and the levels run in that order within one 160 ms task.
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.DRIVE_TYPE.A_SW"), 60);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_LEVEL1.B_NAME"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_LEVEL2.B_NAME"), 0);
  // Generator: the load in percent, kW when kW droop is used.
  b.set("CNFG_OPERATE.USE_GEN.B_NAME", 1);
  b.set("IFACE_OUT_SPEED.LSS_LOAD_PCT.A_NAME", 51);
  b.set("IFACE_OUT_SPEED.UNIT_KW_PCT.A_NAME", 80);
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.GEN_LOAD.A_SW"), 51);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_LEVEL1.B_NAME"), 1);  // 51 is in the band: unchanged
  // Both pins are needed, as KW_LOAD_USED is an AND. With it on, the generator load changes from
  // the 51 percent signal to the 80 percent kW signal, which also passes the 75 level.
  b.set("AI_MUX.KW_LOAD_USED.B_NAME", 1);
  b.set("CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1);
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.KW_LOAD_USED.AND"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.DRIVE_TYPE.A_SW"), 80);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_LEVEL2.B_NAME"), 1);
  // 49.5 is below the 50 level and clears it; exactly 50 then sets it again, with the compare
  // itself reading 0 for equal.
  b.set("IFACE_OUT_SPEED.UNIT_KW_PCT.A_NAME", 49.5);
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_LEVEL1.B_NAME"), 0);
  b.set("IFACE_OUT_SPEED.UNIT_KW_PCT.A_NAME", 50);  // equal counts as reached
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_50.A_COMPARE"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.LOAD_LEVEL1.B_NAME"), 1);
}

TEST(Disp4Trend, RemainingTimeCountsDownWhileCollecting) {
  Disp4Bench b;
  // The TREND_DLOG status pins are written from outside the sheet, so here the test plays the part
  // of the data-log process.
  b.set("DATALOG_SLOW.TREND_DLOG.MAX_SEC", 10);
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.DATATIME.A_NAME"), 10);
  EXPECT_EQ(b.get("DATALOG_SLOW.REMAINTIME.A_NAME"), 0);  // not collecting
  b.set("DATALOG_SLOW.TREND_DLOG.COLLECTING", 1);
  b.pass(R160);
  // Whole seconds, rounded down: 10 - 0.16 = 9.84 gives 9, and after 26 passes 10 - 4.16 = 5.84
  // gives 5. After 76 passes, 12.16 s, the result stays at 0 and does not go negative.
  EXPECT_EQ(b.get("DATALOG_SLOW.REMAINTIME.A_NAME"), 9);
  b.pass(R160, 25);  // 4.16 s
  EXPECT_EQ(b.get("DATALOG_SLOW.REMAINTIME.A_NAME"), 5);
  b.pass(R160, 50);
  EXPECT_EQ(b.get("DATALOG_SLOW.REMAINTIME.A_NAME"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.D_COLLECT.B_NAME"), 1);
  // Full while collecting: old data is overwritten.
  EXPECT_EQ(b.get("DATALOG_SLOW.D_BUFFOVRT.B_NAME"), 0);
  b.set("DATALOG_SLOW.TREND_DLOG.BUF_FULL", 1);
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.D_BUFFFULL.B_NAME"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.D_BUFFOVRT.B_NAME"), 1);
  b.set("DATALOG_SLOW.TREND_DLOG.COLLECTING", 0);
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.D_BUFFOVRT.B_NAME"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.REMAINTIME.A_NAME"), 0);
}

TEST(Disp4Trend, CommissioningModeRunsContinuouslyUntilItsTimeLimit) {
  Disp4Bench b;
  b.seconds(2);
  EXPECT_EQ(b.get("DATALOG_SLOW.CONTIN.B_SW"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.MININTVL.I_SW"), 1000);
  b.write("DATALOG_SLOW.DLOG_CMDS.IN_5", 1);
  // The command has to pass through the 80 ms group before the latch in the 160 ms group can see
  // it.
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("DATALOG_SLOW.COMMISH_MODE.LATCH"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.CONTIN.B_SW"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.CONTIN_NOT.NOT"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.MININTVL.I_SW"), 10);
  // Entering stops the trend log for 1 s and clears the timer the pass after.
  EXPECT_EQ(b.get("DATALOG_SLOW.RST_DLOG_ONE_SHOT.ONE_SHOT"), 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.RST_COMMISH_Z_OR.OR"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.DIS_COMMISH_TMR.OUT_1"), 0);
  // The reset must be over before the timer is measured, as it holds the timer at 0.
  b.seconds(2);
  EXPECT_EQ(b.get("DATALOG_SLOW.RST_COMMISH_Z_OR.OR"), 0);
  // The timer in hours and as a time value: about 18 s after the reset.
  b.pass(R160, 100);
  const double hours = b.get("DATALOG_SLOW.DIS_COMMISH_TMR.OUT_1");
  EXPECT_GT(hours, 16.0 / 3600);
  EXPECT_LT(hours, 20.0 / 3600);
  const TimerValue t = b.bench().get_timer("DATALOG_SLOW.DIS_COMMISH_TMR.ELAP_TIME");
  EXPECT_GE(t.sec, 16);
  EXPECT_LE(t.sec, 19);
  // At the limit (8 h) the mode ends by itself.
  b.set("DATALOG_SLOW.DIS_COMMISH_TMR.OUT_1", 7.9999f);
  // 0.0001 h is 0.36 s. Two passes add 0.32 s and stay below the limit; the third makes 0.48 s and
  // reaches it. The timer runs before the compare and the latch in its task, so the mode ends in
  // that same pass.
  b.pass(R160, 3);
  EXPECT_EQ(b.get("DATALOG_SLOW.COMMISH_MODE.LATCH"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.CONTIN.B_SW"), 0);
  EXPECT_EQ(b.get("DATALOG_SLOW.MININTVL.I_SW"), 1000);
  // The reset is the first step of its task, ahead of the latch, so it sees the end of the mode
  // only one pass later.
  b.pass(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.DIS_COMMISH_TMR.OUT_1"), 0);
  // Entering wins over leaving.
  b.write("DATALOG_SLOW.DLOG_CMDS.IN_5", 1);
  b.write("DATALOG_SLOW.DLOG_CMDS.IN_6", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("DATALOG_SLOW.COMMISH_MODE.LATCH"), 1);
  // Lets both momentary commands run out. While the enter command was still on, it would win over
  // the leave command written next.
  b.seconds(2);
  b.write("DATALOG_SLOW.DLOG_CMDS.IN_6", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("DATALOG_SLOW.COMMISH_MODE.LATCH"), 0);
}

TEST(Disp4Trend, CommissioningTimerCountsSecondsFromItsFraction) {
  Disp4Bench b;
  // Cleared up to the pass after the start-up stop pulse.
  int pass = 0;
  // Runs until the reset has gone. At least three passes are made, because the reset follows the
  // start-up pulse and an early pass may still read 0 before it begins. The pass that ends the
  // loop is already the first one the timer counts.
  do b.pass(R160);
  while (++pass < 3 || b.get("DATALOG_SLOW.RST_COMMISH_Z_OR.OR") == 1);
  ASSERT_LT(pass, 12);
  // Holds that first counted pass, 160000; the loop below adds six more for seven in all.
  std::vector<std::uint32_t> usec{b.bench().get_timer("DATALOG_SLOW.DIS_COMMISH_TMR.ELAP_TIME").usec};
  for (int k = 1; k < 7; ++k) {
    b.pass(R160);
    usec.push_back(b.bench().get_timer("DATALOG_SLOW.DIS_COMMISH_TMR.ELAP_TIME").usec);
  }
  // 0.16 s a pass; past one second the seconds step and the microseconds restart.
  EXPECT_EQ(usec, (std::vector<std::uint32_t>{160000, 320000, 480000, 640000, 800000, 960000, 0}));
  EXPECT_EQ(b.bench().get_timer("DATALOG_SLOW.DIS_COMMISH_TMR.ELAP_TIME").sec, 1);
  // The hours output counts all seven passes, 1.12 s, while the time value reads 1 s and 0
  // microseconds. The two therefore drift apart slowly, which is why the commissioning test allows
  // a range for each.
  EXPECT_FLOAT_EQ(static_cast<float>(b.get("DATALOG_SLOW.DIS_COMMISH_TMR.OUT_1")), 7 * (0.16f / 3600.0f));
  b.set("DATALOG_SLOW.DIS_COMMISH_TMR.ENBL", 0);
  b.pass(R160, 5);
  EXPECT_EQ(b.bench().get_timer("DATALOG_SLOW.DIS_COMMISH_TMR.ELAP_TIME").sec, 1);
}

TEST(Disp4Trend, CopiesForTheLogs) {
  Disp4Bench b;
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("MPU.TURB_SPD.A_NAME", 3600.5);
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 2800);
  b.set("START.STARTED.LATCH", 1);
  // TURB_TRIP and SPEED are copied in the 10 ms group and the other three in the 160 ms group, so
  // the groups must run together.
  b.run_passes(R160);
  EXPECT_EQ(b.get("DATALOG_SLOW.TURB_TRIP.B_NAME"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.SPEED.A_NAME"), 3600.5);
  EXPECT_EQ(b.get("DATALOG_SLOW.LEVEL1_SP.A_NAME"), 1000);
  EXPECT_EQ(b.get("DATALOG_SLOW.MIN_GOV.A_NAME"), 2800);
  EXPECT_EQ(b.get("DATALOG_SLOW.TURB_START.B_NAME"), 1);
}

// ---- The valve drivers' redundancy delay ----

TEST(Disp4Redundancy, RisesThreeAndAHalfSecondsAfterTheShutdownClearsAndDropsAtOnce) {
  Disp4Bench b;
  b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  // 3.5 s is 350 passes of 10 ms. The output is still 0 after 351 and rises on the 352nd, as in
  // the timer table.
  b.run_passes(R10, 351);
  EXPECT_EQ(b.get("DRVR_REDUN.NO_SD.DELAY"), 0);
  EXPECT_EQ(b.get("DRVR_REDUN.NO_SD.R_TIME"), 0);  // less than one whole second left
  b.run_passes(R10);
  EXPECT_EQ(b.get("DRVR_REDUN.NO_SD.DELAY"), 1);
  b.set("SHUTDOWNS.NOT_SD.NOT", 0);
  b.run_passes(R10);
  EXPECT_EQ(b.get("DRVR_REDUN.NO_SD.DELAY"), 0);
  b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  // The drop has discarded the time already waited: after 0.5 s the remaining time again reads 3
  // whole seconds.
  b.run_passes(R10, 50);
  EXPECT_EQ(b.get("DRVR_REDUN.NO_SD.R_TIME"), 3);
  // The new time acts on a delay that is already running; the wait in progress is not finished
  // first.
  b.set("DRVR_REDUN.NO_SD.DLY_TIME", 0);  // no delay: follows in the same pass
  b.run_passes(R10);
  EXPECT_EQ(b.get("DRVR_REDUN.NO_SD.DELAY"), 1);
}

}  // namespace

namespace {

// The declaration of pin `name`.
const PinDecl* pin_decl(const std::string& name) {
  // Gives null for an unknown name, so the callers assert on the result before reading through it.
  // The pointer refers to the loaded application, which therefore has to exist first.
  const auto it = loaded_app()->pins.find(name);
  return it == loaded_app()->pins.end() ? nullptr : it->second.second;
}

// Splits each line of the link listing at its tabs into task, index and step. The index is read
// only to get past it; the order of a task's steps is the order of the lines.
std::map<std::string, std::vector<std::string>> pass_order() {
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    listed[task].push_back(what);
  }
  return listed;
}

TEST(Disp4Link, TaskFunctionsRunTheStepsInTheirOrder) {
  Disp4Bench b;
  const std::string F = "DATALOG_FAST.", S = "DATALOG_SLOW.";
  // Compared as a whole, so an added, missing or moved step fails just as a wrong one does. Within
  // a task the order decides whether a step reads this pass's value or the last one's.
  const std::map<std::string, std::vector<std::string>> want = {
      // Copies first, the redundancy delay, the line, then counters and pulses.
      {"_R10_TASK_27",
       {S + "TURB_TRIP", S + "SPEED", "DRVR_REDUN.NO_SD", F + "DLOG", F + "COUNTER", S + "COUNTER", F + "PRINTED",
        F + "PRT_OS", F + "PRT_DISPLY_FB", S + "PRINTED", S + "PRT_OS", S + "PRT_DISPLY_FB", S + "AUTO"}},
      // The redundancy sheet's driver-shutdown piece.
      {"_R10_TASK_17", {"DRVR_REDUN.CAL_DRVRSB", "DRVR_REDUN.N_SD_DRVB"}},
      {"_R20_TASK_11", {F + "CNTATOI", S + "CNTATOI"}},
      // The stop trigger before the fast log's decisions that read it.
      {"_R40_TASK_10",
       {S + "BRKR_SEL", S + "BRK_D", S + "BRKR_STOP", S + "SD_OR_OPTI", S + "SD_OS", F + "PRT_DLY", F + "AUTO",
        F + "EVENT_STP", F + "SLOW_AUTOTRIG", F + "EVENT_STRT", F + "USE_FILE", F + "WRITE_OS"}},
      {"_R40_TASK_11",
       {F + "WRITE_DLY", F + "PRINT", S + "AUTO_STOP", S + "EVENT_STP", S + "EVENT_STRT", S + "USE_FILE",
        S + "WRITE_OS", S + "WRITE_DLY", S + "PRINT"}},
      {"_R80_TASK_20", {F + "DLOG_CMDS"}},
      {"_R80_TASK_21", {S + "DLOG_CMDS"}},
      {"_R160_TASK_71",
       {S + "KW_LOAD_USED", S + "GEN_LOAD", S + "DRIVE_TYPE", S + "LOAD_50", S + "LD_50_GTE", S + "LOAD_LEVEL1",
        S + "LOAD_75", S + "LD_75_GTE", S + "LOAD_LEVEL2", S + "LEVEL1_SP", S + "TURB_START", S + "MIN_GOV"}},
      {"_R160_TASK_73", {F + "NEXT_INDEX", F + "NEXT_INDEX_DISP", F + "STOP_PRT", S + "BUFF_OVRTE"}},
      {"_R160_TASK_77",
       {S + "RST_COMMISH_Z_OR", S + "DIS_COMMISH_TMR", S + "RST_COMMISH", S + "DISBLE_COMMISH", S + "COMMISH_MODE",
        S + "COMMISH_MODE_NOT", S + "CONTIN", S + "CONTIN_NOT", S + "MININTVL", S + "DATASEC", S + "DATATIME",
        S + "D_BUFFFULL", S + "D_BUFFOVRT", S + "D_COLLECT", S + "D_TRANSFER", S + "NEXT_INDEX",
        S + "NEXT_INDEX_DISP", S + "REMAINDLY", S + "REMAINA", S + "REMAINTIME"}},
      {"_R160_TASK_78", {S + "RST_DLOG", S + "RST_DLOG_ONE_SHOT", S + "STOP_PRT", S + "STP_DLY", S + "STRT_ONE"}},
  };
  EXPECT_EQ(pass_order(), want);
  // Every same-pass read follows its writer (the only warnings are the task
  // functions other sheets fill).
  for (const std::string& w : b.bench().report().warnings) EXPECT_EQ(w.find("pass order: _R"), 0u) << w;
}

struct TuneRow {
  const char* name;
  // The start value is compared at float precision, the two limits as doubles.
  double init, min, max;
};

TEST(Disp4Link, TunablesAndSavedBooleansHaveTheirValuesLimitsAndNames) {
  Disp4Bench b;
  const TuneRow reals[] = {
      {"DATALOG_FAST.COUNTER.IN_1", 3, 2, 5},           {"DATALOG_SLOW.COUNTER.IN_1", 3, 2, 5},
      {"DATALOG_FAST.PRT_OS.DLY_TIME", 3, 1, 10},       {"DATALOG_SLOW.PRT_OS.DLY_TIME", 3, 1, 10},
      {"DATALOG_SLOW.TREND_DLOG.REQ_SEC", 100000, 60, 1000000}, {"DATALOG_FAST.DLOG.P_DELAY", 10, 10, 30000},
      {"DATALOG_SLOW.BRK_D.DLY_TIME", 20, 1, 120},      {"DATALOG_SLOW.STP_DLY.DLY_TIME", 20, 1, 120},
      {"DATALOG_SLOW.RST_COMMISH.IN_2", 8, 2, 200},     {"DATALOG_SLOW.MININTVL.NO", 10, 10, 1000},
      {"DATALOG_SLOW.MININTVL.NC", 1000, 10, 1000},     {"DATALOG_SLOW.LOAD_50.IN_2", 50, 0, 110},
      {"DATALOG_SLOW.LOAD_50.HYSTER", 0, 0, 5},         {"DATALOG_SLOW.LOAD_75.IN_2", 75, 0, 110},
      {"DATALOG_SLOW.LOAD_75.HYSTER", 0, 0, 5},         {"DRVR_REDUN.NO_SD.DLY_TIME", 3.5, 0, 5},
  };
  for (const TuneRow& t : reals) {
    const PinDecl* pin = pin_decl(t.name);
    ASSERT_NE(pin, nullptr) << t.name;
    EXPECT_TRUE(pin->tunable && pin->saved) << t.name;
    // The limits are reached through extra, so it has to be there before they are read.
    ASSERT_TRUE(pin->extra) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->min, t.min) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->max, t.max) << t.name;
    EXPECT_FLOAT_EQ(b.get(t.name), static_cast<float>(t.init)) << t.name;
  }
  const std::pair<const char*, double> booleans[] = {
      {"DATALOG_FAST.DLOG.B_ENABLE", 1},       {"DATALOG_FAST.PRINTED.RST", 0},
      {"DATALOG_FAST.AUTO.IN_1", 1},           {"DATALOG_FAST.SLOW_AUTOTRIG.IN_2", 1},
      {"DATALOG_FAST.EVENT_STRT.IN_3", 0},     {"DATALOG_FAST.EVENT_STP.IN_3", 0},
      {"DATALOG_FAST.USE_FILE.IN_2", 1},       {"DATALOG_FAST.PRINT.IN_3", 0},
      {"DATALOG_FAST.STOP_PRT.IN_1", 0},       {"DATALOG_SLOW.TREND_DLOG.B_ENABLE", 1},
      {"DATALOG_SLOW.PRINTED.RST", 0},         {"DATALOG_SLOW.BRKR_SEL.CTRL", 0},
      {"DATALOG_SLOW.BRKR_STOP.IN_2", 0},      {"DATALOG_SLOW.SD_OR_OPTI.IN_1", 0},
      {"DATALOG_SLOW.SD_OS.RST", 0},           {"DATALOG_SLOW.AUTO_STOP.IN_3", 1},
      {"DATALOG_SLOW.EVENT_STRT.IN_3", 0},     {"DATALOG_SLOW.EVENT_STP.IN_3", 0},
      {"DATALOG_SLOW.USE_FILE.IN_2", 1},       {"DATALOG_SLOW.PRINT.IN_3", 0},
      {"DATALOG_SLOW.STOP_PRT.IN_1", 0},       {"DATALOG_SLOW.DIS_COMMISH_TMR.ENBL", 1},
      {"DATALOG_SLOW.CONTIN.NO", 1},           {"DATALOG_SLOW.CONTIN.NC", 0},
      {"DATALOG_SLOW.STRT_ONE.RST", 0},
  };
  for (const auto& [name, init] : booleans) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    EXPECT_TRUE(pin->tunable && pin->saved) << name;
    EXPECT_EQ(b.get(name), init) << name;
  }
  // The momentary commands: saved, 0, under the service names of the display.
  const std::pair<const char*, const char*> commands[] = {
      {"DATALOG_FAST.DLOG_CMDS.IN_1", "QT_DLOG_START"},      {"DATALOG_FAST.DLOG_CMDS.IN_2", "QT_DLOG_STOP"},
      {"DATALOG_FAST.DLOG_CMDS.IN_3", "QT_DLOG_PRINT"},      {"DATALOG_FAST.DLOG_CMDS.IN_4", "QT_DLOG_STOP_PRINT"},
      {"DATALOG_SLOW.DLOG_CMDS.IN_1", "QT_TLOG_START"},      {"DATALOG_SLOW.DLOG_CMDS.IN_2", "QT_TLOG_STOP"},
      {"DATALOG_SLOW.DLOG_CMDS.IN_3", "QT_TLOG_PRINT"},      {"DATALOG_SLOW.DLOG_CMDS.IN_4", "QT_TLOG_STOP_PRINT"},
      {"DATALOG_SLOW.DLOG_CMDS.IN_5", "QT_COMMISH_MODE"},    {"DATALOG_SLOW.DLOG_CMDS.IN_6", "QT_COMMISH_DIS"},
  };
  for (const auto& [name, item] : commands) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    // Besides being tunable and saved like the rows above, a command must be marked rederive.
    EXPECT_TRUE(pin->tunable && pin->saved && pin->rederive) << name;
    ASSERT_TRUE(pin->extra) << name;
    EXPECT_EQ(pin->extra->service.item, item) << name;
    EXPECT_EQ(b.get(name), 0) << name;
  }
  // Start values of the sheets.
  EXPECT_EQ(b.get("DATALOG_FAST.COUNTER.COUNTER"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.COUNTER.COUNTER"), 1);
}

// The data-log processes write the status pins: each is a named input written
// from outside, never a block's output, and the whole application links them
// to these sheets (no stub left for any pin the data logs use on them).
TEST(Disp4Link, TheDataLogsReadAndWriteThePinsOfTheseSheets) {
  // Links the whole application and not just the bench, since the pins used by the data logs can
  // only be matched when those are linked too.
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  for (const char* name :
       {"DATALOG_FAST.DLOG.COLLECTING", "DATALOG_FAST.DLOG.BUF_FULL", "DATALOG_FAST.DLOG.MAX_SEC",
        "DATALOG_FAST.DLOG.PRINTING", "DATALOG_FAST.DLOG.P_ERROR", "DATALOG_SLOW.TREND_DLOG.COLLECTING",
        "DATALOG_SLOW.TREND_DLOG.CONTINUING", "DATALOG_SLOW.TREND_DLOG.BUF_FULL", "DATALOG_SLOW.TREND_DLOG.ACTUAL_MEM",
        "DATALOG_SLOW.TREND_DLOG.MAX_SEC", "DATALOG_SLOW.TREND_DLOG.PRINTING", "DATALOG_SLOW.TREND_DLOG.P_ERROR",
        "DATALOG_SLOW.TREND_DLOG.CFG_ERROR", "DATALOG_SLOW.TREND_DLOG.CFG_ID", "DATALOG_SLOW.TREND_DLOG.BOOL_CNT",
        "DATALOG_SLOW.TREND_DLOG.ANALOG_CNT", "DATALOG_SLOW.TREND_DLOG.INT_CNT"}) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    EXPECT_EQ(pin->role, PinRole::Input) << name;
    EXPECT_TRUE(pin->named && pin->written_outside) << name;
    EXPECT_FALSE(pin->tunable) << name;
  }
  // rfind with position 0 tests the start of the name only: it returns 0 when the source begins
  // with the sheet's name.
  for (const StubCell& s : r.stubs) {
    EXPECT_NE(s.source.rfind("DATALOG_FAST.", 0), 0u) << s.source;
    EXPECT_NE(s.source.rfind("DATALOG_SLOW.", 0), 0u) << s.source;
  }
}

// The pins of sheets not built yet that these sheets read: exactly these.
TEST(Disp4Link, StubsAreExactlyThePinsOfSheetsNotBuiltYet) {
  Disp4Bench b(false, {.allow_stubs = true, .runtime_pins = false});
  std::set<std::string> stubs;
  // The set drops repeats, so a pin that several steps read is listed once.
  for (const StubCell& s : b.bench().report().stubs) stubs.insert(s.source);
  const std::set<std::string> want = {
      "SHUTDOWNS.ANY_SD.B_NAME",           "SHUTDOWNS.NOT_SD.NOT",           "MPU.TURB_SPD.A_NAME",
      "BI_MUX.UTL_BRKR_CONT.B_NAME",       "BI_MUX.GEN_BRKR_CONT.B_NAME",    "AI_MUX.KW_LOAD_USED.B_NAME",
      "CNFG_OPERATE.USE_GEN.B_NAME",       "CNFG_OPERATE.USE_KW_DROOP.B_NAME", "IFACE_OUT_SPEED.UNIT_KW_PCT.A_NAME",
      "IFACE_OUT_SPEED.LSS_LOAD_PCT.A_NAME", "IFACE_OUT_VLV.LSS_OUT.A_NAME", "IFACE_IN_SPEED.IDLE_1.A_NAME",
      "START.STARTED.LATCH",               "CNFG_SETPT.MIN_GOV.A_NAME",
      "CALMODE.CALMODE.B_NAME",            "DRVR_SCALE.SD_DRV.AND",  // the driver-shutdown piece
  };
  // Equality works both ways: a new outside read must be added to the list, and a pin has to be
  // removed from it once its own sheet is linked on this bench.
  EXPECT_EQ(stubs, want);
}

}  // namespace
