// The positioners' messages on network A: decoding of the eight received
// messages, the demand message, message supervision and the link supervision.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/application/can2_bench.h"

namespace {

// Drives the positioner message path through a simulated stack: a test queues a frame for a
// positioner and message number, runs one or more passes, then reads the decoded pins or the bytes
// and sends the stack recorded. Each test builds its own Can2Bench, because message ages, filtered
// rates and latches carry over from pass to pass. One pass stands for 10 ms, so the ages and
// time-outs below count in steps of 10. Apart from the link supervision test, the tests open the
// network before the first pass.
const std::string kQ1 = "CNFG_CAN1.QKT1.";

// Packs two floats into one 8-byte frame, a in bytes 0-3 and b in bytes 4-7, in the host's own
// byte order.
std::array<std::uint8_t, 8> floats(float a, float b) {
  std::array<std::uint8_t, 8> d{};
  std::memcpy(d.data(), &a, 4);
  std::memcpy(d.data() + 4, &b, 4);
  return d;
}

TEST(Can2Messages, MessageOneDecodesPositionCurrentAndStatus) {
  const struct {
    // Bytes 0-1 hold the position count and bytes 2-3 the current count, low byte first: C4 09 is
    // 0x09C4 = 2500, the offset that reads as 0 %. Status k is bit k of byte 4, so 0x3E sets all
    // but QKT_SD, while 0xC0 sets none of the six.
    std::array<std::uint8_t, 8> data;
    float pos, cur;
    int status[6];  // QKT_SD, QKT_SD_POS, QKT_SD_SYS, QKT_SD_INT, QKT_AL, PWRUPRST
  } cases[] = {
      {{0xC4, 0x09, 0xF4, 0x7E, 0x01, 0, 0, 0}, 0.0f, 32500.0f * 0.0013333f - 43.333332f, {1, 0, 0, 0, 0, 0}},
      {{0x24, 0xF4, 0x00, 0x00, 0x3E, 0xFF, 0xFF, 0xFF}, 60000.0f * 0.0016667f, -43.333332f, {0, 1, 1, 1, 1, 1}},
      {{0x00, 0x00, 0xFF, 0xFF, 0xC0, 0, 0, 0}, -2500.0f * 0.0016667f, 65535.0f * 0.0013333f - 43.333332f,
       {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Can2Bench b;
    b.open_network();
    b.stack().receive(1, 1, c.data);
    b.pass();
    EXPECT_EQ(b.get(kQ1 + "NEW_MSG1"), 1);
    EXPECT_FLOAT_EQ(b.get(kQ1 + "POS_FDBK"), c.pos);
    EXPECT_FLOAT_EQ(b.get(kQ1 + "CUR_FDBK"), c.cur);
    const char* bits[6] = {"QKT_SD", "QKT_SD_POS", "QKT_SD_SYS", "QKT_SD_INT", "QKT_AL", "PWRUPRST"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b.get(kQ1 + bits[k]), c.status[k]) << bits[k];
  }
  // The examples in numbers: 0 %, about -0.0011, 100.002 %, -4.1667 %, 44.044.
  Can2Bench b;
  b.open_network();
  b.stack().receive(1, 1, {0xC4, 0x09, 0xF4, 0x7E, 1, 0, 0, 0});
  b.pass();
  EXPECT_NEAR(b.get(kQ1 + "CUR_FDBK"), -0.0011, 0.0001);
  b.stack().receive(1, 1, {0x24, 0xF4, 0xFF, 0xFF, 0, 0, 0, 0});
  b.pass();
  EXPECT_NEAR(b.get(kQ1 + "POS_FDBK"), 100.002, 0.001);
  EXPECT_NEAR(b.get(kQ1 + "CUR_FDBK"), 44.044, 0.001);
}

TEST(Can2Messages, OtherMessagesDecodeFloatsAndStatusWords) {
  Can2Bench b;
  b.open_network();
  b.stack().receive(1, 2, floats(41.5f, 12.25f));
  b.stack().receive(1, 3, floats(23.5f, -24.0f));
  b.stack().receive(1, 4, floats(50.5f, 49.5f));
  b.stack().receive(1, 5, floats(0.75f, 99.0f));
  // Messages 6 to 8 carry unsigned 16-bit words, low byte first: 0C 00 reads 12, FF FF reads 65535
  // rather than -1, and 08 80 in message 7 reads 0x8008.
  b.stack().receive(1, 6, {0x01, 0x00, 0x02, 0x00, 0x0C, 0x00, 0xFF, 0xFF});
  b.stack().receive(1, 7, {0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x80});
  b.stack().receive(1, 8, {0x09, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0xEE, 0xEE});
  b.pass();
  const std::pair<const char*, double> want[] = {
      {"DRVR_TEMP", 41.5}, {"INPUT_CUR", 12.25}, {"INPT1_VOLT", 23.5}, {"INPT2_VOLT", -24.0}, {"POS_RDBK_1", 50.5},
      {"POS_RDBK_2", 49.5}, {"CUR_FDBK_F", 0.75}, {"STERR0", 1},      {"STERR1", 2},         {"STERR2", 12},
      {"STERR3", 65535},   {"STERR4", 5},        {"STERR5", 6},       {"STERR6", 7},         {"STERR7", 0x8008},
      {"STERR8", 9},       {"STERR9", 10},       {"STERR10", 11}};
  for (const auto& [pin, v] : want) EXPECT_EQ(b.get(kQ1 + pin), v) << pin;
  // Positioner 2 reads its own slots only.
  EXPECT_EQ(b.get("CNFG_CAN1.QKT2.DRVR_TEMP"), 0);
}

// Sum, then product, then truncation, all in single precision.
TEST(Can2Messages, DemandMessageBytes) {
  const struct {
    float demand;
    // The counts follow 600 per percent plus 2500, so 50 % gives 32500. 105.5 % would give 65800,
    // which must stop at 0xFFFF and not wrap to 264; results below zero stop at 0. For -4.16 exact
    // arithmetic gives 4, but the single-precision result falls just short and truncates to 3.
    std::uint16_t count;
  } cases[] = {{0.0f, 2500},    {50.0f, 32500},  {100.0f, 62500}, {105.0f, 65500},
               {105.5f, 0xFFFF}, {-10.0f, 0},     {-4.16f, 3},     {-4.17f, 0}};
  for (const auto& c : cases) {
    Can2Bench b;
    b.open_network();
    // Both function pins leave 1, the not-used function that shuts the positioner down.
    b.set("CNFG_CAN1.QKT_DEVICE_1.ACT_FUNCTION.TUNE", 2);
    b.set("CNFG_CAN1.QKT_DEVICE_1.ACT_FUNCTION.SAMP_ITUNE", 2);
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", c.demand);
    b.pass();
    const auto& d = b.demand(1);
    EXPECT_EQ(d[0] | d[1] << 8, c.count) << c.demand;
    EXPECT_FLOAT_EQ(b.get(kQ1 + "QKT"), c.demand);
  }
}

TEST(Can2Messages, DemandMessageCommandBitsAndSends) {
  Can2Bench b;
  b.open_network();
  b.set("CNFG_CAN1.QKT1.RES_ER_MD", 2);
  b.set("CNFG_CAN1.QKT1.AUTODET_RQ", 1);
  b.set("CNFG_CAN1.QKT1_A_PRIM.B_NAME", 1);
  b.pass();
  // Function 1 (not used) shuts the positioner down, but the position bit
  // needs its gate.
  EXPECT_EQ(b.get("CNFG_CAN1.QKT_DEVICE_1.SD.B_NAME"), 1);
  EXPECT_EQ(b.demand(1)[2], 0x08);
  EXPECT_EQ(b.demand(1)[3], 1);
  b.set("CNFG_CAN1.SD_POS1.IN_2", 1);
  b.set("CNFG_CAN1.QKT1_USE_ABKUP.B_NAME", 1);
  b.pass();
  // The two pins just set add 0x01 and 0x10 to the 0x08 that is still standing.
  EXPECT_EQ(b.demand(1)[2], 0x19);
  // RES_ER_MD waits in TPDO 5's record for the slow-message process.
  EXPECT_EQ(b.stack().tx[4][0], 2);
  EXPECT_EQ(b.stack().tx[4][1], 0);
  // One 4-byte demand per positioner and pass: TPDO 1, then TPDO 9.
  const std::vector<std::pair<int, int>> want = {{1, 4}, {9, 4}, {1, 4}, {9, 4}};
  // The list spans both passes, so the absence of TPDO 5 also shows that these passes do not send
  // it.
  EXPECT_EQ(b.stack().sent, want);
}

TEST(Can2Messages, NetworkNotEnabledFreezesTheDeviceBlocks) {
  Can2Bench b;
  b.open_network();
  b.set("CNFG_CAN1.NETWORK1.CAN_NTW_EN", 0);
  b.stack().receive(1, 1, {0x24, 0xF4, 0, 0, 0, 0, 0, 0});
  // Ten passes are well beyond message 1's 40 ms limit, so an age and time-out still at 0 show
  // that supervision stands still too.
  b.pass(10);
  EXPECT_TRUE(b.stack().sent.empty());
  EXPECT_EQ(b.get(kQ1 + "POS_FDBK"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 0);
}

TEST(Can2Messages, MessageOneTimesOutAfterFourSilentPasses) {
  Can2Bench b;
  b.open_network();
  b.stack().receive(1, 1, {0x24, 0xF4, 0, 0, 0x01, 0, 0, 0});
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kQ1 + "MSG1DRATE"), 1.0f);  // (9 x 0 + 10) / 10
  // The arrival pass leaves the age at 0 and each silent pass adds 10 ms: 30 is still within the
  // limit, 40 raises the time-out and zeroes the values in that same pass.
  b.pass(3);
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 30);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 0);
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 40);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 1);
  EXPECT_EQ(b.get(kQ1 + "POS_FDBK"), 0);
  EXPECT_EQ(b.get(kQ1 + "CUR_FDBK"), 0);
  EXPECT_EQ(b.get(kQ1 + "QKT_SD"), 0);
  // The next arrival clears it and pulls the rate up by the long interval.
  b.pass(2);
  b.stack().receive(1, 1, {0x24, 0xF4, 0, 0, 0, 0, 0, 0});
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 0);
  // The silence had reached 60 ms, and the arrival pass makes the interval 70, so the rate becomes
  // (9 + 70) / 10 = 7.9.
  EXPECT_FLOAT_EQ(b.get(kQ1 + "MSG1DRATE"), (9.0f * 1.0f + 70.0f) / 10.0f);
}

