// Modbus value scaling on the bench: the re-sample pulses on a change of a
// controller's Modbus multiplier, the entered values in engineering units, the
// register values, and the entered Modbus speed setpoint with its go-to latch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/application/links/links.h"

namespace {

// The multiplier source, the names of one controller's change blocks and its
// entered-value divide with the holding register it reads.
struct Family {
  const char* source;
  const char* scale;
  const char* changed;
  const char* chg_os;
  const char* rst;
  const char* rst2;
  const char* rst_or;
  const char* mod1;
  const char* holding;
};
const Family kFamily[] = {
    {"AI_MUX.AUX_IN_MODX.A_NAME", "AUX_SCALE", "AUXCHGD", "AUX_CHG_OS", "AUX_RST", "AUX_RST2", "AUX_RST_OR",
     "AUX_MOD1", "MOD.MOD1.AW_V_3"},
    {"AI_MUX.CASC_IN_MODX.A_NAME", "CASC_SCALE", "CASCCHGD", "CAS_CHG_OS", "CAS_RST", "CAS_RST2", "CAS_RST_OR",
     "CASC_MOD1", "MOD.MOD1.AW_V_2"},
    {"AI_MUX.EXT_ADM_IN_MODX.A_NAME", "EXT_SCALE", "EXTCHGD", "EXT_CHG_OS", "EXT_RST", "EXT_RST2", "EXT_RST_OR",
     "EXT_MOD1", "MOD.MOD1.AW_V_4"},
    {"AI_MUX.INLET_PRES_MODX.A_NAME", "INL_SCALE", "INLCHGD", "INL_CHG_OS", "INL_RST", "INL_RST2", "INL_RST_OR",
     "INL_MOD1", "MOD.MOD1.AW_V_6"},
    {"AI_MUX.EXHAUST_PRES_MODX.A_NAME", "EXH_SCALE", "EXHCHGD", "EXH_CHG_OS", "EXH_RST", "EXH_RST2", "EXH_RST_OR",
     "EXH_MOD1", "MOD.MOD1.AW_V_7"},
};

std::string sc(const std::string& pin) { return "MOD_SCALE." + pin; }

// Every controller: a change of its multiplier (1 to 10) is seen in exactly
// one pass; the 5 s change pulse runs 32 passes, the first 1 s re-sample pulse
// 7 passes at once, the second 7 passes from the pass the 2.5 s delay turns on
// (the 17th of the change pulse); the OR pulses twice.
TEST(Links5Scale, MultiplierChangeGivesOnePassAndTwoResamplePulses) {
  for (const Family& f : kFamily) {
    SCOPED_TRACE(f.scale);
    Links5Bench t;
    t.set("CNFG_AUX.INPUT.I_NAME", 1);
    t.set("CNFG_CASC.INPUT.I_NAME", 1);
    t.set(f.source, 1);
    t.passes(40);  // the first pass sees the change from the cleared delay
    ASSERT_EQ(t.get(sc(std::string(f.chg_os) + ".ONE_SHOT")), 0);
    t.set(f.source, 10);
    std::vector<int> changed, chg_os, rst, rst2, rst_or;
    for (int pass = 1; pass <= 40; ++pass) {
      t.passes();
      if (t.get(sc(std::string(f.changed) + ".NOT"))) changed.push_back(pass);
      if (t.get(sc(std::string(f.chg_os) + ".ONE_SHOT"))) chg_os.push_back(pass);
      if (t.get(sc(std::string(f.rst) + ".ONE_SHOT"))) rst.push_back(pass);
      if (t.get(sc(std::string(f.rst2) + ".ONE_SHOT"))) rst2.push_back(pass);
      if (t.get(sc(std::string(f.rst_or) + ".OR"))) rst_or.push_back(pass);
    }
    EXPECT_EQ(changed, std::vector<int>{1});
    ASSERT_EQ(chg_os.size(), 32u);
    EXPECT_EQ(chg_os.front(), 1);
    EXPECT_EQ(rst, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rst2, (std::vector<int>{17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(rst_or.size(), 14u);
    EXPECT_EQ(t.get(sc(std::string(f.scale) + ".A_NAME")), 10);
  }
}

// The entered value in engineering units: the register over the multiplier;
// a multiplier of 0 gives +-1e34 by the dividend's sign.
TEST(Links5Scale, EnteredValueIsTheRegisterOverTheMultiplier) {
  const struct {
    float scale, reg, value;
  } cases[] = {{10, 500, 50}, {0.1f, 500, 5000}, {0, 500, 1e34f}, {0, 0, 1e34f}, {0, -20, -1e34f}};
  for (const Family& f : kFamily) {
    Links5Bench t;
    t.set("CNFG_AUX.INPUT.I_NAME", 1);
    t.set("CNFG_CASC.INPUT.I_NAME", 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(f.mod1) + " " + std::to_string(c.scale) + " " + std::to_string(c.reg));
      t.set(f.source, c.scale);
      t.set(f.holding, c.reg);
      t.passes();
      EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc(std::string(f.mod1) + ".DIVIDE"))), c.value);
    }
  }
}

