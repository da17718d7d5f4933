// Running the executive's own scheduler, dispatchers and start-up list over a
// small application: the status block _SYS_INFO, the stop permissive, the
// real-time clock and one block per rate group whose pass can be made to take
// longer than its frame. The subsystems above the executive are stand-ins.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "executive/declare.h"

namespace exec2 {

// Milliseconds the next pass of each group (10 ... 160 ms) sleeps in its task
// function; the pass clears it.
extern std::int32_t stall_ms[5];
// Milliseconds of processor time the next pass of each group computes in its
// task function, handing over only at hand-over points as a dispatcher's
// long loop does; the pass clears it. Set by the test's thread while the
// real clock runs.
extern std::atomic<std::int32_t> compute_ms[5];

void declare_test_app(AppDecl& app);

// Clears the process ids that the module's stop deletes. A kernel reset ends
// the tasks they named and hands the ids out again, so an earlier test's ids
// would make the next stop delete that test's own tasks, its caller among them.
void forget_stop_processes();

// A pin of the linked test application.
std::int32_t& int_pin(const std::string& name);
TimerValue& timer_pin(const std::string& name);

class Exec2Schedule : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // What tRGStart does around init_application, for the scheduler's part: the
  // gate, the start-up list, "MasterClockProcess" (its first pass), then the
  // running hook and the open gate (each group's first pass). Manual clock
  // unless `real_clock`; with `idle_task` "FRTimeTask" counts the idle time.
  void start(bool real_clock = false, bool idle_task = false);
};

}  // namespace exec2
