// The host's real-time clock (offset over a replaceable source) and battery clock.
#include "host/rtc.h"

#include "host/kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

timespec g_source_now{};

class RtcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::rtc_reset();
    g_source_now = {1000, 0};
    host::rtc_set_source([] { return g_source_now; });
  }
  void TearDown() override { host::rtc_reset(); }
};

timespec read() {
  timespec t{};
  EXPECT_EQ(host::rtc_gettime(&t), 0);
  return t;
}

TEST_F(RtcTest, SettingMovesAnOffsetThatFollowsTheSource) {
  EXPECT_EQ(read().tv_sec, 1000);
  timespec to{100, 999999999};
  ASSERT_EQ(host::rtc_settime(&to), 0);
  timespec t = read();
  EXPECT_EQ(t.tv_sec, 100);
  EXPECT_EQ(t.tv_nsec, 999999999);
  g_source_now = {1000, 1};  // one nanosecond later carries into the seconds
  t = read();
  EXPECT_EQ(t.tv_sec, 101);
  EXPECT_EQ(t.tv_nsec, 0);
  g_source_now = {1005, 1};
  EXPECT_EQ(read().tv_sec, 106);
}

TEST_F(RtcTest, BadSettingIsRefusedAndChangesNothing) {
  for (long nsec : {-1L, 1000000000L}) {
    timespec to{5, nsec};
    EXPECT_EQ(host::rtc_settime(&to), -1);
  }
  EXPECT_EQ(host::rtc_settime(nullptr), -1);
  EXPECT_EQ(read().tv_sec, 1000);
}

TEST_F(RtcTest, MachineClockIsNeverSet) {
  host::rtc_set_source(nullptr);  // back to the machine clock
  timespec to{946684800, 0};      // 2000-01-01
  ASSERT_EQ(host::rtc_settime(&to), 0);
  EXPECT_LT(read().tv_sec, 946684800 + 60);
  timespec machine{};
  clock_gettime(CLOCK_REALTIME, &machine);
  EXPECT_GT(machine.tv_sec, 946684800 + 86400 * 365);
}

TEST_F(RtcTest, ResolutionIsRecordedAndCheckedNotApplied) {
  timespec res{};
  ASSERT_EQ(host::rtc_getres(&res), 0);
  timespec want{0, 5000000};
  EXPECT_EQ(host::rtc_setres(&want), 0);
  host::rtc_getres(&res);
  EXPECT_EQ(res.tv_sec, 0);
  EXPECT_EQ(res.tv_nsec, 5000000);
  for (timespec bad : {timespec{0, 0}, timespec{-1, 0}, timespec{0, -1}, timespec{0, 1000000000}}) {
    EXPECT_EQ(host::rtc_setres(&bad), -1);
  }
  host::rtc_getres(&res);
  EXPECT_EQ(res.tv_nsec, 5000000);
}

TEST_F(RtcTest, BatteryClockRecordsUtcAndCanBeMadeToFail) {
  std::time_t utc = 0;
  EXPECT_FALSE(host::rtc_battery_last(&utc));
  std::tm t{};
  t.tm_year = 116;  // 2016-03-13 02:30:00
  t.tm_mon = 2;
  t.tm_mday = 13;
  t.tm_hour = 2;
  t.tm_min = 30;
  EXPECT_EQ(ZTRTCSetTime(&t), 0);
  ASSERT_TRUE(host::rtc_battery_last(&utc));
  EXPECT_EQ(utc, 1457836200);

  host::rtc_battery_fail_next(1);
  t.tm_hour = 5;
  EXPECT_NE(ZTRTCSetTime(&t), 0);
  host::rtc_battery_last(&utc);
  EXPECT_EQ(utc, 1457836200);  // a refused write records nothing
  EXPECT_EQ(ZTRTCSetTime(&t), 0);
  host::rtc_battery_last(&utc);
  EXPECT_EQ(utc, 1457836200 + 3 * 3600);
  EXPECT_EQ(host::rtc_battery_calls(), 3);
}

TEST_F(RtcTest, ConcurrentReadsAndSetsStayConsistent) {
  host::rtc_set_source(nullptr);
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        timespec t{};
        host::rtc_gettime(&t);
        EXPECT_GE(t.tv_nsec, 0);
        EXPECT_LT(t.tv_nsec, 1000000000);
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    timespec to{static_cast<std::time_t>(1000000 + i), i};
    host::rtc_settime(&to);
  }
  stop = true;
  for (auto& r : readers) r.join();
  EXPECT_GE(read().tv_sec, 1000000 + 1999);
}

}  // namespace

TEST(RtcKernelClock, ManualClockStepsTheCalendarTime) {
  host::kernel_reset();  // manual mode
  host::rtc_reset();
  const timespec before = read();
  host::advance_ticks(200);  // one second at 200 ticks/s
  const timespec after = read();
  EXPECT_EQ(after.tv_sec - before.tv_sec, 1);
  EXPECT_EQ(after.tv_nsec, before.tv_nsec);
  host::kernel_reset();
}