// The auxiliary and cascade scales follow their input selection; any other
// selection keeps the scale chosen before.
TEST(Links5Scale, AuxiliaryAndCascadeScalesFollowTheirInput) {
  Links5Bench t;
  t.set("AI_MUX.AUX_IN_MODX.A_NAME", 0.01);
  t.set("AI_MUX.CASC_IN_MODX.A_NAME", 0.1);
  t.set("AI_MUX.KW_UNIT_LOAD_MODX.A_NAME", 1);
  t.set("AI_MUX.INLET_PRES_MODX.A_NAME", 10);
  t.set("AI_MUX.EXHAUST_PRES_MODX.A_NAME", 100);
  const struct {
    int input;
    float aux, casc;
  } rows[] = {{1, 0.01f, 0.1f}, {2, 1, 1}, {3, 10, 10}, {4, 100, 100}, {7, 100, 100}, {0, 100, 100}, {1, 0.01f, 0.1f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.input);
    t.set("CNFG_AUX.INPUT.I_NAME", r.input);
    t.set("CNFG_CASC.INPUT.I_NAME", r.input);
    t.passes();
    EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("AUX_SCALE.A_NAME"))), r.aux);
    EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("CASC_SCALE.A_NAME"))), r.casc);
  }
}

// Register values of the inlet controller (range 20 .. 100), the speed in
// hundredths of a percent of the maximum governor speed, delays in
// hundredths of a minute, and the values held while their source is off.
TEST(Links5Scale, RegisterValues) {
  Links5Bench t;
  t.set("AI_MUX.INLET_PRES_MODX.A_NAME", 10);
  t.set("IFACE_OUT_INL.INL_SP.A_NAME", 60);
  t.set("AI_MUX.INLET_PRES.A_NAME", 40);
  t.set("IFACE_OUT_INL.INL_PID.A_NAME", 55.5);
  t.set("IFACE_OUT_INL.REMOTE_INL_SP.A_NAME", 70);
  t.set("INL_ENTRD.M1_SMP_TUN.SAMP_TUNE", 80);
  t.set("INL_CTRL.MINSP_DIV2.DIVIDE", 10);  // low end 20
  t.set("INL_CTRL.INL_MAX.SUBTRACT", 40);   // half span (100 - 20) / 2
  t.set("MPU.TURB_SPD.A_NAME", 3600);
  t.set("SPD_CTRL.SPD_SETPT.A_NAME", 1800);
  t.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3600);
  t.set("IFACE_OUT_START.LO_DLY_SEC.A_NAME", 60);
  t.set("IFACE_OUT_SPEED.A02_TMR.A_NAME", 30);
  t.set("TIMER.ENABLED.NAND", 1);
  t.set("AI_MUX.INLET_PRESS_USED.B_NAME", 1);
  t.set("HP_LIMTER.HP_RAMP.RAMP", 42.5);
  t.set("CNFG_ACT.ACT_01_SRC.A_NAME", 0.2);
  t.passes();
  const struct {
    const char* pin;
    float value;
  } rows[] = {
      {"INL_PRCT.MULTIPLY", 5000},     {"INL_VL_PRC.MULTIPLY", 2500},  {"INL_RANGE.DIVIDE", 2.5f},
      {"INL_SETPT_SCD.MULTIPLY", 600}, {"INL_SCALED.MULTIPLY", 400},   {"RMT_INL_S.MULTIPLY", 700},
      {"M1_INL_SCL.MULTIPLY", 800},    {"INL_100.MULTIPLY", 5550},     {"SPD_PRCT.MULTIPLY", 10000},
      {"SETPT_PRCT.MULTIPLY", 5000},   {"LO_DLY_X.MULTIPLY", 60 * 1.66667f},
      {"RT_LO_IDLX.MULTIPLY", 30 * 1.66667f}, {"FSP_SCALE_NAME.A_NAME", 10}, {"FSP_SCALED.MULTIPLY", 400},
  };
  for (const auto& r : rows) EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc(r.pin))), r.value) << r.pin;
  t.run_passes(RateGroup::R80);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("VLV_100.MULTIPLY"))), 4250);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get("MOD_IO.ACT1_100.MULTIPLY")), 20);

  // A zero span or maximum governor speed: the divide rule's 1e34.
  t.set("INL_CTRL.INL_MAX.SUBTRACT", 0);
  t.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 0);
  // Idle timers stopped and no inlet pressure input: those values hold.
  t.set("TIMER.ENABLED.NAND", 0);
  t.set("IFACE_OUT_SPEED.A02_TMR.A_NAME", 10);
  t.set("AI_MUX.INLET_PRESS_USED.B_NAME", 0);
  t.set("AI_MUX.INLET_PRES.A_NAME", 45);
  t.passes();
  EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("INL_RANGE.DIVIDE"))), 1e34f);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("SPD_PRCT.MULTIPLY"))), 1e34f * 10000.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("RT_LO_IDLX.MULTIPLY"))), 30 * 1.66667f);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("FSP_SCALED.MULTIPLY"))), 400);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get(sc("INL_SCALED.MULTIPLY"))), 450);
}

