// Droop: rated speed and droop scale, the kW path with its failure curve, the
// no-load sample at breaker closure, the deadband and load-setpoint reference
// values and the megawatt selection, on the bench stepped in whole frames.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/application/tc4_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10;
using Settings = std::vector<std::pair<const char*, double>>;

// Each test gets a fresh fixture and so a bench in its power-up state. The three sheets are loaded
// together because the megawatt test follows values from one sheet into another; tests that loop
// over independent cases build their own `Tc4Bench`, so latched samples from one case cannot reach
// the next.
struct Droop : ::testing::Test {
  Tc4Bench b{sheets_named({"DROOP", "S_DROOP", "GENERAL_MESS"})};
  void apply(const Settings& settings) {
    for (const auto& [pin, v] : settings) b.set(pin, v);
  }
  // kW droop configured and selected, kW input healthy, 100 % = 100 kW.
  void kw_droop(double kw) {
    // The healthy input comes from leaving AI_MUX.KWLOAD_PV_FLT.B_NAME untouched, so a test that
    // has raised that fault must clear it itself. The maximum load is written here too, so a test
    // that wants another value has to set it after this call.
    apply({{"CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1}, {"CNFG_CHECK.KW1_SIG_USED.B_NAME", 1},
           {"IFACE_IN_SPEED.USE_KW_DROOP.B_NAME", 1}, {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100},
           {"AI_MUX.KW_PV.A_NAME", kw}});
  }
  // Load feedback in percent, behind the switch that takes either the kW signal or the value that
  // replaces it when kW droop is off.
  double feedback() const { return b.get("DROOP.DROOP_PV_SW.A_SW"); }
};

TEST_F(Droop, RatedSpeedUsedAndDroopScale) {
  // The used rated speed is rated * (frequency + offset) / frequency, for instance 3000 * 50.5 /
  // 50 = 3030 rpm. The droop percentage of it is spread over 100 % load: 3600 * 5 % / 100 = 1.8
  // rpm per percent, and 3030 * 4 % / 100 = 1.212.
  struct Case {
    double freq_sel, rated, offset, droop;
    double rated_used, rpm_per_pct;
  } cases[] = {
      {2, 3600, 0, 5, 3600, 1.8},     // 60 Hz
      {1, 3000, 0.5, 4, 3030, 1.212},  // 50 Hz, +0.5 Hz moves rated by 30 rpm
  };
  for (const Case& c : cases) {
    Tc4Bench t{sheets_named({"DROOP"})};
    t.set("CNFG_OPERATE.FREQ.I_NAME", c.freq_sel);
    t.set("CNFG_SETPT.RATED.A_NAME", c.rated);
    t.set("IFACE_IN_SPEED.FREQ_OFFSET.A_NAME", c.offset);
    t.set("DROOP_SEL.DROOP_SETPOINT.RAMP", c.droop);
    t.set("SPD_SETPT.H_BL_SYNC.B_SW", 1);  // power-up preset of the minimum-load bias
    t.run_ms(400);
    EXPECT_NEAR(t.get("DROOP.RATED_USED.MULTIPLY"), c.rated_used, 1e-3) << c.rated;
    EXPECT_NEAR(t.get("DROOP.RATED.A_NAME"), c.rated_used, 1e-3) << c.rated;
    EXPECT_NEAR(t.get("DROOP.DRP_SCALE.MULTIPLY"), c.rpm_per_pct, 1e-5) << c.rated;
    // The minimum-load bias is worth 3 % load, so it scales with droop and rated speed: 5.4 rpm in
    // the first case, 3.636 in the second.
    EXPECT_NEAR(t.get("DROOP.F_MIN_LOAD.SAMP_TUNE"), 3 * c.rpm_per_pct, 1e-5) << c.rated;
    // A selection other than 1 or 2 keeps the frequency in use.
    const double hz = t.get("DROOP.STD_FREQ.A_MUX_N_1");
    // The invalid selection comes only after a valid one has run, so there is a frequency to keep;
    // the second row shows that 50 Hz is kept as well as 60.
    t.set("CNFG_OPERATE.FREQ.I_NAME", 3);
    t.run_ms(400);
    EXPECT_EQ(t.get("DROOP.STD_FREQ.A_MUX_N_1"), hz);
  }
}

TEST_F(Droop, KwDroopTermAtHalfLoad) {
  // 5 % droop at 3600 rpm is 180 rpm at full load, so 50 % load must give 90 rpm and 120 % must
  // give 216.
  apply({{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 5}});
  kw_droop(50);
  b.run_ms(1000);
  EXPECT_EQ(b.get("DROOP.KW_DROOP.AND"), 1);
  EXPECT_FLOAT_EQ(feedback(), 50);
  EXPECT_NEAR(b.get("DROOP.DROOP.MULTIPLY"), 90, 1e-3);
  // Nothing limits a kW signal above maximum load.
  b.set("AI_MUX.KW_PV.A_NAME", 120);
  b.run_ms(100);
  EXPECT_NEAR(b.get("DROOP.DROOP.MULTIPLY"), 216, 1e-3);
}

TEST_F(Droop, ZeroMaximumLoadDividesByTheRule) {
  // A zero divisor yields 1e34 with the sign of the numerator, zero counting as positive; times
  // 100 for percent that is 1e36 or -1e36. The floor at 0 then removes only the negative result.
  struct Case {
    double kw, pct, floored;
  } cases[] = {{0, 1e36, 1e36}, {-5, -1e36, 0}};
  for (const Case& c : cases) {
    // Must come before the zero below, since it writes a maximum load of 100.
    kw_droop(c.kw);
    b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 0);
    b.run_ms(100);
    EXPECT_FLOAT_EQ(b.get("DROOP.KW_PCT.MULTIPLY"), c.pct) << c.kw;
    EXPECT_FLOAT_EQ(b.get("DROOP.MIN_DROOP.A_MAX"), c.floored) << c.kw;
  }
}

