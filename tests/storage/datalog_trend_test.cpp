// The process "DATA_LOG_M": start and stop of a collection, one-shot prints
// on request, continuous halves, and the prints that fail or are abandoned.
// Every file written is read back by dlog_reader.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datalog_fixture.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/ztosproc.h"

namespace {

using Lines = std::vector<std::string>;

// The tests call the process's poll themselves, so each one fixes what the pins hold at a given
// poll, and run_frames moves the sampling on between polls. Only the last test runs the real
// process.
class DataLogMTest : public DataLogTest {
 protected:
  // The pin is back at 0 on return, but no poll has seen that 0 yet. A second request on the same
  // pin therefore needs a poll in between, or it looks like one held on.
  void poll_with(std::int32_t* pin, std::int32_t value) {
    *pin = value;
    DataLogMPoll();
    *pin = 0;
  }
  // Keep the blank at the end of "var ": the prefix "var" alone would also take the line
  // "variables 139" and put every count and index off by one.
  static Lines matching(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // Joins n copies with single blanks and none at the ends: "2.5" three times gives "2.5 2.5 2.5".
  static std::string repeat(const std::string& v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " " : "") + v;
    return out;
  }
  TrendDlogPins& pins = trend_dlog_pins;
};

TEST_F(DataLogMTest, OneShotCollectionPrintedOnRequest) {
  LoadStaticDATA_LOG_M_Configuration();
  config(cfg_file("[Revision] R2\nTEST.R10.REAL fast\nTEST.R10.BOOL flag\n"));
  *pins.MININTVL = 10;
  r10_real = 2.5f;
  r10_bool = 1;
  *pins.TOD = TimerValue{1700000000, 123456};
  poll_with(pins.EVENT_STRT, 1);
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 1);
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 1);
  run_frames(40);
  // A print request while collecting waits.
  *pins.PRINT = 1;
  DataLogMPoll();
  EXPECT_FALSE(exists("TREND_DLOG1.log"));
  *pins.PRINT = 0;
  *pins.TOD = TimerValue{1700000002, 987654};
  poll_with(pins.EVENT_STP, 1);
  // The stop comes after 40 frames, inside the third cycle of 16 frames (160 ms), and the
  // collection still runs to the end of that cycle. Hence 48 samples at 10 ms, 24 at 20 ms and 3
  // at 160 ms below.
  run_frames(9);  // to the boundary at frame 48
  ASSERT_EQ(TREND_DLOG.COLLECT_ACT, 0);

  *pins.CNTATOI = 9;
  *pins.PRINT = 1;
  DataLogMPoll();
  // The whole print runs inside one poll, so the busy word is down again as soon as the poll
  // returns.
  EXPECT_EQ(TREND_DLOG.PRINT_BUSY, 0);
  EXPECT_EQ(TREND_DLOG.PRINT_FAIL, 0);
  EXPECT_EQ(DATALOG_SLOW_TREND_DLOGPrintFlag, 1);
  EXPECT_FALSE(exists("TREND_DLOG5.tmp"));
  const Lines out = read_file("TREND_DLOG5.log");
  ASSERT_GT(out.size(), 3u);
  EXPECT_EQ(out[0], "block DATALOG_SLOW_TREND_DLOG");
  // The time is the one on the TOD pin since the stop, cut down to a multiple of 5000: 987654
  // gives 197 x 5000 = 985000, where rounding to the nearest would give 990000.
  EXPECT_EQ(out[1], "time 1700000002 985000");
  // 137 variables are there without a configuration file; the two TEST lines of this one make 139.
  EXPECT_EQ(out[2], "variables 139");
  EXPECT_EQ(matching(out, "var ").size(), 139u);
  EXPECT_EQ(matching(out, "info Dynamic"), Lines{"info Dynamic Configuration Name=R2"});
  EXPECT_EQ(matching(out, "info MIN"), Lines{"info MIN_INTVL=10 MS"});
  const Lines vars = matching(out, "var ");
  EXPECT_EQ(vars[0], "var Speed|DATALOG_SLOW.SPEED.A_NAME|A4|10|48|0");
  // The configured variables stand among the fixed ones of their rate, not at the end of the file.
  // In the lines checked here the last field is 1 for them and 0 for the others.
  EXPECT_EQ(vars[52], "var fast|TEST.R10.REAL|A4|10|48|1");
  EXPECT_EQ(vars[53], "var AI01_Val|CNFG_AI.AI_01.VALUE_OUT|A4|20|24|0");
  EXPECT_EQ(vars[80], "var First Out Shutdown|SHUTDOWNS.FIRST_OUT.I_NAME|I4|10|48|0");
  EXPECT_EQ(vars[138], "var Turbine Start|DATALOG_SLOW.TURB_START.B_NAME|b|160|3|0");
  const auto at = std::find(out.begin(), out.end(), "var fast|TEST.R10.REAL|A4|10|48|1");
  ASSERT_NE(at, out.end());
  // The values line follows directly on its variable's line. The input was held at 2.5 throughout,
  // so all 48 samples are equal.
  EXPECT_EQ(*(at + 1), "values " + repeat("2.5", 48));
  const auto flag = std::find(out.begin(), out.end(), "var flag|TEST.R10.BOOL|b|10|48|1");
  ASSERT_NE(flag, out.end());
  EXPECT_EQ(*(flag + 1), "values " + repeat("1", 48));

  // A request held on gives one file; it must fall and rise for the next.
  std::filesystem::remove(app("TREND_DLOG5.log"));
  DataLogMPoll();
  EXPECT_FALSE(exists("TREND_DLOG5.log"));
  *pins.PRINT = 0;
  DataLogMPoll();
  *pins.PRINT = 1;
  DataLogMPoll();
  EXPECT_TRUE(exists("TREND_DLOG5.log"));
}

