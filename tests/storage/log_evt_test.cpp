// The event log: the line format, the queue with its lost entries, batches,
// roll-over to the backup, file faults, and producers in three rate-group tasks.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "host/kernel.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"
#include "storage/log_evt.h"
#include "storage_fixture.h"

namespace {

std::int32_t gate = 0;

class EventLogTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    LogEventLostEvents = 0;
    gate = ZTOS_CreateSemaphore("app_inited", 0, 1);
    storage_wait_app_inited = [] { ZTOS_WaitSemaphore(gate, -1); };
  }
  void TearDown() override {
    StorageTest::TearDown();
    storage_wait_app_inited = nullptr;
  }
  void start_monitor() {
    ASSERT_NE(ZTOS_CreateProcess(LogEventMonitor, 8192, 40, "LogEventMonitor", 0), 0);
    host::run_until_idle();
  }
  void open_gate() {
    ZTOS_SignalSemaphore(gate);
    host::run_until_idle();
  }
  static void queue(std::int32_t sec, std::uint32_t usec, const std::string& text) {
    const TimerValue t{sec, usec};
    SendEventlogEntry(&t, text.c_str());
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::string all = read_bytes(EVENT_LOG_FILE), line;
    for (char ch : all) {
      if (ch == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line.push_back(ch);
      }
    }
    return out;
  }
};

TEST_F(EventLogTest, LineFormatAndTheEventAsItWasWhenQueued) {
  start_monitor();
  TimerValue t{0, 123456};
  char text[40] = "Overspeed";
  SendEventlogEntry(&t, text);
  t = {0, 0};  // the list entry is reset before the writer runs
  std::strcpy(text, "Reset");
  queue(1643206374, 999999, "Trip relay open");
  SendEventlogEntry(nullptr, nullptr);
  open_gate();
  EXPECT_EQ(read_bytes(EVENT_LOG_FILE), "1970-Jan-01 00:00:00.123,Overspeed\n2022-Jan-26 14:12:54.999,Trip relay open\n");
  EXPECT_EQ(LogEventTail, LogEventHead);
  EXPECT_STREQ(ToMonthString(0), "???");
  EXPECT_STREQ(ToMonthString(13), "???");
  EXPECT_STREQ(ToMonthString(12), "Dec");
}

// A list event's text is longer than an application text: it is kept whole.
TEST_F(EventLogTest, ListEventTextKeptWhole) {
  start_monitor();
  queue(0, 0, "SHUTDOWNS.ANY.SEL_46,TRIP_046 Trip cmd from Display/Drummelin,,500");
  open_gate();
  EXPECT_EQ(read_bytes(EVENT_LOG_FILE),
            "1970-Jan-01 00:00:00.000,SHUTDOWNS.ANY.SEL_46,TRIP_046 Trip cmd from Display/Drummelin,,500\n");
}

TEST_F(EventLogTest, EntriesBeforeTheProcessAreLostAndFortyFiveGoInThreeBatches) {
  queue(0, 0, "too early");
  EXPECT_EQ(LogEventLostEvents, 1u);
  start_monitor();
  for (int i = 0; i < 45; ++i) queue(i, 0, "E" + std::to_string(i));
  open_gate();
  EXPECT_EQ(lines().size(), 20u);
  host::advance_ticks(2);
  EXPECT_EQ(lines().size(), 40u);
  host::advance_ticks(2);
  const std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), 46u);
  EXPECT_EQ(all[44], "1970-Jan-01 00:00:44.000,E44");
  EXPECT_EQ(all[45], "1 LATCH_AE events were not captured in \"ae_eventlog.csv\"");
  EXPECT_EQ(LogEventLostEvents, 0u);
}

