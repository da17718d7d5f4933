/*
 * Exercises a simulated window of board registers that is reached through free functions in host,
 * which share one process-wide state: the stored bytes, hooks per offset, an access log and a lock
 * counter. The read and write calls pass through the hooks and are logged, while peek and poke
 * reach the stored bytes without leaving an entry. Tests usually seed registers with poke, drive
 * them with read or write, then compare the whole log against a list, so the order of accesses
 * counts as much as their values. Because the state outlives a test, the fixture resets it on both
 * sides of each one.
 */
#include "host/board_regs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using host::BoardRegAccess;
using host::BoardRegAccessKind;

constexpr BoardRegAccess rd(std::uint32_t offset, int width, std::uint32_t value) {
  return {BoardRegAccessKind::read, offset, width, value};
}
constexpr BoardRegAccess wr(std::uint32_t offset, int width, std::uint32_t value) {
  return {BoardRegAccessKind::write, offset, width, value};
}
// A lock section carries no register data, so its offset, width and value must all be 0 to compare
// equal to the logged entry.
constexpr BoardRegAccess lock_mark() { return {BoardRegAccessKind::int_lock, 0, 0, 0}; }

class BoardRegs : public ::testing::Test {
 protected:
  // The tests look at the access log, which is off after a reset.
  void SetUp() override {
    // The order matters: the reset switches logging off, so enabling it first would leave every
    // log comparison with an empty log.
    host::board_regs_reset();
    host::board_reg_set_logging(true);
  }
  // Hooks left installed by a test capture that test's locals by reference. Dropping them here
  // keeps a later access from calling into variables that no longer exist.
  void TearDown() override { host::board_regs_reset(); }
};

TEST_F(BoardRegs, WindowCoversEveryBoardRegister) {
  // Lowest and highest board registers (the second speed channel's last capture is 32 bits).
  EXPECT_TRUE(host::board_reg_in_window(0x80805554u - host::kBoardRegBase, 16));
  EXPECT_TRUE(host::board_reg_in_window(0x8080F4FCu - host::kBoardRegBase, 32));
  // An address below the window wraps to a huge offset.
  EXPECT_FALSE(host::board_reg_in_window(0x807FFFFEu - host::kBoardRegBase, 16));
}

TEST_F(BoardRegs, AccessesAreBigEndianAtByteOffsets) {
  host::board_reg_write32(0xF240, 0x11223344u);
  EXPECT_EQ(host::board_reg_read8(0xF240), 0x11);
  EXPECT_EQ(host::board_reg_read8(0xF243), 0x44);
  EXPECT_EQ(host::board_reg_read16(0xF240), 0x1122);
  EXPECT_EQ(host::board_reg_read16(0xF242), 0x3344);
  // Reads the two middle bytes of 11 22 33 44, straddling both aligned halves.
  EXPECT_EQ(host::board_reg_read16(0xF241), 0x2233);  // no alignment is required

  host::board_reg_write16(0xF242, 0xABCD);
  host::board_reg_write8(0xF240, 0x99);
  // The bytes 11 22 33 44 become 11 22 AB CD after the 16-bit write at +2, then 99 22 AB CD after
  // the 8-bit write at +0; neighbouring bytes are kept.
  EXPECT_EQ(host::board_reg_read32(0xF240), 0x9922ABCDu);
  EXPECT_EQ(host::board_reg_peek(0xF240, 32), 0x9922ABCDu);

  host::board_reg_poke(0xAAAA, 16, 0x1234);
  EXPECT_EQ(host::board_reg_read8(0xAAAA), 0x12);
  EXPECT_EQ(host::board_reg_read8(0xAAAB), 0x34);
}

TEST_F(BoardRegs, LogRecordsReadsWritesAndLockSectionsInOrder) {
  host::board_reg_poke(0xF028, 16, 0x0102);  // board-model side: not logged
  host::board_reg_write16(0x5554, 0x5555);
  host::board_reg_write16(0x5554, 0xAAAA);
  host::board_reg_note_int_lock();
  // Nothing has written this word since the reset, so it reads as 0, and the read is logged all
  // the same.
  EXPECT_EQ(host::board_reg_read32(0xF300), 0u);
  EXPECT_EQ(host::board_reg_read16(0xF028), 0x0102);
  (void)host::board_reg_peek(0xF028, 16);  // not logged
  host::board_reg_write8(0xF00A, 0xFF);

  const std::vector<BoardRegAccess> expected = {
      wr(0x5554, 16, 0x5555), wr(0x5554, 16, 0xAAAA), lock_mark(),
      rd(0xF300, 32, 0),      rd(0xF028, 16, 0x0102), wr(0xF00A, 8, 0xFF),
  };
  EXPECT_EQ(host::board_reg_log(), expected);
  EXPECT_EQ(host::board_reg_int_lock_count(), 1u);

  host::board_reg_clear_log();
  EXPECT_TRUE(host::board_reg_log().empty());
  EXPECT_EQ(host::board_reg_int_lock_count(), 1u);  // the counter is not part of the log
  // Clearing the log touches only the log: the last value written is still stored.
  EXPECT_EQ(host::board_reg_peek(0x5554, 16), 0xAAAAu);
}