TEST_F(DataLogMTest, FileNumberIsLimitedToOneToFive) {
  LoadStaticDATA_LOG_M_Configuration();
  const std::pair<std::int32_t, const char*> cases[] = {{0, "TREND_DLOG1.log"}, {3, "TREND_DLOG3.log"},
                                                        {9, "TREND_DLOG5.log"}, {-4, "TREND_DLOG1.log"}};
  for (const auto& [n, name] : cases) {
    // The cases 0 and -4 share a file name; without the removal the last case would pass on the
    // file of the first.
    std::filesystem::remove(app(name));
    *pins.CNTATOI = n;
    // Lets a poll see PRINT at 0 after the previous case, so that the next request counts as a new
    // rise.
    DataLogMPoll();
    poll_with(pins.PRINT, 1);
    EXPECT_TRUE(exists(name)) << n;
  }
  // Before any collection every record is empty.
  const Lines out = read_file("TREND_DLOG1.log");
  EXPECT_EQ(matching(out, "values").size(), 0u);
  EXPECT_EQ(matching(out, "var ").size(), 137u);
}

TEST_F(DataLogMTest, StartAndStopConditions) {
  LoadStaticDATA_LOG_M_Configuration();
  // Both at once: the stop wins, nothing starts.
  *pins.EVENT_STRT = 1;
  *pins.EVENT_STP = 1;
  DataLogMPoll();
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 0);
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 0);
  // Disabled: nothing starts.
  *pins.EVENT_STP = 0;
  *pins.B_ENABLE = 0;
  DataLogMPoll();
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 0);
  *pins.B_ENABLE = 1;
  // EVENT_STRT has stood at 1 since the first poll: the enable alone is enough to start, with no
  // new rise of the start pin.
  DataLogMPoll();
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 1);
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 1);
  *pins.EVENT_STRT = 0;
  // No frame has run since the start, so the stop withdraws the request at once instead of running
  // on to a cycle boundary.
  poll_with(pins.EVENT_STP, 1);
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 0);
  EXPECT_EQ(TREND_DLOG.START_REQ, 0);
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 0);
}

// A stop of the application during a print leaves the block's words as they
// were; the next start's load clears them, so its start request collects and
// its print request prints.
TEST_F(DataLogMTest, TheLoadOfANewStartForgetsACutOffPrint) {
  TREND_DLOG.PRINT_BUSY = 1;
  TREND_DLOG.EVENT_RUN = 1;
  TREND_DLOG.PRINT_FAIL = 1;
  LoadStaticDATA_LOG_M_Configuration();
  EXPECT_EQ(TREND_DLOG.PRINT_BUSY, 0);
  EXPECT_EQ(TREND_DLOG.PRINT_FAIL, 0);
  poll_with(pins.EVENT_STRT, 1);
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 1);
  poll_with(pins.EVENT_STP, 1);
  // No frames run in this test, so the collection is ended by hand; a print request would wait
  // while one is still on.
  TREND_DLOG.COLLECT_REQ = TREND_DLOG.COLLECT_ACT = 0;
  poll_with(pins.PRINT, 1);
  EXPECT_TRUE(exists("TREND_DLOG1.log"));
}

// The text in what also selects how the loop provokes the failure; event is the message without
// its level, and code is the value expected in DLogLocationVal1.
struct FailureCase {
  const char* what;
  const char* event;
  std::uint32_t code;
};