// The entered Modbus speed setpoint. Link 1 port 1 in use, remote mode after
// the first pass, a 2 s delay, setpoint range 1000 .. 5000.
struct SpeedSetpoint {
  Links5Bench t;
  SpeedSetpoint() {
    t.set("MOD.PORT1_USED.B_NAME", 1);
    t.set("MOD.AW_DLY.A_NAME", 2);
    t.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 5000);
    t.set("SPDC.LOWER_SP.A_SW", 1000);
    t.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 1200);
    t.passes(20);  // past the power-up and minimum-load pulses
  }
  double get(const std::string& pin) { return t.get("MOD_SPD_SP." + pin); }
  // Passes from the register write until the go-to pulse (0 if none in 40).
  int write_and_wait(float reg) {
    t.set("MOD.MOD1.AW_V_1", reg);
    for (int pass = 1; pass <= 40; ++pass) {
      t.passes();
      if (get("M1_PLS.ONE_SHOT")) return pass;
    }
    return 0;
  }
};

TEST(Links5SpeedSetpoint, ChangedRegisterIsTakenAfterTheDelayAndClamped) {
  const struct {
    float reg, tune, limited;
  } cases[] = {{3600, 3600, 3600}, {25000, 20000, 5000}, {-50, -10, 1000}, {500, 500, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg);
    SpeedSetpoint s;
    // Seen through the register's unit delay, then 2 s of the on-delay.
    EXPECT_EQ(s.write_and_wait(c.reg), 15);
    EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 1);
    EXPECT_EQ(s.get("ENTRD_MUX.INT_SEL"), 1);
    EXPECT_EQ(s.get("M1_SMP_TUN.SAMP_TUNE"), 0);  // sampled in the next pass
    s.t.passes();
    EXPECT_EQ(s.get("M1_SMP_TUN.SAMP_TUNE"), c.tune);
    EXPECT_EQ(s.get("M1_SP.A_LIMITER"), c.limited);
    EXPECT_EQ(s.get("ENTRD_MUX.A_MUX_HSS"), c.limited);
  }
}

TEST(Links5SpeedSetpoint, LinkAlarmOrNoEnabledPortBlocksTheGoTo) {
  SpeedSetpoint s;
  s.t.set("IFACE_IN_SPEED.MOD_LINK_ALARM.B_NAME", 1);
  EXPECT_EQ(s.write_and_wait(3600), 0);
  s.t.set("IFACE_IN_SPEED.MOD_LINK_ALARM.B_NAME", 0);
  s.t.set("MOD.PORT1_USED.B_NAME", 0);  // no port may command
  EXPECT_EQ(s.write_and_wait(3700), 0);
  EXPECT_EQ(s.get("ENTRD_MUX.INT_SEL"), 0);
  EXPECT_EQ(s.get("ENTRD_MUX.A_MUX_HSS"), 1200);
  // A port enabled again: the register that differs still commands at once.
  s.t.set("MOD.PORT1_USED.B_NAME", 1);
  s.t.passes();
  EXPECT_EQ(s.get("M1_PLS.ONE_SHOT"), 1);
  EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 1);
  // The link alarm clears the latch in the next pass.
  s.t.set("IFACE_IN_SPEED.MOD_LINK_ALARM.B_NAME", 1);
  s.t.passes();
  EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 1);
  s.t.passes();
  EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 0);
}

