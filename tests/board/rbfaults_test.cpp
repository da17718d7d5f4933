// Readback fault detection, driven by the board model's fault injection.
#include "board/VantaAnalogOuts.h"
#include "board_fixture.h"

namespace {

class RbFaultsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    init_local();  // no calibration store: defaults
    io_lock(0x8000);
    for (VantaActData& d : stVantaActData) d.Rategroup = 10;
  }

  // One 10 ms pass of analog output channel c as its block and the gather run
  // it: demand in mA (0 and the output off when shut down), readbacks, check.
  void pass(int c, float ma, bool shutdown = false) {
    VantaActData& d = stVantaActData[c];
    d.Shutdown = shutdown ? 1 : 0;
    d.MaDemand = shutdown ? 0.0f : ma;
    d.MaDemandwDither = d.MaDemand;
    WriteAnalogOut(c + 1, d.MaDemand * 568.89f);
    GatherVantaSrcRetReadback(c);
    CalcVantaSrcRetReadback(c);
    CheckVantaSrcRetReadbackFaults(c);
  }

  // Passes until the source fault summary is set (0 when it never is).
  int passes_to_source_fault(int c, float ma, int limit) {
    for (int n = 1; n <= limit; ++n) {
      pass(c, ma);
      if (stVantaActData[c].SourceRbErr == 1) return n;
    }
    return 0;
  }
};

TEST_F(RbFaultsTest, InjectedFaultsSetAfterSixPassesAndClearOnTheFirstGoodOne) {
  struct Case {
    const char* name;
    host::ReadbackFault fault;
    float offset;
    int passes;  // 0: never
    bool low;
  };
  const Case cases[] = {
      {"open load", host::ReadbackFault::open_load, 0.0f, 6, true},
      {"stuck high", host::ReadbackFault::stuck_high, 0.0f, 6, false},
      {"offset above the steady band", host::ReadbackFault::offset, 1.0f, 6, false},
      {"offset below the steady band", host::ReadbackFault::offset, -1.0f, 6, true},
      {"offset within the steady band", host::ReadbackFault::offset, 0.3f, 0, false},
  };
  int c = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (int n = 0; n < 8; ++n) pass(c, 10.0f);  // steady: tolerance A2
    ASSERT_EQ(stVantaActData[c].SourceRbErr, 0u);
    ASSERT_EQ(RbSourceErr[c], 0.55f);
    host::board_model_set_readback_fault(c, k.fault, k.offset);
    EXPECT_EQ(passes_to_source_fault(c, 10.0f, 50), k.passes);
    if (k.passes != 0) {
      const VantaActData& d = stVantaActData[c];
      EXPECT_EQ(d.SourceRbLoErr, k.low ? 1u : 0u);
      EXPECT_EQ(d.SourceRbHiErr, k.low ? 0u : 1u);
      EXPECT_EQ(d.ReturnRbErr, 1u);
      pass(c, 10.0f);  // the flag stays while the fault does
      EXPECT_EQ(d.SourceRbErr, 1u);
      host::board_model_set_readback_fault(c, host::ReadbackFault::none);
      pass(c, 10.0f);
      EXPECT_EQ(d.SourceRbErr, 0u);
      EXPECT_EQ(d.ReturnRbErr, 0u);
    }
    ++c;
  }
}

TEST_F(RbFaultsTest, OneSidedFaultLeavesTheOtherSide) {
  for (int n = 0; n < 8; ++n) pass(1, 12.0f);
  host::board_model_set_readback_fault(1, host::ReadbackFault::open_load, 0.0f, host::kReadbackReturn);
  for (int n = 0; n < 6; ++n) pass(1, 12.0f);
  EXPECT_EQ(stVantaActData[1].ReturnRbLoErr, 1u);
  EXPECT_EQ(stVantaActData[1].SourceRbErr, 0u);
}

