// Analog and actuator outputs, readback scaling and median filter.
#include "board/VantaAnalogOuts.h"
#include "board_fixture.h"

namespace {

// Each test starts from gain 1 and offset 0 in every calibration pair, so expected values follow
// from the scaling alone until a test calls put_cal_mb. The base SetUp has to run first, since the
// defaults are written on top of the board state it prepares.
class OutputsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    SetCalDefaults();
  }
};

// After two plain passes the dither runs through a cycle of four: added, absent, subtracted,
// absent. At a rate group of 10 ms that is a 40 ms period, and with a slope of 1 the output counts
// equal the mA value.
TEST_F(OutputsTest, DitherSequence) {
  VantaActData& a = stVantaActData[6];
  a.MaDemand = 10.0f;
  a.Dither = 2.0f;
  a.Rategroup = 10;
  a.SlopeMaBits = 1.0f;
  io_lock(0x8000);
  const float expected[] = {10, 10, 12, 10, 8, 10, 12, 10, 8};
  for (float e : expected) {
    CalcVantaActOutput(6);
    EXPECT_EQ(a.MaDemandwDither, e);
    EXPECT_EQ(a.S_actout, e);
  }
}

// The dither is cut to the demand less 5% of the range limit, and not below 0. In the low range
// (limit 27.5) that is 4 - 1.375 = 2.625, while a demand of 1 leaves nothing; in the high range
// (limit 210) it is 20 - 10.5 = 9.5. A dither of 2 at demand 10 is under its limit of 8.625 and
// stays.
TEST_F(OutputsTest, DitherLimitsAndRateGroup) {
  struct Case {
    std::uint16_t command;
    std::uint16_t rategroup;
    float demand, dither, ditherAfter;
  };
  const Case cases[] = {
      {0, 10, 4.0f, 5.0f, 2.625f}, {0, 10, 1.0f, 5.0f, 0.0f},    {1, 10, 20.0f, 15.0f, 9.5f},
      {0, 10, 10.0f, 2.0f, 2.0f},  {0, 30, 4.0f, 5.0f, 5.0f},    // above 20 ms: dither untouched and off
  };
  io_lock(0x8000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.demand);
    VantaActData& a = stVantaActData[7];
    TimeCount[7] = 20;  // the next pass adds the dither
    a.Command = c.command;
    a.Rategroup = c.rategroup;
    a.MaDemand = c.demand;
    a.Dither = c.dither;
    a.SlopeMaBits = 1.0f;
    CalcVantaActOutput(7);
    EXPECT_EQ(a.Dither, c.ditherAfter);
    const float expectOut = c.rategroup > 20 ? c.demand : c.demand + c.ditherAfter;
    EXPECT_EQ(a.MaDemandwDither, expectOut);
  }
}

TEST_F(OutputsTest, ActuatorRangeEnableAndClamps) {
  io_lock(0x8000);
  VantaActData& a = stVantaActData[6];
  a.Rategroup = 10;
  a.MaDemand = 30.0f;
  a.SlopeMaBits = 517.86f;
  CalcVantaActOutput(6);
  EXPECT_EQ(a.MaDemandwDither, 27.5f);
  // 27.5 * 517.86 is about 14241 counts, above the ceiling of 13937.56, so the counts are clamped
  // as well as the mA value.
  EXPECT_EQ(a.S_actout, 13937.560546875f);
  EXPECT_EQ(reg(host::kBoardCtrlWord), 0x8001);
  EXPECT_EQ(Act5PercentErr[6], 1.38f);

  a.Command = 1;
  a.MaDemand = 250.0f;
  a.SlopeMaBits = 1.0f;
  put_cal_mb(0, 32, 0.5f, 0.0f);  // 200 mA demand pair of actuator 1
  CalcVantaActOutput(6);
  EXPECT_EQ(a.MaDemandwDither, 210.0f);
  // 125 is 250 * 0.5, not 210 * 0.5: the calibration works on the demand before it is clamped to
  // 210.
  EXPECT_EQ(a.S_actout, 125.0f);
  EXPECT_EQ(reg(host::kBoardCtrlWord), 0x8003);
  EXPECT_EQ(Act1PercentErr[6], 2.105f);
  EXPECT_EQ(Act10PercentErr[6], 21.05f);

  // Shutdown drops enable bit 0 but keeps range bit 1, because Command is still 1.
  a.Shutdown = 1;
  CalcVantaActOutput(6);
  EXPECT_EQ(a.S_actout, 0.0f);
  EXPECT_EQ(a.MaDemandwDither, 0.0f);
  EXPECT_EQ(reg(host::kBoardCtrlWord), 0x8002);

  a.Shutdown = 0;
  a.Command = 0;
  // 10 * 1 - 50 gives -40, which has to end as 0 counts; the actuator stays enabled.
  put_cal_mb(0, 14, 1.0f, -50.0f);  // negative calibrated demand
  a.MaDemand = 10.0f;
  CalcVantaActOutput(6);
  EXPECT_EQ(a.S_actout, 0.0f);
  EXPECT_EQ(reg(host::kBoardCtrlWord), 0x8001);
}

