/*
 * Checks that allocations, frees and the free-space figures all work on the one configured memory
 * partition, and that figures too large for the result are capped.
 */
#include "host/mempart.h"
#include "platform/ztosmem.h"
#include "ztos_fixture.h"

TEST_F(ZtosTest, MemoryComesFromTheConfiguredPartition) {
  std::uint32_t free_bytes = 0;
  ASSERT_EQ(ZTOS_memAvail(&free_bytes), 0);
  EXPECT_EQ(free_bytes, 64u * 1024 * 1024);
  void* block = ZTOS_GetMem(8'388'608);
  ASSERT_NE(block, nullptr);
  ZTOS_memAvail(&free_bytes);
  EXPECT_EQ(free_bytes, 56u * 1024 * 1024);
  EXPECT_EQ(ZTOS_FindMaxMemChunk(), 56u * 1024 * 1024);
  EXPECT_EQ(ZTOS_GetMem(57u * 1024 * 1024), nullptr);
  EXPECT_EQ(ZTOS_FreeMem(block, 0), 1);
  EXPECT_EQ(ZTOS_FindMaxMemChunk(), 64u * 1024 * 1024);
  EXPECT_EQ(ZTOS_memAvail(nullptr), -1);
}

TEST_F(ZtosTest, LargePartitionFiguresSaturate) {
  // 8 GiB is 2^33, whose low 32 bits are 0: plain truncation would report no memory.
  host::set_mem_partition_size(8ull << 30);
  std::uint32_t free_bytes = 0;
  ZTOS_memAvail(&free_bytes);
  EXPECT_EQ(free_bytes, 0x7FFFFFFFu);
  EXPECT_EQ(ZTOS_FindMaxMemChunk(), 0x7FFFFFFFu);
}
