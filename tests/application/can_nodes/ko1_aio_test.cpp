// The board analog-input blocks (loop power, calibration, 4/20 mA line, gain
// and offset, current latches) and the node analog-input blocks (channel
// word, rescale, gain and offset, node status, latches), each feeding its
// channel block in the same 20 ms pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/local_io/local_io.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R160 = RateGroup::R160;

struct BoardInput : ::testing::Test {
  Ai1Bench b;
  const std::string blk = "CNFG_AI.AI_03_VANTA.";
  void SetUp() override {
    b.set(blk + "RAW_MA", 12);
    b.run_ms(200);  // gains and channel flags transferred
  }
  double pin(const std::string& p) const { return b.get(blk + p); }
  // Input 3's channel in use (generic input): its low latch is armed.
  void use_channel() {
    b.set("CNFG_AI.AI_03.GENERIC_INPUT.IN", 1);
    b.run_passes(R160, 2);
    ASSERT_EQ(b.get("CNFG_AI.AI_03.CH_DSBL_OUT"), 0);
  }
};

TEST_F(BoardInput, DefaultsGiveTheCalibratedCurrent) {
  for (double ma : {4.0, 12.0, 20.0, 3.3, 24.5}) {
    b.set(blk + "RAW_MA", ma);
    b.run_passes(R20);
    EXPECT_NEAR(pin("AI_4_20"), ma, 1e-5) << ma;
    EXPECT_NEAR(b.get("CNFG_AI.AI_03.MA_A_OUT"), ma, 1e-5) << ma;  // the same pass
  }
}

TEST_F(BoardInput, CalibrationLineGainAndOffset) {
  CalRecord cal;
  cal.put(2, 1.25f, -0.5f);  // pair 2 belongs to input 3
  block_port.analog_in.cal_data = cal.words;
  b.set(blk + "RAW_MA", 8);  // c = 9.5 mA
  b.run_passes(R20);
  EXPECT_NEAR(pin("AI_4_20"), 9.5, 1e-5);
  b.set(blk + "VAL_4", 0);  // the line through (4, 0) and (20, 20)
  b.run_passes(R20);
  EXPECT_NEAR(pin("AI_4_20"), (9.5 * 1.25 - 5), 1e-5);
  b.set("CNFG_AI.AI_03_GAIN.IN", 2);
  b.set("CNFG_AI.AI_03_OFFSET.IN", 1);
  b.run_passes(R160, 2);
  EXPECT_NEAR(pin("AI_4_20"), (9.5 * 1.25 - 5) * 2 + 1, 1e-5);
  b.set(blk + "VAL_4", 7);
  b.set(blk + "VAL_20", 7);  // slope 0: constant VAL_20 x gain + offset
  b.run_passes(R20);
  EXPECT_NEAR(pin("AI_4_20"), 15, 1e-5);
  // A negative calibrated current counts as 0 mA.
  b.set(blk + "VAL_4", 4);
  b.set(blk + "VAL_20", 20);
  b.set(blk + "RAW_MA", -3);
  b.run_passes(R20);
  EXPECT_NEAR(pin("AI_4_20"), 1, 1e-5);
}

