// The condition-monitor value log: the first write, the values and count given
// back at a restart, one write per request, a log of an earlier build, and the
// index limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/kernel.h"
#include "platform/ztosproc.h"
#include "storage/NVLOG.h"
#include "storage_fixture.h"

namespace {

const std::string kLog = "7300-2210_f.nlg";

// The block's pins as plain memory. The log process reaches them through the pointers that bind()
// puts in nv_mem_log_cells: it fills out and count at its start, and answers a write_request by
// clearing it and setting result and count.
struct BlockCells {
  float out[NV_MEM_LOG_VALUES] = {};
  std::int32_t count = 0;
  float logged[NV_MEM_LOG_VALUES] = {};
  std::int32_t write_request = 0;
  std::int32_t result = 0;
};

class NvLogTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // This global outlives a test, and the write counts expected below start from zero.
    _NVnumWrites = 0;
    bind();
  }
  void TearDown() override {
    // The global holds raw pointers into this fixture's cells, so they are dropped before the
    // object goes.
    nv_mem_log_cells = {};
    StorageTest::TearDown();
  }
  void bind() {
    // Assigning in place keeps the addresses but zeroes the values, so what a restarted process
    // puts in out must have come from the file.
    cells = BlockCells{};
    for (int i = 0; i < NV_MEM_LOG_VALUES; ++i) {
      nv_mem_log_cells.out[i] = &cells.out[i];
      nv_mem_log_cells.logged[i] = &cells.logged[i];
    }
    nv_mem_log_cells.count = &cells.count;
    nv_mem_log_cells.write_request = &cells.write_request;
    nv_mem_log_cells.result = &cells.result;
  }
  std::int32_t start() {
    const std::int32_t pid = ZTOS_CreateProcess(COND_MON_NV_MEM_LOG_17753, 8192, 40, "COND_MON_NV_MEM_LOG_17753", 0);
    host::run_until_idle();
    return pid;
  }
  // The block's side of a snapshot: the inputs go to the outputs and the
  // logged values, and the write is requested.
  void snapshot(float base) {
    for (int i = 0; i < NV_MEM_LOG_VALUES; ++i) cells.out[i] = cells.logged[i] = base + static_cast<float>(i);
    cells.write_request = 1;
  }
  // Reads a big-endian word. The casts keep a byte of 0x80 or more from being sign-extended into
  // the higher bits; at + 3 must lie inside b.
  static std::uint32_t be32(const std::string& b, std::size_t at) {
    return (std::uint32_t(static_cast<unsigned char>(b[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8) | static_cast<unsigned char>(b[at + 3]);
  }

  BlockCells cells;
};

TEST_F(NvLogTest, FirstWriteRestartAndOneWritePerRequest) {
  const std::int32_t pid = start();
  EXPECT_EQ(cells.count, 0);
  EXPECT_EQ(cells.out[0], 0.0f);
  snapshot(0.5f);
  host::advance_ticks(200 + 50);
  EXPECT_EQ(cells.write_request, 0);
  EXPECT_EQ(cells.result, 1);
  EXPECT_EQ(cells.count, 1);
  const std::string file = read_bytes(kLog);
  // Header lines of 42 and 67 bytes, the highest index, the write count and 11 values of 4 bytes:
  // 42 + 67 + 4 + 4 + 44 = 161. Index 10 is therefore at 117 + 40 = 157.
  ASSERT_EQ(file.size(), 161u);
  EXPECT_EQ(file.substr(0, 42), "NVLog Variables Save File (Binary Format)\n");
  EXPECT_EQ(file.substr(42, 67), "Application \"7300-2210_f\" CODER-generated Wed Jan 26 14:06:14 2022\n");
  EXPECT_EQ(be32(file, 109), 10u);
  EXPECT_EQ(be32(file, 113), 1u);
  EXPECT_EQ(be32(file, 157), 0x41280000u);  // 10.5
  EXPECT_FALSE(exists(kLog + ".tmp"));

  // No new request: no new write however long it runs.
  host::advance_ticks(200 * 5);
  EXPECT_EQ(be32(read_bytes(kLog), 113), 1u);

  // A restart gives the values and the count back.
  ZTOS_KillProcess(pid);
  bind();
  start();
  for (int i = 0; i < NV_MEM_LOG_VALUES; ++i) EXPECT_EQ(cells.out[i], 0.5f + static_cast<float>(i));
  EXPECT_EQ(cells.count, 1);
  EXPECT_EQ(_NVnumWrites, 1u);
  snapshot(100.0f);
  host::advance_ticks(200 + 50);
  EXPECT_EQ(cells.count, 2);
  EXPECT_EQ(be32(read_bytes(kLog), 113), 2u);
}

TEST_F(NvLogTest, LogOfAnEarlierBuildIsReadAndIndexesAreChecked) {
  // With 0 as second argument the value is stored but not counted as a write: after all eleven
  // calls EEget(-1) gives 1.
  for (int i = 0; i < 10; ++i) EElog(i, 0, static_cast<float>(i) * 2.0f);
  ASSERT_EQ(EElog(10, 1, 7.25f), 1);
  std::string file = read_bytes(kLog);
  // The year starts at 62 in the 67-byte second line, just before its newline. Replacing it by as
  // many characters leaves the binary part at 109.
  file.replace(42 + 62, 4, "2019");
  write_bytes(kLog, file);
  EXPECT_EQ(EEget(10), 7.25f);
  EXPECT_EQ(EEget(3), 6.0f);
  EXPECT_EQ(EEget(-1), 1.0f);
  EXPECT_EQ(EEget(11), 0.0f);
  EXPECT_EQ(NVLogReadTable(), 11);

  // Indexes outside 0 to 2000 are refused.
  for (std::int32_t bad : {-2, 2001, 100000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(EElog(bad, 1, 1.0f), 0);
    EXPECT_EQ(EEget(bad), 0.0f);
  }
  EXPECT_EQ(read_bytes(kLog), file);
  EXPECT_TRUE(events().empty());

  // A file shorter than its counts.
  write_bytes(kLog, file.substr(0, file.size() - 6));
  EXPECT_EQ(NVLogReadTable(), -1);
  EXPECT_EQ(EEget(0), 0.0f);
  EXPECT_EQ(events(), std::vector<std::string>{"6 Error in ReadNVLogTable(value)"});
  std::filesystem::remove(app(kLog));
  EXPECT_EQ(NVLogReadTable(), -1);
  EXPECT_EQ(EEget(-1), 0.0f);
}

TEST_F(NvLogTest, FailedWriteKeepsTheOldFile) {
  ASSERT_EQ(EElog(0, 1, 1.0f), 1);
  const std::string before = read_bytes(kLog);
  // /dev/full can be opened but refuses data as a full disk would, so the failure hits the
  // temporary file and not the log.
  ASSERT_EQ(::symlink("/dev/full", app(kLog + ".tmp").c_str()), 0);
  EXPECT_EQ(EElog(0, 1, 2.0f), 0);
  EXPECT_EQ(events(), std::vector<std::string>{"6 Error flushing file 7300-2210_f.nlg.tmp"});
  EXPECT_EQ(read_bytes(kLog), before);
  // The failed attempt is counted too.
  EXPECT_EQ(_NVnumWrites, 2u);
}

}  // namespace
