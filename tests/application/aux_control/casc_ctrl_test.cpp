// Pins of the auxiliary and cascade controllers that the service tool reads by
// their sheet, block and pin names: each is in the symbol table of the whole
// application with its type, and a tunable with its write level; the names
// they replaced are gone.
//
// The cascade's sampled settings held within the setpoint range: the rated
// setpoint and the Modbus entered value. Crossed range limits give the lower
// one, and what the block stores back never leaves the setting's own range.
//
// The cascade controller on the bench: input scaling, deadband and the
// lower-only rule, the speed demand and its feedback, enabling, the inhibit
// texts, the step test, the entered setpoint, re-derivation of the rates and
// the matching of the speed reference.
//
// The cascade and isolated controllers' sheets link with the whole
// application; the stubs they leave are exactly the pins of sheets not built
// yet; the settings the operators know carry their defaults, limits, levels
// and rate groups; the texts are byte for byte; the pieces run in their task
// functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "blocks/texts.h"
#include "executive/link.h"
#include "executive/symbol_table.h"
#include "support/link_checks.h"
#include "tests/application/aux_control/aux_control.h"

namespace {

// The variable entry of a pin, or null.
const VarInfo* var_of(const std::string& name) {
  for (const VarInfo& v : loaded_app()->vars)
    if (v.full_name == name) return &v;
  return nullptr;
}

TEST(AuxCascServedPins, FoundByNameWithTypeAndWriteLevel) {
  const LinkReport& r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  const struct {
    const char* name;
    char type;  // symbol-table type letter
    bool tunable;
    int write_level;
  } rows[] = {
      {"AUX_CTRL.AUX_LAG.DERIV", 'A', false, 0},      // the feedback lag's rate of change
      {"AUX_CTRL.I_TO_AN.OUT_1", 'A', false, 0},      // the tuner's response setting as a real
      {"AUX_CTRL.ON_RATIO.I_SW", 'I', false, 0},      // process type on ratio
      {"AUX_CTRL.SINGLE_VLV.I_SW", 'I', false, 0},    // process type on a single valve
      {"AUX_CTRL.PROCTYP_SW.I_SW", 'I', false, 0},    // the process type in force
      {"CASC_ENTRD.RST_ENTR.IN_1", 'B', true, 0},     // saved spare of the entry reset
      {"CASC_CTRL.INVERT.B_NAME", 'B', false, 0},     // reverse-acting cascade
      {"CASC_CTRL.PID_PCT.MULTIPLY", 'A', false, 0},  // PID output sampled by the droop delay
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    char type = 0;
    void* address = nullptr;
    const char* group = nullptr;
    ASSERT_EQ(get_dbug_address(row.name, &type, 0, &address, &group), 1);
    EXPECT_EQ(type, row.type);
    const VarInfo* v = var_of(row.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pin->tunable, row.tunable);
    EXPECT_EQ(v->pin->saved, row.tunable);
    EXPECT_EQ(v->pin->extra ? v->pin->extra->service.write_level : 0, row.write_level);
  }
  // The names they replace are not served.
  for (const char* gone : {"AUX_CTRL.I_TO_AN.I_TO_AN", "CASC_CTRL.PID_PCT.A_NAME"}) {
    SCOPED_TRACE(gone);
    EXPECT_EQ(var_of(gone), nullptr);
  }
  EXPECT_FALSE(var_of("CASC_ENTRD.RST_ENTR.IN_2") && var_of("CASC_ENTRD.RST_ENTR.IN_2")->pin->tunable);
}

// What the new pins are wired to: the droop delay samples the multiply block,
// the cascade's action reads the configuration list, the spare leaves the
// entry reset's sources in place.
TEST(AuxCascServedPins, Sources) {
  test_support::link_whole_application();
  const auto pin_source = [](const std::string& block, const char* pin) {
    for (const auto& c : loaded_app()->decl->categories())
      for (const auto& b : c->blocks())
        if (c->path() + "." + b->name == block)
          for (const PinDecl& p : b->pins)
            if (std::string(p.name) == pin) return p.source;
    return std::string("(none)");
  };
  EXPECT_EQ(pin_source("CASC_CTRL.Z1", "IN"), "PID_PCT.MULTIPLY");
  EXPECT_EQ(pin_source("CASC_CTRL.PID_PCT", "IN_1"), "CASC_PID.PID_2");
  EXPECT_EQ(pin_source("CASC_CTRL.INVERT", "IN"), "CNFG_CASC.CONFIG_B.LIST_2");
  EXPECT_EQ(pin_source("CASC_CTRL.INV_SW", "CTRL"), "INVERT.B_NAME");
  EXPECT_EQ(pin_source("CASC_CTRL.PROC_SP", "CTRL"), "INVERT.B_NAME");
  EXPECT_EQ(pin_source("CASC_ENTRD.RST_ENTR", "IN_2"), "RST_ENTER.OR");
  EXPECT_EQ(pin_source("CASC_ENTRD.RST_ENTR", "IN_3"), "GOTO_M1_SP.LATCH_R");
  EXPECT_EQ(pin_source("AUX_CTRL.FAST_SLOW", "IN"), "I_TO_AN.OUT_1");
  EXPECT_EQ(pin_source("AUX_CTRL.PROCTYP_SW", "NO"), "ON_RATIO.I_SW");
  EXPECT_EQ(pin_source("AUX_CTRL.PROCTYP_SW", "NC"), "SINGLE_VLV.I_SW");
}

}  // namespace