TEST_F(BoardRegs, ReadHookSuppliesTheValueAtItsOwnOffset) {
  std::uint32_t polls = 0;
  host::board_reg_poke(0xF080, 16, 0x0005);
  // An engine that reports "done" (bit 4) on the third poll; the stored word is kept.
  host::board_reg_set_read_hook(0xF080, [&](std::uint32_t offset, int width, std::uint32_t stored) {
    EXPECT_EQ(offset, 0xF080u);
    EXPECT_EQ(width, 16);
    // The first two polls answer the stored 0x0005; the third answers 0x0005 | 0x10 = 0x0015. The
    // answer is not written back, which the peek below confirms.
    return ++polls >= 3 ? stored | 0x10u : stored;
  });
  EXPECT_EQ(host::board_reg_read16(0xF080), 0x0005);
  EXPECT_EQ(host::board_reg_read16(0xF080), 0x0005);
  EXPECT_EQ(host::board_reg_read16(0xF080), 0x0015);
  EXPECT_EQ(host::board_reg_peek(0xF080, 16), 0x0005u);
  EXPECT_EQ(host::board_reg_log().back(), rd(0xF080, 16, 0x0015));  // the log holds the answered value

  EXPECT_EQ(host::board_reg_read8(0xF081), 0x05);  // another start offset: no hook
  // Still 3, so neither the peek nor the byte read at 0xF081 called the hook, although both touch
  // bytes of the hooked word.
  EXPECT_EQ(polls, 3u);

  // A hook answering more bits than the access carries is cut to the width.
  host::board_reg_set_read_hook(0xF028, [](std::uint32_t, int, std::uint32_t) { return 0xDEADBEEFu; });
  EXPECT_EQ(host::board_reg_read16(0xF028), 0xBEEF);

  // An empty function removes the hook, so the stored word is answered again and the poll count
  // stays put.
  host::board_reg_set_read_hook(0xF080, {});
  EXPECT_EQ(host::board_reg_read16(0xF080), 0x0005);
  EXPECT_EQ(polls, 3u);
}

TEST_F(BoardRegs, WriteHookReactsAfterTheStoreAndMayUseTheRegisterFile) {
  // Interrupt acknowledge: writing a cause bit to 0xF036 clears it in the cause word 0xF032.
  host::board_reg_poke(0xF032, 16, 0x0007);
  std::vector<std::uint32_t> seen;
  host::board_reg_set_write_hook(0xF036, [&](std::uint32_t offset, int width, std::uint32_t value) {
    EXPECT_EQ(width, 16);
    seen.push_back(host::board_reg_peek(offset, 16));  // the value is already stored
    // The cause word goes 7 & ~4 = 3 after the first acknowledge, then 3 & ~1 = 2 after the
    // second.
    host::board_reg_poke(0xF032, 16, host::board_reg_peek(0xF032, 16) & ~value);
    (void)host::board_reg_read16(0xF032);  // logged calls from a hook do not deadlock
  });
  host::board_reg_write16(0xF036, 0x0004);
  host::board_reg_write16(0xF036, 0x0001);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x0004, 0x0001}));
  EXPECT_EQ(host::board_reg_peek(0xF032, 16), 0x0002u);
  // Each write comes before the read made by its own hook, so the write is logged before the hook
  // runs.
  const std::vector<BoardRegAccess> expected = {
      wr(0xF036, 16, 4), rd(0xF032, 16, 3), wr(0xF036, 16, 1), rd(0xF032, 16, 2)};
  EXPECT_EQ(host::board_reg_log(), expected);

  host::board_reg_set_write_hook(0xF036, nullptr);
  host::board_reg_write16(0xF036, 0x0002);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BoardRegs, AccessesOutsideTheWindowAreRefusedAndChangeNothing) {
  struct Case {
    std::uint32_t offset;
    int width;
    bool inside;
  };
  // An access fits when its last byte is at most 0xFFFF: 32 bits at 0xFFFC end exactly there, at
  // 0xFFFD one byte beyond. The last two offsets guard against 32-bit wrap-around, as 0xFFFFFFFE +
  // 4 comes out as 2 and would pass a plain end-of-access comparison.
  const Case cases[] = {
      {0xFFFF, 8, true},    {0xFFFE, 16, true},   {0xFFFC, 32, true},  {0x0000, 32, true},
      {0x10000, 8, false},  {0xFFFF, 16, false},  {0xFFFD, 32, false}, {0xFFFE, 32, false},
      {0xFFFFFFFF, 8, false}, {0xFFFFFFFE, 32, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::board_reg_in_window(c.offset, c.width), c.inside) << c.offset << '/' << c.width;
    if (c.inside) continue;
    host::board_reg_clear_log();
    switch (c.width) {
      case 8:
        EXPECT_THROW(host::board_reg_read8(c.offset), std::out_of_range);
        EXPECT_THROW(host::board_reg_write8(c.offset, 1), std::out_of_range);
        break;
      case 16:
        EXPECT_THROW(host::board_reg_read16(c.offset), std::out_of_range);
        EXPECT_THROW(host::board_reg_write16(c.offset, 1), std::out_of_range);
        break;
      default:
        EXPECT_THROW(host::board_reg_read32(c.offset), std::out_of_range);
        EXPECT_THROW(host::board_reg_write32(c.offset, 1), std::out_of_range);
    }
    EXPECT_THROW(host::board_reg_poke(c.offset, c.width, 1), std::out_of_range);
    EXPECT_TRUE(host::board_reg_log().empty());
  }
  EXPECT_EQ(host::board_reg_peek(0xFFFC, 32), 0u);  // the refused partial writes left the end alone
  // A width other than 8, 16 or 32 is a different error from a bad offset: peek throws
  // invalid_argument, while the window check just answers false.
  EXPECT_THROW(host::board_reg_peek(0, 24), std::invalid_argument);
  EXPECT_FALSE(host::board_reg_in_window(0, 24));
}

