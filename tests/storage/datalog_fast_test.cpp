// The fast data log: the collecting step over the 17,700-line ring, and the
// prints of the frozen ring with step-thinned columns, read back by
// dlog_reader.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "datalog_fixture.h"
#include "executive/appmain.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "storage/datalog_fast.h"
#include "storage/datalog_start.h"

namespace {

using Lines = std::vector<std::string>;

class FastLogTest : public DataLogTest {
 protected:
  void SetUp() override {
    DataLogTest::SetUp();
    reset_fast_dlog_block();
    DATALOG_FAST_DLOG_17894_SAptr = ZTOS_GetMem(kFastDataLogBytes);
    ASSERT_NE(DATALOG_FAST_DLOG_17894_SAptr, nullptr);
    std::memset(DATALOG_FAST_DLOG_17894_SAptr, 0, FAST_DLOG_LINES * FAST_DLOG_COLUMNS * 4);
    DATALOG_FAST_DLOG_17894_NumLines = FAST_DLOG_LINES;
    DATALOG_FAST_DLOG_17894_LineLength = FAST_DLOG_COLUMNS;
    DATALOG_FAST_DLOG_17894_TLineOn = 0;
    DATALOG_FAST_DLOG_17894_Line = 0;
    DATALOG_FAST_DLOG_17894_LineOn = &DATALOG_FAST_DLOG_17894_TLineOn;
    // Column 0 (10 ms) and column 50 (160 ms) log the pass number, column 71
    // (boolean, 160 ms) whether it is odd.
    fast_dlog_sources[0] = reinterpret_cast<const std::uint32_t*>(&pass_value);
    fast_dlog_sources[50] = reinterpret_cast<const std::uint32_t*>(&pass_value);
    fast_dlog_sources[71] = reinterpret_cast<const std::uint32_t*>(&odd);
  }
  void TearDown() override {
    ZTOS_FreeMem(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
    DATALOG_FAST_DLOG_17894_SAptr = nullptr;
    DATALOG_FAST_DLOG_17894_LineOn = nullptr;
    reset_fast_dlog_block();
    DataLogTest::TearDown();
  }
  // Passes of the 10 ms group while collecting.
  void collect(int passes) {
    for (int i = 0; i < passes; ++i, ++pass) {
      pass_value = static_cast<float>(pass);
      odd = pass % 2;
      DATALOG_FAST_DLOG_17894_Collect();
    }
  }
  void start_and_collect(int passes) {
    *pins.EVENT_STRT = 1;
    collect(passes);
    *pins.EVENT_STRT = 0;
  }
  void stop(TimerValue at) {
    *pins.TOD = at;
    *pins.EVENT_STP = 1;
    DATALOG_FAST_DLOG_17894_Collect();
    *pins.EVENT_STP = 0;
  }
  void print(int file_number) {
    *pins.CNTATOI = file_number;
    *pins.PRINT = 0;
    DataLogFastPoll();
    *pins.PRINT = 1;
    DataLogFastPoll();
  }
  // The "var" line of a column and its first and last values.
  static std::string column(const Lines& out, int c, std::string* first = nullptr, std::string* last = nullptr) {
    int seen = -1;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i].rfind("var ", 0) != 0 || ++seen != c) continue;
      if (first && i + 1 < out.size() && out[i + 1].rfind("values ", 0) == 0) {
        const std::string& v = out[i + 1];
        *first = v.substr(7, v.find(' ', 7) - 7);
        if (last) *last = v.substr(v.rfind(' ') + 1);
      }
      return out[i];
    }
    return "";
  }

  FastDlogPins& pins = fast_dlog_pins;
  float pass_value = 0;
  std::int32_t odd = 0;
  int pass = 0;
};

