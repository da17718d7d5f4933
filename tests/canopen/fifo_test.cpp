/*
 * Runs the FIFO functions against a ring buffer that each test builds through TestFifo. The
 * constructor wires buffer, slot table and sizes into the Fifo and runs FifoInit, but records are
 * accepted only after FifoOpen. Record(n) turns a number into recognisable bytes, so a record read
 * back shows which write it came from. The lock tests install RecordingHook and compare the calls
 * it logs in hookCalls, a global that has to be cleared before each check.
 */
#include "canopen/fifo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A FIFO over its own storage, as a port's owner sets one up.
struct TestFifo {
  // fifo keeps raw pointers into both vectors, so they must not be resized, and a copied TestFifo
  // would still point at the source's storage.
  std::vector<std::uint8_t> storage;
  std::vector<std::uint8_t*> slots;
  Fifo fifo{};

  TestFifo(std::uint16_t slotCount, std::uint16_t recordSize)
      : storage(static_cast<std::size_t>(slotCount) * recordSize), slots(slotCount) {
    fifo.Buffer = storage.data();
    fifo.SlotTable = slots.data();
    fifo.SlotCount = slotCount;
    fifo.RecordSize = recordSize;
    FifoInit(&fifo);
  }
};

// A 14-byte record whose bytes all derive from one number.
std::vector<std::uint8_t> Record(int n, std::size_t size = 14) {
  std::vector<std::uint8_t> r(size);
  // The cast keeps the low byte. Since 7 is odd, the first bytes differ for any 256 consecutive n,
  // enough to tell apart all records of the 253-slot case.
  for (std::size_t i = 0; i < size; ++i) r[i] = static_cast<std::uint8_t>(n * 7 + i);
  return r;
}

std::vector<int> hookCalls;
void RecordingHook(int lock) { hookCalls.push_back(lock); }

TEST(Fifo, InitFillsSlotTableAndLeavesStateAlone) {
  TestFifo t(5, 28);
  t.fifo.WriteIndex = 3;
  t.fifo.ReadIndex = 2;
  t.fifo.Open = 0;
  t.fifo.Lock = RecordingHook;
  EXPECT_EQ(FifoInit(&t.fifo), 0);
  // Slot i points at byte i * recordSize of the buffer, so slot 4 starts at byte 112.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(t.slots[i], t.storage.data() + i * 28);
  EXPECT_EQ(t.fifo.WriteIndex, 3);
  EXPECT_EQ(t.fifo.ReadIndex, 2);
  EXPECT_EQ(t.fifo.Open, 0u);
  // The hook set above is gone: FifoInit puts the default back, so a caller's own hook has to be
  // installed after it.
  EXPECT_EQ(t.fifo.Lock, &DEFAULT_NO_LOCKING);
}

TEST(Fifo, HoldsOneRecordLessThanItsSlots) {
  // With one slot the capacity is zero: the write loop does not run and the first write is already
  // refused.
  for (std::uint16_t n : {1, 2, 5, 15, 253}) {
    SCOPED_TRACE(n);
    TestFifo t(n, 14);
    FifoOpen(&t.fifo);
    for (int i = 0; i < n - 1; ++i) ASSERT_EQ(FifoWrite(&t.fifo, Record(i).data()), 0);
    EXPECT_EQ(FifoGetCount(&t.fifo), n - 1);
    // The n-th write is refused and loses nothing of what is held.
    EXPECT_EQ(FifoWrite(&t.fifo, Record(999).data()), -1);
    EXPECT_EQ(FifoGetCount(&t.fifo), n - 1);
    std::vector<std::uint8_t> out(14);
    for (int i = 0; i < n - 1; ++i) {
      ASSERT_EQ(FifoRead(&t.fifo, out.data()), 0);
      EXPECT_EQ(out, Record(i));
    }
    EXPECT_EQ(FifoRead(&t.fifo, out.data()), -1);
    EXPECT_EQ(FifoGetCount(&t.fifo), 0);
  }
}

