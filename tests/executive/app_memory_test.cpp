// Clearing of the application memory at start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "executive/app_memory.h"
#include "executive/pin.h"

namespace {

// Compares bytes, not values, so a real left at -0.0 counts as not cleared because its sign bit is
// set. With n at 0 it returns true without looking at anything.
template <class T> bool all_zero(const T* p, std::int32_t n) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  for (std::size_t k = 0; k < sizeof(T) * static_cast<std::size_t>(n); ++k)
    if (b[k] != 0) return false;
  return true;
}

// The count is in elements; 0xA5 leaves no byte at zero, so a single byte that the clearing misses
// shows up in all_zero.
template <class T> void fill(T* p, std::int32_t n) { std::memset(p, 0xA5, sizeof(T) * static_cast<std::size_t>(n)); }

TEST(AppMemory, InitBlkRamClearsEverythingButThePermissives) {
  // Each count is at least 1, since all_zero on an empty array would pass without proving
  // anything.
  const MemorySizes sizes{.mr_b = 7, .mr_r = 5, .mr_i = 3, .mr_t = 2, .mr_c = 4, .dn_b = 3, .dn_r = 2, .dn_i = 2,
                          .dn_t = 1, .dn_c = 2, .up_b = 4, .up_r = 3, .up_i = 1, .up_t = 1, .up_c = 1};
  // Must come before the fills: it sets the NUM_ counts and places the arrays. It also zeroes
  // them, so without the fills the later checks would pass even if init_blk_ram did nothing.
  layout_app_memory(sizes);
  EXPECT_EQ(NUM_mr_b, 7);
  EXPECT_EQ(NUM_up_c, 1);
  fill(mr_b, NUM_mr_b), fill(mr_r, NUM_mr_r), fill(mr_i, NUM_mr_i), fill(mr_t, NUM_mr_t), fill(mr_c, NUM_mr_c);
  fill(dn_b, NUM_dn_b), fill(dn_r, NUM_dn_r), fill(dn_i, NUM_dn_i), fill(dn_t, NUM_dn_t), fill(dn_c, NUM_dn_c);
  fill(up_b, NUM_up_b), fill(up_r, NUM_up_r), fill(up_i, NUM_up_i), fill(up_t, NUM_up_t), fill(up_c, NUM_up_c);
  // Only the first word of each mw array is filled here and checked below.
  fill(mw_b, 1), fill(mw_r, 1), fill(mw_i, 1);
  for (std::int32_t* f : {&sched_move_R10_R20, &sched_move_R10_R40, &sched_move_R10_R80, &sched_move_R10_R160,
                          &sched_move_R20_R40, &sched_move_R20_R80, &sched_move_R20_R160, &sched_move_R40_R80,
                          &sched_move_R40_R160, &sched_move_R80_R160})
    *f = 1;
  // 7 differs from both results init_blk_ram can give a status word, 0 and 1, so a word still at 7
  // is known to be untouched. The type decides the cast, because a timer holds two fields.
  for (int k = 0; k < num_sys_info_words; ++k) {
    const SysInfoWord& w = sys_info_words[k];
    if (w.type == VarType::Timer)
      *static_cast<TimerValue*>(w.address) = {7, 7};
    else
      *static_cast<std::int32_t*>(w.address) = 7;
  }
  // A real filled with -0.0 must come back as +0.0.
  mr_r[0] = -0.0f;

  init_blk_ram();

  EXPECT_TRUE(all_zero(mr_b, NUM_mr_b));
  EXPECT_TRUE(all_zero(mr_r, NUM_mr_r));
  EXPECT_TRUE(all_zero(mr_i, NUM_mr_i));
  EXPECT_TRUE(all_zero(mr_t, NUM_mr_t));
  EXPECT_TRUE(all_zero(mr_c, NUM_mr_c));
  EXPECT_TRUE(all_zero(dn_b, NUM_dn_b));
  EXPECT_TRUE(all_zero(dn_r, NUM_dn_r));
  EXPECT_TRUE(all_zero(dn_i, NUM_dn_i));
  EXPECT_TRUE(all_zero(dn_t, NUM_dn_t));
  EXPECT_TRUE(all_zero(dn_c, NUM_dn_c));
  EXPECT_TRUE(all_zero(up_b, NUM_up_b));
  EXPECT_TRUE(all_zero(up_r, NUM_up_r));
  EXPECT_TRUE(all_zero(up_i, NUM_up_i));
  EXPECT_TRUE(all_zero(up_t, NUM_up_t));
  EXPECT_TRUE(all_zero(up_c, NUM_up_c));
  EXPECT_TRUE(all_zero(mw_b, 1) && all_zero(mw_r, 1) && all_zero(mw_i, 1));
  // An equality check could not tell the two zeros apart, as -0.0 == 0.0 is true; the sign bit
  // can.
  EXPECT_FALSE(std::signbit(mr_r[0]));
  for (std::int32_t f : {sched_move_R10_R20, sched_move_R10_R40, sched_move_R10_R80, sched_move_R10_R160,
                         sched_move_R20_R40, sched_move_R20_R80, sched_move_R20_R160, sched_move_R40_R80,
                         sched_move_R40_R160, sched_move_R80_R160})
    EXPECT_EQ(f, 0);

  // Status words: the permissives become 1; EE_BUSY, RG_SLIP and LOCK_IO are not touched.
  for (int k = 0; k < num_sys_info_words; ++k) {
    const SysInfoWord& w = sys_info_words[k];
    SCOPED_TRACE(w.name);
    // Both timer fields must be cleared; the integer read below would not cover the pair.
    if (w.type == VarType::Timer) {
      const TimerValue t = *static_cast<TimerValue*>(w.address);
      EXPECT_EQ(t.sec, 0);
      EXPECT_EQ(t.usec, 0u);
      continue;
    }
    const std::int32_t v = *static_cast<std::int32_t*>(w.address);
    const std::string name = w.name;
    if (name == "_SYS_INFO_STOP_PER" || name == "_SYS_INFO_LOCK_PER")
      EXPECT_EQ(v, 1);
    else if (name == "_SYS_INFO_EE_BUSY" || name == "_SYS_INFO_RG_SLIP" || name == "_SYS_INFO_LOCK_IO")
      EXPECT_EQ(v, 7);
    else
      EXPECT_EQ(v, 0);
  }
}