TEST_F(DataLogMTest, FailedPrintsKeepTheOldFile) {
  LoadStaticDATA_LOG_M_Configuration();
  configure_Log_Dataspace();  // the buffers need 17,536 bytes and more
  const FailureCase cases[] = {
      {"stop-print", "ERROR:  Error writing DATA_LOG_M print header", DLOG_FAIL_HEADER},
      {"no space", "ERROR:  Insufficient disk space for DATA_LOG_M print file", DLOG_FAIL_SPACE},
      {"rename", "ERROR:  Error completing DATA_LOG_M print file", 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    storage_clear_events();
    // Cleared for each case so that a code left by the one before cannot pass for this one; the
    // rename case expects it to stay 0.
    DLogLocationVal1 = 0;
    const std::string what = c.what;
    host::PlatformConfig config = host::platform_config();
    // The setting outlasts a round, so it is written every time: 0 bytes makes the space check
    // fail, -1 lets the print get past it.
    config.drive_free_bytes = what == "no space" ? 0 : -1;
    host::set_platform_config(config);
    *pins.STOP_PRT = what == "stop-print" ? 1 : 0;
    std::filesystem::remove_all(app("TREND_DLOG1.log"));
    if (what == "rename") {
      // A file cannot be renamed over a directory, so the print gets as far as its last step and
      // fails there.
      std::filesystem::create_directories(app("TREND_DLOG1.log/keep"));
    } else {
      write_bytes("TREND_DLOG1.log", "old");
    }
    poll_with(pins.PRINT, 0);
    poll_with(pins.PRINT, 1);
    EXPECT_EQ(events(), Lines{std::string("3 ") + c.event});
    EXPECT_EQ(TREND_DLOG.PRINT_FAIL, 1);
    EXPECT_EQ(TREND_DLOG.PRINT_BUSY, 0);
    EXPECT_EQ(DLogLocationVal1, c.code);
    EXPECT_FALSE(exists("TREND_DLOG1.tmp"));
    if (what == "rename")
      EXPECT_TRUE(std::filesystem::is_directory(app("TREND_DLOG1.log")));
    else
      EXPECT_EQ(read_bytes("TREND_DLOG1.log"), "old");
  }
  std::filesystem::remove_all(app("TREND_DLOG1.log"));
  *pins.STOP_PRT = 0;
  host::PlatformConfig config = host::platform_config();
  config.drive_free_bytes = -1;
  host::set_platform_config(config);
  poll_with(pins.PRINT, 0);
  // A failure does not stick: with the obstacles gone, the next request prints and clears
  // PRINT_FAIL.
  poll_with(pins.PRINT, 1);
  EXPECT_EQ(TREND_DLOG.PRINT_FAIL, 0);
  read_file("TREND_DLOG1.log");
}

TEST_F(DataLogMTest, ContinuousHalvesPrintedInTurn) {
  data_log_memory(17536 + 11 * 4993);  // N = 10 cycles of 160 ms
  LoadStaticDATA_LOG_M_Configuration();
  *pins.MININTVL = 10;
  *pins.CONTIN = 1;
  poll_with(pins.EVENT_STRT, 1);
  ASSERT_EQ(*pins.CONTINUING, 1);
  // Ten cycles make two halves of five, 800 ms each: 80 samples at 10 ms and 5 at 160 ms. Frame 81
  // is the first beyond the first half, which the next poll prints without any PRINT request.
  run_frames(81);
  DataLogMPoll();
  const Lines first = read_file("RamLog/TREND_DLOG_1.log");
  EXPECT_EQ(matching(first, "var ")[0], "var Speed|DATALOG_SLOW.SPEED.A_NAME|A4|10|80|0");
  EXPECT_EQ(matching(first, "var ").back(), "var Turbine Start|DATALOG_SLOW.TURB_START.B_NAME|b|160|5|0");
  run_frames(80);
  DataLogMPoll();
  const Lines second = read_file("RamLog/TREND_DLOG_2.log");
  EXPECT_EQ(matching(second, "var ")[0], "var Speed|DATALOG_SLOW.SPEED.A_NAME|A4|10|80|0");
  EXPECT_EQ(TREND_DLOG.PRINT_FAIL, 0);

  // A half whose print the samplers overtake is not completed.
  const std::string before = read_bytes("RamLog/TREND_DLOG_1.log");
  // This hook is called in the middle of a print. Raising the switch count there makes it look as
  // if the samplers had moved on to another half meanwhile.
  storage_port.target_name = [] {
    ++DataLogHalfSwitches;
    return "";
  };
  // The third half goes to the first file name again, so the abandoned print must leave the
  // earlier TREND_DLOG_1.log byte for byte as it was.
  run_frames(80);
  DataLogMPoll();
  EXPECT_EQ(TREND_DLOG.PRINT_FAIL, 1);
  EXPECT_EQ(events().back(), "3 ERROR:  Error writing DATA_LOG_M print header");
  EXPECT_EQ(read_bytes("RamLog/TREND_DLOG_1.log"), before);
  EXPECT_FALSE(exists("RamLog/TREND_DLOG_1.tmp"));
}

}  // namespace

namespace {

TEST_F(DataLogMTest, ProcessPollsAfterItsStartDelay) {
  LoadStaticDATA_LOG_M_Configuration();
  *trend_dlog_pins.EVENT_STRT = 1;
  // Here the process does the polling, so the start pin is simply left at 1 for it to find.
  const std::int32_t pid = ZTOS_CreateProcess(DATA_LOG_M, 8192, 42, "DATA_LOG_M", 0);
  ASSERT_NE(pid, 0);
  host::advance_ticks(200);  // the first second: waiting
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 0);
  // A tick is 5 ms: 100 ms are 20 ticks, and one more lets the poll take place.
  host::advance_ticks(21);  // the first 100 ms poll
  EXPECT_EQ(TREND_DLOG.EVENT_RUN, 1);
  EXPECT_EQ(TREND_DLOG.COLLECT_REQ, 1);
  ZTOS_KillProcess(pid);
  host::run_until_idle();
}

}  // namespace
