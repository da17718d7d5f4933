// The trend data log's sample buffers: the layout's sizing, the sampling
// cadence and contents, the time stamp, wrapping, the continuous halves, the
// refusal of a layout without room and the block's output pins.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datalog_fixture.h"

namespace {

class DataLogSampleTest : public DataLogTest {
 protected:
  void load(std::int32_t min_interval, std::int32_t req_sec = 100000, std::int32_t contin = 0) {
    // The static list is loaded first, then the pins are set, and the layout comes last because it
    // is worked out from both.
    LoadStaticDATA_LOG_M_Configuration();
    *trend_dlog_pins.MININTVL = min_interval;
    *trend_dlog_pins.REQ_SEC = req_sec;
    *trend_dlog_pins.CONTIN = contin;
    configure_Log_Dataspace();
  }
  // Just a request: collecting begins at the next frame that is a 160 ms boundary.
  void start() { TREND_DLOG.COLLECT_REQ = 1; }

  // Rows a segment holds so far.
  static long rows(int rate, int type) {
    // A boolean takes one byte in a sample buffer, a real or an integer four. After a wrap `Cur`
    // is back at `Begin`, so the count starts again from 0. The group must hold at least one
    // value, or the width is 0.
    const DataLogSegment& s = dataLogSegments[rate][type];
    const DataLogValueGroup& g = dataLogGroups[rate][type];
    const long width = (type == DL_BOOL ? 1 : 4) * (g.staticCount + g.dynamicCount);
    return (s.Cur - s.Begin) / width;
  }
};

struct SizingCase {
  std::int32_t min_interval, req_sec, contin;
  std::int32_t sample_ms;
  std::uint32_t per_cycle;
  std::int32_t cycles, max_sec;
};

TEST_F(DataLogSampleTest, LayoutSizing) {
  // The data space holds one cycle more than the count: 1256 * 4993 bytes plus 17536 fit into 6
  // MiB, and another cycle would not. The seconds agree with that extra cycle: 1256 * 160 ms is
  // 200.96 s, giving 200, and continuous mode gives half. A request for 60 s needs just 377
  // cycles, so memory is not the limit. An interval of 1000 becomes 1120, the next multiple of
  // 160.
  const SizingCase cases[] = {
      {10, 100000, 0, 10, 4993, 1255, 200},
      {10, 100000, 1, 10, 4993, 1255, 100},
      {10, 60, 0, 10, 4993, 377, 60},
      {1000, 100000, 0, 1120, 404, 15528, 17392},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.min_interval * 10 + c.contin);
    reset_datalog();
    load(c.min_interval, c.req_sec, c.contin);
    EXPECT_EQ(TREND_DLOG.SAMPLE_MS, c.sample_ms);
    EXPECT_EQ(numBytesPerCycle, c.per_cycle);
    EXPECT_EQ(DataLogMConfigureSpace, 17536u);
    EXPECT_EQ(DataLogNumCycles, c.cycles);
    EXPECT_EQ(DataLogMDataSpace, static_cast<std::uint32_t>(c.cycles + 1) * c.per_cycle);
    EXPECT_EQ(TREND_DLOG.HOLD_SEC, c.max_sec);
    EXPECT_EQ(*trend_dlog_pins.CONTINUING, c.contin);
    EXPECT_EQ(DataLogLayoutValid, 1);
    // The segments end inside the data-log memory.
    EXPECT_LE(dataLogSegments[DL_R160][DL_BOOL].End,
              static_cast<std::uint8_t*>(DATA_LOG_M_MEMORY_START) + DATA_LOG_M_MEMORY_SIZE);
    EXPECT_EQ(TREND_DLOG.REAL_TOTAL + TREND_DLOG.INT_TOTAL + TREND_DLOG.BOOL_TOTAL, 137);
  }
  EXPECT_TRUE(std::filesystem::is_directory(app("RamLog")));
  // Zero and negative requests give 10. One that falls between two possible intervals goes up: 11
  // becomes 20 and 161 becomes 320.
  const std::pair<std::int32_t, std::int32_t> intervals[] = {{-5, 10}, {0, 10}, {11, 20}, {160, 160}, {161, 320}};
  for (const auto& [requested, actual] : intervals) EXPECT_EQ(datalog_sample_ms(requested), actual) << requested;
}

