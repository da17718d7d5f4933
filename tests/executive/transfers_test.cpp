// Transfer slots between rate groups, driven frame by frame as the scheduler
// releases the groups (ticks of 5 ms; 10 ms frames on ticks 4, 6, ..., 160 ms
// frames on ticks 34, 66, ...).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "executive/transfers.h"
#include "toy_app.h"

namespace {

struct XferBench : ::testing::Test {
  AppBench bench{{toy::declare_XFER}, LinkOptions{.allow_stubs = false}};
  void SetUp() override {
    bench.start();
    bench.open_gate();
  }
  float slot(const char* reader_input) const { return *static_cast<const float*>(bench.address(reader_input)); }
};

TEST_F(XferBench, ReleasePatternAndFlags) {
  // Ticks 1-3 release nothing, 4 only the 10 ms group, 34 all five.
  EXPECT_EQ(bench.tick(), 0u);
  EXPECT_EQ(bench.tick(), 0u);
  EXPECT_EQ(bench.tick(), 0u);
  EXPECT_EQ(bench.tick(), 0x01u);
  while (bench.ticks() < 33) bench.tick();
  EXPECT_EQ(bench.tick(), 0x1Fu);
  // Every flag was consumed by the faster group's transfer step.
  for (const TransferPair& p : transfer_pairs) EXPECT_EQ(*p.flag, 0) << p.name;
}

TEST_F(XferBench, TenToOneSixtyAndBackSeenOnlyAtFrameStarts) {
  // First passes: no transfer has run, so every slot reads 0.
  EXPECT_EQ(bench.get("XFER.SEEN_FAST.A_NAME"), 0.0);
  EXPECT_EQ(bench.get("XFER.SEEN_SLOW.A_NAME"), 0.0);
  float held_fast = 0.0f, held_slow = 0.0f;
  while (bench.ticks() < 130) {
    const unsigned released = bench.tick();
    const int t = bench.ticks();
    if (released & 0x10u) {
      // The 10 ms group's transfer runs before its own pass of this tick: the
      // 160 ms group sees the count as the 10 ms pass of tick t - 2 left it.
      held_fast = static_cast<float>((t - 2) / 2);
      // The 10 ms group sees the 160 ms group's last complete pass (the one of
      // the previous frame), not the one of this tick.
      held_slow = static_cast<float>((t - 34) / 32 + 1);
    }
    // One constant value for the whole frame of the slower group, while the
    // 10 ms group goes on counting.
    ASSERT_EQ(slot("XFER.SEEN_FAST.IN"), held_fast) << "tick " << t;
    ASSERT_EQ(bench.get("XFER.SEEN_FAST.A_NAME"), held_fast) << "tick " << t;
    ASSERT_EQ(bench.get("XFER.SEEN_SLOW.A_NAME"), held_slow) << "tick " << t;
  }
  EXPECT_EQ(bench.get("XFER.FAST_CNT.COUNT"), 1.0 + 64.0);  // gate pass + frames 4, 6, ..., 130
  EXPECT_EQ(held_fast, 64.0f);                              // frame 130: count of tick 128
  EXPECT_EQ(held_slow, 4.0f);                               // frame 130: passes of gate, 34, 66, 98
}

TEST_F(XferBench, OneSlotPerSourceAndReadingGroup) {
  // Both 40 ms readers share one slot; the 160 ms reader has its own; the direct
  // read takes the live pin.
  EXPECT_EQ(bench.address("XFER.SEEN_FAST_40A.IN"), bench.address("XFER.SEEN_FAST_40B.IN"));
  EXPECT_NE(bench.address("XFER.SEEN_FAST_40A.IN"), bench.address("XFER.SEEN_FAST.IN"));
  EXPECT_EQ(bench.address("XFER.DIRECT_FAST.IN"), bench.address("XFER.FAST_CNT.COUNT"));
  const LoadedApp* app = loaded_app();
  ASSERT_EQ(app->slots.size(), 5u);
  EXPECT_EQ(NUM_dn_r, 2);
  EXPECT_EQ(NUM_up_r, 1);
  EXPECT_EQ(NUM_dn_c, 1);
  EXPECT_EQ(NUM_dn_t, 1);
  // No slot goes up as a timer or a text, but one element of each is kept.
  EXPECT_EQ(NUM_up_t, 1);
  EXPECT_EQ(NUM_up_c, 1);
  EXPECT_EQ(app->pair_slots[3].size(), 4u);  // 10-160: count both ways, text, timer
  EXPECT_EQ(app->pair_slots[1].size(), 1u);  // 10-40

  // The 40 ms group reads one value for its whole frame (ticks 10 ... 17).
  while (bench.ticks() < 10) bench.tick();
  const double seen = bench.get("XFER.SEEN_FAST_40A.A_NAME");
  EXPECT_EQ(seen, 4.0);
  while (bench.ticks() < 17) {
    bench.tick();
    EXPECT_EQ(slot("XFER.SEEN_FAST_40A.IN"), seen);
  }
  EXPECT_GT(bench.get("XFER.FAST_CNT.COUNT"), seen + 2);
  EXPECT_EQ(bench.get("XFER.DIRECT_FAST.A_NAME"), 1.0);  // as it stood at the 160 ms pass of the gate
}

TEST_F(XferBench, PulseBetweenFrameStartsIsNeverSeen) {
  while (bench.ticks() < 40) bench.tick();
  bench.set_text("XFER.MSG.IN", "TRIP");
  while (bench.ticks() < 50) bench.tick();
  bench.set_text("XFER.MSG.IN", "");
  while (bench.ticks() < 65) {
    bench.tick();
    EXPECT_EQ(bench.get_text("XFER.MSG_160.S_NAME"), "");
  }
  bench.tick();  // 66
  EXPECT_EQ(bench.get_text("XFER.MSG_160.S_NAME"), "");
}

TEST_F(XferBench, TextCopiedUpToItsTerminatorTimerWordByWord) {
  const std::string longest(39, 'x');
  bench.set_text("XFER.MSG.IN", longest);
  bench.set_timer("XFER.TOD.IN", {1700000000, 999999});
  while (bench.ticks() < 34) bench.tick();
  const auto* slot_text = static_cast<const Text40*>(bench.address("XFER.MSG_160.IN"));
  EXPECT_EQ(std::string(slot_text->c, 39), longest);
  EXPECT_EQ(slot_text->c[39], '\0');
  EXPECT_EQ(bench.get_timer("XFER.TOD_160.T_NAME").sec, 1700000000);
  EXPECT_EQ(bench.get_timer("XFER.TOD_160.T_NAME").usec, 999999u);

  // A shorter text leaves the slot's bytes after its terminator as they were.
  bench.set_text("XFER.MSG.IN", "ab");
  while (bench.ticks() < 66) bench.tick();
  EXPECT_EQ(std::string(slot_text->c), "ab");
  EXPECT_EQ(std::string(slot_text->c + 3, 36), std::string(36, 'x'));

  // A slot changed in place is copied again at the next transfer, though its
  // source did not change.
  auto* writable = static_cast<Text40*>(bench.address("XFER.MSG_160.IN"));
  writable->c[0] = 'Q';
  while (bench.ticks() < 98) bench.tick();
  EXPECT_EQ(std::string(slot_text->c), "ab");
}

TEST_F(XferBench, InPlaceOverwriteLastsUntilTheNextTransfer) {
  while (bench.ticks() < 34) bench.tick();
  float* in = static_cast<float*>(bench.address("XFER.SEEN_FAST.IN"));
  *in = -5.0f;  // a reader limiting its input in place
  while (bench.ticks() < 65) bench.tick();
  EXPECT_EQ(*in, -5.0f);
  EXPECT_NE(bench.get("XFER.FAST_CNT.COUNT"), -5.0);  // the source is never changed
  bench.tick();
  EXPECT_EQ(*in, 32.0f);
}

TEST(Transfers, PairsAndArrays) {
  EXPECT_EQ(transfer_pair_index(RateGroup::R160, RateGroup::R10), 3);
  EXPECT_EQ(transfer_pair_index(RateGroup::R80, RateGroup::R160), 9);
  EXPECT_EQ(transfer_pair_index(RateGroup::R20, RateGroup::R20), -1);
  EXPECT_EQ(transfer_pair_index(RateGroup::None, RateGroup::R20), -1);
  EXPECT_STREQ(transfer_pairs[9].name, "_R80_R160_move_vals");
  EXPECT_EQ(transfer_pairs[4].flag, &sched_move_R20_R40);
  EXPECT_STREQ(slot_array_name(SlotDir::Up, VarType::Unsigned), "up_i");
  // A flag left at 0 is skipped; a set flag is consumed.
  AppBench bench({toy::declare_XFER}, LinkOptions{.allow_stubs = false});
  bench.start();
  bench.run_pass(RateGroup::R10);
  sched_move_R10_R40 = 1;
  rate_group_transfers(RateGroup::R10);
  EXPECT_EQ(sched_move_R10_R40, 0);
  EXPECT_EQ(*static_cast<float*>(bench.address("XFER.SEEN_FAST_40A.IN")), 1.0f);
  EXPECT_EQ(*static_cast<float*>(bench.address("XFER.SEEN_FAST.IN")), 0.0f);
}

}  // namespace