namespace {

constexpr RateGroup R160 = RateGroup::R160;

TEST(CascCrossedLimits, RatedSetpointAndModbusValueKeepTheLowerLimit) {
  const struct {
    double min, max, value, out, stored;
  } rows[] = {
      {0, 100, 50, 50, 50},                  // within the range
      {0, 100, 150, 100, 100},               // above it
      {0, 100, -5, 0, 0},                    // below it
      {80, 20, 50, 80, 80},                  // crossed: between the limits
      {80, 20, 90, 80, 80},                  // crossed: above both
      {80, 20, 10, 80, 80},                  // crossed: below both
      {30000, 25000, 0, 30000, 30000},       // crossed beyond the own range: stored as in force
      {-30000, -25000, 0, -25000, -25000},   // a range below the own range: stored as in force
  };
  for (const char* pin : {"CASC_CTRL.RTD_SETPT", "CASC_ENTRD.M1_SMP_TUN"}) {
    Ctrl2Bench b;
    b.configure_cascade();
    b.all_groups_ran();
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(pin) + " " + std::to_string(row.min) + " .. " + std::to_string(row.max) + ": " +
                   std::to_string(row.value));
      b.set("CNFG_CASC.MIN_SP.A_NAME", row.min);
      b.set("CNFG_CASC.MAX_SP.A_NAME", row.max);
      b.run_passes(R160, 2);
      b.set(std::string(pin) + ".TUNE", row.value);
      b.run_passes(R160);
      EXPECT_EQ(b.get(std::string(pin) + ".SAMP_TUNE"), row.out);
      EXPECT_EQ(b.get(std::string(pin) + ".TUNE"), row.stored);
      EXPECT_EQ(b.get(std::string(pin) + ".HI_LIM_OUT"), std::max(row.min, row.max));
    }
  }
}

}  // namespace

namespace {

constexpr RateGroup R80 = RateGroup::R80;

struct Cascade : ::testing::Test {
  Ctrl2Bench b;
  bool enabled() const { return b.get("IFACE_OUT_CASC.ENABLED.B_NAME") != 0; }
  double setpoint() const { return b.get("CASC_SETPT.SETPT.RAMP"); }
  // The power-up pulse (2 s): the setpoint jumps to its initial value and the
  // sampled settings are derived again.
  void power_up() {
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
    b.run_ms(2000);
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
    b.run_ms(160);
  }
};

TEST_F(Cascade, PercentFactorFollowsTheInputSpanAndItsNegativeMinimum) {
  b.configure_cascade();
  const struct {
    double before, min, max, factor;
  } rows[] = {
      {0, -10, 90, 1.0},           // 100 / (90 + 10)
      {0, 10, 90, 100.0 / 90},     // a positive minimum is not subtracted
      {-10, -0.5, 90, 100 / 90.5}, // between -1 and 0 the offset stays in use ...
      {10, -0.5, 90, 100.0 / 90},  // ... or out of use
      {0, 0, 0, 1e34},             // no span
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.min);
    b.set("AI_MUX.CASC_MIN.A_NAME", row.before);
    b.set("AI_MUX.CASC_MAX.A_NAME", row.max);
    b.run_passes(R160, 2);
    b.set("AI_MUX.CASC_MIN.A_NAME", row.min);
    b.run_passes(R160, 2);
    EXPECT_FLOAT_EQ(b.get("CASC_CTRL.INV_MX_CAS.DIVIDE"), static_cast<float>(row.factor));
  }
}