TEST_F(BoardInput, LoopPowerIsHandedToTheDriverEachPass) {
  LoopPowerLog::clear();
  b.run_passes(R20, 3);
  EXPECT_EQ(LoopPowerLog::calls[2], (std::vector<std::int32_t>{1, 1, 1}));
  b.set("CNFG_AI.AI_03.LOOP_PWR.IN", 1);
  b.run_passes(R160, 2);
  LoopPowerLog::clear();
  b.run_passes(R20, 2);
  EXPECT_EQ(LoopPowerLog::calls[2], (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(LoopPowerLog::calls[0], (std::vector<std::int32_t>{1, 1}));
}

TEST_F(BoardInput, LatchesAfterTheDelay) {
  use_channel();
  struct Case {
    double ma;
    const char* latch;
    double delay;
    int pass;  // the pass on which it sets, from the first with the condition
  } cases[] = {
      {23, "HI_LATCH", 0, 1}, {22, "HI_LATCH", 50, 4}, {-1, "LO_LATCH", 0, 1},
      {1.9, "LO_LATCH", 100, 6}, {2, "LO_LATCH", 0, 0},  // equality is not low
      {21.99, "HI_LATCH", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.latch) + " at " + std::to_string(c.ma));
    b.set(blk + "LATCH_DLY", c.delay);
    b.set(blk + "RAW_MA", 12);
    b.set("ANIN_LOGIC.RST_AI03.OR", 1);
    b.run_passes(R20);
    b.set("ANIN_LOGIC.RST_AI03.OR", 0);
    ASSERT_EQ(pin("LATCH_OR"), 0);
    b.set(blk + "RAW_MA", c.ma);
    for (int k = 1; k <= 8; ++k) {
      b.run_passes(R20);
      EXPECT_EQ(pin(c.latch), c.pass != 0 && k >= c.pass) << "pass " << k;
    }
    EXPECT_EQ(pin("LATCH_OR"), pin(c.latch));
    EXPECT_EQ(b.get("CNFG_AI.AI_03.CHN_FLT.B_NAME"), pin("LATCH_OR"));
  }
}

TEST_F(BoardInput, LatchClearsOnlyByResetOnceTheConditionIsGone) {
  b.set(blk + "RAW_MA", 23);
  b.run_passes(R20);
  ASSERT_EQ(pin("HI_LATCH"), 1);
  b.set("ANIN_LOGIC.RST_AI03.OR", 1);  // reset while still high
  b.run_passes(R20, 2);
  EXPECT_EQ(pin("HI_LATCH"), 1);
  b.set(blk + "RAW_MA", 12);  // falls below: clears on that same pass
  b.run_passes(R20);
  EXPECT_EQ(pin("HI_LATCH"), 0);
  b.set("ANIN_LOGIC.RST_AI03.OR", 0);
  b.set(blk + "RAW_MA", 23);
  b.run_passes(R20);
  b.set(blk + "RAW_MA", 12);
  b.run_passes(R20, 3);
  EXPECT_EQ(pin("HI_LATCH"), 1);  // kept without a reset
}

TEST_F(BoardInput, DisabledChannelNeverLatchesLow) {
  ASSERT_EQ(b.get("CNFG_AI.AI_03.CH_DSBL_OUT"), 1);  // function 1
  b.set(blk + "RAW_MA", -1);
  b.run_passes(R20, 20);
  EXPECT_EQ(pin("LO_LATCH"), 0);
  b.set(blk + "RAW_MA", 25);
  b.run_passes(R20);
  EXPECT_EQ(pin("HI_LATCH"), 1);
}

TEST_F(BoardInput, DriverFaultStaysOutOfTheLatches) {
  b.set(blk + "FAULT", 1);
  b.run_passes(R20);
  EXPECT_EQ(pin("LATCH_OR"), 0);
  EXPECT_EQ(pin("FAULT"), 1);
}

// Node input 1 of node 1 (or another node and channel), node delivering.
struct NodeInput : ::testing::Test {
  Ai1Bench b;
  void SetUp() override {
    for (const char* node : {"CNFG_CAN2.KO_NODE1_AIO.ACTIVE", "CNFG_CAN2.KO_NODE2_AIO.ACTIVE"}) b.set(node, 1);
    b.set("KO1_AIO.AI_1.RAW_IN", 0x3000);
    b.run_ms(200);  // gains and channel flags transferred
  }
  double word(int w, const std::string& blk = "KO1_AIO.AI_1.") {
    b.set(blk + "RAW_IN", w);
    b.run_passes(R20);
    return b.get(blk + "KO_AI");
  }
};

TEST_F(NodeInput, DecodesTheChannelWord) {
  struct Case {
    int word;
    double ma;
    bool fault;
  } cases[] = {{0x1000, 4.0, false}, {0x3000, 12.0, false}, {0x5000, 20.0, false},
               {0x7FFF, 31.999023, false}, {0x8000, 0.0, true}, {0xD000, 20.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_NEAR(word(c.word), c.ma, 1e-5);
    EXPECT_EQ(b.get("KO1_AIO.AI_1.FAULT"), c.fault);
    // The channel block takes the current in the same pass.
    EXPECT_NEAR(b.get("KO1_AIO.CNFG_AI_1.MA_A_OUT"), c.ma, 1e-5);
  }
  // The last channel of node 2 as well.
  EXPECT_NEAR(word(0x5000, "KO2_AIO.AI_8."), 20.0, 1e-5);
  EXPECT_NEAR(b.get("KO2_AIO.CNFG_AI_8.SCALED.A_OUT_1"), 100, 1e-4);
}

TEST_F(NodeInput, RescaleGainAndOffset) {
  b.set("KO1_AIO.AI_1.VAL_MIN", 0);
  EXPECT_NEAR(word(0x1000), 0, 1e-5);
  EXPECT_NEAR(word(0x5000), 20, 1e-5);
  b.set("KO1_AIO.AI_1.VAL_MIN", 4);
  b.set("KO1_AIO.AI_1_GAIN.IN", 2);
  b.set("KO1_AIO.AI_1_OFFSET.IN", 1);
  b.run_passes(R160, 2);
  EXPECT_NEAR(word(0x3000), 25, 1e-5);
}

TEST_F(NodeInput, NodeNotDeliveringFaultsAndLatchesLowUntilReset) {
  b.set("KO1_AIO.CNFG_AI_2.GENERIC_INPUT.IN", 1);  // channel 2 used, channel 1 not
  b.run_passes(R160, 2);
  b.set("KO1_AIO.AI_2.RAW_IN", 0x3000);
  b.set("KO1_AIO.AI_1.LATCH_DLY", 40);
  b.set("KO1_AIO.AI_2.LATCH_DLY", 40);
  b.run_passes(R20);
  b.set("ANIN_LOGIC.RST_AI01.OR", 1);
  b.run_passes(R20);
  b.set("ANIN_LOGIC.RST_AI01.OR", 0);
  ASSERT_EQ(b.get("KO1_AIO.AI_2.LATCH_OR"), 0);

  b.set("CNFG_CAN2.KO_NODE1_AIO.ACTIVE", 0);
  b.run_passes(R20);
  for (const char* blk : {"KO1_AIO.AI_1.", "KO1_AIO.AI_2."}) {
    EXPECT_EQ(b.get(std::string(blk) + "FAULT"), 1) << blk;
    EXPECT_EQ(b.get(std::string(blk) + "KO_AI"), 0) << blk;
    EXPECT_EQ(b.get(std::string(blk) + "LATCH_OR"), 1) << blk;
  }
  EXPECT_EQ(b.get("KO1_AIO.AI_2.LO_LATCH"), 0);
  b.run_passes(R20, 2);  // the third pass of the condition
  EXPECT_EQ(b.get("KO1_AIO.AI_2.LO_LATCH"), 1);
  EXPECT_EQ(b.get("KO1_AIO.AI_1.LO_LATCH"), 0);  // not used: never low
  EXPECT_EQ(b.get("KO2_AIO.AI_2.FAULT"), 0);     // node 2 still delivering

  b.set("CNFG_CAN2.KO_NODE1_AIO.ACTIVE", 1);
  b.run_passes(R20, 3);
  EXPECT_EQ(b.get("KO1_AIO.AI_2.FAULT"), 0);
  EXPECT_EQ(b.get("KO1_AIO.AI_2.LO_LATCH"), 1);
  EXPECT_EQ(b.get("KO1_AIO.CNFG_AI_2.CHN_FLT_OUT"), 1);
  b.set("ANIN_LOGIC.RST_AI01.OR", 1);
  b.run_passes(R20);
  EXPECT_EQ(b.get("KO1_AIO.AI_2.LO_LATCH"), 0);

  // A lost message stream and a node fault: the fault, the value stays with
  // the node fault only.
  b.set("CNFG_CAN2.KO_NODE1_AIO.COMM_LOST", 1);
  EXPECT_EQ(word(0x3000, "KO1_AIO.AI_2."), 0);
  EXPECT_EQ(b.get("KO1_AIO.AI_2.FAULT"), 1);
  b.set("CNFG_CAN2.KO_NODE1_AIO.COMM_LOST", 0);
  b.set("CNFG_CAN2.KO_NODE1_AIO.NODE_FLT", 1);
  EXPECT_NEAR(word(0x3000, "KO1_AIO.AI_2."), 12, 1e-5);
  EXPECT_EQ(b.get("KO1_AIO.AI_2.FAULT"), 1);
}

TEST_F(NodeInput, HighLatchDelays) {
  struct Case {
    double delay;
    int pass;
  } cases[] = {{0, 1}, {10, 2}, {40, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    b.set("KO1_AIO.AI_1.LATCH_DLY", c.delay);
    word(0x3000);
    b.set("ANIN_LOGIC.RST_AI01.OR", 1);
    word(0x3000);
    b.set("ANIN_LOGIC.RST_AI01.OR", 0);
    ASSERT_EQ(b.get("KO1_AIO.AI_1.HI_LATCH"), 0);
    for (int k = 1; k <= 4; ++k) {
      word(0x5800);  // 22 mA: at the limit counts as high
      EXPECT_EQ(b.get("KO1_AIO.AI_1.HI_LATCH"), k >= c.pass) << "pass " << k;
    }
  }
}

}  // namespace
