// Speed PID sheet and frequency control on the bench: the reset pulses, the
// setpoint transfer at breaker events, arming, the zero test limit, the
// withdrawal below maximum governor, and a speed error reaching the HP demand
// in one pass; the self-tuning PID block's record limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "blocks/names.h"
#include "blocks/pid_opti_block.h"
#include "executive/link.h"
#include "tests/application/tc1_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80, R160 = RateGroup::R160;

// The frequency-test command as the speed interface sheet gives it: a 160 ms
// copy of its stored input.
void freq_test_command(AppDecl& app) {
  PassSeq q{RateGroup::R160, 1, 100};
  app.sheet("IFACE_IN_SPEED").add<BName>("FREQ_DELTA_TEST", q);
}

// Speed 3000 rpm at a reference of 3000 rpm, test limit 4000 rpm, gains set;
// nothing else takes part in the selects.
struct PidBench {
  Tc1Bench b{freq_test_command};
  PidBench() {
    b.neutral();
    b.set("IFACE_IN_SPEED.OST_LIMIT.A_NAME", 4000);
    b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3000);
    b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3000);
    // Off-line gains P 2, I 1, D 1 with no ratio factor.
    b.set("SPD_DYN.P_OFFLINE.SAMP_TUNE", 2);
    b.set("SPD_DYN.I_OFFLINE.SAMP_TUNE", 1);
    b.set("SPD_DYN.D_OFFLINE.SAMP_TUNE", 1);
    b.set("SPD_DYN.P_GAIN_ADJ_A_SW.A_SW", 1);
    b.run_ms(1000);  // power-up pulses (arming, first passes) are over
  }
  // 10 ms passes of `pin` until it rises (at most n); the pass index, -1 if never.
  int rises_after(const std::string& pin, int n) {
    for (int k = 0; k < n; ++k) {
      b.run_passes(R10);
      if (b.get(pin) == 1) return k;
    }
    return -1;
  }
  // Rising edges of `pin` over n passes of 10 ms.
  int pulses(const std::string& pin, int n) {
    int edges = 0;
    double prev = b.get(pin);
    for (int k = 0; k < n; ++k) {
      b.run_passes(R10);
      const double now = b.get(pin);
      edges += now == 1 && prev == 0;
      prev = now;
    }
    return edges;
  }
};

struct SpeedPid : ::testing::Test {
  PidBench p;
  Tc1Bench& b = p.b;
};

void ResetPulsesAndSetpointTransfer(PidBench& p) {
  Tc1Bench& b = p.b;
  // Both breakers closing: one pulse, not repeated while they stay closed;
  // during it the PID's setpoint is its process value plus droop.
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.RST_OS.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ERR_ZERO.A_SW"), b.get("SPD_CTRL.PROC_OPTI_ADD.ADD"));
  EXPECT_EQ(b.get("SPD_CTRL.RST_OS_OR.OR"), 1);
  EXPECT_EQ(p.pulses("SPD_CTRL.RST_OS.ONE_SHOT", 100), 0);
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 0);
  b.run_ms(200);

  // A load rejection that keeps forcing: one pulse, 0.04 s after it starts.
  b.set("LOAD_REJECT.FORCE.LATCH_R", 1);
  EXPECT_EQ(p.rises_after("SPD_CTRL.RST_OS.ONE_SHOT", 20), 4);
  EXPECT_EQ(p.pulses("SPD_CTRL.RST_OS.ONE_SHOT", 100), 0);

  // Generator breaker opening wins over a tie one-shot in the same pass.
  b.set("SPD_SETPT.MIN_REF.A_MIN", 2900);
  b.set("SPD_SETPT.SPD_LAG.LAG_2", 2950);
  b.set("IFACE_OUT_LOAD.TIE_OP_OS.B_NAME", 1);
  b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.TIE_OP_OS_AND_OR.OR"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.INT_SEL"), 3);
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.A_MUX_HSS"), 2900);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.SP_OPTI.A_NAME"), 2900 * (100.0f / 4000));
  b.run_ms(100);  // the one-shots of 0.09 s are over
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.INT_SEL"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.A_MUX_HSS"), 3000);
}