TEST_F(Cascade, DeadbandTakesOutSmallErrorsAndTheSpeedPidNotInControlOnlyLowers) {
  b.configure_cascade();  // 0 ... 100: one unit is one percent
  b.set("AI_MUX.CASC_PV.A_NAME", 50);
  b.run_ms(320);
  ASSERT_FLOAT_EQ(b.get("CASC_CTRL.CASC_DB_CALC.MULTIPLY"), 0.1f);
  const struct {
    double setpoint;
    bool speed_pid_out;  // HP_LSS_SEL_2: the speed PID does not hold the valves
    double error;
  } rows[] = {
      {50.05, false, 0}, {51.1, false, 1.0}, {48.9, false, -1.0}, {51.1, true, 0}, {48.9, true, -1.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setpoint);
    b.set("CNFG_CASC.SP_INI.A_NAME", row.setpoint);
    b.set("IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", row.speed_pid_out);
    power_up();
    ASSERT_FLOAT_EQ(setpoint(), static_cast<float>(row.setpoint));
    EXPECT_NEAR(b.get("CASC_CTRL.SP_MULT.MULTIPLY") - b.get("CASC_CTRL.CASC_DB.A_DEADBAND"), row.error, 1e-4);
  }
  // Lower only: with the error held at zero the output does not rise.
  b.set("CNFG_CASC.SP_INI.A_NAME", 60);
  power_up();
  const double out = b.get("CASC_CTRL.CASC_PID.PID_2");
  b.run_ms(2000);
  EXPECT_LE(b.get("CASC_CTRL.CASC_PID.PID_2"), out);
}

TEST_F(Cascade, EqualSpeedLimitsGiveTheMinimumAndTheFeedbackCappedAt101) {
  b.configure_cascade(0, 100, 3000, 3000);
  b.all_groups_ran();
  b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3100);
  b.set("AI_MUX.CASC_PV.A_NAME", 10);
  b.set("CNFG_CASC.SP_INI.A_NAME", 90);  // the PID output moves
  power_up();
  ASSERT_EQ(b.get("CASC_CTRL.SPD_SP_MIN.SAMP_TUNE"), 3000);
  ASSERT_EQ(b.get("CASC_CTRL.SPD_SP_MAX.SAMP_TUNE"), 3000);
  b.run_ms(800);
  EXPECT_EQ(b.get("CASC_CTRL.CAS_TO_SPD.ADD"), 3000);
  EXPECT_FLOAT_EQ(b.get("CASC_CTRL.FD_BCK_D.DIVIDE"), 1e34f);
  EXPECT_EQ(b.get("CASC_CTRL.FDBK_LMT.A_MIN"), 101);
  b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 2900);
  b.run_ms(160);
  EXPECT_FLOAT_EQ(b.get("CASC_CTRL.FD_BCK_D.DIVIDE"), -1e34f);
  // With a span, 0 % and 100 % stand for the ends of the speed range.
  b.set("CASC_CTRL.SPD_SP_MAX.TUNE", 3600);
  b.run_ms(320);
  EXPECT_NEAR(b.get("CASC_CTRL.CAS_TO_SPD.ADD"), 3000 + 6 * b.get("CASC_CTRL.CASC_PID.PID_2"), 0.5);
  // The range is held within the governor limits; crossed limits hold it at
  // the lower one.
  b.set("CNFG_SETPT.MAX_GOV.A_NAME", 3500);
  b.run_ms(320);
  EXPECT_EQ(b.get("CASC_CTRL.SPD_SP_MAX.SAMP_TUNE"), 3500);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3550);
  b.run_ms(320);
  EXPECT_EQ(b.get("CASC_CTRL.SPD_SP_MIN.SAMP_TUNE"), 3550);
  EXPECT_EQ(b.get("CASC_CTRL.SPD_SP_MAX.SAMP_TUNE"), 3550);
}