TEST_F(FastLogTest, ColumnsAndCounts) {
  EXPECT_EQ(std::count_if(std::begin(fastDlogColumns), std::end(fastDlogColumns),
                          [](const FastDlogColumn& c) { return std::string(c.type) == "A4"; }),
            70);
  EXPECT_STREQ(fastDlogColumns[7].source, "CNFG_AI.AI_01.VALUE.A_NAME");
  EXPECT_STREQ(fastDlogColumns[55].name, "_ub149._C_FUNC");
  EXPECT_STREQ(fastDlogColumns[117].label, "Exhaust Control Enabled");
  const std::int32_t steps[] = {1, 2, 4, 8, 16};
  const std::uint32_t stopped[] = {1000, 500, 250, 125, 63};
  const std::uint32_t full[] = {17700, 8850, 4425, 2212, 1106};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fast_dlog_count(1000, steps[i]), stopped[i]);
    EXPECT_EQ(fast_dlog_count(17700, steps[i]), full[i]);
    EXPECT_EQ(fast_dlog_count(0, steps[i]), 0u);
  }
}

TEST_F(FastLogTest, StoppedAt1000Lines) {
  start_and_collect(1000);
  EXPECT_EQ(*pins.COLLECTING, 1);
  EXPECT_EQ(*pins.MAX_SEC, 177);
  stop({1700000100, 250000});
  EXPECT_EQ(*pins.COLLECTING, 0);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_TLineOn, 1000);
  print(2);
  EXPECT_EQ(*pins.PRINTING, 0);
  EXPECT_EQ(*pins.P_ERROR, 0);
  EXPECT_EQ(DLogLocationVal1, 1717960704u);
  EXPECT_FALSE(exists("DATALOG_FAST_DLOG2.tmp"));
  const Lines out = read_file("DATALOG_FAST_DLOG2.log");
  ASSERT_GT(out.size(), 3u);
  EXPECT_EQ(out[0], "block DATALOG_FAST_DLOG_17894");
  EXPECT_EQ(out[1], "time 1700000100 250000");
  EXPECT_EQ(out[2], "variables 118");
  EXPECT_NE(std::find(out.begin(), out.end(), "info Dynamic Configuration Name=<static configuration only>"),
            out.end());
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("info MIN", 0) == 0; }), 0);
  std::string first, last;
  EXPECT_EQ(column(out, 0, &first, &last), "var Speed|DATALOG_SLOW.SPEED|A4|10|1000|0");
  EXPECT_EQ(first + " " + last, "0 999");
  EXPECT_EQ(column(out, 7), "var AI01_Val|_ub9.VALUE|A4|20|500|0");
  EXPECT_EQ(column(out, 26), "var Speed_Setpt|SPD_CTRL.SPD_SETPT|A4|40|250|0");
  EXPECT_EQ(column(out, 33), "var CASC_PID|IFACE_OUT_CASC.CASC_PID|A4|80|125|0");
  EXPECT_EQ(column(out, 50, &first, &last), "var In_Control_Message|CONT_MESS.CNTRL_PARAMTR|A4|160|63|0");
  EXPECT_EQ(first + " " + last, "0 992");
  EXPECT_EQ(column(out, 71, &first, &last), "var Turbine Start|DATALOG_SLOW.TURB_START|b|160|63|0");
  EXPECT_EQ(first + " " + last, "0 0");
  EXPECT_EQ(column(out, 72, &first), "var Speed Raise Command Contact|BI_MUX.SPD_RAISE_CONT|b|10|1000|0");
}

TEST_F(FastLogTest, WrappedAndStoppedAtLine5) {
  start_and_collect(FAST_DLOG_LINES + 5);
  EXPECT_EQ(*pins.BUF_FULL, 1);
  stop({1700000200, 0});
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_TLineOn, 5);
  // The full ring needs 3,911,109 bytes on the drive.
  host::PlatformConfig config = host::platform_config();
  config.drive_free_bytes = 3911108;
  host::set_platform_config(config);
  print(1);
  EXPECT_EQ(*pins.P_ERROR, 1);
  EXPECT_EQ(events(), Lines{"3 ERROR:  Insufficient memory space for DATA_LOG print file"});
  EXPECT_FALSE(exists("DATALOG_FAST_DLOG1.tmp"));
  config.drive_free_bytes = 3911109;
  host::set_platform_config(config);
  print(1);
  EXPECT_EQ(*pins.P_ERROR, 0);
  const Lines out = read_file("DATALOG_FAST_DLOG1.log");
  std::string first, last;
  EXPECT_EQ(column(out, 0, &first, &last), "var Speed|DATALOG_SLOW.SPEED|A4|10|17700|0");
  EXPECT_EQ(first + " " + last, "5 17704");
  EXPECT_EQ(column(out, 7), "var AI01_Val|_ub9.VALUE|A4|20|8850|0");
  EXPECT_EQ(column(out, 26), "var Speed_Setpt|SPD_CTRL.SPD_SETPT|A4|40|4425|0");
  EXPECT_EQ(column(out, 33), "var CASC_PID|IFACE_OUT_CASC.CASC_PID|A4|80|2212|0");
  EXPECT_EQ(column(out, 50, &first), "var In_Control_Message|CONT_MESS.CNTRL_PARAMTR|A4|160|1106|0");
  EXPECT_EQ(first, "5");
  EXPECT_EQ(column(out, 71, &first), "var Turbine Start|DATALOG_SLOW.TURB_START|b|160|1106|0");
  EXPECT_EQ(first, "1");
}

