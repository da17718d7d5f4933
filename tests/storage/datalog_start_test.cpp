// The logs' start-up steps: the fast data log's memory, taken and cleared, or
// reported missing while the start goes on.
#include <gtest/gtest.h>

#include <vector>

#include "executive/appmain.h"
#include "executive/send_evt.h"
#include "host/console.h"
#include "platform/ztosmem.h"
#include "storage/datalog_start.h"
#include "storage_fixture.h"

namespace {

class FastLogMemory : public StorageTest {
 protected:
  void TearDown() override {
    if (DATALOG_FAST_DLOG_17894_SAptr) ZTOS_FreeMem(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
    DATALOG_FAST_DLOG_17894_SAptr = nullptr;
    DATALOG_FAST_DLOG_17894_Aptr = nullptr;
    DATALOG_FAST_DLOG_17894_LineOn = nullptr;
    StorageTest::TearDown();
  }
};

// 17700 lines of 118 words cleared, the rest of the 8 MiB left as it was.
TEST_F(FastLogMemory, IsTakenAndItsLinesCleared) {
  // Memory that held something before: the clearing must reach the last line.
  void* before = ZTOS_GetMem(kFastDataLogBytes);
  ASSERT_NE(before, nullptr);
  std::memset(before, 0xA5, kFastDataLogBytes);
  ZTOS_FreeMem(before, kFastDataLogBytes);

  TakeFastDataLogMemory();
  ASSERT_NE(DATALOG_FAST_DLOG_17894_SAptr, nullptr);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Aptr, DATALOG_FAST_DLOG_17894_SAptr);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_LineOn, &DATALOG_FAST_DLOG_17894_TLineOn);
  EXPECT_EQ(kFastDataLogLines * kFastDataLogLineWords, 2088600);
  const auto* words = static_cast<const std::uint32_t*>(DATALOG_FAST_DLOG_17894_SAptr);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[2088599], 0u);
  EXPECT_EQ(kFastDataLogBytes - 2088600u * 4u, 34208u);
}

TEST_F(FastLogMemory, MissingIsReportedAndLeavesNoBuffer) {
  // Leave less than 8 MiB in the partition.
  std::vector<void*> taken;
  while (void* block = ZTOS_GetMem(1u << 20)) taken.push_back(block);
  for (int i = 0; i < 4 && !taken.empty(); ++i) {
    ZTOS_FreeMem(taken.back(), 1u << 20);
    taken.pop_back();
  }
  TakeFastDataLogMemory();
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_SAptr, nullptr);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_Aptr, nullptr);
  EXPECT_NE(host::console_text().find("ERROR:  Not enough RAM for DataLog.\n"), std::string::npos);
  EXPECT_EQ(EventSharedMem[TailEvent].level, 6u);
  EXPECT_STREQ(EventSharedMem[TailEvent].text,
               "FATAL ERROR: Not Enough RAM available for DataLog DATALOG_FAST_DLOG_17894");
  for (void* block : taken) ZTOS_FreeMem(block, 1u << 20);
}

}  // namespace
