// The housekeeping process, one 400 ms cycle at a time in manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/housekeeping.h"
#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "host/rtc.h"
#include "platform/TimeSupport.h"
#include "platform/app_running.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"
#include "support/recording_port.h"

namespace {

class Exec1Housekeeping : public ::testing::Test {
 protected:
  // Starts at -1, which is neither permissive value, so a published 0 or 1 is visible.
  std::int32_t platform_permissive = -1;

  void SetUp() override {
    host::reset_all();
    host::rtc_reset();
    record_exec_port();
    ApplicationRunning = 1;
    SYS_INFO_STOP_PER = 1;
    SYS_INFO_UPDATE_EE = 0;
    SYS_INFO_LOCK_IO = 0;
    TWCommandUpdateEE = 0;
    I2C_ClockNeedsUpdated = 0;
    // Set to 1 so that a test can see the start-up part of ttytask clear them.
    SYS_INFO_PS1_FLT = SYS_INFO_FAN_FLT = SYS_INFO_PS2_FLT = 1;
  }
  void TearDown() override {
    host::reset_all();
    record_exec_port();
    ApplicationRunning = 0;
    app_inited = 0;
  }

  // Starts "ttytask" behind an opened gate and runs it up to its first cycle.
  void start(bool with_platform_variable = true) {
    // Registered before the process exists, so the name can be found whenever ttytask looks it up.
    if (with_platform_variable) host::sym_register("ApplicationShutdownPermissive", &platform_permissive);
    app_inited = ZTOS_CreateSemaphore("app_inited", 0, 500);
    ASSERT_NE(ZTOS_CreateProcess([](std::intptr_t) { ttytask(); }, 8192, 40, "ttytask", 0), 0);
    // Lets the new process run until it waits at the gate; only then does the flush have a task to
    // release.
    host::run_until_idle();
    ZTOS_FlushSemaphore(app_inited);
    host::run_until_idle();
    host::advance_ticks(800);  // the 4 s pause; the first cycle is 400 ms later
  }
  // 800 ticks are 4 s, so a tick is 5 ms and 80 ticks make one 400 ms cycle.
  static void cycle() { host::advance_ticks(80); }

  static int calls(const std::string& name) {
    const auto c = recorded_calls();
    return static_cast<int>(std::count(c.begin(), c.end(), name));
  }
};

TEST_F(Exec1Housekeeping, PublishesTheStopPermissiveOnChange) {
  start();
  // Still before the first cycle, so the three words were cleared during start-up and not by the
  // loop.
  EXPECT_EQ(SYS_INFO_PS1_FLT + SYS_INFO_FAN_FLT + SYS_INFO_PS2_FLT, 0);
  cycle();
  EXPECT_EQ(platform_permissive, 1);
  EXPECT_EQ(ttyStatus, 6);
  EXPECT_EQ(recorded_count("CheckTTYControlPrams"), 1);

  // The 7 is a marker: if a cycle published the unchanged permissive again, it would turn back
  // into 1.
  platform_permissive = 7;  // not written again while the permissive stays
  cycle();
  cycle();
  EXPECT_EQ(platform_permissive, 7);
  SYS_INFO_STOP_PER = 0;
  cycle();
  EXPECT_EQ(platform_permissive, 0);
  // One call per cycle: the first, the two unchanged ones and the one that published 0.
  EXPECT_EQ(recorded_count("CheckTTYControlPrams"), 4);
}

TEST_F(Exec1Housekeeping, NotRunningAlwaysPermitsTheStop) {
  ApplicationRunning = 0;
  SYS_INFO_STOP_PER = 0;
  start();
  for (int i = 0; i < 3; ++i) {
    // The marker is put back before each cycle, so finding 1 every time shows a write per cycle,
    // not only on change, even with the stop permissive at 0.
    platform_permissive = 5;
    cycle();
    EXPECT_EQ(platform_permissive, 1) << i;
  }
}

TEST_F(Exec1Housekeeping, SaveRequests) {
  start();
  TWCommandUpdateEE = 2;  // not a request
  cycle();
  EXPECT_EQ(TWCommandUpdateEE, 2);
  EXPECT_EQ(calls("update_ee"), 0);

  TWCommandUpdateEE = 1;
  cycle();
  EXPECT_EQ(TWCommandUpdateEE, 0);
  EXPECT_EQ(calls("update_ee"), 1);

  // The application's request saves once per rising edge.
  SYS_INFO_UPDATE_EE = 1;
  // The request stays at 1 for ten cycles but adds a single save, taking the count from 1 to 2.
  // The cycle at 0 must run before the next 1 counts as a new edge.
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(calls("update_ee"), 2);
  SYS_INFO_UPDATE_EE = 0;
  cycle();
  SYS_INFO_UPDATE_EE = 1;
  cycle();
  EXPECT_EQ(calls("update_ee"), 3);
}

TEST_F(Exec1Housekeeping, LockCommandEdges) {
  start();
  const int lock_values[] = {0, 1, 1, 0};
  // Each entry is the cumulative call list after that cycle: 0 to 1 asserts the lock, a held 1
  // adds nothing, 1 to 0 restarts control. The per-cycle CheckTTYControlPrams does not appear
  // here; it is read through recorded_count.
  const std::vector<std::vector<std::string>> after = {
      {}, {"Assert_IOLOCK"}, {"Assert_IOLOCK"}, {"Assert_IOLOCK", "RestartControl"}};
  for (int i = 0; i < 4; ++i) {
    SYS_INFO_LOCK_IO = lock_values[i];
    cycle();
    EXPECT_EQ(recorded_calls(), after[static_cast<std::size_t>(i)]) << "cycle " << i + 1;
  }
}

TEST_F(Exec1Housekeeping, BatteryClockWrittenOncePerBurstOfRequests) {
  start();
  // Three pending requests are cleared together by one battery clock write, and the next cycle
  // finds nothing to do.
  I2C_ClockNeedsUpdated = 3;
  cycle();
  EXPECT_EQ(I2C_ClockNeedsUpdated, 0);
  EXPECT_EQ(host::rtc_battery_calls(), 1);
  cycle();
  EXPECT_EQ(host::rtc_battery_calls(), 1);
}

TEST_F(Exec1Housekeeping, MissingPlatformVariable) {
  // Without the variable the pointer stays null, yet the loop must go on serving save requests.
  start(false);
  cycle();
  EXPECT_EQ(ApplicationSDPermissive, nullptr);
  EXPECT_EQ(host::console_text(), "Error finding Task Entry point for ApplicationShutdownPermissive\n");
  TWCommandUpdateEE = 1;
  cycle();
  EXPECT_EQ(calls("update_ee"), 1);
  EXPECT_EQ(ttyStatus, 6);
}

}  // namespace