TEST_F(Cascade, EnableAndDisableInOnePassLeaveItDisabled) {
  b.run_ms(320);
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 1);  // not configured: no latch
  b.run_ms(480);
  EXPECT_FALSE(enabled());
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 0);
  b.configure_cascade();
  b.run_ms(320);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 1);
  b.run_ms(480);
  EXPECT_FALSE(enabled());
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 0);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_ms(320);
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 1);
  bool pulse = false;
  for (int k = 0; k < 8; ++k) {
    b.run_passes(R80);
    pulse = pulse || b.get("CASC_ENBL.PLS_ENABL.B_ACTION") != 0;
  }
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(pulse);
  // Any disable condition clears it, here the auxiliary controller's enable pulse.
  b.set("IFACE_OUT_AUX.PLS_ENABL.B_NAME", 1);
  b.run_passes(R80);
  EXPECT_FALSE(enabled());
}

TEST_F(Cascade, InhibitTextShowsTheLowestNumberedCondition) {
  b.configure_cascade();
  const struct {
    const char* pin;
    const char* text;
  } rows[] = {
      {"", "Not Inhibited"},
      {"SPDC.Z01_STEP.SFC_STEP", "Normal SD in Progress"},
      {"SPD_DYN.NOT_ONLINE.NOT", "Not in ONLINE Speed Control"},
      {"SHUTDOWNS.ANY_SD.B_NAME", "Unit is TRIPPED"},
      {"CONF_VAL_1.NO_CASC.NOT", "No CASC Configured"},
  };
  for (const auto& row : rows) {
    if (*row.pin) b.set(row.pin, 1);  // each row adds a condition of lower number
    b.run_passes(R80);
    EXPECT_EQ(b.text("CASC_ENBL.WHY_INHIBIT.I_TO_STR"), row.text);
    EXPECT_EQ(b.get("CASC_ENBL.INHIBITED.LATCH1"), *row.pin ? 1 : 0);
  }
}

TEST_F(Cascade, StepIsClippedToAQuarterOfTheRangeAndJumpsAtTheInstantRate) {
  b.configure_cascade(0, 20000);
  b.all_groups_ran();
  b.set("CNFG_CASC.SP_INI.A_NAME", 10000);
  // At the instant rate a move of more than 2600 units takes more than one pass.
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  double last = setpoint(), largest = 0;
  int moves = 0;
  for (int k = 0; k < 25; ++k) {
    b.run_passes(R80);
    if (setpoint() != last) ++moves;
    largest = std::max(largest, setpoint() - last);
    last = setpoint();
  }
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
  EXPECT_FLOAT_EQ(largest, 2600);
  EXPECT_EQ(moves, 4);
  ASSERT_FLOAT_EQ(setpoint(), 10000);

  b.configure_cascade(0, 200);  // step limit 50
  b.set("CNFG_CASC.SP_INI.A_NAME", 100);
  power_up();
  ASSERT_FLOAT_EQ(setpoint(), 100);
  b.set("SPDC.B02_STEP.SFC_STEP", 1);
  b.run_ms(320);
  b.write("CASC_R_L.GO_STEP_SP.IN_2", 1);  // arm
  b.run_ms(160);
  ASSERT_EQ(b.get("CASC_R_L.IFENA_STEPTEST.B_ACTION"), 1);
  b.write("CASC_R_L.SP_STEP.TUNE", 80);
  b.run_ms(160);
  EXPECT_EQ(b.get("CASC_R_L.SP_STEP.SAMP_TUNE"), 50);
  b.write("CASC_R_L.GO_STEP_SP.IN_1", 1);
  b.run_ms(240);
  EXPECT_FLOAT_EQ(setpoint(), 150);
}

TEST_F(Cascade, EnteredValueAboveTheMaximumIsRefusedAndWithdrawnAfterItsDelay) {
  b.configure_cascade(0, 100);
  b.run_ms(320);
  b.write("CASC_ENTRD.ENTR_CASC_SP.TUNE", 150);
  b.run_ms(160);
  EXPECT_EQ(b.get("CASC_ENTRD.INVALID_SP.OR"), 1);
  b.write("IFACE_IN_CASC.CAS_TUN_OK.IN", 1);
  b.run_ms(2400);
  EXPECT_EQ(b.get("CASC_ENTRD.H_SER_LAT.LATCH_R"), 0);
  EXPECT_EQ(b.get("CASC_ENTRD.ENTR_CASC_SP.SAMP_TUNE"), 150);
  b.run_ms(1000);  // 3 s after the entry it is set back to the last taken value
  EXPECT_EQ(b.get("CASC_ENTRD.ENTR_CASC_SP.SAMP_TUNE"), 0);
  // A valid entry with the go command stands: the ramp moves towards it.
  b.write("CASC_ENTRD.ENTR_CASC_SP.TUNE", 60);
  b.run_ms(800);
  EXPECT_EQ(b.get("CASC_ENTRD.H_SER_LAT.LATCH_R"), 1);
  EXPECT_EQ(b.get("CASC_SETPT.SETPT.POS_SEL"), 3);
  EXPECT_GT(setpoint(), 0);
}

