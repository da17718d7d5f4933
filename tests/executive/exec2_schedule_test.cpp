// The master clock, the dispatchers and the start-up list in the manual clock.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "exec2_fixture.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/master_clock.h"
#include "executive/send_evt.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "executive/transfers.h"
#include "host/board_regs.h"
#include "host/console.h"
#include "host/kernel.h"
#include "platform/app_running.h"
#include "platform/ztiobus.h"
#include "platform/ztosmem.h"
#include "support/recording_port.h"

namespace exec2 {
namespace {

// What each scheduler pass did, seen right after it (before any released group runs).
struct PassRecord {
  unsigned released;  // bit g: group g's frame began
  unsigned flags;     // bit k: transfer_pairs[k] requested
};
std::vector<PassRecord> passes;
std::vector<int> samples;  // groups in the order their tasks sampled the data log

std::uint8_t frames_before[kRateGroups];

void recording_pass() {
  for (int g = 0; g < kRateGroups; ++g) frames_before[g] = *rate_group_rows[g].frames;
  MasterClockSched();
  PassRecord r{0, 0};
  for (int g = 0; g < kRateGroups; ++g)
    if (*rate_group_rows[g].frames != frames_before[g]) r.released |= 1u << g;
  for (int k = 0; k < NUM_TRANSFER_PAIRS; ++k)
    if (*transfer_pairs[k].flag) r.flags |= 1u << k;
  passes.push_back(r);
}

class Exec2Release : public Exec2Schedule {
 protected:
  void SetUp() override {
    Exec2Schedule::SetUp();
    passes.clear();
    samples.clear();
    exec_sched.MasterClockSched = recording_pass;
    exec_port.storage.populate_R10Data_Log_Values = [] { samples.push_back(0); };
    exec_port.storage.populate_R20Data_Log_Values = [] { samples.push_back(1); };
    exec_port.storage.populate_R40Data_Log_Values = [] { samples.push_back(2); };
    exec_port.storage.populate_R80Data_Log_Values = [] { samples.push_back(3); };
    exec_port.storage.populate_R160Data_Log_Values = [] { samples.push_back(4); };
  }
};

// Frames of group g fall on the passes first + k * period, passes numbered from
// 1 at the creation of "MasterClockProcess".
bool frame_on(int g, int pass) {
  const RateGroupRow& r = rate_group_rows[g];
  return pass >= r.first_count && (pass - r.first_count) % r.period == 0;
}

TEST_F(Exec2Release, FramesFlagsAndOrderOverTwoSlowFrames) {
  exec_port.can.COisused[0] = 1;  // networks A and C in use, B not
  exec_port.can.COisused[2] = 1;
  start();
  // The open gate ran every group's first pass, fastest first, without a sample.
  EXPECT_TRUE(samples.empty());
  for (const RateGroupRow& r : rate_group_rows) EXPECT_EQ(*r.pass_count, *r.release_count + 1) << r.name;
  EXPECT_EQ(AllRgExecuted, 1);
  EXPECT_EQ(AllRgExecutedwMMM, 0);

  host::advance_ticks(65);
  ASSERT_EQ(passes.size(), 66u);
  for (int pass = 1; pass <= 66; ++pass) {
    unsigned released = 0, flags = 0;
    for (int g = 0; g < kRateGroups; ++g)
      if (frame_on(g, pass)) released |= 1u << g;
    for (int k = 0; k < NUM_TRANSFER_PAIRS; ++k)
      if (released & (1u << static_cast<int>(transfer_pairs[k].slower))) flags |= 1u << k;
    EXPECT_EQ(passes[pass - 1].released, released) << "pass " << pass;
    EXPECT_EQ(passes[pass - 1].flags, flags) << "pass " << pass;
  }
  EXPECT_EQ(passes[33].released, 0x1Fu);  // pass 34: all five groups, all ten flags
  EXPECT_EQ(passes[33].flags, 0x3FFu);
  // Every request was served by the faster group's next pass.
  for (const TransferPair& p : transfer_pairs) EXPECT_EQ(*p.flag, 0) << p.name;

  // At pass 34 the released groups ran fastest first.
  std::size_t at34 = 0;
  for (int pass = 1; pass < 34; ++pass)
    for (int g = 0; g < kRateGroups; ++g) at34 += frame_on(g, pass) ? 1 : 0;
  ASSERT_GE(samples.size(), at34 + 5);
  EXPECT_EQ(std::vector<int>(samples.begin() + static_cast<std::ptrdiff_t>(at34),
                             samples.begin() + static_cast<std::ptrdiff_t>(at34 + 5)),
            (std::vector<int>{0, 1, 2, 3, 4}));

  // Every frame completed: no debt, no slip statistics; counts as released.
  for (const RateGroupRow& r : rate_group_rows) {
    EXPECT_EQ(*r.slip_count, 0) << r.name;
    EXPECT_EQ(*r.pass_count, *r.release_count + 1) << r.name;
  }
  for (std::uint32_t c : RGSlipCounter) EXPECT_EQ(c, 0u);
  EXPECT_EQ(ko_R10_watchdog, 32);
  EXPECT_EQ(ko_R160_watchdog, 2);
  EXPECT_EQ(int_pin("LOAD.R160.COUNT"), 3);  // the free first pass and two frames
  EXPECT_EQ(AllRgExecutedwMMM, 1);
  EXPECT_EQ(ll_tick_count, sysclock_ticks);
  // The 10 ms passes ran the stack of networks A and C; network B's is not in use.
  EXPECT_EQ(recorded_count("CanOpen 0"), static_cast<int>(TaskCounter_R10));
  EXPECT_EQ(recorded_count("CanOpen 2"), static_cast<int>(TaskCounter_R10));
  EXPECT_EQ(recorded_count("CanOpen 1"), 0);
  EXPECT_EQ(recorded_count("UpdateDataLogOutputValues"), 2);
}

// Every step of the start is one call of the port, in the list's order; the
// executive itself starts the rate groups and the master clock.
TEST_F(Exec2Schedule, StartUpListOrderAndWords) {
  start();
  EXPECT_EQ(recorded_calls(), (std::vector<std::string>{"take_fast_log_memory",
                                                         "start_speed_channel 0",
                                                         "start_speed_channel 1",
                                                         "start_event_log",
                                                         "start_positioner_processes",
                                                         "show_version 0",
                                                         "show_version 2",
                                                         "start_fast_log",
                                                         "show_version 1",
                                                         "start_chassis_status",
                                                         "identification_texts",
                                                         "copy_ControlID",
                                                         "start_value_log",
                                                         "port_devices",
                                                         "init_can_protocols",
                                                         "start_scan_tcp",
                                                         "modbus 5",
                                                         "modbus 6",
                                                         "modbus 7",
                                                         "modbus 8",
                                                         "modmstr 3",
                                                         "modmstr 4",
                                                         "set_ChangeTokenHandle",
                                                         "InitializeTarnwick 1 0 0 7 11",
                                                         "start_trend_log"}));
  std::vector<std::pair<std::string, int>> procs;
  for (host::TaskId id : host::task_list()) procs.emplace_back(host::task_name(id), host::task_priority_get(id));
  // The 10 ms task starts the chassis thread as soon as it is created.
  EXPECT_EQ(procs, (std::vector<std::pair<std::string, int>>{{"_R10", 11},
                                                               {"__MASTER_CHASS_T92_4821", 39},
                                                               {"_R20", 12},
                                                               {"_R40", 13},
                                                               {"_R80", 14},
                                                               {"_R160", 15},
                                                               {"MasterClockProcess", 8}}));
  EXPECT_NE(R10_pid, 0);
  ASSERT_NE(TaskTimesRG, nullptr);
  EXPECT_EQ(numRGInApplication, 10);
  EXPECT_EQ(num_zkp_files, 22);
  EXPECT_EQ(FIRST_SERV_HDR_INDEX, -1);
}

struct OverrunCase {
  std::int32_t stall_ms;  // one 10 ms pass sleeps this long
  std::int32_t misses;
  bool stops;
};

class Exec2Overrun : public Exec2Schedule, public ::testing::WithParamInterface<OverrunCase> {};

TEST_P(Exec2Overrun, DebtAndStop) {
  const OverrunCase c = GetParam();
  start();
  host::advance_ticks(3);  // pass 4: the first 10 ms release
  const std::uint32_t gathers_before = static_cast<std::uint32_t>(recorded_count("ReadBooleanInput"));
  stall_ms[0] = c.stall_ms;
  host::advance_ticks(2);  // the stalled pass runs at pass 6
  host::advance_ticks(static_cast<std::uint64_t>(2 * c.misses));
  EXPECT_EQ(R10_slip_count, c.stops ? 192 : 64 * c.misses);
  EXPECT_EQ(RGSlipCounter[7], static_cast<std::uint32_t>(c.misses));
  // The gather ran in every frame, missed ones included (28 board inputs a frame).
  EXPECT_EQ(static_cast<std::uint32_t>(recorded_count("ReadBooleanInput")) - gathers_before,
            28u * static_cast<std::uint32_t>(c.misses + 1));
  if (c.stops) {
    EXPECT_EQ(SlipSent, 10);
    EXPECT_EQ(ApplicationRunning, 0);
    EXPECT_EQ(int_pin("_MASTER._SYS_INFO.RG_SLIP"), 1);
    const std::uint32_t ticks = ll_tick_count;
    host::advance_ticks(40);
    EXPECT_EQ(ll_tick_count, ticks);  // no pass after the overrun stop
    return;
  }
  EXPECT_EQ(SlipSent, 0);
  // 64 completed frames pay each miss back; every frame that ends in debt is
  // counted (a single miss: 64 in all).
  const auto counted = static_cast<std::uint32_t>(c.misses + 64 * c.misses - 1);
  host::advance_ticks(static_cast<std::uint64_t>(2 * 64 * c.misses));
  EXPECT_EQ(R10_slip_count, 0);
  EXPECT_EQ(RGSlipCounter[7], counted);
  host::advance_ticks(20);
  EXPECT_EQ(RGSlipCounter[7], counted);
  for (int entry : {3, 4, 5, 6}) EXPECT_EQ(RGSlipCounter[entry], 0u);
}

void PrintTo(const OverrunCase& c, std::ostream* os) { *os << c.misses << " misses"; }

INSTANTIATE_TEST_SUITE_P(Misses, Exec2Overrun,
                         ::testing::Values(OverrunCase{10, 1, false}, OverrunCase{20, 2, false},
                                           OverrunCase{30, 3, true}));

TEST_F(Exec2Schedule, StatusWordsTimeStampAndBoardRegisters) {
  start();
  timer_pin("VANTAT92_IO.RTC.TOD") = {0x00012345, 250000};
  *exec_port.board.TimeStampMsCntrVanta = 77;
  host::board_reg_poke(kGatherTimeReg - host::kBoardRegBase, 16, 0x8001);
  SYS_INFO_C_PWD = 1;
  int_pin("CALMODE.CALPERM.B_NAME") = 0;
  host::board_reg_set_logging(true);
  host::board_reg_clear_log();
  host::advance_ticks(1);
  EXPECT_EQ(int_pin("_MASTER._SYS_INFO.C_PWD"), 1);
  EXPECT_EQ(SYS_INFO_LOCK_PER, 0);
  EXPECT_EQ(SYS_INFO_STOP_PER, 1) << "no trip state built: nothing could ever permit the stop";
  EXPECT_FLOAT_EQ(GatherTime, 16384.0f);
  const std::vector<host::BoardRegAccess> log = host::board_reg_log();
  ASSERT_GE(log.size(), 4u);
  using K = host::BoardRegAccessKind;
  EXPECT_EQ(log[0], (host::BoardRegAccess{K::write, 0x5554, 16, 0x5555}));
  EXPECT_EQ(log[1], (host::BoardRegAccess{K::write, 0x5554, 16, 0xAAAA}));
  EXPECT_EQ(log[2], (host::BoardRegAccess{K::write, 0xAAAA, 16, 0x5555}));
  EXPECT_EQ(log[3], (host::BoardRegAccess{K::write, 0xAAAA, 16, 0xAAAA}));

  host::advance_ticks(32);  // through pass 34, the first 160 ms frame
  EXPECT_EQ(SYS_INFO_TS_CLOCK.sec, 0x00012345);
  EXPECT_EQ(SYS_INFO_TS_CLOCK.usec, 250000u);
  EXPECT_EQ(exec_port.board.TimeStampClockVanta->sec, 0x00012345);
  EXPECT_EQ(*exec_port.board.TimeStampMsCntrVanta, 0);
  EXPECT_EQ(RtcSeconds, 0x00012345);
  EXPECT_EQ(SYS_INFO_TS_SEC_HI, 0x0001);
  EXPECT_EQ(SYS_INFO_TS_SEC_LO, 0x2345);
  EXPECT_EQ(SYS_INFO_TS_CLOCK_7.sec, 0);  // copied two passes after the frame
  host::advance_ticks(2);
  EXPECT_EQ(SYS_INFO_TS_CLOCK_7.sec, 0x00012345);
  EXPECT_EQ(SYS_INFO_TS_CLOCK_4.sec, 0);
  host::advance_ticks(14);
  EXPECT_EQ(SYS_INFO_TS_CLOCK_4.sec, 0x00012345);
  // The frame mark goes to the board one pass before each 160 ms frame.
  host::board_reg_clear_log();
  host::advance_ticks(15);  // pass 65: count 1
  bool marked = false;
  for (const host::BoardRegAccess& a : host::board_reg_log())
    marked |= a.kind == K::write && a.offset == kFrameMarkReg - host::kBoardRegBase && a.value == 1;
  EXPECT_TRUE(marked);
  EXPECT_EQ(key, 0x703);
}

}  // namespace
}  // namespace exec2

namespace exec2 {
namespace {

TEST_F(Exec2Schedule, SuspendAndDeleteTheRateGroups) {
  // Before the tasks exist nothing is suspended (id 0 would name the caller).
  EXPECT_EQ(SuspendRateGroups(), 0);
  for (int entry = 3; entry <= 7; ++entry) EXPECT_EQ(RGSuspendValues[entry], 0);
  start();
  const std::int32_t r10 = R10_pid;
  // Between passes the tasks already lie suspended.
  EXPECT_EQ(SuspendRateGroups(), 0);
  EXPECT_EQ(DeleteRateGroups(), 1);
  EXPECT_FALSE(host::task_exists(r10));
  for (const RateGroupRow& r : rate_group_rows) EXPECT_EQ(*r.pid, 0) << r.name;
  // The scheduler goes on: every frame is now a miss.
  host::advance_ticks(6);
  EXPECT_EQ(R10_slip_count, 128);
}

}  // namespace
}  // namespace exec2
