// Protection-device link on the bench: transaction words, register decode,
// link loss and its stall supervision, the error latches and the kW check.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/application/links/links.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20;

// Table indices of the groups' first registers.
constexpr int kG2 = 6, kG3 = 22, kG4 = 28;

struct Velmo : ::testing::Test {
  Links2Bench b;
  ModbusMasterTables& t = b.velmo();
  // One 20 ms pass with the port making progress.
  void pass(int n = 1) {
    for (int k = 0; k < n; ++k) {
      ++b.velmo_count;
      b.run_passes(R20);
    }
  }
};

TEST_F(Velmo, TransactionWordsFollowTheSettings) {
  b.set("IFACE_VELMO.MBUS_M_TCP.TIMEOUT_1", 2.5);
  b.set("IFACE_VELMO.MBUS_M_TCP.TIMEOUT_4", 0.75);
  b.set("CNFG_COM_VLMO.SLAV_ADDR.I_NAME", 247);
  b.set("CNFG_COM_VLMO.IP_1.I_NAME", 192);
  b.set("CNFG_COM_VLMO.IP_4.I_NAME", 5);
  pass();
  EXPECT_EQ(*t.time_out_ms[0], 2500);
  EXPECT_EQ(*t.time_out_ms[3], 750);
  for (std::int32_t* a : t.slave_address) EXPECT_EQ(*a, 247);
  EXPECT_EQ(*t.octet[0], 192);
  EXPECT_EQ(*t.octet[3], 5);
  // Addresses are taken only while the list is enabled.
  b.set("IFACE_VELMO.ADDR_IP.B_ENABLE", 0);
  b.set("CNFG_COM_VLMO.SLAV_ADDR.I_NAME", 3);
  pass();
  EXPECT_EQ(*t.slave_address[0], 247);
  // The cycle clock advances 20 ms a pass; the coil follows its source.
  const std::int32_t clock = *t.cycle_clock_ms;
  b.set("VLMOTEC.BW_22020.B_NAME", 1);
  pass(3);
  EXPECT_EQ(*t.cycle_clock_ms - clock, 60);
  EXPECT_EQ(t.bw[0], 1u);
  // Group 1: the coil first, then the holding registers; groups 2-4 input
  // registers.
  ASSERT_EQ(t.records.size(), 5u);
  EXPECT_EQ(t.records[0].function, 15);
  EXPECT_EQ(t.records[0].start, 22020);
  EXPECT_EQ(t.records[1].function, 3);
  EXPECT_EQ(t.records[1].start, 1);
  EXPECT_EQ(t.records[1].group, t.records[0].group);
  EXPECT_EQ(t.records[4].start, 20436);
  EXPECT_EQ(t.records[4].first_index, kG4);
  EXPECT_EQ(t.records[4].count, 20);
}

TEST_F(Velmo, RegisterPairsDecodeToFloats) {
  struct Case {
    int index;
    std::uint16_t hi, lo;
    const char* pin;
    float value;
  };
  const Case cases[] = {
      {kG2 + 0, 0x4248, 0x0000, "FREQ.A_NAME", 50.0f},
      {kG2 + 0, 0x4248, 0x0000, "GEN_FREQ.A_NAME", 50.0f},
      {kG2 + 12, 0xC248, 0x0000, "VOLTS_L3_N.A_NAME", -50.0f},
      {kG3 + 4, 0x3F80, 0x0000, "CURRENT_3.A_NAME", 1.0f},
      {kG4 + 14, 0x447A, 0x0000, "REAL_POWER.A_NAME", 1000.0f},
      {kG4 + 16, 0x4120, 0x0000, "REACTIV_POWER.A_NAME", 10.0f},  // the apparent power, as the sheet has it
      {kG4 + 18, 0x3F00, 0x0000, "POWER_FACTR.A_NAME", 0.5f},
  };
  for (const Case& c : cases) {
    b.put(t, c.index, c.hi);
    b.put(t, c.index + 1, c.lo);
  }
  pass(2);
  for (const Case& c : cases) EXPECT_FLOAT_EQ(b.get(std::string("IFACE_VELMO.") + c.pin), c.value) << c.pin;
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.APPARENT_VA.A_NAME"), 10.0f);
  EXPECT_EQ(b.get("IFACE_VELMO.BUS_FREQ.A_NAME"), 0);
  // The phase-1 current of the holding registers: the switch picks the halves.
  b.put(t, 0, 0x0000);
  b.put(t, 1, 0x4040);
  pass();
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.IL1_VAL.A_OUT_1"), 3.0f);
  b.set("IFACE_VELMO.IL1_ADDRS.CTRL", 1);
  b.put(t, 0, 0x4040);
  b.put(t, 1, 0x0000);
  pass();
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.IL1_VAL.A_OUT_1"), 3.0f);
}

TEST_F(Velmo, ANonFiniteFloatGivesZeroAndALatchedAlarm) {
  b.put(t, kG2, 0x4248);
  pass();
  ASSERT_FLOAT_EQ(b.get("IFACE_VELMO.FREQ.A_NAME"), 50.0f);
  b.put(t, kG2, 0x7FC0);  // a NaN pattern
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.FLOAT_320128.A_OUT_1"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.FREQ.A_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.FLOAT_320128.ALM"), 1);
  b.put(t, kG2, 0x7F80);  // infinity too
  b.put(t, kG2 + 2, 0x7F80);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.FLOAT_320130.ALM"), 1);
  // A good value again: the value returns, the alarm stays until its reset.
  b.put(t, kG2, 0x4248);
  pass(5);
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.FREQ.A_NAME"), 50.0f);
  EXPECT_EQ(b.get("IFACE_VELMO.FLOAT_320128.ALM"), 1);
  b.set("IFACE_VELMO.FLOAT_320128.RST", 1);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.FLOAT_320128.ALM"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.FLOAT_320130.ALM"), 1) << "each float block has its own alarm";
}

