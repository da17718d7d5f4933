// The breaker-control device link on the manual clock over a scripted network
// C: the status words, the power factor, the scaled values and their choice by
// delta, ignored indices, the time-out with the fields' defaults, the faults and
// the published values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "links3_bench.h"

namespace {

// Multiplexed frames are queued on network C one at a time, and the pins of the breaker-control
// sheet show which word each index fills and how it is scaled. Words keep their last value between
// frames, so a test can build up a full set before checking it. Fields and link faults follow in
// the 20 ms group, while the published values need passes of the 160 ms group.
constexpr RateGroup R20 = RateGroup::R20, R160 = RateGroup::R160;
const std::string U = "IFACE_KB7.KB7_UB.";
const std::string S = "IFACE_KB7.";

// A read takes at most one frame, so running one pass per call gives each index a pass of its own.
void send(Links3Bench& b, std::uint8_t index, std::uint16_t w16, std::uint32_t w32) {
  NetworkC::slot[2].push_back(NetworkC::mux(index, w16, w32));
  b.run_passes(R20);
}

TEST(Links3Breaker, StatusWordsPowerFactorAndScaledValues) {
  Links3Bench b;
  b.network_up();
  // Output k is bit k - 1: 0x0009 sets outputs 1 and 4 of the first word, and 0x8000 sets output
  // 16 of the second.
  send(b, 27, 0x0009, 0x00008000);
  EXPECT_EQ(b.get(U + "RD_00.NEW_DATA"), 1);
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_1_1"), 1) << "in auto";
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_2_1"), 0) << "in manual";
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_4_1"), 1) << "breaker closed";
  EXPECT_EQ(b.get(U + "NOT.NOT"), 0) << "breaker open";
  EXPECT_EQ(b.get(U + "MUX27_BYTE3456.OUT_16_1"), 1) << "dead bus A";
  EXPECT_EQ(b.get(U + "MUX27_BYTE3456.OUT_15_1"), 0) << "dead bus B";

  // The power factor is signed, in thousandths: 0xFC18 is -1000 and reads 1.0 leading, while
  // 0x03E8 is +1000 and reads 1.0 with the leading flag off.
  const struct {
    std::uint16_t word;
    int leading;
  } pf[] = {{0xFC18, 1}, {0x03E8, 0}};
  for (const auto& c : pf) {
    send(b, 1, c.word, 4150);
    EXPECT_NEAR(b.get(U + "ABS_PF.ABSOLUTE"), 1.0, 1e-6) << c.word;
    EXPECT_EQ(b.get(U + "GT_EQ_PF.OR"), c.leading) << c.word;
  }
  send(b, 2, 6001, 6900);
  send(b, 0, 0, static_cast<std::uint32_t>(-250000));
  send(b, 3, 0, 2500000);
  send(b, 4, 0, 1500);
  send(b, 8, 0, 4160);
  send(b, 16, 5998, 4170);
  send(b, 15, 0, 4180);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_HZ.MULTIPLY")), 60.01f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "MPLY_KVAR.MULTIPLY")), -250.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "MPLY_KW.MULTIPLY")), 2500.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "MULT_CURRENT.MULTIPLY")), 1.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_VOLT_L1L2_MULT.MULTIPLY")), 416.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_B_HZ.MULTIPLY")), 59.98f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_VOLT_MULT.MULTIPLY")), 415.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_B_VOLT_MULT.MULTIPLY")), 418.0f);
  // No new frame is sent: the switches choose between words already held, index 1 or 2 for side A
  // and index 15 or 16 for side B, all in tenths.
  b.set(U + "SYS_A_SW.CTRL", 1);
  b.set(U + "SYS_B_SW.CTRL", 1);
  b.run_passes(R20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_VOLT_MULT.MULTIPLY")), 690.0f) << "index 2's word";
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_B_VOLT_MULT.MULTIPLY")), 417.0f) << "index 16's word";

  b.run_passes(R160, 2);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "REAL_POWER.A_NAME")), 2500.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "GEN_VOLTAGE.A_NAME")), 690.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "BUS_FREQ.A_NAME")), 59.98f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "POWER_FACTOR.A_NAME")), 1.0f);
  EXPECT_EQ(b.get(S + "GEN_BRKR.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "DEAD_BUS_A.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "CURRENT_1.A_NAME"), 0);
  EXPECT_EQ(b.get(S + "VOLTS_L3_N.A_NAME"), 0);
  EXPECT_EQ(b.text(S + "SYSTEM_A_DESC.S_NAME"), "Generator");
  EXPECT_EQ(b.text(S + "SYSTEM_B_DESC.S_NAME"), "Utility");
  EXPECT_EQ(b.get(S + "SYS_A_DUMMY.B_NAME"), 1);

  // Index 5 or 28 changes no word.
  const std::string out = U + "KB7_DATA._C_FUNC.I_OUT_";
  std::vector<double> before;
  for (int n = 1; n <= 16; ++n) before.push_back(b.get(out + std::to_string(n)));
  for (std::uint8_t index : {5, 28}) {
    send(b, index, 0x4242, 0x42424242);
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(b.get(out + std::to_string(n)), before[n - 1]) << int(index) << " " << n;
  }
}

