// Board analog outputs on the bench, 10 ms side: the channel's scaling, clamp,
// forcing override and readback-fault gating, and the output block's trim,
// limits, shutdown, demand and counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "board/VantaActuator.h"
#include "board/VantaAnalogOuts.h"
#include "board/VantaCalibration.h"
#include "board/VantaHwDepend.h"
#include "board/VantaRbFaults.h"
#include "executive/exec_seams.h"
#include "executive/io_gather.h"
#include "host/board_model.h"
#include "host/board_regs.h"
#include "tests/application/ao1_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

// Output 2 (all of its fast half in one task function) on function 2 over the
// range 0..100, after one 160 ms pass has published the settings.
struct AoSignal : ::testing::Test {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_02.";
  void SetUp() override {
    b.pass(R160);
    b.set(ch + "FUNCTION.SAMP_ITUNE", 2);
  }
  void value(double v) { b.set("AO_MUX.SEL_OUTS.LIST_2", v); }
  double ma() const { return b.get(ch + "MA_SIGNAL.A_NAME"); }
  // Forcing applied by the 160 ms half as the fast half sees it.
  void force(bool on, double setpoint = 0) {
    b.set(ch + "FRC_ENBL.LATCH_R", on);
    b.set(ch + "FORCE_SETPT.RAMP", setpoint);
  }
};

TEST_F(AoSignal, ScalingClampAndRange) {
  const struct {
    float min, max, lo, hi, value, calc, out;
  } cases[] = {
      {0, 100, 0, 25, 0, 4, 4},         {0, 100, 0, 25, 50, 12, 12},
      {0, 100, 0, 25, 100, 20, 20},     {0, 100, 0, 25, 110, 21.6f, 21.6f},
      {0, 100, 0, 25, -25, 0, 0},       {0, 100, 0, 25, 150, 28, 25},      // extrapolated, then clamped
      {100, 0, 0, 25, 25, 16, 16},                                         // inverted range: falling output
      {50, 50, 3, 25, 80, 0, 3},        {50, 50, 3, 25, 50, 0, 3},         // no range width: the low limit
      {0, 100, 12, 8, 37.5f, 10, 8},    {0, 100, 12, 8, 12.5f, 6, 12},     // low limit above the high one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " value " << c.value);
    b.set(ch + "MIN.SAMP_TUNE", c.min);
    b.set(ch + "MAX.SAMP_TUNE", c.max);
    b.set(ch + "CHAN_LO.A_NAME", c.lo);
    b.set(ch + "CHAN_HI.A_NAME", c.hi);
    value(c.value);
    b.pass(R10);
    EXPECT_FLOAT_EQ(b.get(ch + "OUTPUT.CALCULATE"), c.calc);
    EXPECT_EQ(b.get(ch + "OUTPUT.ALM"), 0);
    EXPECT_FLOAT_EQ(ma(), c.out);
    EXPECT_FLOAT_EQ(b.get(ch + "VAL.A_NAME"), c.value);
  }
}

TEST_F(AoSignal, FunctionNumberOutsideTheListHoldsTheValue) {
  value(50);
  b.pass(R10);
  for (int f : {0, 56, -1}) {
    b.set(ch + "FUNCTION.SAMP_ITUNE", f);
    value(80);
    b.pass(R10);
    EXPECT_EQ(b.get(ch + "SEL.A_MUX_N_1"), 50) << f;
  }
  b.set(ch + "FUNCTION.SAMP_ITUNE", 55);
  b.set("AO_MUX.SEL_OUTS.LIST_55", 100);
  b.pass(R10);
  EXPECT_EQ(ma(), 20);
}

TEST_F(AoSignal, ForcingOverridesAndReleasesInOnePass) {
  value(68.75);  // 15 mA
  force(true, 7);
  b.pass(R10);
  EXPECT_EQ(ma(), 7);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 1);
  EXPECT_EQ(b.get(ch + "CHAN.A_LIMITER"), 15);
  b.set(ch + "FORCE_SETPT.RAMP", 25);  // not clamped by the channel limits
  b.set(ch + "CHAN_HI.A_NAME", 20);
  b.pass(R10);
  EXPECT_EQ(ma(), 25);
  b.set(ch + "CHAN_HI.A_NAME", 25);
  force(false);
  b.pass(R10);
  EXPECT_EQ(ma(), 15);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
  // Inhibited forcing has no effect.
  force(true, 7);
  b.set(ch + "FORCE_FINH.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(ma(), 15);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
}

