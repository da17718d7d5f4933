// Steam map and K values: the conversion of the initial extraction map before
// and after S0 is taken (checked against an exact computation of the same
// geometry), the direct map, the error texts, the sampling rules of S0 and of
// the coefficients in use, and the mode coefficient check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "application/ratio/steam_map_fns.h"
#include "blocks/custom_fn.h"
#include "support/command.h"
#include "tests/application/ratio/ratio.h"

namespace {

const std::string kMapPoints = "15062 36000 3623 86000 -3000 6000 20000 108000";

// K1 ... K6 and the zero-flow load of the map points, computed exactly by an
// independent script.
std::vector<double> geometry(const std::string& args) {
  std::string out;
  const int rc = test_support::run(
      test_support::python() + " " TC_SOURCE_DIR "/tests/application/ratio/map_geometry.py " + args, &out);
  EXPECT_EQ(rc, 0) << out;
  std::istringstream in(out);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  EXPECT_EQ(v.size(), 7u) << out;
  v.resize(7);
  return v;
}

void expect_near_rel(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-4 * std::fabs(want) + 1e-5) << what;
}

// K1 ... K6 read as prefix + n + suffix.
void expect_k(Tc6Bench& b, const std::string& prefix, const std::string& suffix, const std::vector<double>& want) {
  for (int n = 1; n <= 6; ++n) {
    const std::string pin = prefix + std::to_string(n) + suffix;
    expect_near_rel(b.get(pin), want[static_cast<std::size_t>(n - 1)], pin);
  }
}

// Leaves configuration mode once: the sample pulse of the K values and S0.
void leave_configuration(Tc6Bench& b) {
  b.set("MASTER.OS_ON_EXIT.ONE_SHOT", 1);
  b.run_passes(RateGroup::R160, 1);
  b.set("MASTER.OS_ON_EXIT.ONE_SHOT", 0);
  b.run_passes(RateGroup::R160, 1);
}

TEST(Tc6SteamMap, ExtractionMapBeforeAndAfterS0) {
  Tc6Bench b;
  b.configure(1);
  const std::vector<double> before = geometry("conv " + kMapPoints + " 0");
  expect_k(b, "MAP_CONV.K_EXTRACT.A_OUT_", "", before);
  expect_k(b, "MAP.K", ".A_NAME", before);
  expect_near_rel(b.get("MAP_CONV.K_EXTRACT.A_OUT_7"), before[6], "zero-flow load");
  EXPECT_NEAR(before[6], -33.06, 0.01);  // the worked value
  EXPECT_EQ(b.get("MAP_CONV.ERR_EXTR.MSG_SEL"), 0);
  EXPECT_EQ(b.text("MAP_CONV.ERR_EXTR.B_TO_STR"), "Map OK");
  EXPECT_EQ(b.text("MAP_CONV.ERR_EA.B_TO_STR"), "Map OK");

  // Leaving configuration samples the coefficients of that pass and S0; the
  // coefficients computed with the new S0 appear one pass later.
  leave_configuration(b);
  EXPECT_NEAR(b.get("MAP_CONV.S0.SAMP_TUNE"), -6612.4, 0.05);
  expect_k(b, "IFACE_OUT_RATIO.K", "_SEL.A_NAME", before);
  b.run_passes(RateGroup::R160, 1);
  const std::vector<double> after = geometry("conv " + kMapPoints + " zero");
  expect_k(b, "MAP.K", ".A_NAME", after);
  EXPECT_NEAR(after[0], 0.4093, 1e-4);
  EXPECT_NEAR(after[5], -20.00, 1e-3);
  EXPECT_NEAR(b.get("IFACE_IN_RATIO.S_MIN.A_NAME"), -6612.4, 0.05);
}

TEST(Tc6SteamMap, DirectMapAndCoincidentPoints) {
  Tc6Bench b;
  b.set("IFACE_IN_RATIO.CONFIG_B.IN_2", 1);  // direct map
  b.configure(1);
  const std::vector<double> direct = geometry("direct " + kMapPoints);
  expect_k(b, "MAP.K_VALUES.K", "", direct);
  expect_k(b, "MAP.K", ".A_NAME", direct);
  EXPECT_EQ(b.get("MAP.K_VALUES._C_FUNC.B_OUT_1"), 1);

  // The same map as an extraction-and-admission map with no admission flow
  // gives the same coefficients.
  b.set("IFACE_IN_RATIO.ENA_ONL_ADJ.IN", 1);
  b.set("IFACE_IN_RATIO.CONFIG_A.IN_11", 0);
  b.configure(3);
  EXPECT_EQ(b.get("MAP.EA_0_PCT.MULTIPLY"), 0);
  expect_k(b, "MAP.K_VALUES.K", "", direct);

  // Point C on the load of point A: the lines have no slope; the coefficients stay.
  b.set("IFACE_IN_RATIO.CONFIG_A.IN_5", 15062);
  b.run_passes(RateGroup::R160, 2);
  expect_k(b, "MAP.K_VALUES.K", "", direct);
  EXPECT_FALSE(std::isfinite(steam_map::k_calc_lines().CA_SLOPE));
}

