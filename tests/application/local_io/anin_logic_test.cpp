// The PV selection of the analog alarm sheet, the compare points and latch
// resets of the board inputs, the analog-output function-used flags and the
// 160 ms relay status signals.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/application/local_io/local_io.h"

namespace {

TEST(Lio2PvSelection, OwnSubstitutesThenFunctionSlots) {
  Lio2Bench b;
  b.run_passes(RateGroup::R40);
  for (int n = 1; n <= 3; ++n) {
    const std::string pv = "AI_EVENT.PV" + std::to_string(n);
    EXPECT_EQ(b.get(pv + "_SEL.I_NAME"), 1);
    EXPECT_EQ(b.get(pv + "_VAL.A_MUX_N_1"), 50);
    EXPECT_EQ(b.get(pv + "_MAX.A_MUX_N_1"), 50);
    EXPECT_EQ(b.get(pv + "_FLT.B_MUX_N_1"), 0);
  }
  // PV2 watches the exhaust pressure (function 18) on board channel 6.
  b.function(6, 18);
  b.set(lio2_ch(6, "VALUE.A_NAME"), 12.5);
  b.set(lio2_ch(6, "MAX.SAMP_TUNE"), 40);
  b.set(lio2_ch(6, "CHNL_FLT.B_NAME"), 1);
  b.set("AI_EVENT.PV2_SEL.IN", 18);
  b.settle();
  EXPECT_EQ(b.get("AI_EVENT.PV2_VAL.A_MUX_N_1"), 12.5);
  EXPECT_EQ(b.get("AI_EVENT.PV2_MAX.A_MUX_N_1"), 40);
  EXPECT_EQ(b.get("AI_EVENT.PV2_FLT.B_MUX_N_1"), 1);
  // PV3 on the synchronizing input's fault.
  b.function(7, 3);
  b.set(lio2_ch(7, "CHNL_FLT.B_NAME"), 1);
  b.set("AI_EVENT.PV3_SEL.IN", 3);
  b.settle();
  EXPECT_EQ(b.get("AI_EVENT.PV3_FLT.B_MUX_N_1"), 1);
  // A node-only function: its value, range top 0, no fault.
  b.node(3, 24, 66);
  b.set("AI_EVENT.PV1_SEL.IN", 24);
  b.settle();
  EXPECT_EQ(b.get("AI_EVENT.PV1_VAL.A_MUX_N_1"), 66);
  EXPECT_EQ(b.get("AI_EVENT.PV1_MAX.A_MUX_N_1"), 0);
  EXPECT_EQ(b.get("AI_EVENT.PV1_FLT.B_MUX_N_1"), 0);
  // The substitute changes nothing while another function is selected; a
  // selection outside 1 ... 30 keeps the outputs.
  b.set("AI_EVENT.PV1_MAX.IN_1", 80);
  b.settle();
  EXPECT_EQ(b.get("AI_EVENT.PV1_MAX.A_MUX_N_1"), 0);
  b.set("AI_EVENT.PV1_SEL.IN", 31);
  b.node(3, 24, 67);
  b.settle();
  EXPECT_EQ(b.get("AI_EVENT.PV1_VAL.A_MUX_N_1"), 66);
  b.set("AI_EVENT.PV1_SEL.IN", 1);
  b.settle();
  EXPECT_EQ(b.get("AI_EVENT.PV1_MAX.A_MUX_N_1"), 80);
}

// Compare points with their board inputs (CP06 serves input 4, CP04 input 5,
// CP05 input 6).
TEST(Lio2ComparePoints, InputToCompareBlock) {
  const char* const cp[] = {"CP01", "CP02", "CP03", "CP06", "CP04", "CP05", "CP07", "CP08"};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    Lio2Bench b;
    b.function(n, 5);
    for (int m = 1; m <= 8; ++m)
      if (m != n) b.function(m, m == 1 ? 4 : 6);
    b.run_passes(RateGroup::R160);
    for (int m = 1; m <= 8; ++m) {
      const std::string c = std::string("ANIM_LOGIC.") + cp[m - 1];
      EXPECT_EQ(b.get(c + ".EQ"), m == n) << m;
      EXPECT_EQ(b.get(c + ".LT"), m != n && m == 1) << m;
      EXPECT_EQ(b.get(c + ".GT"), m != n && m != 1) << m;
    }
  }
}

