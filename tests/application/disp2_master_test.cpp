// The save request and the delayed I/O-lock command that the time-out chain
// of MASTER shares its task function with, on the configuration-mode bench:
// the command rises 13 passes after configuration mode is entered and falls 44
// passes after it is left, a return within that time keeps it up, and a held
// save request gives the runtime one rising edge.
#include <gtest/gtest.h>

#include <string_view>

#include "executive/rederive.h"
#include "tests/application/seq1_bench.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

struct Disp2Master : ::testing::Test {
  Seq1Bench b;
  void SetUp() override {
    b.run_ms(3000);  // past the power-up window
    b.stopped_and_tripped();
    b.run_passes(R160, 2);
  }
  // A write of the display or the service tool, with its re-derivation.
  void write(std::string_view name, double v) {
    b.set(name, v);
    special_case_tune(b.bench().address(name));
  }
  double cmd() const { return b.get("MASTER.IOLOCK_CMD.B_NAME"); }
  double latch() const { return b.get("MASTER.LOCK_IO.LATCH"); }
};

TEST_F(Disp2Master, LockCommandDelayedOnAndOff) {
  write("MASTER.COMMANDS.IN_2", 1);
  b.run_passes(R160);
  ASSERT_EQ(latch(), 1);
  int on_delay = 0;
  while (cmd() == 0 && on_delay < 40) {
    b.run_passes(R160);
    ++on_delay;
  }
  EXPECT_EQ(on_delay, 13);  // 2.08 s
  // The runtime locks the outputs; its lock pulse (which sets the latch too)
  // passes before the operator leaves.
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160, 10);
  write("MASTER.COMMANDS.IN_2", 0);
  write("MASTER.COMMANDS.IN_3", 1);
  b.run_passes(R160);
  ASSERT_EQ(latch(), 0);
  int held = cmd() == 1;
  while (cmd() == 1 && held < 80) {
    b.run_passes(R160);
    held += cmd() == 1;
  }
  EXPECT_EQ(held, pulse_passes(7.0f, 0.16f));
  EXPECT_EQ(held, 44);  // 7.04 s
}

TEST_F(Disp2Master, ReturnDuringTheOffDelayKeepsTheCommandUp) {
  write("MASTER.COMMANDS.IN_2", 1);
  b.run_passes(R160, 20);
  ASSERT_EQ(cmd(), 1);
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  write("MASTER.COMMANDS.IN_2", 0);
  write("MASTER.COMMANDS.IN_3", 1);
  b.run_passes(R160, 20);
  ASSERT_EQ(latch(), 0);
  write("MASTER.COMMANDS.IN_3", 0);
  write("MASTER.COMMANDS.IN_2", 1);
  for (int k = 0; k < 60; ++k) {
    b.run_passes(R160);
    ASSERT_EQ(cmd(), 1) << k;
  }
  EXPECT_EQ(latch(), 1);
}

TEST_F(Disp2Master, HeldSaveRequestRisesOnce) {
  b.run_passes(R160, 10);  // the save pulse of the power-up has passed
  ASSERT_EQ(b.get("MASTER.EE_UPDATE.B_NAME"), 0);
  b.set("MASTER.SAVETUNES.IN_1", 1);
  int rises = 0;
  double before = 0;
  for (int k = 0; k < 50; ++k) {
    b.run_passes(R160);
    const double now = b.get("MASTER.EE_UPDATE.B_NAME");
    rises += before == 0 && now == 1;
    before = now;
  }
  EXPECT_EQ(rises, 1);
  EXPECT_EQ(before, 1);
  b.set("MASTER.SAVETUNES.IN_1", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MASTER.EE_UPDATE.B_NAME"), 0);
}

}  // namespace