TEST_F(DataLogSampleTest, GroupsSampleEveryIntervalFromTheFrameBoundary) {
  load(40);
  start();
  run_frames(3);
  // Collecting began at the boundary: every group took its first sample there.
  EXPECT_EQ(TREND_DLOG.COLLECT_ACT, 1);
  EXPECT_EQ(*trend_dlog_pins.COLLECTING, 1);
  EXPECT_EQ(rows(DL_R10, DL_REAL), 1);
  // Completes frames 0 to 15. At 40 ms the 10 ms group samples in frames 0, 4, 8 and 12, and the
  // 20 ms group in every second of its 8 calls. The 80 ms group is slower than the interval and
  // samples in frames 0 and 8.
  run_frames(13);
  EXPECT_EQ(rows(DL_R10, DL_REAL), 4);  // every fourth frame
  EXPECT_EQ(rows(DL_R20, DL_REAL), 4);
  EXPECT_EQ(rows(DL_R40, DL_INT), 4);
  EXPECT_EQ(rows(DL_R80, DL_BOOL), 2);  // every frame of its own
  EXPECT_EQ(rows(DL_R160, DL_BOOL), 1);
  EXPECT_EQ(ActualSampleRate(10), 40);
  EXPECT_EQ(ActualSampleRate(80), 80);
}

TEST_F(DataLogSampleTest, RowsHoldStaticThenDynamicValues) {
  LoadStaticDATA_LOG_M_Configuration();
  // The file is written after the static list is loaded and before the layout, which takes its two
  // variables in as the dynamic part of the rows.
  config(cfg_file("TEST.R10.REAL fast\nTEST.R10.BOOL flag\n"));
  *trend_dlog_pins.MININTVL = 10;
  configure_Log_Dataspace();
  pid_opti = 42.5f;
  r10_real = -1.25f;
  r10_bool = 1;
  start();
  run_frames(1);
  r10_bool = 0;
  run_frames(1);
  const DataLogSegment& reals = dataLogSegments[DL_R10][DL_REAL];
  float v = 0;
  // The R10 row has 52 static reals, with pid_opti at index 12, and then the one dynamic real at
  // index 52. A row is 53 * 4 = 212 bytes, so two frames move `Cur` on by 424.
  std::memcpy(&v, reals.Begin + 12 * 4, 4);
  EXPECT_EQ(v, 42.5f);
  std::memcpy(&v, reals.Begin + 52 * 4, 4);
  EXPECT_EQ(v, -1.25f);
  EXPECT_EQ(reals.Cur - reals.Begin, 2 * 53 * 4);
  const DataLogSegment& bools = dataLogSegments[DL_R10][DL_BOOL];
  // Booleans take a byte each: 39 static ones and then the dynamic one, 40 a row. The second
  // frame's value is therefore at 40 + 39.
  EXPECT_EQ(bools.Begin[39], 1);
  EXPECT_EQ(bools.Begin[40 + 39], 0);
  EXPECT_EQ(TREND_DLOG.REAL_TOTAL, 79 + 1);
  EXPECT_EQ(TREND_DLOG.BOOL_TOTAL, 48 + 1);
}

TEST_F(DataLogSampleTest, StartAndStopTimesOnWholeFiveMilliseconds) {
  load(10);
  *trend_dlog_pins.TOD = TimerValue{1000, 123456};
  start();
  run_frames(1);
  EXPECT_EQ(TREND_DLOG.LOG_TIME.sec, 1000);
  // Rounded down to a multiple of 5000 microseconds: 123456 gives 120000 and, at the stop, 987654
  // gives 985000.
  EXPECT_EQ(TREND_DLOG.LOG_TIME.usec, 120000u);
  run_frames(20);
  *trend_dlog_pins.TOD = TimerValue{1005, 987654};
  TREND_DLOG.COLLECT_REQ = 0;
  // Frames 0 to 20 have run, so these are 21 to 31. The stop request waits for frame 32, the next
  // boundary, and the stop time then replaces the start time.
  run_frames(11);
  EXPECT_EQ(TREND_DLOG.COLLECT_ACT, 1);  // not yet at the boundary
  EXPECT_EQ(TREND_DLOG.LOG_TIME.sec, 1000);
  run_frames(1);
  EXPECT_EQ(TREND_DLOG.COLLECT_ACT, 0);
  EXPECT_EQ(TREND_DLOG.LOG_TIME.sec, 1005);
  EXPECT_EQ(TREND_DLOG.LOG_TIME.usec, 985000u);
  const long held = rows(DL_R10, DL_REAL);
  run_frames(32);
  EXPECT_EQ(rows(DL_R10, DL_REAL), held);
}