class KwReset : public testing::Test {
 protected:
  // Breakers disagreeing from the start; board input 4 on the generator load.
  void SetUp() override {
    b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", 1);
    b.function(4, 5);
    b.function(6, 12);
    b.set("SPEED_SIM.ENA__SIM.B_NAME", 1);  // the kW fault comes from SIM_KW_FLT_SW.NO
    b.run_passes(RateGroup::R160, 3);
  }
  void kw_fault(bool on) { b.set("AI_MUX.SIM_KW_FLT_SW.NO", on); }
  void agree(bool on) { b.set("IFACE_IN_SPEED.UTIL_TIE.B_NAME", on); }
  // Counts the 160 ms passes out of `passes` on which `pin` is 1.
  int count(const std::string& pin, int passes) {
    int n = 0;
    for (int k = 0; k < passes; ++k) {
      b.run_passes(RateGroup::R160);
      n += b.get(pin) != 0;
    }
    return n;
  }
  Lio2Bench b;
};

// Agreement held 0.5 s, a 1 s window, and with the kW fault a 3 s reset of
// the inputs on the generator load only.
TEST_F(KwReset, PulseAfterAgreementWithKwFault) {
  kw_fault(true);
  agree(true);
  // On at the fifth pass with the 0.5 s delay.
  for (int k = 1; k <= 4; ++k) {
    b.run_passes(RateGroup::R160);
    EXPECT_EQ(b.get("ANIN_LOGIC.BRKER_CLO.DELAY"), 0) << k;
  }
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("ANIN_LOGIC.BRKER_CLO.DELAY"), 1);
  EXPECT_EQ(b.get("ANIN_LOGIC.SH_BREAKER.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("ANIN_LOGIC.RST_KWF.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("ANIM_LOGIC.AND_AI04.AND"), 1);
  EXPECT_EQ(b.get("ANIM_LOGIC.AND_AI06.AND"), 0);
  // The 80 ms resets see the gates from the next 160 ms frame on.
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("ANIN_LOGIC.RST_AI04.OR"), 1);
  EXPECT_EQ(b.get("ANIN_LOGIC.RST_AI06.OR"), 0);
  // 19 passes of reset in all (two already seen).
  EXPECT_EQ(count("ANIN_LOGIC.RST_KWF.ONE_SHOT", 30), 17);
  // The common reset reaches every input.
  b.set("RESET.RST.ONE_SHOT", 1);
  b.run_passes(RateGroup::R80);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(b.get("ANIN_LOGIC.RST_AI0" + std::to_string(n) + ".OR"), 1) << n;
}

TEST_F(KwReset, WindowLastsSevenPasses) {
  agree(true);
  EXPECT_EQ(count("ANIN_LOGIC.SH_BREAKER.ONE_SHOT", 30), 7);
}

// A kW fault after the window: no reset.
TEST_F(KwReset, FaultAfterTheWindow) {
  agree(true);
  b.run_passes(RateGroup::R160, 15);
  kw_fault(true);
  EXPECT_EQ(count("ANIN_LOGIC.RST_KWF.ONE_SHOT", 30), 0);
  EXPECT_EQ(b.get("ANIN_LOGIC.FLT_KW.AND"), 1);  // the agreement delay authorises it
}

// Disagreeing for less than 1 s holds the timer on: no second window.
TEST_F(KwReset, ShortDisagreementGivesNoNewPulse) {
  agree(true);
  EXPECT_EQ(count("ANIN_LOGIC.SH_BREAKER.ONE_SHOT", 15), 7);
  agree(false);
  EXPECT_EQ(count("ANIN_LOGIC.BRKER_CLO.DELAY", 5), 5);
  agree(true);
  EXPECT_EQ(count("ANIN_LOGIC.SH_BREAKER.ONE_SHOT", 15), 0);
}

TEST_F(KwReset, ZeroDelayFollowsAgreementAtOnce) {
  b.set("ANIN_LOGIC.BRKER_CLO.DLY_TIME", 0);
  agree(true);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("ANIN_LOGIC.BRKER_CLO.DELAY"), 1);
}