TEST_F(RbFaultsTest, SteadyBandEdge) {
  // Direct readbacks for the exact band edge: D = 10 steady, A2 = 0.55.
  struct Case {
    float readback;
    bool low;
  };
  for (const Case& k : {Case{9.4f, true}, Case{9.5f, false}}) {
    VantaRbFaultsReset();
    VantaActData& d = stVantaActData[0];
    d = VantaActData{};
    d.Rategroup = 10;
    d.MaDemandwDither = 10.0f;
    d.SourceRbMa = d.ReturnRbMa = 10.0f;
    for (int n = 0; n < 6; ++n) CheckVantaSrcRetReadbackFaults(0);
    ASSERT_EQ(RbSourceErr[0], 0.55f);
    d.SourceRbMa = k.readback;
    CheckVantaSrcRetReadbackFaults(0);
    EXPECT_EQ(RbLoSourceCnt[0], k.low ? 1 : 0) << k.readback;
  }
}

TEST_F(RbFaultsTest, TransientWidensTheBand) {
  for (int n = 0; n < 8; ++n) pass(2, 10.0f);
  pass(2, 15.0f);
  EXPECT_EQ(RbSourceErr[2], 3.75f);
  EXPECT_EQ(RbReturnErr[2], 3.75f);
  pass(2, 15.0f);  // settled: A10 until steady again
  EXPECT_EQ(RbSourceErr[2], 2.75f);
  pass(2, 15.3f);  // small step: not steady, below A5
  EXPECT_EQ(RbSourceErr[2], 2.75f);
  for (int n = 0; n < 5; ++n) pass(2, 15.3f);
  EXPECT_EQ(RbSourceErr[2], 0.55f);
}

TEST_F(RbFaultsTest, NoLowFaultBelowFivePercent) {
  host::board_model_set_readback_fault(3, host::ReadbackFault::open_load);
  for (int n = 0; n < 100; ++n) pass(3, 1.0f);
  EXPECT_EQ(stVantaActData[3].SourceRbLoErr, 0u);
  EXPECT_EQ(stVantaActData[3].ReturnRbLoErr, 0u);
  // The last pass below A5 was low: it takes 37 low passes above it.
  EXPECT_EQ(RbLoSourceCnt[3], -31);
  EXPECT_EQ(passes_to_source_fault(3, 10.0f, 100), 37);
}

TEST_F(RbFaultsTest, ShutdownAndEstopRule) {
  struct Case {
    const char* name;
    bool shutdown;
    bool estop;
  };
  for (const Case& k : {Case{"shutdown", true, false}, Case{"emergency stop", false, true}}) {
    SCOPED_TRACE(k.name);
    VantaRbFaultsReset();
    VantaActDataReset();
    for (VantaActData& d : stVantaActData) d.Rategroup = 10;
    host::board_model_set_status(k.estop ? 1 : 0);
    host::board_model_set_readback_fault(4, host::ReadbackFault::offset, 3.0f);
    const float demand = 0.0f;  // the demand of a stopped channel
    for (int n = 1; n <= 3; ++n) {
      pass(4, demand, k.shutdown);
      EXPECT_EQ(stVantaActData[4].SourceRbHiErr, n == 3 ? 1u : 0u) << n;
      EXPECT_EQ(RbSourceErr[4], 1.38f);
    }
    EXPECT_EQ(stVantaActData[4].SourceRbErr, 0u);  // the summary keeps its value
    EXPECT_EQ(RbHiSourceCnt[4], -2);
    // Back to the normal rule with the readback still high: the flag reaches
    // the summary.
    host::board_model_set_status(0);
    pass(4, 0.0f);
    EXPECT_EQ(stVantaActData[4].SourceRbErr, 1u);
    // Readback back down: the first good pass clears the shut-down counter.
    host::board_model_set_readback_fault(4, host::ReadbackFault::none);
    host::board_model_set_status(k.estop ? 1 : 0);
    pass(4, 0.0f, k.shutdown);
    EXPECT_EQ(stVantaActData[4].SourceRbHiErr, 0u);
    EXPECT_EQ(RbHiSrcSDCnt[4], 0);
    host::board_model_set_status(0);
  }
}

TEST_F(RbFaultsTest, EstopAppliesToEveryChannel) {
  host::board_model_set_status(1);
  for (int c = 0; c < 8; ++c) {
    stVantaActData[c].SourceRbMa = 5.0f;
    for (int n = 0; n < 3; ++n) CheckVantaSrcRetReadbackFaults(c);
    EXPECT_EQ(stVantaActData[c].SourceRbHiErr, 1u) << c;
    EXPECT_EQ(LastMaRef[c], 0.0f);
  }
}

}  // namespace
