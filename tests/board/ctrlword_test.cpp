// The board control word: drivers in different tasks change different bits and
// no change is lost.
#include <atomic>
#include <chrono>
#include <thread>

#include "board_fixture.h"
#include "host/kernel.h"
#include "platform/ztiobus.h"

namespace {

using CtrlWordTest = BoardTest;

// A change made without the driver's indivisible modify, to show what the
// fixture catches.
void unguarded_set(std::uint16_t bit) {
  const std::uint16_t word = ZTIO_fpgaRdUint16(VANTA_CONTROL);
  ZTIO_fpgaWrUint16(VANTA_CONTROL, word | bit);
}

// A low-priority task changes bit 0; in the middle of its change (on its read
// of the word) a higher-priority task is made ready that changes bit 11.
std::uint16_t preempted_change(void (*low_change)()) {
  std::atomic<host::TaskId> high{0};
  std::atomic<bool> fired{false};
  high = host::task_spawn("high", 20, 0, 0, [] {
    host::task_suspend(0);
    VantaCtrlWordModify(0, VANTA_CTRL_ESTOP_RESET);
  });
  host::run_until_idle();
  host::board_model_set_ctrl_read_action([&] {
    if (host::task_self() != 0 && host::task_self() != high && !fired.exchange(true)) host::task_resume(high);
  });
  host::task_spawn("low", 50, 0, 0, low_change);
  host::run_until_idle();
  host::board_model_set_ctrl_read_action(nullptr);
  return static_cast<std::uint16_t>(host::board_reg_peek(0xF040, 16));
}

TEST_F(CtrlWordTest, ModifyIsNotSplitByAHigherPriorityTask) {
  EXPECT_EQ(preempted_change([] { VantaCtrlWordModify(0, VANTA_CTRL_ACT1_ENABLE); }), 0x0801);
}

TEST_F(CtrlWordTest, FixtureLosesABitWithoutTheLock) {
  EXPECT_EQ(preempted_change([] { unguarded_set(VANTA_CTRL_ACT1_ENABLE); }), 0x0001);
}

TEST_F(CtrlWordTest, ManyTasksTogglingTheirOwnBitsLoseNothing) {
  host::set_clock_mode(host::ClockMode::real);
  host::board_model_set_ctrl_read_action([] {
    if (host::task_self() != 0 && !host::int_locked()) host::preempt_point();
  });
  constexpr int kTasks = 5;
  constexpr int kRounds = 300;
  const std::uint16_t bits[kTasks] = {VANTA_CTRL_ACT1_ENABLE, VANTA_CTRL_ACT2_200MA, 0x0100, VANTA_CTRL_ESTOP_RESET,
                                      VANTA_CTRL_RELEASED};
  std::atomic<int> lost{0};
  std::atomic<int> finished{0};
  for (int t = 0; t < kTasks; ++t) {
    const std::uint16_t bit = bits[t];
    host::task_spawn(("toggler" + std::to_string(t)).c_str(), 30 + t, 0, 0, [bit, t, &lost, &finished] {
      bool set = false;
      for (int round = 0; round < kRounds; ++round) {
        if (((ZTIO_fpgaRdUint16(VANTA_CONTROL) & bit) != 0) != set) ++lost;
        set = !set;
        if (set) {
          VantaCtrlWordModify(0, bit);
        } else {
          VantaCtrlWordModify(bit, 0);
        }
        if (round % (t + 2) == 0) host::task_delay(1);
      }
      ++finished;
    });
  }
  while (finished < kTasks) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  host::board_model_set_ctrl_read_action(nullptr);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(reg(host::kBoardCtrlWord), 0);  // every task ended with its bit cleared
}

}  // namespace