// The kW signal is lost (or kW droop deselected) at 60 % kW with a
// speed-demand load of 55 %: the feedback goes on at 60 and follows the
// kW-fail curve through (55, 60) from 0 at no load to 100 at full load.
TEST_F(Droop, LeavingKwDroopContinuesWithoutAJump) {
  const std::pair<const char*, double> ends[] = {{"AI_MUX.KWLOAD_PV_FLT.B_NAME", 1},
                                                 {"IFACE_IN_SPEED.USE_KW_DROOP.B_NAME", 0}};
  for (const auto& [pin, value] : ends) {
    // A new bench for each way of leaving kW droop, because the samples taken at the first failure
    // would otherwise still be held.
    Tc4Bench t{sheets_named({"DROOP"})};
    t.set("CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1);
    t.set("CNFG_CHECK.KW1_SIG_USED.B_NAME", 1);
    t.set("IFACE_IN_SPEED.USE_KW_DROOP.B_NAME", 1);
    t.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100);
    t.set("AI_MUX.KW_PV.A_NAME", 60);
    // The breaker closes while the demand is still 0. Closing it after the demand is raised would
    // sample 55 as the no-load value, and the load would read 0 instead of 55.
    t.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);  // no-load demand sampled at 0
    t.run_ms(100);
    t.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 55);
    // The load has to settle before kW droop ends, as both coordinates of the curve's middle point
    // are sampled at that moment.
    t.run_ms(15000);
    ASSERT_NEAR(t.get("DROOP.LSS_LOAD.MULTIPLY"), 55, 1e-3);
    ASSERT_FLOAT_EQ(t.get("DROOP.DROOP_PV_SW.A_SW"), 60);
    t.set(pin, value);
    // Checked on every pass, since a bump at the switchover could die out before a single later
    // check.
    for (int k = 0; k < 30; ++k) {
      t.run_passes(R10);
      ASSERT_NEAR(t.get("DROOP.DROOP_PV_SW.A_SW"), 60, 1e-2) << pin << " pass " << k;
    }
    EXPECT_EQ(t.get("DROOP.KW_DROOP.AND"), 0) << pin;
    EXPECT_NEAR(t.get("DROOP.LSS_LD_AT_FAIL_ADJ.SAMP_TUNE"), 55, 1e-3) << pin;
    EXPECT_FLOAT_EQ(t.get("DROOP.KW_AT_FAIL_ADJ.SAMP_TUNE"), 60) << pin;
    // Points 1/2 and 4/5 coincide by construction: the curve is always repaired from point 1.
    EXPECT_EQ(t.get("DROOP.ACT_CRV_AT_KW_FAIL.LIMIT_ALM"), 1) << pin;
    EXPECT_EQ(t.get("DROOP.ACT_CRV_AT_KW_FAIL.FIRST_X_A"), 1) << pin;
    // On the first segment 27.5 * 60 / 55 = 30, while a straight line from no load to full load
    // would give 27.5. The last pair shows the curve rejoining 100 at full load.
    for (const auto& [demand, fb] : {std::pair{0.0, 0.0}, std::pair{27.5, 30.0}, std::pair{100.0, 100.0}}) {
      t.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", demand);
      t.run_ms(15000);
      EXPECT_NEAR(t.get("DROOP.DROOP_PV_SW.A_SW"), fb, 1e-2) << pin << " at " << demand;
    }
  }
}