TEST_F(DataLogSampleTest, OneShotBuffersWrapSilently) {
  data_log_memory(17536 + 11 * 4993);  // N = 10 cycles of 160 ms
  load(10);
  ASSERT_EQ(DataLogNumCycles, 10);
  start();
  EXPECT_EQ(percentDatalogBufferToPrint(), 0);
  run_frames(80);
  EXPECT_EQ(percentDatalogBufferToPrint(), 50);
  EXPECT_EQ(RequestDatalogPrintOnMFT, 0);
  run_frames(80);
  EXPECT_EQ(TREND_DLOG.WRAPPED, 1);
  EXPECT_EQ(rows(DL_R10, DL_REAL), 0);
  // The pins are refreshed at 160 ms boundaries, so BUF_FULL follows the wrap one frame later.
  run_frames(1);
  EXPECT_EQ(*trend_dlog_pins.BUF_FULL, 1);
  EXPECT_EQ(percentDatalogBufferToPrint(), 100);
  EXPECT_EQ(DatalogPrintRequested, 0);
}

TEST_F(DataLogSampleTest, ContinuousHalvesSwitchAtTheFrameBoundary) {
  data_log_memory(17536 + 11 * 4993);
  load(10, 100000, 1);
  ASSERT_EQ(DataLogNumCycles, 10);
  *trend_dlog_pins.TOD = TimerValue{2000, 7000};
  start();
  run_frames(80);  // five cycles: the middle is reached
  // Reaching the middle just sets a request. The switch of halves and DatalogPrintRequested follow
  // in frame 80, the next boundary.
  EXPECT_EQ(RequestDatalogPrintOnMFT, 1);
  EXPECT_EQ(DatalogPrintRequested, 0);
  EXPECT_EQ(ContinuousDatalogCollectSection, 1);
  EXPECT_EQ(percentDatalogBufferToPrint(), 50);
  run_frames(1);
  EXPECT_EQ(ContinuousDatalogPrintSection, 1);
  EXPECT_EQ(ContinuousDatalogCollectSection, 2);
  EXPECT_EQ(DatalogPrintRequested, 1);
  EXPECT_EQ(RequestDatalogPrintOnMFT, 0);
  // Cleared by hand, so that the next 1 can come only from the second switch.
  DatalogPrintRequested = 0;
  run_frames(79);  // ten cycles: the buffers wrap
  EXPECT_EQ(TREND_DLOG.WRAPPED, 1);
  EXPECT_EQ(RequestDatalogPrintOnMFT, 1);
  run_frames(1);
  EXPECT_EQ(ContinuousDatalogPrintSection, 2);
  EXPECT_EQ(ContinuousDatalogCollectSection, 1);
  EXPECT_EQ(DatalogPrintRequested, 1);
  EXPECT_EQ(percentDatalogBufferToPrint(), 50);
  // The time stamp: the start rounded to 5 ms, plus 160 ms per later boundary.
  EXPECT_EQ(TREND_DLOG.LOG_TIME.sec, 2001);
  // The start of 2000.007 s is rounded to 2000.005, and frame 160 is the tenth boundary after it:
  // 10 * 160 ms more gives 2001.605.
  EXPECT_EQ(TREND_DLOG.LOG_TIME.usec, 605000u);
  // Stopping ends continuous mode.
  TREND_DLOG.COLLECT_REQ = 0;
  run_frames(16);
  EXPECT_EQ(*trend_dlog_pins.CONTINUING, 0);
  EXPECT_EQ(TREND_DLOG.COLLECT_ACT, 0);
}

