/*
 * Runs the numbered device calls against a table of recording drivers, then checks the system's
 * own table and its null device. A call looks up its entry by device number and passes it to the
 * driver; the recording drivers append what they got to g_rec and answer kAnswer, so a test can
 * check both directions. The fixture installs its table and sets ApplicationRunning before each
 * test, since writes and sends are refused without it, and undoes both afterwards. The null device
 * test runs tasks on the host kernel and moves its ticks by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztiodput.h"

namespace {

// ---- A recording driver -----------------------------------------------------------

struct Rec {
  std::string op;
  const DeviceEntry* dev = nullptr;
  // Pointers are stored as integers next to the counts and flags, so one vector comparison covers
  // the arguments of any operation.
  std::vector<std::intptr_t> args;
  // Filled by write alone, and copied during the call, so a check does not depend on the sender's
  // buffer still holding the text.
  std::string bytes;
};

std::vector<Rec> g_rec;
// A call that returns this value has passed the driver's answer on unchanged.
constexpr std::uint32_t kAnswer = 0x1234;

std::intptr_t w(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

std::uint32_t rec(const char* op, const DeviceEntry* dev, std::vector<std::intptr_t> args, std::string bytes = {}) {
  g_rec.push_back({op, dev, std::move(args), std::move(bytes)});
  return kAnswer;
}

std::uint32_t r_init(const DeviceEntry* d) { return rec("init", d, {}); }
std::uint32_t r_open(const DeviceEntry* d) { return rec("open", d, {}); }
std::uint32_t r_close(const DeviceEntry* d) { return rec("close", d, {}); }
std::uint32_t r_read(const DeviceEntry* d, void* b, std::int32_t n) { return rec("read", d, {w(b), n}); }
std::uint32_t r_write(const DeviceEntry* d, const void* b, std::int32_t n) {
  // A negative length is recorded as no bytes; converted to a size it would become a huge count.
  return rec("write", d, {w(b), n}, std::string(static_cast<const char*>(b), n > 0 ? n : 0));
}
std::uint32_t r_getc(const DeviceEntry* d) { return rec("getc", d, {}); }
std::uint32_t r_putc(const DeviceEntry* d, std::int32_t c) { return rec("putc", d, {c}); }
std::uint32_t r_recvfrom(const DeviceEntry* d, void* b, std::int32_t n, std::int32_t f, void* a, std::int32_t* al) {
  return rec("recvfrom", d, {w(b), n, f, w(a), w(al)});
}
std::uint32_t r_sendto(const DeviceEntry* d, const void* b, std::int32_t n, std::int32_t f, const void* a,
                       std::int32_t al) {
  return rec("sendto", d, {w(b), n, f, w(a), al});
}
std::uint32_t r_control(const DeviceEntry* d, std::int32_t c, std::intptr_t v, std::intptr_t v2) {
  return rec("control", d, {c, v, v2});
}

void* g_blocks[ndevs];

// The initialiser goes by position, so the operations must stay in DeviceEntry's member order.
// init, open, close and getc share one signature: swapping two of them would still compile and
// show only as a wrong op in g_rec.
DeviceEntry recording_entry(std::uint32_t id, void** block) {
  return {id, r_init, r_open, r_close, r_read, r_write, r_getc, r_putc, r_recvfrom, r_sendto, r_control, 0, block,
          nullptr, nullptr, 0};
}

class DevTable : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    g_rec.clear();
    // The device number goes into the upper half, then a kind byte of 0x78 and slot 1: entry 3
    // gets 0x00037801.
    for (int i = 0; i < ndevs; ++i) table_[i] = recording_entry(static_cast<std::uint32_t>(i) << 16 | 0x7801, &g_blocks[i]);
    ZTIO_useTable(table_);
    ApplicationRunning = 1;
  }
  void TearDown() override {
    // The installed table is a member of the fixture and dies with it, so the layer must let go of
    // it here.
    ZTIO_useTable(nullptr);
    ApplicationRunning = 0;
    // The DeleteDevs test moves to slot 2; later tests expect slot 1.
    CpuSlot = 1;
    host::reset_all();
  }
  DeviceEntry table_[ndevs];
};

TEST_F(DevTable, EveryCallHandsTheEntryAndTheArgumentsOnUnchanged) {
  char buf[8] = "abc";
  char addr[16];
  std::int32_t addrlen = 16;
  EXPECT_EQ(ZTIO_devInit(3), kAnswer);
  EXPECT_EQ(ZTIO_devOpen(3), kAnswer);
  EXPECT_EQ(ZTIO_devClose(3), kAnswer);
  EXPECT_EQ(ZTIO_devRead(4, buf, 7), kAnswer);
  EXPECT_EQ(ZTIO_devWrite(5, buf, 3), kAnswer);
  EXPECT_EQ(ZTIO_devGetc(6), kAnswer);
  // 0x1FF does not fit in a byte, so the record shows that the character is not narrowed on its
  // way.
  EXPECT_EQ(ZTIO_devPutc(7, 0x1FF), kAnswer);
  EXPECT_EQ(ZTIO_devRecvfrom(8, buf, 8, 0x40, addr, &addrlen), kAnswer);
  EXPECT_EQ(ZTIO_devSendto(9, buf, 2, 0x80, addr, 16), kAnswer);
  // The negative value must arrive as -5, with its sign kept in the wider integer type.
  EXPECT_EQ(ZTIO_devControl(0, 19, -5, w(addr)), kAnswer);

  const std::vector<Rec> want = {
      {"init", &table_[3], {}, ""},
      {"open", &table_[3], {}, ""},
      {"close", &table_[3], {}, ""},
      {"read", &table_[4], {w(buf), 7}, ""},
      {"write", &table_[5], {w(buf), 3}, "abc"},
      {"getc", &table_[6], {}, ""},
      {"putc", &table_[7], {0x1FF}, ""},
      {"recvfrom", &table_[8], {w(buf), 8, 0x40, w(addr), w(&addrlen)}, ""},
      {"sendto", &table_[9], {w(buf), 2, 0x80, w(addr), 16}, ""},
      {"control", &table_[0], {19, -5, w(addr)}, ""},
  };
  // Stops the test on a count mismatch, because the loop below indexes g_rec by the length of the
  // expected list.
  ASSERT_EQ(g_rec.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(g_rec[i].op, want[i].op);
    EXPECT_EQ(g_rec[i].dev, want[i].dev) << want[i].op;
    EXPECT_EQ(g_rec[i].args, want[i].args) << want[i].op;
    EXPECT_EQ(g_rec[i].bytes, want[i].bytes) << want[i].op;
  }
}

TEST_F(DevTable, BadDeviceNumbersNeverReachADriver) {
  char buf[4];
  std::int32_t len = 4;
  // -1 and 10 lie just outside the valid 0 to 9. 0x10000 would turn into device 0 if the number
  // were cut to 16 bits before the check.
  for (std::int32_t dev : {-1, 10, -32768, 0x10000}) {
    EXPECT_EQ(ZTIO_devInit(dev), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devOpen(dev), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devClose(dev), ZTIO_ERROR) << dev;
    // A read answers 0 for a bad device, where the other calls answer ZTIO_ERROR.
    EXPECT_EQ(ZTIO_devRead(dev, buf, 4), 0u) << dev;
    EXPECT_EQ(ZTIO_devWrite(dev, buf, 4), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devGetc(dev), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devPutc(dev, 'x'), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devRecvfrom(dev, buf, 4, 0, buf, &len), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devSendto(dev, buf, 4, 0, buf, 4), ZTIO_ERROR) << dev;
    EXPECT_EQ(ZTIO_devControl(dev, 20, 1, 0), ZTIO_ERROR) << dev;
  }
  EXPECT_TRUE(g_rec.empty());
}

TEST_F(DevTable, OnlyWritesAndSendsWaitForTheRunningApplication) {
  ApplicationRunning = 0;
  char buf[4] = "xyz";
  std::int32_t len = 4;
  EXPECT_EQ(ZTIO_devWrite(1, buf, 3), ZTIO_ERROR);
  EXPECT_EQ(ZTIO_devSendto(4, buf, 3, 0, buf, 4), ZTIO_ERROR);
  EXPECT_TRUE(g_rec.empty());
  EXPECT_EQ(ZTIO_devPutc(1, 'x'), kAnswer);
  EXPECT_EQ(ZTIO_devRead(1, buf, 3), kAnswer);
  EXPECT_EQ(ZTIO_devGetc(1), kAnswer);
  EXPECT_EQ(ZTIO_devRecvfrom(4, buf, 3, 0, buf, &len), kAnswer);
  EXPECT_EQ(ZTIO_devControl(1, 16, 0, 0), kAnswer);
  // The five calls that got through; the refused write and send left no record.
  EXPECT_EQ(g_rec.size(), 5u);
}

TEST_F(DevTable, InitDevsInitialisesEveryDeviceInOrder) {
  EXPECT_EQ(init_devs(), 0);
  ASSERT_EQ(g_rec.size(), static_cast<std::size_t>(ndevs));
  for (int i = 0; i < ndevs; ++i) EXPECT_EQ(g_rec[i].dev, &table_[i]);
}

TEST_F(DevTable, FieldWritersSendOneFormattedWriteEach) {
  struct Case {
    std::uint32_t (*put)();
    std::string field;
  };
  // The last argument of the int and char writers is a minimum width filled with blanks on the
  // left: -42 in 6 places gets three. Width 0 for the string adds nothing.
  const std::vector<Case> cases = {
      {[] { return ZTIO_devPut_int(2, -42, 6); }, "   -42"},
      {[] { return ZTIO_devPut_char(2, 'A', 3); }, "  A"},
      {[] { return ZTIO_devPuts(2, "hello"); }, "hello"},
      {[] { return ZTIO_devPut_strn(2, "ab", 0); }, "ab"},
      {[] { return static_cast<std::uint32_t>(ZTIO_devPrintf(2, "%d-%s", 7, "x")); }, "7-x"},
  };
  for (const Case& c : cases) {
    g_rec.clear();
    c.put();
    // A field must go out as one write, not as a run of single characters.
    ASSERT_EQ(g_rec.size(), 1u) << c.field;
    EXPECT_EQ(g_rec[0].op, "write");
    EXPECT_EQ(g_rec[0].dev, &table_[2]);
    EXPECT_EQ(g_rec[0].bytes, c.field);
  }
  // The writers pass the device's answer on; a stopped application refuses.
  EXPECT_EQ(ZTIO_devPut_int(2, 1, 1), kAnswer);
  ApplicationRunning = 0;
  g_rec.clear();
  EXPECT_EQ(ZTIO_devPut_int(2, 1, 1), ZTIO_ERROR);
  EXPECT_EQ(ZTIO_devPuts(2, "x"), ZTIO_ERROR);
  EXPECT_TRUE(g_rec.empty());
}

TEST_F(DevTable, DeleteDevsReleasesOnlyThisSlotsDevices) {
  // Two TCP entries: one of this slot, one of slot 2, each with a control block.
  table_[2] = devtab[2];
  table_[2].control_block = &g_blocks[2];
  table_[5] = devtab[2];
  // Device 5, kind 0x66, slot 2.
  table_[5].identifier = 0x00056602u;
  table_[5].control_block = &g_blocks[5];
  g_blocks[2] = g_blocks[5] = nullptr;
  auto* own = static_cast<const DeviceEntry*>(&table_[2]);
  auto* other = static_cast<const DeviceEntry*>(&table_[5]);
  EXPECT_EQ(vxtcpinit_WSock(own), 0u);
  EXPECT_EQ(vxtcpinit_WSock(other), ZTIO_ERROR);  // block taken, then refused by the slot check
  ASSERT_NE(g_blocks[2], nullptr);
  ASSERT_NE(g_blocks[5], nullptr);
  void* const other_block = g_blocks[5];

  // The fixture runs as slot 1, so only entry 2 is released. Entry 5 must keep the very same block
  // until the slot is changed below.
  EXPECT_EQ(DeleteDevs(), 0);
  EXPECT_EQ(g_blocks[2], nullptr);
  EXPECT_EQ(g_blocks[5], other_block);
  CpuSlot = 2;
  EXPECT_EQ(DeleteDevs(), 0);
  EXPECT_EQ(g_blocks[5], nullptr);
}

// ---- The system's table ------------------------------------------------------------

TEST(DevTab, RowsBindTheirDriversVariablesAndPorts) {
  struct Row {
    std::uint32_t id;
    char kind;
    void** block;
    bool status, fault;
    std::uint32_t port;
    // Null means the init operation of that row is not compared.
    DevOp init;
  };
  // The first three columns follow from the identifier: 0x00046301 is device 4, kind 0x63 ('c'),
  // slot 1. Row 0 is all zero and so has kind 0 and slot 0.
  const Row rows[ndevs] = {
      {0x00000000u, 0, &tty1pram[0], false, false, 0, xionull_VxCpu},
      {0x00013101u, '1', &VXpram1, true, true, 0, nullptr},
      {0x00026601u, 'f', &Sockpram2, true, true, 0, vxtcpinit_WSock},
      {0x00037101u, 'q', &Sockpram3, false, false, 0, vxtcpinit_WSock},
      {0x00046301u, 'c', &Sockpram4, false, true, 5001, vxudpinit_WSock},
      {0x00056601u, 'f', &Sockpram5, true, true, 0, vxtcpinit_WSock},
      {0x00066301u, 'c', &Sockpram6, false, true, 5002, vxudpinit_WSock},
      {0x00076301u, 'c', &Sockpram7, false, true, 5005, vxudpinit_WSock},
      {0x00086601u, 'f', &Sockpram8, true, true, 0, vxtcpinit_WSock},
      {0x00096601u, 'f', &Sockpram9, true, true, 0, vxtcpinit_WSock},
  };
  EXPECT_EQ(sizeof tty1pram, 376u);
  for (int i = 0; i < ndevs; ++i) {
    const DeviceEntry& e = devtab[i];
    EXPECT_EQ(e.identifier, rows[i].id) << i;
    EXPECT_EQ(dev_number(&e), i);
    EXPECT_EQ(dev_kind(&e), rows[i].kind) << i;
    EXPECT_EQ(dev_slot(&e), i == 0 ? 0u : 1u) << i;
    EXPECT_EQ(e.control_block, rows[i].block) << i;
    EXPECT_EQ(e.status != nullptr, rows[i].status) << i;
    EXPECT_EQ(e.fault != nullptr, rows[i].fault) << i;
    EXPECT_EQ(e.port, rows[i].port) << i;
    EXPECT_EQ(e.reserved, 0u);
    if (rows[i].init) {
      EXPECT_EQ(e.init, rows[i].init) << i;
    }
  }
  // The serial row receives through the null-block operation and sends through
  // the null operation; the UDP rows use the UDP operations in every slot.
  EXPECT_EQ(devtab[1].recvfrom, devtab[0].recvfrom);
  EXPECT_EQ(devtab[4].recvfrom, &vxudprecvfrom_WSock);
  EXPECT_EQ(devtab[9].control, &vxtcpcntl_WSock);
}

TEST(DevTab, BoundStatusVariablesReceiveTheDriversValues) {
  host::reset_all();
  std::int32_t status = -1, fault = 0;
  ZTIO_bindStatus(8, &status);
  ZTIO_bindFault(8, &fault);
  EXPECT_EQ(dev_status(&devtab[8]), &status);
  EXPECT_EQ(ZTIO_devInit(8), 0u);
  EXPECT_EQ(status, SOCK_NO_SOCKET);
  // The bound variables are locals of this test, so both bindings are taken back before it ends.
  ZTIO_bindStatus(8, nullptr);
  ZTIO_bindFault(8, nullptr);
  EXPECT_NE(dev_status(&devtab[8]), &status);
  // Binding to a row without a status variable is ignored, and its pointer stays null.
  ZTIO_bindStatus(3, &status);  // the listener has no status variable
  EXPECT_EQ(dev_status(&devtab[3]), nullptr);
  EXPECT_EQ(vxtcpKill_WSock(&devtab[8]), 0u);
  host::reset_all();
}

// ---- Null device -----------------------------------------------------------------------

TEST(NullDevice, CharactersCostTheWriter100MsAndReceivesBlock) {
  host::reset_all();
  ApplicationRunning = 1;
  // Set last in the task, so once it reads true the result and the tick are complete as well.
  std::atomic<bool> done{false};
  std::uint32_t result = 0;
  std::uint64_t tick = 0;
  host::task_spawn("putc", 50, 0, 0, [&] {
    result = ZTIO_devPutc(0, '.');
    tick = host::tick_count();
    done = true;
  });
  // Lets the task start and reach its wait at tick 0; otherwise the 20 ticks would not be counted
  // from the call.
  host::run_until_idle();
  // 100 ms are 20 ticks here, 5 ms each: after 19 the writer must still wait, and the next one
  // releases it.
  host::advance_ticks(19);
  EXPECT_FALSE(done);
  host::advance_ticks(1);
  ASSERT_TRUE(done);
  EXPECT_EQ(result, ZTIO_TIMEOUT);
  EXPECT_EQ(tick, 20u);

  std::atomic<bool> received{false};
  const host::TaskId t = host::task_spawn("recv", 50, 0, 0, [&] {
    char b[4];
    std::int32_t n = 4;
    ZTIO_devRecvfrom(0, b, 4, 0, b, &n);
    received = true;
  });
  host::run_until_idle();
  host::advance_ticks(400);
  EXPECT_FALSE(received);
  EXPECT_TRUE(host::task_is_suspended(t));
  // The receive has no timeout and ends only when the task is resumed. Without this the task would
  // outlive the local variables it refers to.
  host::task_resume(t);
  host::run_until_idle();
  EXPECT_TRUE(received);
  ApplicationRunning = 0;
  host::reset_all();
}

}  // namespace
