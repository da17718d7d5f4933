// The memory a pass touches, laid out by pass order: block objects by rate
// group and task function, cells by the group that writes them in the order
// its pass first touches them, transfer slots by pair of groups and their
// sources together in the order the transfers read them.
#include <gtest/gtest.h>


#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "executive/transfers.h"
#include "toy_app.h"

namespace {

using toy::AName;

// Two sheets whose blocks alternate between groups and whose pass order is
// not their declaration order.
void declare_FIRST(AppDecl& app) {
  SheetDecl& s = app.sheet("FIRST");
  PassSeq slow{RateGroup::R160, 1, 10};
  PassSeq late{RateGroup::R10, 1, 20};
  PassSeq early{RateGroup::R10, 1, 10};
  s.add<AName>("LATE", late, {1.0});
  s.add<AName>("SLOW", slow, {2.0});
  // Runs first, reading LATE's output before LATE has run in this pass.
  s.add<AName>("EARLY", early, {prev("LATE.A_NAME")});
  s.block<AName>("IDLE", RateGroup::R10);  // runs nowhere
}

void declare_SECOND(AppDecl& app) {
  SheetDecl& s = app.sheet("SECOND");
  PassSeq q{RateGroup::R10, 1, 30};
  s.add<AName>("AFTER", q, {"FIRST.EARLY.A_NAME"});
  PassSeq slow{RateGroup::R160, 1, 20};
  s.add<AName>("SLOW2", slow, {"FIRST.SLOW.A_NAME"});
}

const float* real(const AppBench& bench, const char* pin) { return static_cast<const float*>(bench.address(pin)); }

TEST(Layout, BlockObjectsOfATaskFunctionLieTogether) {
  AppDecl decl;
  SheetDecl& s = decl.sheet("OBJ");
  PassSeq r10{RateGroup::R10, 1, 1};
  PassSeq r160{RateGroup::R160, 1, 1};
  PassSeq r10_2{RateGroup::R10, 2, 1};
  AName& a = s.add<AName>("A", r10, {1.0});
  s.add<AName>("B", r160, {1.0});
  s.add<AName>("C", r10_2, {1.0});
  s.block<AName>("NOT_PLACED", RateGroup::R10);
  AName& d = s.add<AName>("D", r10, {1.0});
  SheetDecl& t = decl.sheet("OBJ2");
  AName& e = t.add<AName>("E", r10, {1.0});
  // A, D and E follow one another, whatever was declared in between.
  EXPECT_EQ(&d, &a + 1);
  EXPECT_EQ(&e, &d + 1);
}

TEST(Layout, CellsByWriterGroupInFirstTouchOrder) {
  AppBench bench({declare_FIRST, declare_SECOND}, LinkOptions{.allow_stubs = false, .runtime_pins = false});
  // The 10 ms group's pass: EARLY (its output, then LATE's output it reads),
  // LATE (its input), AFTER; consecutive elements in that order.
  const float* first = real(bench, "FIRST.EARLY.A_NAME");
  EXPECT_EQ(first, mr_r);
  EXPECT_EQ(real(bench, "FIRST.EARLY.IN"), first + 1);  // reads LATE.A_NAME
  EXPECT_EQ(real(bench, "FIRST.LATE.A_NAME"), first + 1);
  EXPECT_EQ(real(bench, "FIRST.LATE.IN"), first + 2);
  EXPECT_EQ(real(bench, "SECOND.AFTER.A_NAME"), first + 3);
  // The 160 ms group's cells after every cell the 10 ms pass touches, the
  // cells of a block that runs nowhere after both.
  const float* slow = real(bench, "FIRST.SLOW.A_NAME");
  EXPECT_EQ(slow, first + 4);
  EXPECT_EQ(real(bench, "FIRST.SLOW.IN"), slow + 1);
  EXPECT_EQ(real(bench, "SECOND.SLOW2.A_NAME"), slow + 2);
  EXPECT_GT(real(bench, "FIRST.IDLE.A_NAME"), real(bench, "SECOND.SLOW2.A_NAME"));
  EXPECT_EQ(NUM_mr_r, 9);

  // The same values as in any layout.
  bench.start();
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("FIRST.EARLY.A_NAME"), 0.0);  // LATE had not run yet
  EXPECT_EQ(bench.get("FIRST.LATE.A_NAME"), 1.0);
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("FIRST.EARLY.A_NAME"), 1.0);
}

// Readers of two 10 ms sources in the 20 and 40 ms groups, declared with the
// pairs interleaved.
void declare_READERS(AppDecl& app) {
  SheetDecl& s = app.sheet("READERS");
  PassSeq src{RateGroup::R10, 1, 1};
  s.add<AName>("S1", src, {1.0});
  s.add<AName>("S2", src, {2.0});
  PassSeq r40{RateGroup::R40, 1, 1};
  PassSeq r20{RateGroup::R20, 1, 1};
  s.add<AName>("R40_S1", r40, {"S1.A_NAME"});
  s.add<AName>("R20_S2", r20, {"S2.A_NAME"});
  s.add<AName>("R20_S1", r20, {"S1.A_NAME"});
  s.add<AName>("R20_S2_AGAIN", r20, {"S2.A_NAME"});  // shares R20_S2's slot
}

TEST(Layout, SlotsByPairInFirstReadOrder) {
  AppBench bench({declare_READERS}, LinkOptions{.allow_stubs = false, .runtime_pins = false});
  ASSERT_EQ(NUM_dn_r, 3);
  EXPECT_EQ(real(bench, "READERS.R20_S2.IN"), dn_r + 0);
  EXPECT_EQ(real(bench, "READERS.R20_S1.IN"), dn_r + 1);
  EXPECT_EQ(real(bench, "READERS.R20_S2_AGAIN.IN"), dn_r + 0);
  EXPECT_EQ(real(bench, "READERS.R40_S1.IN"), dn_r + 2);
  const LoadedApp* app = loaded_app();
  const int r10_r20 = transfer_pair_index(RateGroup::R10, RateGroup::R20);
  const auto& moves = app->pair_moves[static_cast<std::size_t>(r10_r20)];
  // One range of the pair's two real slots, the sources in slot order.
  ASSERT_EQ(moves.ranges.size(), 1u);
  EXPECT_EQ(moves.ranges[0].first, static_cast<void*>(dn_r + 0));
  EXPECT_EQ(moves.ranges[0].count, 2u);
  ASSERT_EQ(moves.sources.size(), 2u);
  EXPECT_EQ(moves.sources[0].address(), real(bench, "READERS.S2.A_NAME"));
  EXPECT_EQ(moves.sources[1].address(), real(bench, "READERS.S1.A_NAME"));
  // The sources follow one another in that order (not their writers'),
  // after the cells of every group's run.
  EXPECT_EQ(real(bench, "READERS.S1.A_NAME"), real(bench, "READERS.S2.A_NAME") + 1);
  EXPECT_GT(real(bench, "READERS.S2.A_NAME"), real(bench, "READERS.R40_S1.A_NAME"));

  bench.start();
  bench.run_pass(RateGroup::R10);
  R10_R20_move_vals();
  R10_R40_move_vals();
  bench.run_pass(RateGroup::R20);
  bench.run_pass(RateGroup::R40);
  EXPECT_EQ(bench.get("READERS.R20_S2.A_NAME"), 2.0);
  EXPECT_EQ(bench.get("READERS.R20_S1.A_NAME"), 1.0);
  EXPECT_EQ(bench.get("READERS.R40_S1.A_NAME"), 1.0);
}

}  // namespace