TEST(Can2Messages, RateOfASteadyMessageConvergesOnItsInterval) {
  Can2Bench b;
  b.open_network();
  for (int k = 0; k < 200; ++k) {
    // An arrival every second pass is a 20 ms interval. Each arrival leaves 0.9 of the remaining
    // error, so after 100 arrivals it is below 0.001.
    if (k % 2 == 0) b.stack().receive(1, 2, floats(1, 2));
    b.pass();
  }
  EXPECT_NEAR(b.get(kQ1 + "MSG2DRATE"), 20.0, 0.01);
}

TEST(Can2Messages, MessagesTwoToSixRaiseTimeOutTwoSevenAndEightOnlyZero) {
  Can2Bench b;
  b.open_network();
  b.set(kQ1 + "TIMEOUT2", 100);
  b.stack().receive(1, 7, {1, 0, 2, 0, 3, 0, 4, 0});
  b.stack().receive(1, 8, {1, 0, 2, 0, 3, 0, 4, 0});
  // Messages 2-6 arrive every pass; 7 and 8 never again.
  for (int k = 0; k < 12; ++k) {
    // A frame of zeros still counts as an arrival and restarts the message's age.
    for (int m = 2; m <= 6; ++m) b.stack().receive(1, m, {});
    b.pass();
  }
  // Messages 7 and 8 came only in the first pass, so they are 110 ms old by now: their words are
  // zeroed, yet MSG_TO2 stays 0.
  EXPECT_EQ(b.get(kQ1 + "STERR4"), 0);
  EXPECT_EQ(b.get(kQ1 + "STERR10"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO2"), 0);
  // Message 3 arrives in the first of the next ten passes and is only 90 ms old at their end, so
  // its value outlives the common time-out by one pass.
  b.stack().receive(1, 3, floats(5, 6));
  b.pass(10);  // messages 2, 4, 5, 6 reach their 100 ms
  EXPECT_EQ(b.get(kQ1 + "MSG_TO2"), 1);
  EXPECT_EQ(b.get(kQ1 + "INPT1_VOLT"), 5);
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "INPT1_VOLT"), 0);
  b.stack().receive(1, 3, floats(5, 6));
  b.stack().receive(1, 2, {});
  b.stack().receive(1, 4, {});
  b.stack().receive(1, 5, {});
  b.stack().receive(1, 6, {});
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "MSG_TO2"), 0);  // not latched
}