TEST_F(Cascade, HoldChangesKeepsTheOperatorsRatesOverARestart) {
  b.configure_cascade();
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 7);
  b.all_groups_ran();
  const struct {
    bool hold;
    double fast, entered, not_matched;
  } rows[] = {{true, 42, 4, 2}, {false, 15, 5, 7}};  // derived: 5 x 3, 5, the slow on-line rate
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hold);
    b.set("IFACE_IN_CASC.HOLD_CHANGES.IN", row.hold);
    b.write("CASC_RATE.FST_RATE.TUNE", 42);
    b.write("CASC_RATE.ENTRD_RATE.TUNE", 4);
    b.write("CASC_RATE.N_MTCHD.TUNE", 2);
    b.run_ms(320);
    power_up();
    EXPECT_FLOAT_EQ(b.get("CASC_RATE.FST_RATE.SAMP_TUNE"), static_cast<float>(row.fast));
    EXPECT_FLOAT_EQ(b.get("CASC_RATE.ENTRD_RATE.SAMP_TUNE"), static_cast<float>(row.entered));
    EXPECT_FLOAT_EQ(b.get("CASC_RATE.N_MTCHD.SAMP_TUNE"), static_cast<float>(row.not_matched));
  }
}

TEST_F(Cascade, SpeedReferenceIsNotMatchedUntilItComesWithinTheWindow) {
  b.configure_cascade(0, 100, 3000, 3600);
  b.set("CASC_CTRL.SPD_SP_MIN.TUNE", 3000);
  b.set("CASC_CTRL.SPD_SP_MAX.TUNE", 3600);
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 5000);  // window 10
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 2000);
  b.run_ms(320);
  b.set("IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("CASC_RATE.N_MATCHED.LATCH"), 1);
  EXPECT_EQ(b.get("CASC_RATE.MATCHEDX.RAISE_VAL"), 1);
  EXPECT_EQ(b.get("CASC_RATE.MATCHEDX.LOWER_VAL"), 0);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", b.get("CASC_CTRL.CAS_TO_SPD.ADD") - 5);
  b.run_passes(R80, 3);
  EXPECT_EQ(b.get("CASC_RATE.N_MATCHED.LATCH"), 0);
  b.run_ms(160);
  EXPECT_EQ(b.get("CASC_RATE.MATCHED.NOT"), 1);
}

TEST_F(Cascade, ContactsActOnTheCascadeOnlyWhileSelectedAndNotUnderRemoteControl) {
  b.configure_cascade(0, 100);
  b.set("RMT_LOCAL.SEL_CONT.B_SW", 1);
  b.run_ms(320);
  const struct {
    bool in_cascade, remote;
    bool to_cascade, to_speed;
  } rows[] = {{false, false, false, true}, {true, false, true, false}, {true, true, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in_cascade + 2 * row.remote);
    b.set("SPDC.B02_STEP.SFC_STEP", row.in_cascade);
    b.set("SPDC.B03_STEP.SFC_STEP", row.remote);
    b.set("BI_MUX.CASC_RAISE_CONT.B_NAME", 1);
    b.run_passes(R80, 3);
    EXPECT_EQ(b.get("CASC_R_L.PERM_RAISE.AND"), row.to_cascade);
    EXPECT_EQ(b.get("CASC_R_L.RSE_SP.NC"), row.to_speed);
    b.set("BI_MUX.CASC_RAISE_CONT.B_NAME", 0);
    b.run_passes(R80, 3);
  }
  // Held past the fast-rate delay the rate changes to the fast rate.
  b.set("SPDC.B03_STEP.SFC_STEP", 0);
  b.set("BI_MUX.CASC_RAISE_CONT.B_NAME", 1);
  b.run_ms(2000);
  EXPECT_EQ(b.get("CASC_SETPT.FAST.OR"), 0);
  b.run_ms(1200);
  EXPECT_EQ(b.get("CASC_SETPT.FAST.OR"), 1);
  b.run_ms(320);
  EXPECT_EQ(b.get("CASC_SETPT.RAMP_RATE.INT_SEL"), 1);
}

}  // namespace