// The arrays lie in the cell pool, zeroed at every layout whatever the load
// before left there; pin handles reach them and the program's static words,
// not a stack; an application larger than the pool is refused.
TEST(AppMemory, LayoutInTheCellPoolAndWhatAHandleReaches) {
  layout_app_memory({.mr_b = 4, .mr_r = 4, .mr_c = 2, .up_r = 1});
  // The usable range is half open and starts after the reserved bytes at the front of the pool.
  const auto in_pool = [](const void* p) {
    const auto* b = static_cast<const std::byte*>(p);
    return b >= cell_pool + kCellPoolReserved && b < cell_pool + kCellPoolBytes;
  };
  // dn_t is given no count in this layout, yet its pointer must still lie in the pool.
  EXPECT_TRUE(in_pool(mr_b) && in_pool(mr_r) && in_pool(mr_c) && in_pool(up_r) && in_pool(dn_t));
  mr_r[3] = 5.0f;
  PinR r;
  EXPECT_FALSE(r.bound());
  // The handle refers to the array element itself, so the 6.0 written through it below is seen in
  // mr_r[3].
  r.bind(&mr_r[3]);
  EXPECT_TRUE(r.bound());
  EXPECT_EQ(r.get(), &mr_r[3]);
  EXPECT_EQ(*r, 5.0f);
  *r = 6.0f;
  EXPECT_EQ(mr_r[3], 6.0f);

  PinI w;
  w.bind(&mw_i[0]);  // a static word of the program, outside the pool
  EXPECT_EQ(w.address(), &mw_i[0]);
  w.bind(nullptr);
  EXPECT_FALSE(w.bound());
  EXPECT_EQ(w.address(), nullptr);

  float on_stack = 0;
  EXPECT_THROW(r.bind(&on_stack), std::out_of_range);
  EXPECT_THROW(r.bind(cell_pool), std::out_of_range);  // the reserved bytes
  EXPECT_EQ(r.get(), &mr_r[3]);                        // a refused bind keeps the handle

  // A new layout starts from zero.
  layout_app_memory({.mr_b = 4, .mr_r = 4});
  // The previous layout's mr_r[3] was last set to 6.0 through the handle, so contents carried over
  // would show here.
  EXPECT_EQ(mr_r[3], 0.0f);

  // This many texts would fill the whole pool to within one element, which leaves no room for the
  // reserved bytes.
  EXPECT_THROW(layout_app_memory({.mr_c = static_cast<std::int32_t>(kCellPoolBytes / sizeof(Text40))}),
               std::length_error);
}

TEST(AppMemory, ZeroAndRealFillHelpers) {
  unsigned char bytes[4] = {1, 2, 3, 4};
  // A zero length must write nothing, not even the first byte.
  zero_mem(bytes, 0);
  EXPECT_EQ(bytes[0], 1);
  // Clearing the middle two of four bytes leaves a neighbour on each side to reveal a write
  // outside the range.
  zero_mem(bytes + 1, 2);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 4);

  float reals[3] = {9, 9, 9};
  init_REAL_mem(reals, 0, 1.0);
  EXPECT_EQ(reals[0], 9.0f);
  // The fill value is passed as a double, so the results are compared with 0.1f; the double 0.1 is
  // not equal to it.
  init_REAL_mem(reals, 2, 0.1);  // rounded to single precision
  EXPECT_EQ(reals[0], 0.1f);
  EXPECT_EQ(reals[1], 0.1f);
  // The element after the two filled ones keeps its 9, which shows that the count is in reals and
  // is not overrun.
  EXPECT_EQ(reals[2], 9.0f);
}

}  // namespace