TEST(Links3Breaker, TimeOutGivesTheDefaultsAndReadsEveryValueZero) {
  Links3Bench b;
  b.network_up();
  // With 5000 rated, the 2500 kW sent below is no overload, so the KW_FAULT seen later comes from
  // the lost link.
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000);
  // Read as a frame, 27 with 9 would mean in auto with the breaker closed. The defaults must
  // appear at the field outputs yet not reach the status words, which read zero after the
  // time-out.
  b.set(U + "MUX_ID.DEF_IOUT", 27);
  b.set(U + "DATA_BYTE12.DEF_IOUT", 9);
  send(b, 27, 0x0008, 0x0000C000);
  send(b, 3, 0, 2500000);
  // Time runs from the index 3 frame, the last one sent: 99 passes of 20 ms make 1980 ms, and the
  // next one reaches the 2000 ms limit.
  b.run_passes(R20, 99);
  EXPECT_EQ(b.get(U + "RD_00.OLD_DATA"), 1980);
  EXPECT_EQ(b.get(U + "RD_00.MSG_TO"), 0);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 0);
  b.run_passes(R20);
  EXPECT_EQ(b.get(U + "RD_00.MSG_TO"), 1) << "2000 ms";
  EXPECT_EQ(b.get(U + "MUX_ID.IOUT"), 27);
  EXPECT_EQ(b.get(U + "DATA_BYTE12.IOUT"), 9);
  EXPECT_EQ(b.get(U + "DATA_BYTE3456.IOUT"), 0);
  EXPECT_EQ(b.get(S + "KB7_LINK_FLT.AND"), 1);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "KW_FAULT.OR"), 1);
  for (int n = 2; n <= 16; ++n) EXPECT_EQ(b.get(U + "KB7_DATA._C_FUNC.I_OUT_" + std::to_string(n)), 0) << n;
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_4_1"), 0);
  EXPECT_EQ(b.get(U + "NOT.NOT"), 1) << "breaker open";
  EXPECT_EQ(b.get(U + "MUX27_BYTE3456.OUT_16_1"), 0);
  EXPECT_EQ(b.get(U + "MPLY_KW.MULTIPLY"), 0);
  // Not selected: no link fault.
  b.set("CNFG_CAN3.USE_KB7.B_NAME", 0);
  b.run_passes(R20);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get(S + "KW_FAULT.OR"), 0);
}

TEST(Links3Breaker, KwFaultFromThePublishedPowerAndTheRatedLoad) {
  Links3Bench b;
  b.network_up();
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 2000);
  // With 2000 rated, the fault sets at 2100 kW (105 %) and clears below 2000. At 2000 itself it
  // reads 1 because the step before had set it, so the order of the rows is part of the check.
  const struct {
    std::uint32_t watts;
    int fault;
  } steps[] = {{2099000, 0}, {2100000, 1}, {2000000, 1}, {1999000, 0}};
  for (const auto& s : steps) {
    send(b, 3, 0, s.watts);
    // The fault compares the published power, which is renewed in the 160 ms group and not by the
    // 20 ms link pieces that send runs.
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get(S + "KW_FAULT.OR"), s.fault) << s.watts;
  }
}

}  // namespace