namespace {

struct Pins {
  std::unique_ptr<AppDecl> app = declare_sheets(ctrl2_sheets());
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> by_name;
  Pins() {
    for (const auto& c : app->categories())
      for (const auto& b : c->blocks())
        for (const PinDecl& p : b->pins) by_name[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  }
};

TEST(Ctrl2Link, SettingsCarryTheirDefaultsLimitsLevelsAndGroups) {
  constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
    RateGroup group;
  } rows[] = {
      // Cascade.
      {"IFACE_IN_CASC.CASC_DB.IN", 0.1, 0, 50, "QT_CASC_DB", 2, R160},
      {"IFACE_IN_CASC.FAST_RATE_DLY.IN", 3, 0, 100, "QT_FAST_RATE_DLY", 2, R160},
      {"CASC_CTRL.RTD_SETPT.TUNE", 0, -20000, 20000, "QT_CASC_RATED_SP", 2, R160},
      {"CASC_CTRL.SPD_SP_MIN.TUNE", 0, 0, 20000, "QT_SPD_SP_MIN", 2, R160},
      {"CASC_CTRL.SPD_SP_MAX.TUNE", 0, 0, 20000, "QT_SPD_SP_MAX", 2, R160},
      {"CASC_CTRL.CASC_LAG.LAG_TAU", 0.5, 0, 1000, "", 0, R80},
      {"CASC_CTRL.CASC_PID.THRESH", 100, 0, 110, "", 0, R80},
      {"CASC_RATE.FST_RATE.TUNE", 10, 0.01, 5000, "QT_FAST_RATE", 2, R160},
      {"CASC_RATE.FAST_RATE.IN_2", 3, 1, 5, "", 0, R160},
      {"CASC_RATE.ENTRD_RATE.TUNE", 0.1, 0.01, 1000, "QT_ENTRD_RATE", 2, R160},
      {"CASC_RATE.N_MTCHD.TUNE", 1, 0.01, 1000, "QT_NOT_MATCHED_RATE", 2, R160},
      {"CASC_RATE.RT_N_MTCH.TUNE", 5, 0.01, 1000, "QT_RMT_N_MTCHD_RATE", 2, R160},
      {"CASC_RATE.WNDW_SIZE.IN_2", 0.002, 0, 0.1, "", 0, R80},
      {"CASC_ENTRD.ENTR_CASC_SP.TUNE", 0, -1e30, 1e30, "QT_GOTO_ENTR_SP", 1, R160},
      {"CASC_ENTRD.LIMITED.DLY_TIME", 3, 0.1, 10, "", 0, R160},
      {"CASC_R_L.SP_STEP.TUNE", 0, -100, 100, "QT_STEP_AMOUNT", 2, R80},
      {"CASC_R_L.STEP_LIMIT.IN_2", 0.25, 0, 1, "", 0, R160},
      {"CASC_R_L.IFENA_STEPTEST.ACT_Q", 2, 1, 8, "", 0, R80},
      {"IFACE_IN_CASC.GAUGE_TICK_CONFIG.IN", 3, 1, 6, "QT_GAUGE_TICK_CONFIG", 2, R160},
      {"IFACE_IN_CASC.TREND1_Y_MAX.IN", 100, -20000, 20000, "QT_TREND1_Y_MAX", 2, R160},
      // Isolated.
      {"IFACE_IN_ISOL.CONFIG_A.IN_1", 100, -100000, 100000, "QT_SP_INIT", 3, R160},
      {"IFACE_IN_ISOL.CONFIG_A.IN_2", 0, -10000, 100000, "QT_SP_MIN", 3, R160},
      {"IFACE_IN_ISOL.PID_PROP.IN", 0.55, 0, 100, "QT_PROP", 2, R160},
      {"IFACE_IN_ISOL.PID_INT.IN", 0.75, 0, 50, "QT_INTEGRAL", 2, R160},
      {"IFACE_IN_ISOL.RMT_RATE.IN", 5, 0.1, 100000, "QT_RMT_RATE", 2, R160},
      {"IFACE_IN_ISOL.DLY_4_FAST.IN", 5, 1, 30, "QT_DLY_4_FAST", 2, R160},
      {"IFACE_IN_ISOL.VLV_MIN.IN", 0, -10, 110, "QT_VLV_MIN", 2, R160},
      {"ISOL_RSE_LWR.DLY_FSTDM.DLY_TIME", 5, 1, 30, "", 0, R80},
      {"ISOL_CNTRL.MLT_LAG.IN_2", 1, 0.01, 2, "", 0, R80},
      {"ISOL_CNTRL.AUTO_DMD_EN_DELAY.NEG_DTIME", 0.5, 0, 10, "", 0, RateGroup::R20},
      {"ISOL_SP.GO_MAN.ACT_Q", 2, 1, 5, "", 0, RateGroup::R20},
      {"ISOL_SP.REMOT_SP.ACT_Q", 2, 1, 8, "", 0, R80},
      {"ISOL_CNTRL.ENA_OPTI.D_TIME", 300, 10, 600, "", 0, R160},
      {"ISOL_CNTRL.PID.PRC_MV_LMT", -2, -100, 100, "", 0, R80},
      {"ISOL_CNTRL.PID.PROC_TYPE", 1, 1, 10, "", 0, R80},
  };
  Pins p;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    ASSERT_NE(it, p.by_name.end());
    const auto& [block, pin] = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    ASSERT_TRUE(pin->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
    EXPECT_EQ(pin->extra->service.item, row.item);
    EXPECT_EQ(pin->extra->service.write_level, row.level);
    EXPECT_EQ(block->group, row.group);
  }
  // Booleans: the isolated configuration defaults and the spare inputs.
  const std::pair<const char*, bool> switches[] = {
      {"IFACE_IN_ISOL.CONFIG_B.IN_1", false}, {"IFACE_IN_ISOL.CONFIG_B.IN_2", true},
      {"IFACE_IN_ISOL.CONFIG_B.IN_5", true},  {"IFACE_IN_CASC.USE_MIN_LOAD.IN", true},
      {"CASC_ENBL.INHIBITED.RST", true},      {"CASC_ENBL.OR_DISABLE.IN_9", false},
      {"ISOL_SP.GO_MAN.IN_3", false},         {"ISOL_RSE_LWR.NON_DI_FRC_DW.IN_3", false},
      {"ISOL_SP.PID_INIT_P.RST_1", false},    {"CASC_R_L.ENAB_LOWER.RST_2", false},
  };
  for (const auto& [name, init] : switches) {
    SCOPED_TRACE(name);
    const auto it = p.by_name.find(name);
    ASSERT_NE(it, p.by_name.end());
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved);
    EXPECT_EQ(it->second.second->init, init);
  }
}