TEST_F(DataLogSampleTest, LayoutWithoutRoomIsRefused) {
  // The static list leaves no memory of its minimum size short of two cycles;
  // the figure is lowered after the load to show the check.
  struct Case {
    std::uint64_t partition;
    std::uint32_t size;  // 0: as taken
    bool refused;
  };
  // The layout needs room for the cycle count plus one, so two cycles of room give N = 1 and a
  // single byte less is refused. In the first case the partition is just the 5 MiB that is kept
  // free.
  const Case cases[] = {
      {5242880, 0, true},                      // no data-log memory
      {64u << 20, 17536 + 2 * 4993 - 1, true},  // room for one cycle only
      {64u << 20, 17536 + 2 * 4993, false},     // two cycles: N = 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    reset_datalog();
    storage_clear_events();
    host::console_reset();
    host::set_mem_partition_size(c.partition);
    LoadStaticDATA_LOG_M_Configuration();
    if (c.size) DATA_LOG_M_MEMORY_SIZE = c.size;
    *trend_dlog_pins.MININTVL = 10;
    configure_Log_Dataspace();
    // Collecting is requested even after a refusal, over two boundaries, to show that it does not
    // begin.
    start();
    run_frames(32);
    const std::vector<std::string> ev = events();
    const bool refusal = !ev.empty() && ev.back() == "6 FATAL ERROR: Not Enough RAM available for DATA_LOG_M samples";
    EXPECT_EQ(refusal, c.refused);
    EXPECT_EQ(DataLogLayoutValid, c.refused ? 0 : 1);
    EXPECT_EQ(TREND_DLOG.COLLECT_ACT, c.refused ? 0 : 1);
    EXPECT_EQ(*trend_dlog_pins.COLLECTING, c.refused ? 0 : 1);
    EXPECT_EQ(dataLogSegments[DL_R10][DL_REAL].Cur == nullptr, c.refused);
    if (c.refused) {
      ASSERT_FALSE(host::log_lines().empty());
      EXPECT_NE(host::log_lines().back().find("Not enough data-log memory"), std::string::npos);
      EXPECT_EQ(percentDatalogBufferToPrint(), 0);
    } else {
      EXPECT_EQ(DataLogNumCycles, 1);
      EXPECT_EQ(TREND_DLOG.WRAPPED, 1);
    }
  }
}

TEST_F(DataLogSampleTest, OutputPinsShowTheStateEvery160Ms) {
  load(10);
  TREND_DLOG.PRINT_FAIL = 1;
  DATALOG_SLOW_TREND_DLOGPrintFlag = 1;
  // The print flag turns PRINTING on for one update, which also clears the flag; PRINT_BUSY turns
  // the pin on without it.
  UpdateDataLogOutputValues();
  const TrendDlogPins& p = trend_dlog_pins;
  EXPECT_EQ(*p.PRINTING, 1);
  EXPECT_EQ(*p.P_ERROR, 1);
  EXPECT_EQ(*p.MAX_SEC, 200);
  EXPECT_EQ(*p.ACTUAL_MEM, 6);
  EXPECT_STREQ(p.CFG_ID->c, "<static configuration only>");
  EXPECT_EQ(*p.ANALOG_CNT, 79);
  EXPECT_EQ(*p.INT_CNT, 10);
  EXPECT_EQ(*p.BOOL_CNT, 48);
  EXPECT_EQ(DATALOG_SLOW_TREND_DLOGPrintFlag, 0);
  UpdateDataLogOutputValues();
  EXPECT_EQ(*p.PRINTING, 0);
  TREND_DLOG.PRINT_BUSY = 1;
  UpdateDataLogOutputValues();
  EXPECT_EQ(*p.PRINTING, 1);

  start();
  run_frames(1);
  // The refresh stops collecting at once, whereas clearing the request by itself takes effect at
  // the next boundary.
  TriggerDataLogRefresh();
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 0);
  EXPECT_EQ(TREND_DLOG.COLLECT_ACT, 0);
  // Disabled: nothing runs, every word keeps its value.
  *p.B_ENABLE = 0;
  start();
  run_frames(32);
  EXPECT_EQ(TREND_DLOG.COLLECT_ACT, 0);
}

TEST(DataLogTime, IncRealTimeCarriesIntoSeconds) {
  TimerValue t{10, 950000};
  IncRealTime(&t, 160);
  EXPECT_EQ(t.sec, 11);
  EXPECT_EQ(t.usec, 110000u);
  // 110000 + 2500000 microseconds is 2610000, so two whole seconds are carried in one call.
  IncRealTime(&t, 2500);
  EXPECT_EQ(t.sec, 13);
  EXPECT_EQ(t.usec, 610000u);
}

}  // namespace