TEST_F(AoSignal, ReadbackFaultOnlyWhenUsedAndEnabled) {
  const std::string ao3 = "CNFG_AO.AO_03.";
  FakeAoDriver::readbacks[2].return_err = 1;
  const struct {
    int function, enabled, reported;
  } cases[] = {{1, 1, 0}, {2, 1, 1}, {2, 0, 0}};
  for (const auto& c : cases) {
    b.set(ao3 + "USED.GT", c.function > 1);
    b.set(ao3 + "ENBL_RDBK_FLT.B_NAME", c.enabled);
    b.pass(R10);
    EXPECT_EQ(b.get("CNFG_AO.AO_03_VANTA.RB_RET_FLT"), 1);
    EXPECT_EQ(b.get(ao3 + "CHN_RDBK_FLT.B_NAME"), 1);
    EXPECT_EQ(b.get(ao3 + "DBK_FLT.B_NAME"), c.reported) << c.function << c.enabled;
    EXPECT_EQ(b.get("CNFG_AO.AO_03_RDBK_FLT.B_NAME"), c.reported);
  }
  FakeAoDriver::readbacks[2] = {1.5f, 2.5f, 1, 0};
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_03_RDBK_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_AO.AO_03_SRC_FLT.B_NAME"), 1);
  EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_03_RDBK.A_NAME"), 2.5f);
  EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_03_VANTA.RDBK_SRC"), 1.5f);
}

// The output block of output n fed by a forced channel current.
struct AoOutput : AoSignal {
  void current(int n, double ma) {
    const std::string c = "CNFG_AO.AO_0" + std::to_string(n) + ".";
    b.set(c + "FRC_ENBL.LATCH_R", 1);
    b.set(c + "FORCE_SETPT.RAMP", ma);
  }
  double counts(int n) const { return b.get("CNFG_AO.AO_0" + std::to_string(n) + "_VANTA.COUNTS"); }
};

TEST_F(AoOutput, TrimLimitsAndCounts) {
  const struct {
    float ma, gain, offset, max_cur, cal_gain, cal_offset, demand, counts;
  } cases[] = {
      {12, 1, 0, 22, 1, 0, 12, 12 * 568.89f},    // 6826.68
      {0, 1, 0, 22, 1, 0, 2, 2 * 568.89f},       // 1137.78
      {25, 1, 0, 22, 1, 0, 22, 22 * 568.89f},    // 12515.58
      {25, 1, 0, 25, 1, 0, 25, 25 * 568.89f},    // 14222.25
      {12, 2, -20, 22, 1, 0, 4, 4 * 568.89f},    // trimmed 4 mA
      {25, 1, 0, 25, 1.2f, 0, 25, 15644.4755859375f},  // calibrated 30 mA: cut at 27.5 mA
      {22, 1, 0, 25, 1.25f, 0, 22, 27.5f * 568.89f},   // exactly 27.5 mA is not cut
      {5, 1, 0, 22, 1, -10, 5, 0},                     // negative counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ma << " mA, gain " << c.gain << ", cal " << c.cal_gain);
    current(2, c.ma);
    b.set("CNFG_AO.AO_02_GAIN.A_NAME", c.gain);
    b.set("CNFG_AO.AO_02_OFFSET.A_NAME", c.offset);
    b.set("CNFG_AO.AO_02_VANTA.MAX_CUR", c.max_cur);
    FakeAoDriver::cal_gain = c.cal_gain;
    FakeAoDriver::cal_offset = c.cal_offset;
    b.pass(R10);
    EXPECT_EQ(b.get("CNFG_AO.AO_02_VANTA.DISPLAY"), c.ma);
    EXPECT_EQ(b.get("CNFG_AO.AO_02_MA.A_NAME"), c.ma);
    EXPECT_FLOAT_EQ(FakeAoDriver::demand[1], c.demand);
    EXPECT_EQ(FakeAoDriver::shutdown[1], 0u);
    EXPECT_EQ(counts(2), c.counts);
  }
  EXPECT_NEAR(12 * 568.89f, 6826.68, 0.001);
  EXPECT_NEAR(25 * 568.89f, 14222.25, 0.001);
}