TEST(Fifo, RefusesEverythingUntilOpened) {
  TestFifo t(4, 14);
  t.fifo.Lock = RecordingHook;
  hookCalls.clear();
  // The 0xAA fill would expose a refused read that still wrote to the caller's buffer.
  std::vector<std::uint8_t> out(14, 0xAA);
  EXPECT_EQ(FifoWrite(&t.fifo, Record(1).data()), -1);
  EXPECT_EQ(FifoRead(&t.fifo, out.data()), -1);
  EXPECT_EQ(FifoGetCount(&t.fifo), 0);
  EXPECT_TRUE(hookCalls.empty());
  EXPECT_EQ(out, std::vector<std::uint8_t>(14, 0xAA));
  EXPECT_EQ(t.fifo.WriteIndex, 0);
}

TEST(Fifo, KeepsOrderAndCountAcrossWrapAround) {
  TestFifo t(4, 14);
  FifoOpen(&t.fifo);
  std::vector<std::uint8_t> out(14);
  int written = 0;
  int read = 0;
  bool sawWriteBehindRead = false;
  // Three writes, two reads per round: the indices wrap repeatedly, with the write
  // index both ahead of and behind the read index.
  for (int round = 0; round < 20; ++round) {
    while (FifoWrite(&t.fifo, Record(written).data()) == 0) ++written;
    EXPECT_EQ(FifoGetCount(&t.fifo), 3);
    // Round 0 leaves the write index at 3 and the read index at 2. Round 1 adds two records, which
    // moves the write index through 0 to 1, behind the read index.
    sawWriteBehindRead = sawWriteBehindRead || t.fifo.WriteIndex < t.fifo.ReadIndex;
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(FifoRead(&t.fifo, out.data()), 0);
      EXPECT_EQ(out, Record(read++));
    }
    EXPECT_EQ(FifoGetCount(&t.fifo), 1);
  }
  EXPECT_TRUE(sawWriteBehindRead);
  // The first round writes three records and the other 19 write two, 41 in all, against 40 reads.
  EXPECT_EQ(written - read, 1);
}

TEST(Fifo, ReopenDiscardsContents) {
  TestFifo t(4, 14);
  FifoOpen(&t.fifo);
  FifoWrite(&t.fifo, Record(1).data());
  FifoWrite(&t.fifo, Record(2).data());
  std::vector<std::uint8_t> out(14);
  FifoRead(&t.fifo, out.data());
  // One record is still unread here, so the zero count below comes from the reopening and not from
  // the reads.
  FifoOpen(&t.fifo);
  EXPECT_EQ(FifoGetCount(&t.fifo), 0);
  EXPECT_EQ(FifoRead(&t.fifo, out.data()), -1);
  EXPECT_EQ(t.fifo.WriteIndex, 0);
  EXPECT_EQ(t.fifo.ReadIndex, 0);
}

TEST(Fifo, CallsTheLockHookAroundEveryAccess) {
  TestFifo t(2, 14);
  t.fifo.Lock = RecordingHook;
  std::vector<std::uint8_t> out(14);
  struct Step {
    const char* what;
    int (*op)(Fifo*, std::vector<std::uint8_t>&);
    int result;
  };
  // The order matters: two slots hold one record, so the steps take the FIFO from empty to full
  // and back.
  const Step steps[] = {
      {"open", [](Fifo* f, std::vector<std::uint8_t>&) { return FifoOpen(f); }, 0},
      {"read empty", [](Fifo* f, std::vector<std::uint8_t>& o) { return FifoRead(f, o.data()); }, -1},
      {"write", [](Fifo* f, std::vector<std::uint8_t>&) { return FifoWrite(f, Record(1).data()); }, 0},
      {"write full", [](Fifo* f, std::vector<std::uint8_t>&) { return FifoWrite(f, Record(2).data()); }, -1},
      {"count", [](Fifo* f, std::vector<std::uint8_t>&) { return static_cast<int>(FifoGetCount(f)); }, 1},
      {"read", [](Fifo* f, std::vector<std::uint8_t>& o) { return FifoRead(f, o.data()); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    hookCalls.clear();
    EXPECT_EQ(s.op(&t.fifo, out), s.result);
    // The hook gets 1 on entry and 0 on exit, also when the call answers -1. A leftover 1 would
    // mean a lock that is never released.
    EXPECT_EQ(hookCalls, (std::vector<int>{1, 0}));
  }
  EXPECT_EQ(out, Record(1));
}

}  // namespace
