// Board register access: widths, byte order, the interrupt-lock sections of
// single and block accesses; the I/O lock and its permissive; the rack-bus stubs.
#include <gtest/gtest.h>

#include <vector>

#include "host/board_regs.h"
#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/ztiobus.h"

namespace {

using host::BoardRegAccessKind;
// The ZTIO calls take full addresses, while the log, the peeks, the pokes and the hooks work with
// offsets from this base, so kBase + 0x10 in a call is offset 0x10 in a check.
constexpr std::uint32_t kBase = host::kBoardRegBase;

class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    host::board_regs_reset();
    host::board_reg_set_logging(true);
  }
  void TearDown() override {
    // The I/O lock test binds pointers to its own local variables, so the binding is dropped here,
    // before a later test could reach them through the layer.
    ZTIO_BindIoLock(nullptr, nullptr, nullptr);
    host::board_regs_reset();
    host::reset_all();
  }
};

// Words accessed between the interrupt-lock marks of the access log; every
// register access must come after a mark (inside a lock section).
std::vector<int> lock_groups() {
  // Each lock mark opens a group at zero and each access adds one to the newest group. A mark
  // followed by four accesses and a mark followed by one give {4, 1}; a mark with no access stays
  // in the list as 0.
  std::vector<int> groups;
  for (const host::BoardRegAccess& a : host::board_reg_log()) {
    if (a.kind == BoardRegAccessKind::int_lock) {
      groups.push_back(0);
    } else if (groups.empty()) {
      ADD_FAILURE() << "access outside a lock section at offset " << a.offset;
    } else {
      ++groups.back();
    }
  }
  return groups;
}

TEST_F(BusTest, SingleAccessesUseTheirWidthAndOnlyThirtyTwoBitsLock) {
  ZTIO_fpgaWrUint16(kBase + 0x10, 0x12345678u);  // low half only
  EXPECT_EQ(host::board_reg_peek(0x10, 16), 0x5678u);
  EXPECT_EQ(host::board_reg_peek(0x10, 8), 0x56u);  // big-endian
  EXPECT_EQ(ZTIO_fpgaRdUint16(kBase + 0x10), 0x5678u);
  EXPECT_EQ(host::board_reg_int_lock_count(), 0u);

  // The 32-bit accesses run with interrupts locked.
  std::vector<bool> locked;
  // The hooks run in the middle of the access and sample the lock at that moment. The log alone
  // would show that the lock was taken, not that it was still held.
  host::board_reg_set_write_hook(
      0x20, [&](std::uint32_t, int, std::uint32_t) { locked.push_back(host::int_locked()); });
  host::board_reg_set_read_hook(0x20, [&](std::uint32_t, int, std::uint32_t stored) {
    locked.push_back(host::int_locked());
    // Handing the stored word back keeps the read result below at 0x11223344.
    return stored;
  });
  ZTIO_fpgaWrUint32(kBase + 0x20, 0x11223344u);
  EXPECT_EQ(host::board_reg_peek(0x20, 8), 0x11u);
  EXPECT_EQ(ZTIO_fpgaRdUint32(kBase + 0x20), 0x11223344u);
  EXPECT_EQ(locked, (std::vector<bool>{true, true}));
  EXPECT_FALSE(host::int_locked());
  // One section for the write and one for the read; the 16-bit accesses before them added none.
  EXPECT_EQ(host::board_reg_int_lock_count(), 2u);

  using A = host::BoardRegAccess;
  const std::vector<A> expected = {
      {BoardRegAccessKind::write, 0x10, 16, 0x5678u},
      {BoardRegAccessKind::read, 0x10, 16, 0x5678u},
      {BoardRegAccessKind::int_lock, 0, 0, 0},
      {BoardRegAccessKind::write, 0x20, 32, 0x11223344u},
      {BoardRegAccessKind::int_lock, 0, 0, 0},
      {BoardRegAccessKind::read, 0x20, 32, 0x11223344u},
  };
  EXPECT_EQ(host::board_reg_log(), expected);
}