TEST(Tc6SteamMap, ErrorTextsAndHeldCoefficients) {
  struct Case {
    const char* what;
    int type;
    int input;  // CONFIG_A input changed
    double value;
    const char* select;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {"C right of A", 1, 5, 20000, "ERR_EXTR", 1, "MAP: Error Load point C > Load Point A"},
      {"HP flow of B not above C", 1, 4, 5000, "ERR_EXTR", 4, "MAP: Flow Point C > Flow Point A"},
      {"admission flow above H_A", 3, 11, 40000, "ERR_EA", 6, "MAP: Errror Admission flow >YA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tc6Bench b;
    b.set("IFACE_IN_RATIO.CONFIG_A.IN_11", 1000);
    b.configure(c.type);
    const std::string block = c.type == 1 ? "MAP_CONV.K_EXTRACT" : "MAP_CONV.K_EXT_ADM";
    const double k1 = b.get("MAP.K1.A_NAME"), k6 = b.get("MAP.K6.A_NAME");
    ASSERT_NE(k1, 0);
    b.set("IFACE_IN_RATIO.ENA_ONL_ADJ.IN", 1);
    b.set("IFACE_IN_RATIO.CONFIG_A.IN_" + std::to_string(c.input), c.value);
    b.run_passes(RateGroup::R160, 2);
    EXPECT_EQ(b.get("MAP_CONV." + std::string(c.select) + ".MSG_SEL"), c.number);
    EXPECT_EQ(b.text("MAP_CONV." + std::string(c.select) + ".B_TO_STR"), c.text);
    EXPECT_EQ(b.get(block + ".B_OUT_1"), 1);
    EXPECT_EQ(b.get("MAP.K1.A_NAME"), k1);
    EXPECT_EQ(b.get("MAP.K6.A_NAME"), k6);
    EXPECT_EQ(b.get(block + ".ALM"), 0);
  }
}

TEST(Tc6SteamMap, DivisionByZeroLatchesTheAlarmAndOtherTypesHold) {
  Tc6Bench b;
  b.configure(1);
  const double k1 = b.get("MAP.K1.A_NAME");
  // No S span: the percent points are not numbers; they read 0 and the
  // block's alarm latches until the next start.
  b.set("IFACE_IN_RATIO.ENA_ONL_ADJ.IN", 1);
  b.set("IFACE_IN_RATIO.CONFIG_A.IN_7", 0);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("MAP_CONV.K_EXTRACT.ALM"), 1);
  for (int k = 1; k <= 15; ++k)
    EXPECT_TRUE(std::isfinite(b.get("MAP_CONV.K_EXTRACT.A_OUT_" + std::to_string(k)))) << k;
  b.set("IFACE_IN_RATIO.CONFIG_A.IN_7", 20000);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("MAP_CONV.K_EXTRACT.ALM"), 1);
  EXPECT_NEAR(b.get("MAP.K1.A_NAME"), k1, 1e-6);
  // A turbine type outside 1 ... 3 leaves the coefficients and S0 as they were.
  b.configure(0);
  EXPECT_NEAR(b.get("MAP.K1.A_NAME"), k1, 1e-6);
  EXPECT_NEAR(b.get("MAP_CONV.S0_MUX.A_MUX_N_1"), -33.062, 1e-3);
}

TEST(Tc6SteamMap, S0IsSampledOnlyOffRatioAndHeldToTheMap) {
  Tc6Bench b;
  b.configure(1);
  b.all_groups_ran();
  ASSERT_TRUE(b.go_on_ratio());
  leave_configuration(b);
  EXPECT_EQ(b.get("MAP_CONV.S0.TUNE"), 0);  // on ratio: no sample

  // Off ratio: an S0 entered above |S0_CALC| is pulled down to it.
  b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 0);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_ms(200);
  ASSERT_EQ(b.get("IFACE_OUT_RATIO.OFF_RATIO.B_NAME"), 1);
  b.write("MAP_CONV.S0.TUNE", 9000);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_NEAR(b.get("MAP_CONV.S0.TUNE"), 6612.4, 0.05);
  EXPECT_EQ(b.get("MAP_CONV.S0.LIMITED"), 1);
  leave_configuration(b);
  EXPECT_NEAR(b.get("MAP_CONV.S0.TUNE"), -6612.4, 0.05);
}