TEST_F(FastLogTest, EmptyPrintBeforeAnyCollection) {
  print(0);
  const Lines out = read_file("DATALOG_FAST_DLOG1.log");
  EXPECT_EQ(out[1], "time 0 0");
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("values", 0) == 0; }), 0);
  EXPECT_EQ(column(out, 117), "var Exhaust Control Enabled|EXH_ENBL.ENABLED|b|80|0|0");
  // Without a ring nothing is collected and a print is empty too.
  void* block = DATALOG_FAST_DLOG_17894_SAptr;
  DATALOG_FAST_DLOG_17894_SAptr = nullptr;
  start_and_collect(3);
  EXPECT_EQ(*pins.COLLECTING, 0);
  print(7);
  EXPECT_EQ(column(read_file("DATALOG_FAST_DLOG5.log"), 0), "var Speed|DATALOG_SLOW.SPEED|A4|10|0|0");
  DATALOG_FAST_DLOG_17894_SAptr = block;
}

TEST_F(FastLogTest, StartStopAndPrintRequestsMeetTheirState) {
  // Start and stop in one pass: the stop wins, no line is written.
  *pins.EVENT_STRT = 1;
  *pins.EVENT_STP = 1;
  DATALOG_FAST_DLOG_17894_Collect();
  EXPECT_EQ(*pins.COLLECTING, 0);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 0);
  *pins.EVENT_STP = 0;
  collect(10);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 10);
  *pins.EVENT_STP = 1;
  collect(1);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Line, 10);
  EXPECT_EQ(*pins.COLLECTING, 0);
  *pins.EVENT_STP = 0;
  *pins.EVENT_STRT = 0;

  // A print request during a collection waits; PRINTING falls back.
  start_and_collect(4);
  print(1);
  EXPECT_FALSE(exists("DATALOG_FAST_DLOG1.log"));
  EXPECT_EQ(*pins.PRINTING, 0);
  stop({1, 0});
  DataLogFastPoll();
  EXPECT_TRUE(exists("DATALOG_FAST_DLOG1.log"));
  // A held request prints once.
  std::filesystem::remove(app("DATALOG_FAST_DLOG1.log"));
  DataLogFastPoll();
  EXPECT_FALSE(exists("DATALOG_FAST_DLOG1.log"));
  // While a print runs no collection starts.
  *pins.PRINTING = 1;
  start_and_collect(1);
  EXPECT_EQ(*pins.COLLECTING, 0);
  *pins.PRINTING = 0;
}

TEST_F(FastLogTest, StopPrintDuringTheHeaderKeepsTheOldFile) {
  write_bytes("DATALOG_FAST_DLOG3.log", "old");
  *pins.STOP_PRT = 1;
  print(3);
  EXPECT_EQ(events(), Lines{"3 ERROR:  Error writing DATA_LOG print header"});
  EXPECT_EQ(*pins.P_ERROR, 1);
  EXPECT_EQ(*pins.PRINTING, 0);
  EXPECT_EQ(DLogLocationVal1, 305406498u);
  EXPECT_FALSE(exists("DATALOG_FAST_DLOG3.tmp"));
  EXPECT_EQ(read_bytes("DATALOG_FAST_DLOG3.log"), "old");
}