TEST(Ctrl2Link, TextsAreTheOperatorsOwn) {
  Pins p;
  const auto* why = block_object<IToStr<6>>(*p.by_name.at("CASC_ENBL.WHY_INHIBIT.IN").first);
  ASSERT_TRUE(why);
  const char* const why_texts[] = {"No CASC Configured",          "Unit is TRIPPED",          "CASC PV is Failed",
                                   "Not in ONLINE Speed Control", "Initial Load Step Active", "Normal SD in Progress"};
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(why->text[k], why_texts[k]);
  EXPECT_STREQ(why->dflt, "Not Inhibited");
  const auto* f = block_object<BToStr<6>>(*p.by_name.at("CASC_MESS.F_CASC.IN_1").first);
  ASSERT_TRUE(f);
  const char* const f_texts[] = {"Cascade Control with Remote Setpoint", "Cascade Active With Remote Setpoint",
                                 "Cascade is In Control",                "Cascade Active/ No Speed Control",
                                 "Cascade is Enabled",                   "Cascade is Inhibited"};
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(f->text[k], f_texts[k]);
  EXPECT_STREQ(f->dflt, "Cascade is Disabled");
  const auto* r = block_object<BToStr<4>>(*p.by_name.at("CASC_MESS.F_RMT_CASC.IN_1").first);
  ASSERT_TRUE(r);
  const char* const r_texts[] = {"In Control", "Active", "Enabled", "Inhibited"};
  for (int k = 0; k < 4; ++k) EXPECT_STREQ(r->text[k], r_texts[k]);
  EXPECT_STREQ(r->dflt, "Disabled");
}