void ArmingWithArmDisarmConfigured(PidBench& p) {
  Tc1Bench& b = p.b;
  EXPECT_EQ(b.get("IFACE_OUT_LOAD.FREQ_ARMD.B_NAME"), 1);  // not configured: always armed
  b.set("CNFG_CHECK.ARM_DISARM.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("FREQ.FREQ_ARMD.B_SW"), 0);
  const struct {
    int arm, disarm;
    int armed;
  } steps[] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.arm << s.disarm);
    b.set("IFACE_IN_LOAD.FREQ_EN.B_NAME", s.arm);
    b.set("IFACE_IN_LOAD.FREQ_DIS.B_NAME", s.disarm);
    b.run_passes(R80);
    EXPECT_EQ(b.get("IFACE_OUT_LOAD.FREQ_ARMD.B_NAME"), s.armed);
    EXPECT_EQ(b.get("IFACE_OUT_LOAD.FREQ_DISARMED.B_NAME"), !s.armed);
  }
  // An isolated generator set that is disarmed runs in droop.
  b.set("IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1);
  b.set("BRKR_LOGIC.TIE_OPEN.NOT", 1);
  b.set("CNFG_CHECK.GEN_SET.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("FREQ.DROOP.OR"), 1);
  EXPECT_EQ(b.get("IFACE_IN_SPEED.DROOP_CTRL.B_NAME"), 1);
  EXPECT_EQ(b.get("FREQ.ISOCH.AND"), 0);
  b.set("IFACE_IN_LOAD.FREQ_EN.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("FREQ.DROOP.OR"), 0);
  EXPECT_EQ(b.get("FREQ.ISOCH.AND"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"), 1);
}

void ZeroTestLimitGivesHugeValuesButNoFault(PidBench& p) {
  Tc1Bench& b = p.b;
  b.set("IFACE_IN_SPEED.OST_LIMIT.A_NAME", 0);
  b.run_ms(1000);
  EXPECT_EQ(b.get("SPD_CTRL.INV_MX_SPD.DIVIDE"), 1e34f);
  EXPECT_EQ(b.get("SPD_CTRL.PROC_OPTI.A_NAME"), 3000 * 1e34f);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID.OPTI_FAULT"), 0);
  const double out = b.get("SPD_CTRL.SPD_PID.PID_OPTI");
  EXPECT_TRUE(std::isfinite(out));
  EXPECT_GE(out, -1);
  EXPECT_LE(out, 101);
}

void WithdrawnWhileAnotherControllerIsEnabledBelowMaximumGovernor(PidBench& p) {
  Tc1Bench& b = p.b;
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3100);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3095);
  b.run_ms(400);
  ASSERT_EQ(b.get("SPD_CTRL.NEAR_MAXGV.A_COMPARE"), 1);
  b.set("AUX_ACTIVE.AUX_EN_N_FLD.AND", 1);
  // The on-delay counts 0.01 s per pass in single precision up to 0.5 s.
  int expected = 1;
  for (float t = 0.0f; t < 0.5f; t = t + 0.01f) ++expected;
  EXPECT_EQ(p.rises_after("SPD_CTRL.DIS_AUX_TRIG.AND", 100) + 1, expected);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID_SW.A_SW"), 101);
  EXPECT_EQ(b.get("IFACE_IN_VLV.SPD_PID.A_NAME"), 101);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPD_PID_LSS.A_NAME"), 101);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3099.95);
  b.run_ms(200);
  EXPECT_EQ(b.get("SPD_CTRL.NEAR_MAXGV.A_COMPARE"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID_SW.A_SW"), b.get("SPD_CTRL.SPD_PID.PID_OPTI"));
  EXPECT_NE(b.get("SPD_CTRL.SPD_PID_SW.A_SW"), 101);
}

void FrequencyTestOnlyInDroopAndUpToRatedPlusTheWindow(PidBench& p) {
  Tc1Bench& b = p.b;
  b.set("CNFG_SETPT.RATED.A_NAME", 3000);  // window 30 rpm
  b.set("IFACE_IN_SPEED.FREQ_DELTA_TEST.IN", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.RATED_UP_WND.ADD"), 3030);
  EXPECT_EQ(b.get("SPD_CTRL.RATED_DW_WND.ADD"), 2970);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 0);  // not in droop
  b.set("BRKR_LOGIC.BOTH_BRKRS.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("FREQ.DROOP.OR"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 0);  // the request came before droop

  // A new request in droop starts the test with the bias at 0 and the test
  // speed at rated.
  b.set("IFACE_IN_SPEED.FREQ_DELTA_TEST.IN", 0);
  b.run_ms(400);
  b.set("IFACE_IN_SPEED.FREQ_DELTA_TEST.IN", 1);
  b.set("SPD_CTRL.FREQ_BIAS.TUNE", 7);
  b.set("SPD_CTRL.TEST_FREQ.TUNE", 50);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.FREQ_BIAS.SAMP_TUNE"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.TEST_FREQ.SAMP_TUNE"), 3000);
  b.set("SPD_CTRL.FREQ_BIAS.TUNE", 12);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3030);  // at the upper window: the test goes on
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.FREQ_TEST.A_SW"), 3042);  // speed + bias
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.PROC_OPTI.A_NAME"), 3042 * (100.0f / 4000));  // no deadband
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3030.5);  // above it: ended
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.ABORT.NOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.FREQ_TEST.A_SW"), 3030.5f);
}

// The edge cases of the speed controller, each on a fresh bench.
const struct {
  const char* name;
  void (*run)(PidBench&);
} kEdgeCases[] = {
    {"ResetPulsesAndSetpointTransfer", ResetPulsesAndSetpointTransfer},
    {"ArmingWithArmDisarmConfigured", ArmingWithArmDisarmConfigured},
    {"ZeroTestLimitGivesHugeValuesButNoFault", ZeroTestLimitGivesHugeValuesButNoFault},
    {"WithdrawnWhileAnotherControllerIsEnabledBelowMaximumGovernor", WithdrawnWhileAnotherControllerIsEnabledBelowMaximumGovernor},
    {"FrequencyTestOnlyInDroopAndUpToRatedPlusTheWindow", FrequencyTestOnlyInDroopAndUpToRatedPlusTheWindow},
};

TEST(SpeedPidEdgeCases, Table) {
  for (const auto& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    PidBench p;
    c.run(p);
  }
}

TEST_F(SpeedPid, SpeedErrorReachesTheHpDemandInTheSamePass) {
  b.run_ms(2000);
  const double before = b.get("IFACE_OUT_VLV.HP_DMD.A_NAME");
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 2990);  // 10 rpm slow: open
  b.run_passes(R10);
  const double pid = b.get("SPD_CTRL.SPD_PID.PID_OPTI");
  EXPECT_EQ(b.get("HP_DRIVER.S_LSS.SEL_1"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.S_LSS.LSS_BUS"), pid);
  EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), pid, 1e-4);
  EXPECT_GT(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), before);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.SPD_PID.PROC_ERR"), 0.25f);  // 10 rpm of 4000
}