TEST_F(Droop, NoLoadDemandSampledOnlyAfterALongOpening) {
  b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 20);
  b.run_ms(15000);
  EXPECT_FLOAT_EQ(b.get("DROOP.LSS_LOAD.MULTIPLY"), 0);  // breaker open
  // The closing edge takes the demand of 20 as no load; from then on load is (demand - 20) / (100
  // - 20).
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  EXPECT_NEAR(b.get("DROOP.ZERO_S_VAL.SAMP_TUNE"), 20, 1e-3);
  b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 40);
  b.run_ms(15000);
  EXPECT_NEAR(b.get("DROOP.LSS_LOAD.MULTIPLY"), 25, 1e-3);  // (40 - 20) of the 80 % span
  // Open for less than the off-delay of 5 s: the sample stays.
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 0);
  b.run_ms(2000);
  // The load reads 0 as soon as the breaker is open, although the no-load sample behind it is
  // kept.
  EXPECT_FLOAT_EQ(b.get("DROOP.LSS_LOAD.MULTIPLY"), 0);
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  EXPECT_NEAR(b.get("DROOP.ZERO_S_VAL.SAMP_TUNE"), 20, 1e-3);
  // Open for longer: the next closure samples again.
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 0);
  // 6 s outlasts the off-delay, so this closure counts as a new one and samples the present demand
  // of 40.
  b.run_ms(6000);
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  EXPECT_NEAR(b.get("DROOP.ZERO_S_VAL.SAMP_TUNE"), 40, 1e-3);
}

TEST_F(Droop, NoLoadDemandOfFullLoadGivesTheDivideRule) {
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  // Written after the closure has taken its own sample, which would otherwise replace it. The span
  // becomes 100 - 100 = 0 and the divide returns 1e34.
  b.set("DROOP.ZERO_S_VAL.TUNE", 100);  // as the service tool may set it
  b.run_ms(20);
  EXPECT_FLOAT_EQ(b.get("DROOP.SET_SPAN.DIVIDE"), 1e34);
}