// The analog-output function list: spare entries 0, every other entry its
// named slot, slower slots through their transfer.
TEST(Lio2FunctionList, EntriesAreTheirSlots) {
  Lio2Bench b;
  b.set("MPU.TURB_SPD.A_NAME", 3600);
  b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 61);
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 19);
  b.set("IFACE_OUT_VLV.HP2_DMD.A_NAME", 20);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 37);
  b.set("SPD_CTRL.SPD_SETPT.A_NAME", 3500);
  b.function(1, 12);
  b.set(lio2_ch(1, "VALUE.A_NAME"), 21);
  b.function(2, 24);  // signal monitor 1
  b.set(lio2_ch(2, "VALUE.A_NAME"), 32);
  b.set("ISOL_SP.PID_SP.RAMP", 26);
  b.settle();
  b.settle();
  const std::pair<int, const char*> named[] = {
      {2, "AO_MUX.SPEED.A_NAME"},     {3, "AO_MUX.SPD_SETPT.A_NAME"},  {18, "AO_MUX.LSS_VALUE.A_NAME"},
      {19, "AO_MUX.HP_DMD.A_SW"},     {20, "AO_MUX.HP2_DMD.A_SW"},     {21, "AO_MUX.INLET_PRES_NAME.A_NAME"},
      {26, "AO_MUX.ISO_PID_SP.A_NAME"}, {32, "AO_MUX.SIG_MON_1.A_NAME"}, {37, "AO_MUX.LP_DMD.A_SW"},
  };
  const double expected[] = {3600, 3500, 61, 19, 20, 21, 26, 32, 37};
  for (std::size_t k = 0; k < std::size(named); ++k) {
    EXPECT_EQ(b.get("AO_MUX.SEL_OUTS.LIST_" + std::to_string(named[k].first)), expected[k]) << named[k].second;
    EXPECT_EQ(b.get(named[k].second), expected[k]) << named[k].second;
  }
  for (int n : {1, 14, 15, 16, 47, 48, 50, 55}) EXPECT_EQ(b.get("AO_MUX.SEL_OUTS.LIST_" + std::to_string(n)), 0) << n;
  // A change of an 80 ms slot reaches the list only with that group's
  // frame; a 10 ms value in the same pass.
  b.set("ISOL_SP.PID_SP.RAMP", 27);
  b.set("MPU.TURB_SPD.A_NAME", 3601);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get("AO_MUX.SEL_OUTS.LIST_2"), 3601);
  EXPECT_EQ(b.get("AO_MUX.SEL_OUTS.LIST_26"), 26);
  b.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(b.get("AO_MUX.SEL_OUTS.LIST_26"), 27);
}

TEST(Lio2OutputFlags, AnalogOutputFunctionUsed) {
  Lio2Bench b;
  b.set("CNFG_AO.AO_03.FUNCT_INT.I_NAME", 24);
  b.set("CNFG_AO.AO_05.FUNCT_INT.I_NAME", 40);
  b.set("CNFG_ACT.ACT_01.FUNCT_INT.I_NAME", 2);
  b.run_passes(RateGroup::R160);
  for (int f = 1; f <= 30; ++f)
    EXPECT_EQ(b.get("AO_MUX.AO_FUNC_USED.OUT_" + std::to_string(f)), f == 1 || f == 2 || f == 24) << f;
  b.set("AO_MUX.AO_FUNC_USED.SEL_1", 0);
  b.set("AO_MUX.AO_FUNC_USED.IN_4", 0);  // analog output 3's flag value
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(b.get("AO_MUX.AO_FUNC_USED.OUT_1"), 0);
  EXPECT_EQ(b.get("AO_MUX.AO_FUNC_USED.OUT_24"), 0);
  EXPECT_EQ(b.get("AO_MUX.AO_FUNC_USED.OUT_2"), 1);
}

TEST(Lio2OutputFlags, RelayStatusSignals) {
  struct Case {
    bool cascade, b03, speed_pid, remote;
  };
  for (const Case c : {Case{false, false, false, false}, Case{true, true, false, true}, Case{true, true, true, false},
                       Case{true, false, true, true}}) {
    Lio2Bench b;
    b.set("RCLTR.OR_CASCADE.OR", c.cascade);
    b.set("SPDC.B03_STEP.SFC_STEP", c.b03);
    b.set("IN_CNTL_PID.SPD_PID_CTRL.B_NAME", c.speed_pid);
    b.set("RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B", c.remote);
    b.run_passes(RateGroup::R160, 2);
    EXPECT_EQ(b.get("BO_MUX.CASC_ACTIV.B_NAME"), c.cascade);
    EXPECT_EQ(b.get("BO_MUX.RMTCAS_ACT.B_NAME"), c.b03);
    EXPECT_EQ(b.get("BO_MUX.CASC_CTRL.B_NAME"), c.cascade && c.speed_pid);
    EXPECT_EQ(b.get("BO_MUX.LOCAL_MODE.B_NAME"), !c.remote);
    EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_22"), c.cascade);
    EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_41"), c.cascade && c.speed_pid);
    EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_15"), !c.remote);
    EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_24"), c.b03);
  }
}

}  // namespace