TEST(Tc6KValues, ClampsSamplingRulesAndNonFiniteSamples) {
  Tc6Bench b;
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.K4_SEL.A_NAME"), 355);  // the block clamp waits for every group
  b.all_groups_ran();
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.K4_SEL.A_NAME"), 100);
  EXPECT_EQ(b.get("K_VALS.K4_ADJ.LIMITED"), 1);

  // An operator's trim stays until the next sample; an update request while
  // on ratio control (no on-line adjustment) takes none.
  b.configure(1);
  ASSERT_TRUE(b.go_on_ratio());
  b.write("K_VALS.K2_ADJ.TUNE", 5);
  b.set("IFACE_IN_RATIO.UPDATE_MAP.IN", 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.K2_SEL.A_NAME"), 5);
  // With on-line adjustment allowed the request samples in any state.
  b.set("IFACE_IN_RATIO.UPDATE_MAP.IN", 0);
  b.set("IFACE_IN_RATIO.ENA_ONL_ADJ.IN", 1);
  b.run_passes(RateGroup::R160, 1);
  b.set("IFACE_IN_RATIO.UPDATE_MAP.IN", 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_NEAR(b.get("IFACE_OUT_RATIO.K2_SEL.A_NAME"), b.get("MAP.K2.A_NAME"), 1e-6);
}

TEST(Tc6KValues, NonFiniteCoefficientLeavesTheTunable) {
  Tc6Bench b(sheets_named({"K_VALS"}));
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    b.set("MAP.K1.A_NAME", v);
    b.set("IFACE_IN_RATIO.UPDATE_MAP.B_NAME", 1);
    b.run_passes(RateGroup::R160, 1);
    EXPECT_EQ(b.get("K_VALS.K1_ADJ.TUNE"), 55);
    b.set("IFACE_IN_RATIO.UPDATE_MAP.B_NAME", 0);
    b.run_passes(RateGroup::R160, 1);
  }
  b.set("MAP.K1.A_NAME", 150);  // above the tunable's maximum
  b.set("IFACE_IN_RATIO.UPDATE_MAP.B_NAME", 1);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("K_VALS.K1_ADJ.TUNE"), 100);
}

TEST(Tc6KValues, LpDemandForThePresentHpDemand) {
  Tc6Bench b(sheets_named({"K_VALS"}));
  // K1 ... K6 = 0.5, 0.2, 10, 1.5, -0.4, 5; P = 30; H = 60: S = (60 - 6 - 10) / 0.5 = 88,
  // LP = 1.5 * 88 - 0.4 * 30 + 5 = 125.
  const double k[] = {0.5, 0.2, 10, 1.5, -0.4, 5};
  for (int n = 1; n <= 6; ++n) b.set("K_VALS.K" + std::to_string(n) + "_ADJ.TUNE", k[n - 1]);
  b.set("IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", 30);
  b.set("HP_DRIVER.HP_LSS.LSS_BUS", 60);
  b.run_ms(400);
  EXPECT_NEAR(b.get("K_VALS.LP_EA_0.CALCULATE"), 125, 1e-4);
  b.set("K_VALS.K1_ADJ.TUNE", 0);  // no S meets the HP demand
  b.run_ms(400);
  EXPECT_EQ(b.get("K_VALS.LP_EA_0.CALCULATE"), 0);
  EXPECT_EQ(b.get("K_VALS.LP_EA_0.ALM"), 0);
}

// The configuration check's call of map_check, on the coefficients in use.
void declare_MODE_D_CALCS(AppDecl& app) {
  SheetDecl& ub = app.sheet("CNFG_CHECK_MAP").instance("MODE_D_CALCS");
  auto& fn = declare_custom_fn<6, 0, 0, 30, 1, 1>(ub);
  for (int n = 1; n <= 5; ++n)
    ub.wire(fn.A_IN[static_cast<std::size_t>(n - 1)], "IFACE_OUT_RATIO.K" + std::to_string(n) + "_SEL.A_NAME");
  ub.wire(fn.A_IN[5], "K_VALS.K6_ADJ.TUNE");
  ub.run(fn, 46, 100);
}

TEST(Tc6MapCheck, ModeCoefficientsOfTheCoefficientsInUse) {
  std::vector<SheetFn> sheets = tc6_sheets();
  sheets.push_back(declare_MODE_D_CALCS);
  Tc6Bench b(sheets);
  b.all_groups_ran();
  b.run_passes(RateGroup::R160, 2);
  auto d = [&b](int mode, int n) {
    return b.get("CNFG_CHECK_MAP.MODE_D_CALCS._C_FUNC.A_OUT_" + std::to_string(6 * (mode - 1) + n));
  };
  // 55, 0.77, 15, 355 held at 100, -0.77, -7.
  EXPECT_FLOAT_EQ(d(1, 4), 155);
  EXPECT_FLOAT_EQ(d(1, 5), -1);
  EXPECT_FLOAT_EQ(d(1, 6), -7 - 15 * -0.77f / 0.77f);
  EXPECT_FLOAT_EQ(d(2, 4), 100.0 / 55);
  EXPECT_NEAR(d(4, 2), 0.77 + 55 * 0.77 / 100, 1e-5);
  const double mode5[] = {1, 0, 0, 0, 1, 0};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(d(5, n), mode5[n - 1]) << n;
  EXPECT_EQ(b.get("CNFG_CHECK_MAP.MODE_D_CALCS._C_FUNC.B_OUT_1"), 1);

  // K5 = 0 is legal for the tunable: the modes that divide by it give
  // infinities, and nothing else happens.
  b.write("K_VALS.K5_ADJ.TUNE", 0);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_TRUE(std::isinf(d(3, 2)));
  EXPECT_EQ(d(1, 5), 0);
}

}  // namespace
