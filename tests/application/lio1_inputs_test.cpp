// Board contact inputs: first-edge capture with the driver's stamps, re-arm
// under the reset, captures disabled; the emergency-stop signal of input 1 and
// its function selection.
#include <gtest/gtest.h>

#include "lio1_bench.h"

namespace {

constexpr const char* kEnable4 = "CNFG_BI.BI_04.DI_TS_FUNC_RANGE_AND";
constexpr const char* kReset = "RESET.TS_RESET.B_NAME";
constexpr std::uint32_t kBit4 = 1u << 3;  // board input 3

TimerValue at_ms(int ms) { return {ms / 1000, static_cast<std::uint32_t>(ms % 1000) * 1000u}; }

// Two off/on cycles between re-arms: the first falling and the first rising
// edge stay captured with their times.
TEST(Lio1Inputs, FirstEdgesOfTwoCyclesAreKept) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(3, true, {{103, false}, {131, true}, {157, false}, {181, true}});
  b.set(kEnable4, 1);
  b.set(kReset, 1);  // re-armed while the contact stays closed
  b.run_ms(50);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.HI_TSEVENT"), 0);  // the power-up edge is behind the re-arm
  b.set(kReset, 0);
  b.run_ms(250);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.HI_TSEVENT"), 1);
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(103));
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(131));
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.BI_VANTA"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.BI_NOT"), 0);
}

// An edge latched just before the reset is captured in the first reset pass
// (the gather's copy predates the re-arm) and not again in the next ones.
TEST(Lio1Inputs, EdgeLatchedBeforeTheResetIsCapturedOnce) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(3, true, {{211, false}});
  b.set(kEnable4, 1);
  b.set(kReset, 1);
  b.run_ms(100);
  b.set(kReset, 0);
  b.run_ms(100);                            // to 200 ms: nothing new
  b.run_passes(RateGroup::R10);            // the pass at 210 ms
  b.run_ms(5);                             // 215 ms: the driver latches the edge at 211 ms
  b.set(kReset, 1);
  b.run_passes(RateGroup::R10);            // first reset pass, copy taken with the bit set
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 1);
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(211));
  EXPECT_EQ(LoEventLatch & kBit4, 0u);     // re-armed in the driver
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 0);
  b.set(kReset, 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 0);
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(211));
}

// Captures disabled: no event, the driver's bits cleared on every pass, the
// times kept; enabled again, the next edges are captured from a clean latch.
TEST(Lio1Inputs, DisabledCapturesClearTheDriverBitsEveryPass) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(3, false, {{52, true}, {104, false}, {153, true}, {307, false}, {402, true}});
  b.set(kEnable4, 1);
  b.set(kReset, 1);
  b.run_ms(20);
  b.set(kReset, 0);
  b.run_ms(80);  // 100 ms: the closing at 52 ms captured
  ASSERT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(52));
  b.set(kEnable4, 0);
  for (int k = 0; k < 15; ++k) {  // to 250 ms, through the edges at 104 and 153 ms
    b.run_passes(RateGroup::R10);
    EXPECT_EQ((LoEventLatch | HiEventLatch) & kBit4, 0u) << k;
    EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.LO_TSEVENT"), 0);
    EXPECT_EQ(b.get("CNFG_BI.BI_04_VANTA.HI_TSEVENT"), 0);
  }
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(52));
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), TimerValue{});  // nothing captured ever
  b.set(kEnable4, 1);
  b.run_ms(160);  // to 410 ms: the opening at 307 ms and the closing at 402 ms
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.LO_TIME"), at_ms(307));
  EXPECT_EQ(b.timer("CNFG_BI.BI_04_VANTA.HI_TIME"), at_ms(402));
}

// Input 1 captures without an enable, and only once re-armed by the reset.
TEST(Lio1Inputs, InputOneCapturesOnceRearmed) {
  Lio1Bench b;
  b.board();
  host::board_model_set_di_waveform(0, false, {{63, true}, {141, false}});
  b.run_ms(100);
  EXPECT_EQ(b.get("CNFG_BI.BI_01_VANTA.HI_TSEVENT"), 0);  // never re-armed
  b.set(kReset, 1);
  b.run_passes(RateGroup::R10);
  b.set(kReset, 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("CNFG_BI.BI_01_VANTA.HI_TSEVENT"), 1);  // latched before the reset pass
  EXPECT_EQ(b.timer("CNFG_BI.BI_01_VANTA.HI_TIME"), at_ms(63));
  EXPECT_EQ(b.get("CNFG_BI.BI_01_VANTA.LO_TSEVENT"), 1);
  EXPECT_EQ(b.timer("CNFG_BI.BI_01_VANTA.LO_TIME"), at_ms(141));
}

TEST(Lio1Inputs, EmergencyStopFollowsInputOneAndTheInvert) {
  struct Case {
    int input, invert, esd;
  };
  for (const Case c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{1, 1, 1}, Case{0, 1, 0}}) {
    Lio1Bench b;
    b.set("SPEED_SIM.ENA__SIM.B_NAME", c.invert);  // simulation inverts like the invert latch
    b.set("CNFG_BI.BI_01_VANTA.RAW_IN", c.input);
    b.run_passes(RateGroup::R160, 2);  // through the 160-to-10 ms transfer
    b.run_passes(RateGroup::R10);
    EXPECT_EQ(b.get("CNFG_BI.ESD_BI01.B_NAME"), c.esd) << c.input << c.invert;
    EXPECT_EQ(b.get("CNFG_BI.BI01_ACTIV.XOR"), c.esd);
  }
}

// The function of input 1 changes only at a sample pulse while the I/O is locked.
TEST(Lio1Inputs, InputOneFunctionIsSampledWhileLocked) {
  Lio1Bench b;
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.SAMP_ITUNE"), 1);  // the saved function from the start
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.EQ"), 1);
  b.set("CNFG_BI.BI_FUNCT.IN", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.LT"), 0);  // no pulse yet
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.LO_LIM_OUT"), -10000000);
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.HI_LIM_OUT"), 10000000);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_passes(RateGroup::R160);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.LT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.EQ"), 0);
  EXPECT_EQ(b.get("CNFG_BI.BI_FUNCT.I_NAME"), 0);
  // Unlocked, a new request and a pulse change nothing.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  b.set("CNFG_BI.BI_FUNCT.IN", 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("CNFG_BI.BI01_USED.LT"), 1);
  EXPECT_EQ(b.get("CNFG_BI.BI01_FUNCTION.SAMP_ITUNE"), 0);
}

TEST(Lio1Inputs, WizardFunctionsCopyTheirTunables) {
  Lio1Bench b;
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH02.I_NAME"), 2);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH03.I_NAME"), 3);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH20.I_NAME"), 1);
  b.set("CNFG_BI.WIZFUN_BI_CH11.IN", 42);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_BI.WIZFUN_BI_CH11.I_NAME"), 42);
}

}  // namespace