TEST_F(AoOutput, ShutdownLimitChangeAndTheDemandTheCheckSees) {
  current(2, 12);
  b.pass(R10);
  current(2, 15);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand_at_check[1], 12);  // the demand whose counts went out this frame
  EXPECT_EQ(FakeAoDriver::demand[1], 15);
  b.set("CNFG_AO.AO_02_VANTA.SD", 1);
  FakeAoDriver::cal_offset = 0.5f;
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 0);
  EXPECT_EQ(FakeAoDriver::shutdown[1], 1u);
  EXPECT_EQ(counts(2), 0.5f * 568.89f);
  b.set("CNFG_AO.AO_02_VANTA.SD", 0);
  current(2, 21);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 21);
  b.set("CNFG_AO.AO_02_VANTA.MAX_CUR", 20);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 20);
  // Limits set crossed (outside the service tool's reach) give 0 mA.
  b.set("CNFG_AO.AO_02_VANTA.MIN_CUR", 21);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 0);
}

TEST_F(AoOutput, OutputOneRunsItsFaultAndCopiesAcrossTwoTaskFunctions) {
  current(1, 30);  // the channel's 30 mA: demand at the 22 mA limit
  FakeAoDriver::readbacks[0] = {3, 4, 1, 1};
  b.set("CNFG_AO.AO_01.USED.GT", 1);
  b.set("CNFG_AO.AO_01.ENBL_RDBK_FLT.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[0], 22);
  EXPECT_FLOAT_EQ(counts(1), 22 * 568.89f);
  EXPECT_NEAR(counts(1), 12515.58, 0.001);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_RDBK_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_SRC_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_MA.A_NAME"), 30);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_RDBK.A_NAME"), 4);
}

// With the board's own driver: the counts the I/O gather writes at the next
// frame, and the record the driver's readback check works on.
TEST(AoBoard, GatherWritesTheCountsSaturatedAtTheBoard) {
  host::board_model_reset();
  VantaActDataReset();
  VantaRbFaultsReset();
  SetCalDefaults();
  IoLock = 0;
  AoBench b;
  board_ao_driver = {
      CalcVantaSrcRetReadback,
      CheckVantaSrcRetReadbackFaults,
      [](std::int32_t channel, BoardAoReadbacks* out) {
        const VantaActData& d = stVantaActData[channel];
        *out = {d.FiltSrcRbMa, d.FiltRtnRbMa, d.SourceRbErr, d.ReturnRbErr};
      },
      [](std::int32_t channel, float ma, std::uint32_t shutdown) {
        VantaActData& d = stVantaActData[channel];
        d.MaDemand = ma;
        d.MaDemandwDither = ma;
        d.Shutdown = shutdown;
      },
      [](std::int32_t pair, float* gain, float* offset) {
        *gain = VantaCalGain(pair);
        *offset = VantaCalOffset(pair);
      },
  };
  exec_board_io.WriteAnalogOut = WriteAnalogOut;
  b.pass(R160);
  b.set("CNFG_AO.AO_02.FRC_ENBL.LATCH_R", 1);
  b.set("CNFG_AO.AO_02.FORCE_SETPT.RAMP", 25);
  b.set("CNFG_AO.AO_02_VANTA.MAX_CUR", 25);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_02_VANTA.COUNTS"), 14222.25f);
  EXPECT_EQ(stVantaActData[1].MaDemandwDither, 25);
  R10_iogather();
  EXPECT_EQ(host::board_reg_peek(0x8080F180 - host::kBoardRegBase, 16), 13937u);
  b.set("CNFG_AO.AO_02_VANTA.SD", 1);
  b.pass(R10);
  EXPECT_EQ(stVantaActData[1].Shutdown, 1u);
  EXPECT_EQ(stVantaActData[1].MaDemand, 0);
  R10_iogather();
  EXPECT_EQ(host::board_reg_peek(0x8080F180 - host::kBoardRegBase, 16), 0u);
  exec_seams_reset();
  IoLock = 1;
}

}  // namespace