TEST_F(SpeedPid, RecordTakesTheInputsWithinTheirLimits) {
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  const auto it = app->pins.find("SPD_CTRL.SPD_PID.PID_OPTI");
  ASSERT_NE(it, app->pins.end());
  const PidOptiBlock* pid = block_object<PidOptiBlock>(*it->second.first);
  ASSERT_NE(pid, nullptr);
  EXPECT_EQ(pid->vars.DT, 0.01f);
  EXPECT_EQ(*pid->vars.CONTEXT, &pid->pData);
  const struct {
    const char* pin;
    double value;
    float pid_opti_vars::*field;
    float expected;
  } reals[] = {
      {"SPD_DYN.I_OFFLINE.SAMP_TUNE", 100, &pid_opti_vars::I, 50},
      {"SPD_DYN.I_OFFLINE.SAMP_TUNE", 0, &pid_opti_vars::I, 0.00001f},
      {"SPD_DYN.P_OFFLINE.SAMP_TUNE", -2, &pid_opti_vars::P, 0},
      {"SPD_DYN.D_OFFLINE.SAMP_TUNE", 0, &pid_opti_vars::SDR, 0.01f},
      {"SPD_DYN.D_OFFLINE.SAMP_TUNE", 500, &pid_opti_vars::SDR, 100},
      {"OPTI_RATIO.ACT_S_Z.ZMINUS1", 150, &pid_opti_vars::OUT_MV_LMT, 100},
      {"OPTI_RATIO.RESP_TM_S_Z.ZMINUS1", 0, &pid_opti_vars::RESP_TM_LMT, 0.005f},
      {"OPTI_RATIO.VAR1_S_Z.ZMINUS1", 1, &pid_opti_vars::RESTART, 1},
  };
  for (const auto& r : reals) {
    b.set(r.pin, r.value);
    b.run_passes(R10);
    EXPECT_EQ(pid->vars.*r.field, r.expected) << r.pin << " " << r.value;
  }
  // The fast/slow setting driven past the PID's limit of 200.
  b.set("SPD_CTRL.FAST_SLOW_RAMP.P_SP_2", 300);
  b.set("SPD_CTRL.FAST_SLOW_RAMP.R_SP_1", 10000);
  b.set("IFACE_IN_SPEED.ADJ_FAST_SLOW.OUT_2", 1);
  b.run_passes(R160, 2);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW.A_NAME"), 300);
  EXPECT_EQ(pid->vars.FAST_SLOW, 200);
  const struct {
    const char* pin;
    double value;
    std::int32_t pid_opti_vars::*field;
    std::int32_t expected;
  } ints[] = {
      // Off line without ratio control the process type is SINGLE_VLV.NC.
      {"SPD_CTRL.SINGLE_VLV.NC", 0, &pid_opti_vars::PROC_TYPE, 1},
      {"SPD_CTRL.SINGLE_VLV.NC", 9, &pid_opti_vars::PROC_TYPE, 4},
      {"SPD_CTRL.SPD_PID.LSS_HSS", 7, &pid_opti_vars::LSS_HSS, 2},
      {"SPD_CTRL.SPD_PID.P_PI_PID", 2, &pid_opti_vars::P_PI_PID, 2},
  };
  for (const auto& r : ints) {
    b.set(r.pin, r.value);
    b.run_passes(R10);
    EXPECT_EQ(pid->vars.*r.field, r.expected) << r.pin << " " << r.value;
  }
  // Tuner disabled: ready, no fault; the error is setpoint - process - droop.
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID.OPTI_STATUS"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID.OPTI_FAULT"), 0);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.SPD_PID.PROC_ERR"),
                  b.get("SPD_CTRL.ERR_ZERO.A_SW") - b.get("SPD_CTRL.PROC_OPTI.A_NAME") -
                      b.get("SPD_CTRL.DROOP_OPTI.A_NAME"));
}

}  // namespace