TEST_F(BusTest, BlockCopiesReleaseTheLockAtTheirCounts) {
  struct Case {
    bool write;
    std::int32_t words;
    std::vector<int> groups;
  };
  // A read releases the lock after 4 words and then after every 5; a write after 5 and then after
  // every 6. Reading 10 words therefore gives 4 + 5 + 1. A count that ends on a boundary, such as
  // 4 or 9, opens no empty section behind it, while zero or a negative count still takes the lock
  // once.
  const Case cases[] = {
      {false, 0, {0}},        {false, -3, {0}},          {false, 1, {1}},
      {false, 4, {4}},        {false, 5, {4, 1}},        {false, 9, {4, 5}},
      {false, 10, {4, 5, 1}}, {false, 15, {4, 5, 5, 1}}, {true, 0, {0}},
      {true, 5, {5}},         {true, 6, {5, 1}},         {true, 11, {5, 6}},
      {true, 12, {5, 6, 1}},  {true, 18, {5, 6, 6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.write ? "write " : "read ") + std::to_string(c.words));
    // Resetting per case empties the log, so groups of two cases cannot mix, and zeroes the
    // registers, which the write check expects beyond the copied words.
    host::board_regs_reset();
    host::board_reg_set_logging(true);
    // The longest copy is 18 words, so the rest of the 32 shows any overrun: the sentinel must
    // survive in the buffer after a read, and zero in the registers after a write.
    std::vector<std::uint32_t> buffer(32, 0xDEADBEEFu);
    if (c.write) {
      for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = 0x01010101u * static_cast<std::uint32_t>(i + 1);
      EXPECT_EQ(ZTIO_fpgaWrite(kBase + 0x100, buffer.data(), c.words), 0);
      for (std::int32_t i = 0; i < 32; ++i) {
        const std::uint32_t want = i < c.words ? buffer[static_cast<std::size_t>(i)] : 0u;
        EXPECT_EQ(host::board_reg_peek(0x100 + 4u * static_cast<std::uint32_t>(i), 32), want) << i;
      }
    } else {
      for (std::uint32_t i = 0; i < 32; ++i)
        host::board_reg_poke(0x100 + 4 * i, 32, 0xA0000000u + i);
      EXPECT_EQ(ZTIO_fpgaRead(kBase + 0x100, buffer.data(), c.words), 0);
      // The index is signed so that a count of -3 compares as less than every index and the whole
      // buffer is expected untouched.
      for (std::int32_t i = 0; i < 32; ++i) {
        const std::uint32_t want =
            i < c.words ? 0xA0000000u + static_cast<std::uint32_t>(i) : 0xDEADBEEFu;
        EXPECT_EQ(buffer[static_cast<std::size_t>(i)], want) << i;
      }
    }
    EXPECT_EQ(lock_groups(), c.groups);
    // Ascending order.
    std::uint32_t last = 0;
    for (const host::BoardRegAccess& a : host::board_reg_log()) {
      if (a.kind == BoardRegAccessKind::int_lock) continue;
      EXPECT_GE(a.offset, last);
      last = a.offset;
    }
    EXPECT_FALSE(host::int_locked());
  }
}

TEST_F(BusTest, IoLockAssertsOnlyWithItsPermissive) {
  // The lambda bound below becomes a plain function pointer and cannot capture, so the list has
  // static storage and is emptied by hand.
  static std::vector<std::int32_t> requests;
  requests.clear();
  std::int32_t c_pwd = 0, lock_per = 0;
  ZTIO_BindIoLock(&c_pwd, &lock_per, [](std::int32_t request) { requests.push_back(request); });

  Assert_IOLOCK();
  EXPECT_EQ(c_pwd, 0);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Query_IOLOCK(), 0);

  lock_per = 1;
  Assert_IOLOCK();
  EXPECT_EQ(c_pwd, 1);
  EXPECT_EQ(Query_IOLOCK(), 1);
  EXPECT_EQ(requests, (std::vector<std::int32_t>{0x7FFF}));

  UnAssert_IOLOCK();
  EXPECT_EQ(c_pwd, 0);
  EXPECT_EQ(requests, (std::vector<std::int32_t>{0x7FFF, 0x8000}));

  // The direct call does not ask for the permissive.
  lock_per = 0;
  ZTIO_AssertIOLock();
  EXPECT_EQ(Query_IOLOCK(), 1);
  EXPECT_EQ(requests.back(), 0x7FFF);
  EXPECT_TRUE(host::board_reg_log().empty());  // the switch is the board driver's

  // Unbound, the layer keeps its own words and touches no board.
  ZTIO_BindIoLock(nullptr, nullptr, nullptr);
  // The bound word answered 1 a moment ago, so this 0 comes from the layer's own word.
  EXPECT_EQ(Query_IOLOCK(), 0);
  // The layer's own permissive is also 0, so this request is refused; the direct call below still
  // gets through.
  Assert_IOLOCK();
  EXPECT_EQ(Query_IOLOCK(), 0);
  ZTIO_AssertIOLock();
  EXPECT_EQ(Query_IOLOCK(), 1);
  // Two asserts and one release while bound; the assert after unbinding did not reach the old
  // callback.
  EXPECT_EQ(requests.size(), 3u);
}

TEST_F(BusTest, RackBusCallsAnswerFixedValuesWithoutBusAccess) {
  EXPECT_EQ(ZTIO_vmeRdUint16(kBase), 1234u);
  EXPECT_EQ(ZTIO_vmeRdReal1616(kBase), 1234);
  EXPECT_EQ(ZTIO_vmeRdReal(kBase), 1234.0f);
  EXPECT_EQ(ZTIO_vmeRdUint32(kBase), 0u);
  EXPECT_EQ(ZTIO_vmeOpen(kBase, 16), 0);
  EXPECT_EQ(vmeReadCheck(kBase), 0);
  std::uint32_t word = 7;
  EXPECT_EQ(ZTIO_vmeRead(kBase, &word, 1), 0);
  // The block read reports success but leaves the caller's buffer as it was.
  EXPECT_EQ(word, 7u);
  ZTIO_vmeWrUint32(kBase, 5);
  // Checked before the 8-bit read, because that is the one call here that prints.
  EXPECT_EQ(host::console_text(), "");
  EXPECT_EQ(ZTIO_vmeRdUint8(kBase), 0u);
  EXPECT_EQ(host::console_text(), "ZTIO_vmeRdUint8() not implemented for Undefined CPU\n");
  EXPECT_TRUE(host::board_reg_log().empty());
  EXPECT_EQ(host::board_reg_peek(0, 32), 0u);
}

}  // namespace