// Coil 17 passes the coil command list (80 ms) and sets the go-to in the
// next 160 ms pass.
TEST(Links5SpeedSetpoint, GoToCoilActsAtOnce) {
  SpeedSetpoint s;
  s.t.set("MOD.MOD1.BW_V_17", 1);
  int seen = 0;
  for (int pass = 1; pass <= 3 && !seen; ++pass) {
    s.t.passes();
    if (s.get("M1_PLS.ONE_SHOT")) seen = pass;
  }
  EXPECT_EQ(seen, 1);  // the 80 ms list passes it before the next 160 ms frame starts
  EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 1);
  EXPECT_EQ(s.get("ENTRD_MUX.INT_SEL"), 1);
}

TEST(Links5SpeedSetpoint, LoadSetpointOverridesAndClearsTheModbusGoTo) {
  SpeedSetpoint s;
  ASSERT_EQ(s.write_and_wait(3600), 15);
  s.t.set("ENTR_SETPT.H_SER_LAT.LATCH_R", 1);
  s.t.set("ENTR_SETPT.ENTR_SETPT_A_SW.A_SW", 2000);
  s.t.set("ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R", 1);
  s.t.set("ENTR_LOAD_SP.A_LIMITER.A_LIMITER", 2500);
  s.t.passes();
  EXPECT_EQ(s.get("ENTRD_MUX.INT_SEL"), 4);
  EXPECT_EQ(s.get("ENTRD_MUX.A_MUX_HSS"), 2500);
  EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 1);
  s.t.passes();
  EXPECT_EQ(s.get("GOTO_M1_SP.LATCH_R"), 0);
  s.t.set("ENTR_LOAD_SP.GOTO_LOAD_SP.LATCH_R", 0);
  s.t.passes();
  EXPECT_EQ(s.get("ENTRD_MUX.INT_SEL"), 2);
  EXPECT_EQ(s.get("ENTRD_MUX.A_MUX_HSS"), 2000);
}

// Minimum load raises the low limit to rated speed plus the minimum-load offset.
TEST(Links5SpeedSetpoint, MinimumLoadLimitsTheEnteredSetpoint) {
  SpeedSetpoint s;
  s.t.set("DROOP.RATED.A_NAME", 3600);
  s.t.set("DROOP.F_MIN_LOAD.SAMP_TUNE", 150);
  s.t.set("SPD_REF.USE_MIN_LD.AND", 1);
  s.t.passes(10);  // its re-sample pulse runs out
  ASSERT_EQ(s.write_and_wait(3000), 15);
  s.t.passes();
  EXPECT_EQ(s.get("MIN_LOAD.ADD"), 3750);
  EXPECT_EQ(s.get("MIN_SETPT.A_SW"), 3750);
  EXPECT_EQ(s.get("M1_SP.A_LIMITER"), 3750);
}

// The step-test target (40 ms): the reference of the last pass plus the step,
// within the setpoint range.
TEST(Links5Scale, StepTargetWithinTheSetpointRange) {
  Links5Bench t;
  t.set("SPDC.LOWER_SP.A_SW", 1000);
  t.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3700);
  const struct {
    int step;
    float ref, target;
  } rows[] = {{50, 3600, 3650}, {100, 3650, 3700}, {-100, 1050, 1000}, {0, 0, 1000}};
  for (const auto& r : rows) {
    t.set("IFACE_IN_SPEED.SP_STEP.SAMP_ITUNE", r.step);
    t.set("SPDC.MN_REF.ZMINUS1", r.ref);
    t.run_passes(RateGroup::R40);
    EXPECT_EQ(t.get("MOD_SPD_SP.STEP_SP_LMT.A_LIMITER"), r.target) << r.step << " " << r.ref;
  }
}

}  // namespace