TEST(Ctrl2Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  std::map<std::string, std::pair<std::string, std::size_t>> placed;  // step -> (task function, line)
  std::istringstream in(link_listing_pass_order());
  std::string line;
  for (std::size_t n = 0; std::getline(in, line); ++n) {
    std::istringstream fields(line);
    std::string task, index, step;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, step, '\t');
    placed[step] = {task, n};
  }
  const std::pair<const char*, const char*> rows[] = {
      {"IFACE_IN_CASC.CASC_IN_NAME", "_R20_TASK_10"}, {"ISOL_CNTRL.PID_VP", "_R20_TASK_10"},
      {"AO_MUX.ISO_VLV_DMD", "_R20_TASK_10"},         {"IFACE_OUT_ISOL.AUTO_ENBLED", "_R20_TASK_14"},
      {"CASC_ENBL.OR_DISABLE", "_R80_TASK_2"},        {"CASC_R_L.PERM_RAISE", "_R80_TASK_2"},
      {"CASC_SETPT.SETPT", "_R80_TASK_3"},            {"CASC_CTRL.CASC_PID", "_R80_TASK_3"},
      {"CASC_CTRL.FDBK_LMT", "_R80_TASK_3"},          {"CASC_ENTRD.AT_ENTRED", "_R80_TASK_3"},
      {"ISOL_RSE_LWR.FORC_UP_OR", "_R80_TASK_17"},    {"ISOL_SP.PID_SP", "_R80_TASK_17"},
      {"ISOL_CNTRL.PID", "_R80_TASK_30"},             {"ISOL_CNTRL.FLT_MODE", "_R80_TASK_32"},
      {"CASC_CTRL.INV_SW", "_R160_TASK_14"},          {"CASC_ENBL.OR_ENABLE", "_R160_TASK_15"},
      {"CASC_ENTRD.ENTRD_MUX", "_R160_TASK_15"},      {"CASC_MESS.F_CASC", "_R160_TASK_20"},
      {"IFACE_IN_ISOL.CONFIG_B", "_R160_TASK_38"},    {"IFACE_OUT_CASC.INVALID_SP", "_R160_TASK_101"},
      {"ISOL_CNTRL.ENA_OPTI", "_R160_TASK_128"},      {"IFACE_IN_CASC.TICK_CONFIG", "_R160_TASK_130"},
  };
  for (const auto& [step, task] : rows) {
    SCOPED_TRACE(step);
    const auto it = placed.find(step);
    ASSERT_NE(it, placed.end());
    EXPECT_EQ(it->second.first, task);
  }
  // The cascade: ramp, PID, feedback, matching; the isolated controller:
  // raise and lower before the ramp, the lists before their names.
  const auto before = [&](const char* a, const char* b) { return placed.at(a).second < placed.at(b).second; };
  EXPECT_TRUE(before("CASC_SETPT.SETPT", "CASC_CTRL.CASC_PID"));
  EXPECT_TRUE(before("CASC_CTRL.CASC_PID", "CASC_CTRL.FDBK_LMT"));
  EXPECT_TRUE(before("CASC_CTRL.FDBK_LMT", "CASC_RATE.ENTR_SETPT"));
  EXPECT_TRUE(before("ISOL_RSE_LWR.FORC_UP_OR", "ISOL_SP.PID_SP"));
  EXPECT_TRUE(before("IFACE_IN_ISOL.CONFIG_B", "IFACE_IN_ISOL.ISO_USED"));
  EXPECT_TRUE(before("ISOL_CNTRL.PID", "ISOL_CNTRL.INVRT_PROC"));
  // The copies of the start of _R20_TASK_14 in their order; the inlet
  // controller's 80 ms pieces come first in _R80_TASK_32.
  EXPECT_TRUE(before("IFACE_OUT_AUX.AUX_PID", "IFACE_OUT_ISOL.AUTO_ENBLED"));
  EXPECT_TRUE(before("INL_CTRL.OPTI_FLT", "ISOL_CNTRL.FRC_MAX_MIN"));
}

}  // namespace