// The fast log across starts in one process, as a service reset makes them:
// each start clears the application memory and runs the fast log's start-up
// steps, and the stop sequence ends its process and returns its ring while a
// collection runs.
class FastLogRestart : public DataLogTest {
 protected:
  void TearDown() override {
    ShutdownApplicationMemory();
    DATALOG_FAST_DLOG_17894_LineOn = nullptr;
    DataLogTest::TearDown();
  }
  void start_application() {
    init_blk_ram();
    init_saved_values();
    init_block_values();
    TakeFastDataLogMemory();
    StartFastDataLog();
    host::run_until_idle();
  }
  // Passes of the 10 ms group with the speed a given function of the pass.
  template <typename Speed> void passes(int n, Speed speed) {
    for (int i = 0; i < n; ++i) {
      slow_speed = speed(i);
      DATALOG_FAST_DLOG_17894_Collect();
    }
  }
  // The values of a column of the printed file.
  static std::vector<std::string> values(const Lines& out, int c) {
    int seen = -1;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      if (out[i].rfind("var ", 0) != 0 || ++seen != c) continue;
      std::vector<std::string> v;
      std::istringstream in(out[i + 1].substr(out[i + 1].rfind("values ", 0) == 0 ? 7 : out[i + 1].size()));
      for (std::string word; in >> word;) v.push_back(word);
      return v;
    }
    return {};
  }
  FastDlogPins& pins = fast_dlog_pins;
  float& first_out = datalog_app::cell<float>("SHUTDOWNS.SD_FRSTOUT.A_NAME");
};

// Each start's trip is in the file its stop prints: a 1 s start request, 4 s
// of a run at 3,000 rpm and more, a trip (first out 10) and 0.5 s of run-down,
// then the stop; after the print a new collection runs into the stop of the
// application.
TEST_F(FastLogRestart, FirstFileAfterARestartHoldsItsTrip) {
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    start_application();
    ASSERT_EQ(*pins.COLLECTING, 0);
    first_out = 0;
    *pins.EVENT_STRT = 1;
    passes(100, [](int) { return 0.0f; });
    *pins.EVENT_STRT = 0;
    EXPECT_EQ(*pins.COLLECTING, 1);
    passes(400, [](int i) { return 3000.0f + static_cast<float>(i); });
    first_out = 10;
    passes(50, [](int i) { return 3400.0f - 10.0f * static_cast<float>(i); });
    *pins.TOD = TimerValue{1700000000 + start, 0};
    *pins.EVENT_STP = 1;
    passes(200, [](int) { return 2000.0f; });  // the stop pulse writes no line
    *pins.EVENT_STP = 0;
    EXPECT_EQ(*pins.COLLECTING, 0);
    EXPECT_EQ(DATALOG_FAST_DLOG_17894_TLineOn, 550);

    // The log's process prints the ring into file 1 (its first poll comes
    // 1.1 s after its start).
    std::filesystem::remove(app("DATALOG_FAST_DLOG1.log"));
    *pins.PRINT = 1;
    host::advance_ticks(2 * 200);
    *pins.PRINT = 0;
    ASSERT_TRUE(exists("DATALOG_FAST_DLOG1.log"));
    const Lines out = read_file("DATALOG_FAST_DLOG1.log");
    ASSERT_GT(out.size(), 1u);
    EXPECT_EQ(out[1], "time " + std::to_string(1700000000 + start) + " 0");
    const std::vector<std::string> speed = values(out, 0), trip = values(out, 1);
    ASSERT_EQ(speed.size(), 550u);
    ASSERT_EQ(trip.size(), 550u);
    EXPECT_EQ(speed[0], "0");
    EXPECT_EQ(speed[499] + " " + trip[499], "3399 0") << "the last line before the trip";
    EXPECT_EQ(speed[500] + " " + trip[500], "3400 10") << "the trip";
    EXPECT_EQ(speed[549] + " " + trip[549], "2910 10") << "the last line";

    // A collection runs when the application is stopped.
    *pins.EVENT_STRT = 1;
    passes(300, [](int) { return 1500.0f; });
    *pins.EVENT_STRT = 0;
    ASSERT_EQ(*pins.COLLECTING, 1);
    ShutdownApplicationMemory();
    EXPECT_EQ(DATALOG_FAST_DLOG_17894_SAptr, nullptr);
    EXPECT_EQ(DATALOG_FAST_DLOG_17894pid, 0);
  }
}

}  // namespace