// Three rate-group tasks queue 99 entries while the writer waits: nothing is
// lost; the 100th still fits, the 101st is lost and reported once the queue
// has drained. The csv module reads every line back.
TEST_F(EventLogTest, ThreeProducersQueueFullAndLostEventsLine) {
  start_monitor();
  const int priorities[3] = {11, 13, 14};
  for (int p = 0; p < 3; ++p) {
    const std::string name = "R" + std::to_string(p);
    host::task_spawn(name.c_str(), priorities[p], 0, 8192, [p] {
      for (int i = 0; i < 33; ++i) {
        queue(i, 0, "P" + std::to_string(p) + "-" + std::to_string(i));
        if (i % (p + 2) == 0) host::task_delay(1);
      }
    });
  }
  host::advance_ticks(40);
  EXPECT_EQ(LogEventLostEvents, 0u);
  queue(0, 0, "hundredth");
  queue(0, 0, "lost");
  EXPECT_EQ(LogEventLostEvents, 1u);
  open_gate();
  host::advance_ticks(20);

  int status = -1;
  const std::vector<std::string> rows = python("csv_reader.py", app(EVENT_LOG_FILE), &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(rows.size(), 102u);
  EXPECT_EQ(rows[0], "rows 101");
  EXPECT_EQ(rows[100], "1970-Jan-01 00:00:00.000|hundredth");
  EXPECT_EQ(rows[101], "1 LATCH_AE events were not captured in \"ae_eventlog.csv\"");
  int next[3] = {0, 0, 0};
  for (std::size_t r = 1; r < 100; ++r) {
    const std::string text = rows[r].substr(rows[r].find('|') + 1);
    const int p = text[1] - '0';
    ASSERT_TRUE(p >= 0 && p < 3) << rows[r];
    EXPECT_EQ(text, "P" + std::to_string(p) + "-" + std::to_string(next[p]++));
  }
  EXPECT_EQ(next[0] + next[1] + next[2], 99);
}

TEST_F(EventLogTest, RollsOverToTheBackupAtExactlyTheLimit) {
  start_monitor();
  open_gate();
  write_bytes(EVENT_LOG_FILE, std::string(500 * 1024 - 1, 'x'));
  write_bytes(EVENT_LOG_BACKUP, "older backup");
  queue(0, 0, "below");
  host::advance_ticks(2);
  EXPECT_EQ(read_bytes(EVENT_LOG_FILE).size(), 500u * 1024u - 1 + 31);
  EXPECT_EQ(read_bytes(EVENT_LOG_BACKUP), "older backup");

  write_bytes(EVENT_LOG_FILE, std::string(500 * 1024, 'x'));
  queue(0, 0, "at");
  host::advance_ticks(2);
  EXPECT_EQ(read_bytes(EVENT_LOG_BACKUP).size(), 500u * 1024u);
  EXPECT_EQ(read_bytes(EVENT_LOG_FILE), "1970-Jan-01 00:00:00.000,at\n");
}

TEST_F(EventLogTest, OpenFailureReportedOnceWriteFailureKeepsTheEntry) {
  start_monitor();
  open_gate();
  std::filesystem::create_directory(app(EVENT_LOG_FILE));
  queue(0, 0, "first");
  host::advance_ticks(2 + 400 * 3);
  EXPECT_EQ(events(), std::vector<std::string>{"6 Error opening \"ae_eventlog.csv\" file!"});

  std::filesystem::remove(app(EVENT_LOG_FILE));
  ASSERT_EQ(::symlink("/dev/full", app(EVENT_LOG_FILE).c_str()), 0);
  storage_clear_events();
  host::advance_ticks(400 * 2);
  EXPECT_EQ(events(), (std::vector<std::string>{"6 Error writing to \"ae_eventlog.csv\" file!",
                                                "6 Error writing to \"ae_eventlog.csv\" file!"}));
  EXPECT_NE(LogEventTail, LogEventHead);

  std::filesystem::remove(app(EVENT_LOG_FILE));
  host::advance_ticks(400);
  EXPECT_EQ(read_bytes(EVENT_LOG_FILE), "1970-Jan-01 00:00:00.000,first\n");
  EXPECT_EQ(LogEventTail, LogEventHead);
}

// A device that takes only so many bytes of a file: the process's file-size
// limit with its signal ignored, so that a write beyond it writes what fits
// and then fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = SIG_DFL;
};

// A batch of five lines (28 bytes each, a null slot among them) that the
// device cuts: the next batch, 2 s later, goes on from the first byte not
// written, so every line is in the file once and whole.
TEST_F(EventLogTest, AfterAFailedBatchTheNextGoesOnWhereTheDiskStopped) {
  struct Case {
    const char* what;
    const char* before;  // the file before the batch; none: a new file, whose lines the close writes out
    std::uint32_t taken;  // bytes of the batch the device takes
  } cases[] = {
      {"a write straight to the file fails half-way through the third line", "old line\n", 2 * 28 + 10},
      {"a write fails at the start of a line", "old line\n", 3 * 28},
      {"the close of a new file writes out half of the lines", nullptr, 2 * 28 + 10},
      {"the close of a new file writes out nothing", nullptr, 0},
  };
  start_monitor();
  open_gate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(app(EVENT_LOG_FILE));
    const std::string before = c.before ? c.before : "";
    if (c.before) write_bytes(EVENT_LOG_FILE, before);
    std::string all;
    storage_clear_events();
    {
      FileSizeLimit limit(before.size() + c.taken);
      for (int i = 0; i < 5; ++i) {
        queue(i, 0, "E" + std::to_string(i));
        all += "1970-Jan-01 00:00:0" + std::to_string(i) + ".000,E" + std::to_string(i) + "\n";
        if (i == 1) SendEventlogEntry(nullptr, nullptr);
      }
      host::advance_ticks(2);
    }
    EXPECT_EQ(events(), std::vector<std::string>{"6 Error writing to \"ae_eventlog.csv\" file!"});
    EXPECT_EQ(read_bytes(EVENT_LOG_FILE), before + all.substr(0, c.taken));
    EXPECT_NE(LogEventTail, LogEventHead);
    host::advance_ticks(400 + 2);
    EXPECT_EQ(read_bytes(EVENT_LOG_FILE), before + all);
    EXPECT_EQ(LogEventTail, LogEventHead);
    EXPECT_EQ(events().size(), 1u);
  }
}

}  // namespace
