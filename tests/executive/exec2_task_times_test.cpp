// Task timing records, the module clock and the load figures.
#include <gtest/gtest.h>

#include "executive/link.h"
#include "executive/task_times.h"
#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"

namespace {

class TaskTimes : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    // The load figures are runtime pins: an empty application gives them stubs.
    ASSERT_TRUE(link_application(std::make_unique<AppDecl>(), {.allow_stubs = true}).ok());
    ASSERT_EQ(InitTaskTimes(kTaskTimeRecords, CPUAffinity), 1);
    TimeOutTimer = 0;
    FR_LooperCount = 0;
    for (std::int32_t* pin : {sys_info_loads.RG10_LOAD.get(), sys_info_loads.RG20_LOAD.get(), sys_info_loads.RG40_LOAD.get(),
                              sys_info_loads.RG80_LOAD.get(), sys_info_loads.RG160_LOAD.get(), sys_info_loads.RG5_LOAD.get(),
                              sys_info_loads.RG1_LOAD.get(), sys_info_loads.SYS_LOAD.get(), sys_info_loads.M_TOT_LOAD.get(),
                              sys_info_loads.M_TOT_LOAD_C2.get(), sys_info_loads.IDLE_TIME.get()})
      *pin = 0;
  }
  void TearDown() override {
    KillTaskTimes(kTaskTimeRecords);
    host::reset_all();
  }

  // The module clock reads `now` until the next tick (the manual clock stands still).
  static void clock_at(std::uint32_t now) {
    SystemClockTime = now;
    CurTime = ZTGetTimer();
  }

  // `passes` 10 ms passes of `micros` each, then a load computation at the end
  // of an interval of `interval` µs.
  static void run_interval(int passes, std::uint32_t micros, std::uint32_t interval) {
    LoadintervalStartTime[1] = 0;
    for (int i = 0; i < passes; ++i) {
      TaskTimesRG[2].start = 1000;
      TaskTimesRG[2].end = 1000 + micros;
      UpdateTaskTimes();
    }
    clock_at(interval);
    UpdateTaskTimesLoadPercentages();
  }
};

TEST_F(TaskTimes, LoadOfTheTenMillisecondGroup) {
  run_interval(1, 800, 2010000);
  EXPECT_EQ(TaskTimesRG[2].net, 800u);
  run_interval(201, 800, 2010000);
  EXPECT_EQ(GetLoadPercentageForRG(2), 8);
  EXPECT_EQ(task_load_interval, 2010000u);
  run_interval(200, 1000, 2010000);
  EXPECT_EQ(GetLoadPercentageForRG(2), 9);
  // Above 100 percent, and an empty interval, leave the figure as it was.
  run_interval(10, 500000, 2010000);
  EXPECT_EQ(GetLoadPercentageForRG(2), 9);
  run_interval(10, 1000, 0);
  EXPECT_EQ(GetLoadPercentageForRG(2), 9);
  EXPECT_EQ(TaskTimesRG[2].net_sum, 0u);
  EXPECT_EQ(GetLoadPercentageForRG(1), 0);
}

TEST_F(TaskTimes, FasterGroupsAreChargedOutOfASlowerPass) {
  TaskTimesRG[2].charge = 300;
  TaskTimesRG[3].start = 5000;
  TaskTimesRG[3].end = 6000;
  TaskTimesRG[3].charge = 50;
  UpdateTaskTimes();
  EXPECT_EQ(TaskTimesRG[3].elapsed, 1000u);
  EXPECT_EQ(TaskTimesRG[3].net, 700u);
  EXPECT_EQ(TaskTimesRG[2].charge, 0u);
  EXPECT_EQ(TaskTimesRG[3].charge, 1050u);
  EXPECT_EQ(TaskTimesRG[3].end, 0u);

  // A release collects what the faster records hold; another processor's is left.
  TaskTimesRG[2].charge = 400;
  TaskTimesRG[1].charge = 25;
  TaskTimesRG[1].affinity = 1;
  TaskTimesRG[4].charge = 0;
  clock_at(9000);
  StartTaskTimeForRG(4);
  EXPECT_EQ(TaskTimesRG[4].charge, 1450u);
  EXPECT_EQ(TaskTimesRG[4].start, 9000u);
  EXPECT_EQ(TaskTimesRG[1].charge, 25u);
  EndTaskTimeForRG(4);
  EXPECT_EQ(TaskTimesRG[4].end, 9000u);
}