TEST_F(OutputsTest, WriteAnalogOutCases) {
  io_lock(0x8000);
  struct Case {
    std::int32_t output;
    float counts;
    std::int32_t written;  // -1: nothing written
  };
  // Outputs 1 to 6 exist, and others are ignored. Counts are limited to the range 0 to 13937.56
  // and then truncated, so 1234.9 is written as 1234.
  const Case cases[] = {{3, 20000.0f, 13937}, {3, -5.0f, 0},        {0, 100.0f, -1},   {7, 100.0f, -1},
                        {1, 13937.56f, 13937}, {6, 1234.9f, 1234}, {2, 13937.6f, 13937}};
  for (const Case& c : cases) {
    host::board_reg_clear_log();
    WriteAnalogOut(c.output, c.counts);
    const auto w = writes();
    if (c.written < 0) {
      EXPECT_TRUE(w.empty()) << c.output;
    } else {
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].first, 0x8080F170u + 0x10u * static_cast<std::uint32_t>(c.output - 1));
      EXPECT_EQ(w[0].second, static_cast<std::uint32_t>(c.written));
    }
  }
  WriteVantaActOut(7, 13937.56f);
  // Channel 5 is not an actuator channel, so the last logged write must still be the one for
  // channel 7.
  WriteVantaActOut(5, 100.0f);
  EXPECT_EQ(writes().back(), (std::pair<std::uint32_t, std::uint32_t>{0x8080F1E0, 13937}));
}

TEST_F(OutputsTest, MedianOfThree) {
  const float samples[] = {1, 9, 2, 8, 8, 0, 5};
  // The history starts as zeros, so the first median is that of 0, 0, 1. Later a lone jump is held
  // back: 9 never shows, and the 0 after two 8s still gives 8.
  const float medians[] = {0, 1, 2, 8, 8, 8, 5};
  VantaActData& d = stVantaActData[4];
  for (int i = 0; i < 7; ++i) {
    // Return raw value giving the sample in mA (0.01235 mA per count)
    d.SourceReadback = 0;
    d.ReturnReadback = 0;
    // With a raw count of 0 the offset alone becomes the return current, which lets the test pick
    // exact samples.
    put_cal_mb(0, 24 + 4, 1.0f, samples[i]);
    CalcVantaSrcRetReadback(4);
    EXPECT_EQ(d.ReturnRbMa, samples[i]);
    EXPECT_EQ(d.FiltRtnRbMa, medians[i]) << i;
  }
}

TEST_F(OutputsTest, ReadbackScaling) {
  struct Case {
    int channel;
    std::uint16_t command;
    std::uint16_t src, rtn;
    float srcMa, rtnMa;
  };
  const Case cases[] = {
      {0, 0, 1023, 0, 0.0f, 0.0f},                                   // -0.02 mA becomes 0
      {2, 0, 4095, 4095, 2047 * 0.04002001f - 40.96048f, 2047 * 0.01235f},  // limited to 2047
      {6, 0, 100, 100, 100 * 0.0522f, 100 * 0.2001f},
      {7, 1, 100, 100, 100 * 0.4002f, 100 * 0.2001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    VantaActData& d = stVantaActData[c.channel];
    d.Command = c.command;
    d.SourceReadback = c.src;
    d.ReturnReadback = c.rtn;
    CalcVantaSrcRetReadback(c.channel);
    EXPECT_EQ(d.SourceRbMa, c.srcMa);
    EXPECT_EQ(d.ReturnRbMa, c.rtnMa);
  }
  // Pairs: 200 mA range of actuator 2 uses 36 and 37.
  put_cal_mb(0, 36, 2.0f, 1.0f);
  put_cal_mb(0, 37, 1.0f, -100.0f);
  // This reuses the raw counts of 100 and the Command of 1 left by the last case. The return
  // becomes 20.01 - 100, which is negative and is therefore raised to 0.
  CalcVantaSrcRetReadback(7);
  EXPECT_EQ(stVantaActData[7].SourceRbMa, 100 * 0.4002f * 2.0f + 1.0f);
  EXPECT_EQ(stVantaActData[7].ReturnRbMa, 0.0f);
}

TEST_F(OutputsTest, ModelReadsBackTheCommandedCurrent) {
  io_lock(0x8000);
  init_local();
  struct Case {
    int channel;
    std::uint16_t command;
    float ma;
    float tolerance;
  };
  // Each tolerance is a little more than one source readback count: 0.04002 mA on channels 0 to 5,
  // and 0.0522 or 0.4002 mA on the actuators, depending on range.
  const Case cases[] = {{0, 0, 12.0f, 0.05f}, {5, 0, 20.0f, 0.05f}, {6, 0, 10.0f, 0.06f}, {7, 1, 150.0f, 0.45f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    VantaActData& d = stVantaActData[c.channel];
    d.Command = c.command;
    d.Rategroup = 10;
    d.MaDemand = c.ma;
    if (c.channel < 6) {
      WriteAnalogOut(c.channel + 1, c.ma * 568.89f);
    } else {
      d.SlopeMaBits = c.command == 1 ? 67.546f : 517.86f;
      CalcVantaActOutput(c.channel);
      WriteVantaActOut(c.channel, d.S_actout);
    }
    // One pass is not enough, as the median of 0, 0 and the new sample is still 0; three passes
    // replace the whole history.
    for (int pass = 0; pass < 3; ++pass) {
      GatherVantaSrcRetReadback(c.channel);
      CalcVantaSrcRetReadback(c.channel);
    }
    EXPECT_NEAR(d.FiltSrcRbMa, c.ma, c.tolerance);
    EXPECT_NEAR(d.FiltRtnRbMa, c.ma, c.tolerance);
  }
  // Locked outputs carry no current.
  io_lock(0x7FFF);
  GatherVantaSrcRetReadback(0);
  CalcVantaSrcRetReadback(0);
  // The source scale has no count for exactly 0 mA: 1023 gives -0.02 and 1024 gives +0.02, hence a
  // bound here. The unfiltered value is checked because after one pass the median would still show
  // the old current.
  EXPECT_LT(stVantaActData[0].SourceRbMa, 0.05f);
  EXPECT_EQ(stVantaActData[0].ReturnRbMa, 0.0f);
}

}  // namespace