TEST_F(Velmo, ErrorStatusesLatchPerGroupUntilAReset) {
  b.status(t, 3, 2);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_ERR_1_3"), 1);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_NUM_1_3"), 2);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_3"), 0) << "an answered error is no link loss";
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_ERR_1_2"), 0);
  b.status(t, 3, 0);
  pass(10);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_ERR_1_3"), 1);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_NUM_1_3"), 2);
  // The group's own reset clears it ...
  b.set("IFACE_VELMO.MBUS_M_TCP.E_RST_3", 1);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_ERR_1_3"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_NUM_1_3"), 0);
  b.set("IFACE_VELMO.MBUS_M_TCP.E_RST_3", 0);
  // ... and so does the link reset, for every group.
  b.status(t, 1, 4);
  b.status(t, 4, 3);
  pass();
  b.status(t, 1, 0);
  b.status(t, 4, 0);
  pass();
  ASSERT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_NUM_1_1"), 4);
  ASSERT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_NUM_1_4"), 3);
  b.set("IFACE_VELMO.RSET_LINK.IN", 1);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.TCP_RSET.OR"), 1);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_ERR_1_1"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_NUM_1_4"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.E_ERR_2_1"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_2_1"), 1);
}

TEST_F(Velmo, ALostLinkZeroesItsGroupFromTheNextPass) {
  b.set("CNFG_COM_VLMO.USE_VLMO.B_NAME", 1);
  b.put(t, kG2, 0x4248);
  b.put(t, kG4 + 14, 0x447A);
  pass();
  b.status(t, 2, 23);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_2"), 1) << "at once";
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.FREQ.A_NAME"), 50.0f) << "values go in the next pass";
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.FREQ.A_NAME"), 0);
  EXPECT_EQ(t.ar[kG2], 0) << "the table takes the link-loss value too";
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.REAL_POWER.A_NAME"), 1000.0f) << "other groups keep theirs";
  EXPECT_EQ(b.get("IFACE_VELMO.COMM_FLT.B_NAME"), 0) << "only group 1 makes the comm fault";
  // An accepted reply clears the link error; the reply after it brings the
  // values back (the pass that sees the error gone still zeroes the table).
  b.status(t, 2, 0);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_2"), 0);
  b.put(t, kG2, 0x4248);
  pass();
  EXPECT_FLOAT_EQ(b.get("IFACE_VELMO.FREQ.A_NAME"), 50.0f);
  // Group 1 makes the comm fault and the kW fault, only while the link is used.
  b.status(t, 1, 23);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.COMM_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_VELMO.KW_FAULT.OR"), 1);
  b.set("CNFG_COM_VLMO.USE_VLMO.B_NAME", 0);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.COMM_FLT.B_NAME"), 0);
  // A held group shows its link-loss values while the link is fine.
  b.set("IFACE_VELMO.MBUS_M_TCP.I_MOD_4", 1);
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.REAL_POWER.A_NAME"), 0);
}

TEST_F(Velmo, AStalledPortIsALostLinkAfterFourTimeouts) {
  b.set("IFACE_VELMO.MBUS_M_TCP.TIMEOUT_1", 1.0);
  b.set("IFACE_VELMO.MBUS_M_TCP.TIMEOUT_2", 2.0);
  pass(10);
  // The port stops: the timer grows 0.01 a pass and trips above twice the
  // time-out, i.e. after four time-outs of 20 ms passes.
  int passes = 0;
  while (b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_1") == 0 && passes < 1000) {
    b.run_passes(R20);
    ++passes;
  }
  EXPECT_EQ(passes, 201);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_2"), 0);
  while (b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_2") == 0 && passes < 1000) {
    b.run_passes(R20);
    ++passes;
  }
  EXPECT_EQ(passes, 401);
  // Progress again: the timer restarts and the link errors clear.
  pass();
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_1"), 0);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_2"), 0);
  // A port that keeps moving never trips.
  pass(1000);
  EXPECT_EQ(b.get("IFACE_VELMO.MBUS_M_TCP.L_ERR_1_1"), 0);
}

TEST_F(Velmo, KwRangeCheckHasAHundredOfHysteresis) {
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 1000);
  const auto power = [&](std::uint16_t hi, std::uint16_t lo) {
    b.put(t, kG4 + 14, hi);
    b.put(t, kG4 + 15, lo);
    pass();
    return b.get("IFACE_VELMO.RANGE_CHK.A_COMPARE");
  };
  EXPECT_EQ(power(0x447A, 0x0000), 0);  // 1000
  EXPECT_EQ(b.get("IFACE_VELMO.RANGE_CHK.A_EQUAL"), 1);
  EXPECT_EQ(power(0x4489, 0x6000), 0);  // 1099
  EXPECT_EQ(power(0x4489, 0x8000), 1);  // 1100
  EXPECT_EQ(b.get("IFACE_VELMO.KW_FAULT.OR"), 1);
  EXPECT_EQ(power(0x447A, 0x0000), 1);  // 1000: still set
  EXPECT_EQ(power(0x4479, 0xC000), 0);  // 999
}

}  // namespace