TEST_F(Droop, DeadbandAndLoadSetpointReferences) {
  // The rows work out as follows: 0.5 Hz at 3000 rpm / 50 Hz is 30 rpm; the mechanical-drive
  // reference is the speed held within 2500 + 10 and 3200 - 10; 90 rpm / 1.8 is 50 %, or 2500 of
  // 5000. With zero droop, 1e34 % of 5000 is 5e35, and a negative load setpoint is floored at 0.
  struct Case {
    const char* what;
    Settings settings;
    std::vector<std::pair<const char*, double>> expect;
  } cases[] = {
      {"generator: frequency deadband around rated speed",
       {{"SYNC.GENSET.B_NAME", 1}, {"CNFG_OPERATE.FREQ.I_NAME", 1}, {"CNFG_SETPT.RATED.A_NAME", 3000},
        {"IFACE_IN_SPEED.FREQ_DB.IN", 0.5}, {"IFACE_IN_SPEED.ONLINE_DB.IN", 10}},
       {{"DROOP.SPD_DB2.A_SW", 30}, {"DROOP.SW_REF.A_SW", 3000}, {"IFACE_IN_SPEED.FREQ_DB.A_NAME", 0.5}}},
      {"mechanical drive: backlash deadband within the governor range",
       {{"IFACE_IN_SPEED.ONLINE_DB.IN", 10}, {"CNFG_SETPT.MIN_GOV.A_NAME", 2500},
        {"IFACE_IN_SPEED.MAX_GOV.A_NAME", 3200}, {"SPD_CTRL.SPD_DB.A_DEADBAND", 2000}},
       {{"DROOP.SPD_DB2.A_SW", 10}, {"DROOP.SW_REF.A_SW", 2510}, {"IFACE_IN_SPEED.ONLINE_DB.A_NAME", 10}}},
      {"mechanical drive, speed above the range",
       {{"IFACE_IN_SPEED.ONLINE_DB.IN", 10}, {"CNFG_SETPT.MIN_GOV.A_NAME", 2500},
        {"IFACE_IN_SPEED.MAX_GOV.A_NAME", 3200}, {"SPD_CTRL.SPD_DB.A_DEADBAND", 4000}},
       {{"DROOP.SW_REF.A_SW", 3190}}},
      {"setpoint 90 rpm above rated at 1.8 rpm per %",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 5},
        {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000}, {"SPD_CTRL.SPD_SETPT.A_NAME", 3690}},
       {{"DROOP.SCALE.DIVIDE", 50}, {"DROOP.LD_SETPT.A_MAX", 2500}}},
      {"setpoint below rated",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 5},
        {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000}, {"SPD_CTRL.SPD_SETPT.A_NAME", 3500}},
       {{"DROOP.LD_SETPT.A_MAX", 0}}},
      {"zero droop, setpoint above rated",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000},
        {"SPD_CTRL.SPD_SETPT.A_NAME", 3690}},
       {{"DROOP.SCALE.DIVIDE", 1e34}, {"DROOP.LD_SETPT.A_MAX", 5e35}, {"DROOP.DROOP.MULTIPLY", 0}}},
      {"zero droop, setpoint below rated",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000},
        {"SPD_CTRL.SPD_SETPT.A_NAME", 3500}},
       {{"DROOP.SCALE.DIVIDE", -1e34}, {"DROOP.LD_SETPT.A_MAX", 0}}},
      {"no rated speed", {{"IFACE_IN_SPEED.SPEED.A_NAME", -3}}, {{"DROOP.DIV_RATED.DIVIDE", -1e34}}},
      {"kW droop allowed and configured",
       {{"CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1}},
       {{"DROOP.KW_DROOP_USED_AND.AND", 1}, {"IFACE_IN_SPEED.KW_DROOP_USED.B_NAME", 1}}},
  };
  for (const Case& c : cases) {
    Tc4Bench t{sheets_named({"DROOP"})};
    // Pins a row does not name keep their power-up value; the zero-droop rows rely on this by
    // leaving out the droop setpoint.
    for (const auto& [pin, v] : c.settings) t.set(pin, v);
    t.run_ms(400);
    // The float comparison is relative, so one check serves values from 0.5 to 5e35.
    for (const auto& [pin, v] : c.expect) EXPECT_FLOAT_EQ(t.get(pin), v) << c.what << ": " << pin;
  }
}

TEST_F(Droop, MegawattSelectionIsAFixedSavedValue) {
  b.set("DROOP_SEL.DROOP_SETPOINT.RAMP", 4);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("S_DROOP.S1.A_NAME"), 4);
  EXPECT_EQ(b.get("GENERAL_MESS.SEL_MW.B_NAME"), 0);
  // Writing the input of S5 shows that the megawatt flag follows the saved value through to the
  // GENERAL_MESS sheet, and is not merely 0 by default.
  b.set("S_DROOP.S5.IN", 1);  // the bench may change what the service tool cannot
  b.run_ms(200);
  EXPECT_EQ(b.get("S_DROOP.S5.B_NAME"), 1);
  EXPECT_EQ(b.get("GENERAL_MESS.SEL_MW.B_NAME"), 1);
}

}  // namespace