TEST_F(BoardRegs, LogKeepsTheNewestEntriesWhenFull) {
  for (std::size_t i = 0; i < host::kBoardRegLogCapacity + 3; ++i)
    host::board_reg_write32(0x100, static_cast<std::uint32_t>(i));
  const std::vector<BoardRegAccess> log = host::board_reg_log();
  ASSERT_EQ(log.size(), host::kBoardRegLogCapacity);
  // Values 0 to capacity + 2 were written, three more than fit, so 0, 1 and 2 were dropped and 3
  // is now the oldest.
  EXPECT_EQ(log.front(), wr(0x100, 32, 3));
  EXPECT_EQ(log.back(), wr(0x100, 32, static_cast<std::uint32_t>(host::kBoardRegLogCapacity + 2)));
}

TEST_F(BoardRegs, ResetClearsContentsHooksLogAndCounter) {
  host::board_reg_write32(0x10, 0xFFFFFFFFu);
  host::board_reg_note_int_lock();
  host::board_reg_set_read_hook(0x10, [](std::uint32_t, int, std::uint32_t) { return 7u; });
  int writes = 0;
  host::board_reg_set_write_hook(0x20, [&](std::uint32_t, int, std::uint32_t) { ++writes; });
  host::board_regs_reset();
  EXPECT_TRUE(host::board_reg_log().empty());
  EXPECT_EQ(host::board_reg_int_lock_count(), 0u);
  // A 0 here proves two things: the stored 0xFFFFFFFF is gone, and so is the hook that would have
  // answered 7.
  EXPECT_EQ(host::board_reg_read32(0x10), 0u);
  host::board_reg_write16(0x20, 1);
  EXPECT_EQ(writes, 0);
  // Logging is off after the reset: accesses and lock sections leave no entry,
  // the lock counter still counts.
  host::board_reg_note_int_lock();
  EXPECT_TRUE(host::board_reg_log().empty());
  EXPECT_EQ(host::board_reg_int_lock_count(), 1u);
  host::board_reg_set_logging(true);
  host::board_reg_write16(0x20, 2);
  EXPECT_EQ(host::board_reg_log(), (std::vector<BoardRegAccess>{wr(0x20, 16, 2)}));
}

TEST_F(BoardRegs, SeveralThreadsShareTheFile) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::uint32_t hooked_writes = 0;  // hooks run outside the file's mutex: guard their own state
  std::mutex hook_mutex;
  host::board_reg_set_write_hook(0x400, [&](std::uint32_t, int, std::uint32_t) {
    std::lock_guard lock(hook_mutex);
    ++hooked_writes;
  });
  host::board_reg_set_read_hook(0x402, [](std::uint32_t, int, std::uint32_t stored) { return stored + 1; });

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Each thread owns one word (0x200, 0x204, 0x208, 0x20C), so it must read back exactly what
      // it just wrote whatever the others do.
      const std::uint32_t own = 0x200 + 4u * static_cast<std::uint32_t>(t);
      for (int i = 0; i < kRounds; ++i) {
        host::board_reg_write32(own, static_cast<std::uint32_t>(i));
        EXPECT_EQ(host::board_reg_read32(own), static_cast<std::uint32_t>(i));
        host::board_reg_write16(0x400, static_cast<std::uint16_t>(i));
        (void)host::board_reg_read16(0x402);
        host::board_reg_note_int_lock();
      }
    });
  }
  // The joins must come first: hooked_writes is read below without its mutex.
  for (std::thread& th : threads) th.join();

  EXPECT_EQ(hooked_writes, static_cast<std::uint32_t>(kThreads * kRounds));
  EXPECT_EQ(host::board_reg_int_lock_count(), static_cast<std::uint64_t>(kThreads * kRounds));
  // Every round logs five entries: two writes, two reads and a lock mark. That makes 4 * 2000 * 5
  // = 40000, so the log capacity must be at least that; raising the threads or rounds may need a
  // larger one.
  EXPECT_EQ(host::board_reg_log().size(), static_cast<std::size_t>(kThreads * kRounds * 5));
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(host::board_reg_peek(0x200 + 4u * static_cast<std::uint32_t>(t), 32), kRounds - 1u);
}

}  // namespace