TEST_F(TaskTimes, ClockFollowsTicksAndTheLow24TimerBits) {
  clock_at(1000);
  EXPECT_EQ(GetClockTime(), 1000u);
  // Only the low 24 bits of the timer count, so its advance survives their wrap.
  CurTime = (ZTGetTimer() - 0x20u) ^ 0xAB000000u;
  EXPECT_EQ(GetClockTime(), 1000u + 0x20u);
  const std::uint32_t before = SystemClockTime;
  EXPECT_EQ(UpdateClockTime(), ZTGetTimer());
  EXPECT_EQ(SystemClockTime, before + 5000u);
  EXPECT_EQ(GetClockTime(), SystemClockTime);
}

TEST_F(TaskTimes, LoadStepEvery402Passes) {
  *sys_info_loads.M_TOT_LOAD = 40;  // the total left by the previous pass
  *sys_info_loads.RG1_LOAD = 5;
  *sys_info_loads.M_TOT_LOAD_C2 = 5;
  FR_LooperCount = 201;
  TaskTimesRG[2].load = 3;  // figures of the last interval
  TaskTimesRG[6].load = 1;
  for (int pass = 1; pass < kLoadIntervalPasses; ++pass) task_load_step();
  EXPECT_EQ(TimeOutTimer, kLoadIntervalPasses - 1);
  EXPECT_EQ(*sys_info_loads.IDLE_TIME, 0);
  EXPECT_EQ(*sys_info_loads.M_TOT_LOAD, 0);  // the group figures are still 0
  *sys_info_loads.M_TOT_LOAD = 40;
  FR_LooperCount = 201;
  task_load_step();  // the 402nd pass
  EXPECT_EQ(TimeOutTimer, 0);
  EXPECT_EQ(FR_LooperCount, 0);
  EXPECT_EQ(*sys_info_loads.IDLE_TIME, 30);  // idle 50 of the 60 left
  EXPECT_EQ(*sys_info_loads.RG1_LOAD, 0);
  EXPECT_EQ(*sys_info_loads.M_TOT_LOAD_C2, 0);
  EXPECT_EQ(*sys_info_loads.RG5_LOAD, 0);
  // The records had no pass in the interval: their net sums give 0.
  EXPECT_EQ(*sys_info_loads.RG10_LOAD, 0);
  EXPECT_EQ(*sys_info_loads.M_TOT_LOAD, 0);

  // A total above 100 is not stored.
  *sys_info_loads.RG10_LOAD = 60;
  *sys_info_loads.RG20_LOAD = 30;
  task_load_step();
  EXPECT_EQ(*sys_info_loads.M_TOT_LOAD, 90);
  *sys_info_loads.SYS_LOAD = 20;
  task_load_step();
  EXPECT_EQ(*sys_info_loads.M_TOT_LOAD, 90);
}

TEST(TaskTimesTable, MissingTableMakesEveryCallANoOp) {
  host::reset_all();
  KillTaskTimes(kTaskTimeRecords);
  ASSERT_EQ(TaskTimesRG, nullptr);
  // More than the partition holds.
  EXPECT_EQ(InitTaskTimes(0x7FFFFFF, CPUAffinity), 0);
  EXPECT_NE(host::console_text().find("Error allocating TaskTimesRG Table"), std::string::npos);
  EXPECT_EQ(TaskTimesRG, nullptr);
  SystemClockTime = 1234;
  UpdateTaskTimes();  // the clock is not advanced without the table
  StartTaskTimeForRG(2);
  EndTaskTimeForRG(2);
  UpdateTaskTimesLoadPercentages();
  EXPECT_EQ(SystemClockTime, 1234u);
  EXPECT_EQ(GetLoadPercentageForRG(2), 0);
  host::reset_all();
}

}  // namespace
