// The event ring and the monitor that hands records to the platform's list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "executive/appmain.h"
#include "executive/send_evt.h"
#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "loader/platform_events.h"
#include "platform/app_running.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"
#include "support/recording_port.h"

namespace {

class Exec1Events : public ::testing::Test {
 protected:
  loader::PlatformEventList list;

  void SetUp() override {
    host::reset_all();
    record_exec_port();
    hAppEvent = 0;
    CurrentAppState = 0;
    InitAppEventRing();
  }
  void TearDown() override {
    host::reset_all();
    record_exec_port();
    hAppEvent = 0;
  }

  // Starts the monitor and lets it pass its start-up pause.
  void start_monitor() {
    ASSERT_NE(ZTOS_CreateProcess(AppEventMonitorProcess, 8192, 40, "AppEventMonitor", 0), 0);
    host::advance_ticks(101);
  }

  static std::string text_of(const AppEventRecord& r) { return std::string(r.text, strnlen(r.text, 80)); }

  std::vector<std::string> delivered() {
    std::vector<std::string> out;
    for (const auto& e : loader::read_event_list(list)) out.push_back(loader::format_platform_event(e));
    return out;
  }
};

TEST_F(Exec1Events, TextsAreCutTo80Characters) {
  const std::string t100(100, 'x');
  const std::string t80 = std::string(79, 'y') + "z";
  std::memset(EventSharedMem, '#', sizeof EventSharedMem);
  SendAppEvent(6, t100.c_str());
  SendAppState(9, t80.c_str());
  SendAppEvent(12, "");

  EXPECT_EQ(EventSharedMem[0].level, 6u);
  EXPECT_EQ(EventSharedMem[0].state, 2u);
  EXPECT_EQ(std::string(EventSharedMem[0].text, 80), t100.substr(0, 80));
  EXPECT_EQ(EventSharedMem[1].level, 2u);
  EXPECT_EQ(EventSharedMem[1].state, 9u);
  EXPECT_EQ(std::string(EventSharedMem[1].text, 80), t80);  // no terminator in the field
  EXPECT_EQ(EventSharedMem[2].text[0], '\0');
  EXPECT_EQ(EventSharedMem[3].text[0], '#');  // the next entry is untouched

  // The platform receives the same texts; its fields hold no older bytes.
  ASSERT_TRUE(loader::offer_event_list(list));
  std::memset(list.mem + 4, '#', 3 * loader::kEventRecordBytes);
  CurrentAppState = 8;
  start_monitor();
  EXPECT_EQ(delivered(), (std::vector<std::string>{"event 6: " + t100.substr(0, 80),
                                                   "state 9: " + t80, "event 12: "}));
  // Raw layout: big-endian state, level, text; the application state word.
  const unsigned char* rec1 = list.mem + 4 + loader::kEventRecordBytes;
  EXPECT_EQ(loader::list_be32(rec1), 9u);
  EXPECT_EQ(loader::list_be32(rec1 + 4), 2u);
  EXPECT_EQ(std::memcmp(rec1 + 8, t80.data(), 80), 0);
  EXPECT_EQ(list.mem[4 + 2 * loader::kEventRecordBytes + 8], 0);
  EXPECT_EQ(list.mem[4 + 2 * loader::kEventRecordBytes + 9], 0);
  EXPECT_EQ(loader::list_be32(list.mem + loader::kEventStateOffset), 8u);
  EXPECT_EQ(TailEvent, HeadEvent);
}

TEST_F(Exec1Events, BurstLargerThanTheRingDropsTheNewestAndCountsThem) {
  // No monitor yet: the ring keeps 59 records, refuses the rest.
  for (int i = 0; i < 100; ++i) {
    const std::string t = "burst " + std::to_string(i);
    EXPECT_EQ(SendAppEvent(3, t.c_str()), i < 59 ? 1 : 0) << i;
  }
  EXPECT_EQ(AppEventDrops, 41u);
  EXPECT_EQ(HeadEvent, 59);
  EXPECT_EQ(TailEvent, 0);

  // A platform that takes the records: the 59 kept go out in order.
  ASSERT_TRUE(loader::offer_event_list(list));
  ASSERT_NE(loader::start_event_reader(list, 30), 0);
  start_monitor();
  const auto lines = host::event_lines();
  ASSERT_EQ(lines.size(), 59u);
  EXPECT_EQ(lines.front(), "event 3: burst 0");
  EXPECT_EQ(lines.back(), "event 3: burst 58");
  EXPECT_EQ(AppEventEmpty(0), 1);

  // Entry 59 is followed by entry 0, appending and handing over.
  SendAppEvent(3, "wrap a");
  SendAppEvent(3, "wrap b");
  EXPECT_EQ(HeadEvent, 1);
  host::advance_ticks(1);
  EXPECT_EQ(TailEvent, 1);
  EXPECT_EQ(host::event_lines().back(), "event 3: wrap b");
  EXPECT_EQ(AppEventDrops, 41u);
}

TEST_F(Exec1Events, FullPlatformListDropsTheRecordAndTheRingAdvances) {
  ASSERT_TRUE(loader::offer_event_list(list));
  list.mem[3] = 20;  // 20 records not yet taken
  start_monitor();
  SendAppEvent(3, "lost");
  host::advance_ticks(1);
  EXPECT_EQ(loader::list_be32(list.mem), 20u);
  EXPECT_EQ(TailEvent, HeadEvent);
  int count = 0;
  bool waiting = false;
  ASSERT_TRUE(host::sem_info(list.event_word, &count, &waiting));
  EXPECT_EQ(count, 1);  // the platform is still told
}

TEST_F(Exec1Events, AppEventEmptyWakesTheMonitorOnlyWhenKicked) {
  EXPECT_EQ(AppEventEmpty(1), 1);
  EXPECT_EQ(ZTOS_SemaphoreCount(hAppEvent), 0);
  SendAppEvent(3, "pending");
  EXPECT_EQ(ZTOS_SemaphoreCount(hAppEvent), 1);
  EXPECT_EQ(AppEventEmpty(0), 0);
  EXPECT_EQ(ZTOS_SemaphoreCount(hAppEvent), 1);
  EXPECT_EQ(AppEventEmpty(1), 0);
  EXPECT_EQ(ZTOS_SemaphoreCount(hAppEvent), 2);
}

TEST_F(Exec1Events, FailedMutexWaitKeepsTheRecordAndRetriesWithoutANewAppend) {
  ASSERT_TRUE(loader::offer_event_list(list));
  const std::int32_t mutex = list.mutex_word;
  list.mutex_word = 999;  // not a semaphore: the wait fails
  start_monitor();
  SendAppEvent(6, "kept");
  host::advance_ticks(1);
  EXPECT_EQ(TailEvent, 0);
  EXPECT_EQ(loader::list_be32(list.mem), 0u);
  int count = 0;
  bool waiting = false;
  ASSERT_TRUE(host::sem_info(list.event_word, &count, &waiting));
  EXPECT_GE(count, 1);  // the platform's event is given after the failed wait

  list.mutex_word = mutex;
  host::advance_ticks(25);
  EXPECT_EQ(delivered(), (std::vector<std::string>{"event 6: kept"}));
  EXPECT_EQ(TailEvent, HeadEvent);
}

TEST_F(Exec1Events, MissingPlatformSymbolsEndTheMonitor) {
  host::sym_register("_hVxServiceMutex", &list.mutex_word);  // the other two are missing
  const std::int32_t pid = ZTOS_CreateProcess(AppEventMonitorProcess, 8192, 40, "AppEventMonitor", 0);
  host::run_until_idle();
  EXPECT_FALSE(host::task_exists(pid));
  EXPECT_EQ(host::console_text(),
            "Error finding Task Entry point\nAppEventMonitorProcess - GetMemorySymbols failed\n");
  EXPECT_EQ(SendAppEvent(3, "stays"), 1);
  EXPECT_EQ(AppEventEmpty(1), 0);
}

// A listener's report: whole on the console; as an event, whole while it fits
// the event's text, else its reason cut at a word boundary and marked, so that
// the outcome stays.
TEST_F(Exec1Events, ListenerReportsAreWholeOnTheConsoleAndFitTheEvent) {
  const std::string not_here = "Cannot assign requested address";
  const std::string long_reason(100, 'x');
  struct Case {
    const char* what;
    ListenOutcome outcome;
    std::string reason, console, event;
  };
  const Case cases[] = {
      {"Service port", ListenOutcome::listening, "", "Service port 24666 listening", "Service port 24666 listening"},
      {"Service port", ListenOutcome::held, not_here,
       "Service port 24666 cannot be bound (Cannot assign requested address): retrying",
       "Service port 24666 cannot be bound (Cannot assign requested address): retrying"},  // 78: it fits
      {"Modbus TCP port", ListenOutcome::held, not_here,
       "Modbus TCP port 24352 cannot be bound (Cannot assign requested address): retrying",
       "Modbus TCP port 24352 cannot be bound (Cannot assign requested...): retrying"},
      {"Modbus TCP port", ListenOutcome::refused, "Operation not permitted by the security policy",
       "Modbus TCP port 502 cannot be bound (Operation not permitted by the security policy): not retrying; " +
           std::string(kListenRefusedRemedy),
       "Modbus TCP port 502 cannot be bound (Operation not permitted...): not retrying"},
      {"Service port", ListenOutcome::held, long_reason,  // one word: cut within it
       "Service port 666 cannot be bound (" + long_reason + "): retrying",
       "Service port 666 cannot be bound (" + std::string(32, 'x') + "...): retrying"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    host::console_reset();
    const std::int32_t at = HeadEvent;
    const std::uint16_t port = static_cast<std::uint16_t>(std::stoi(c.console.substr(c.console.find("port ") + 5)));
    report_listener(kServiceListenerPending, c.what, port, c.outcome, c.reason.c_str());
    EXPECT_EQ(host::console_text(), c.console + "\n");
    ASSERT_EQ(HeadEvent, at + 1);
    EXPECT_EQ(EventSharedMem[at].level, c.outcome == ListenOutcome::listening ? 3u : 6u);
    EXPECT_EQ(text_of(EventSharedMem[at]), c.event);
    EXPECT_LE(c.event.size(), kAppEventTextBytes);
  }
  ListenersRefused = 0;
}

}  // namespace
