// The block port's stand-ins: every call has one, and the reset puts every
// part back and clears the stand-ins' own records, so no test leaks into the
// next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/block_port.h"
#include "executive/port_check.h"

TEST(BlockPort, StandInsLeaveOnlyTheOptionalAddressesEmpty) {
  block_port_reset();
  std::vector<std::string> unbound;
  port_unbound("block port", block_port, unbound);
  // The calibration record and the key table: null means the block's own.
  EXPECT_EQ(unbound, (std::vector<std::string>{"block port: hook 2 of 47 is empty",
                                               "block port: hook 23 of 47 is empty"}));
}

TEST(BlockPort, ResetRestoresEveryPartAndClearsTheStandInRecords) {
  static const std::uint32_t cal[2] = {};
  block_port_reset();
  block_port.speed_channels.records[1].SpeedHz = 50.0f;
  block_port.positioners.TxData(3)[0] = 7;
  *block_port.edge_latches.hi_latch = 1u << 4;
  block_port.analog_in.cal_data = cal;
  block_port.latch_events = nullptr;
  block_port.nv_mem_log = nullptr;

  block_port_reset();
  EXPECT_EQ(block_port.speed_channels.records[1].SpeedHz, 0.0f);
  EXPECT_EQ(block_port.positioners.TxData(3)[0], 0);
  EXPECT_EQ(*block_port.edge_latches.hi_latch, 0u);
  EXPECT_EQ(block_port.analog_in.cal_data, nullptr);
  ASSERT_NE(block_port.latch_events, nullptr);
  ASSERT_NE(block_port.nv_mem_log, nullptr);
  block_port.latch_events(nullptr, "dropped");
  block_port.nv_mem_log(NvMemLogCells{});
  EXPECT_EQ(*block_port.sessions.id_bytes, 0);
}