// Defaults: one silent pass sets the alarm, three the error; both hold until
// a reset.
TEST(Can2Messages, LinkSupervisionLatchesUntilReset) {
  Can2Bench b;
  b.set("CNFG_CAN1.CAN1_USED.LIST_1", 1);
  b.bench().run_ms(400);  // the use flag reaches the 10 ms group
  b.set("RESET.RESET.B_NAME", 1);
  // A changed receive count is what marks the link as alive; a pass that finds it unchanged counts
  // as silent.
  b.stack().rx_count = 5;
  b.pass();
  b.set("RESET.RESET.B_NAME", 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ALM"), 0);
  b.pass();
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ALM"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 0);
  b.pass(2);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_FLT.AND"), 1);
  // Traffic resumes, yet the error must hold, since only a reset releases it.
  for (int k = 0; k < 5; ++k) {
    ++b.stack().rx_count;
    b.pass();
  }
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 1);
  b.set("RESET.RESET.B_NAME", 1);
  // The count moves in the reset pass and in each pass after it; a silent pass would set the alarm
  // again.
  ++b.stack().rx_count;
  b.pass();
  b.set("RESET.RESET.B_NAME", 0);
  for (int k = 0; k < 5; ++k) {
    ++b.stack().rx_count;
    b.pass();
  }
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ALM"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.BKUP_ERR"), 1);
  // The summary fault clears with LNK_ERR even though BKUP_ERR is still 1.
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_FLT.AND"), 0);
}

}  // namespace
