// The steam-map display points against the worked point sets: an
// extraction-only turbine, the same map with admission clipped at the HP
// minimum lift, a corner inside the box, a map without a polygon, and the
// display settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/application/ratio/ratio.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;
const std::string P = "MAP.MAP_DISPLAY_POINTS.";

struct Tc14Points : ::testing::Test {
  Tc14Bench b{Tc14Bench::display_sheets()};
  void map(const double (&k)[6], int type, double lift = 0, double e0 = 0) {
    for (int n = 0; n < 6; ++n) b.set("IFACE_OUT_RATIO.K" + std::to_string(n + 1) + "_SEL.A_NAME", k[n]);
    b.set("IFACE_IN_RATIO.TURBINE_TYPE.I_NAME", type);
    b.set("IFACE_IN_RATIO.HP_MIN_LIFT.A_NAME", lift);
    b.set("K_VALS.EA_0_ADJ.SAMP_TUNE", e0);
    b.run_passes(R160);
  }
  // Point `p` (A ... H, or a zero-flow end) is (s, h), on the instance and
  // on the ratio interface sheet.
  void point(const std::string& p, double s, double h, double tol = 0.01) {
    EXPECT_NEAR(b.get(P + "S" + p + "_.A_NAME"), s, tol) << p;
    EXPECT_NEAR(b.get(P + "H" + p + "_.A_NAME"), h, tol) << p;
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.S" + p + ".A_NAME"), b.get(P + "S" + p + "_.A_NAME")) << p;
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.H" + p + ".A_NAME"), b.get(P + "H" + p + "_.A_NAME")) << p;
  }
};

constexpr double kMap[6] = {0.4093, 0.6389, 0, 1.473, -0.3667, -20};

TEST_F(Tc14Points, ExtractionOnlyTurbine) {
  map(kMap, 1);
  point("A", 81.47, 33.34);
  point("B", 38.47, 79.64);
  for (const char* p : {"C", "G", "H"}) point(p, 13.58, 5.56);
  point("D", 100, 88.50);
  point("E", 88.22, 100);
  point("F", 100, 100);
  EXPECT_EQ(b.get("MAP.MAP_DISPLAY_POINTS.NOR.NOR"), 0);  // the corner lies outside the box
  point("_EA_0_PT1", 0, 0, 0);
  point("_EA_0_PT2", 0, 0, 0);
  EXPECT_EQ(b.get(P + "DISP_EA_0_.B_NAME"), 0);
}

TEST_F(Tc14Points, AdmissionClippedAtTheMinimumLift) {
  map(kMap, 3, 10, 50);
  point("A", 81.47, 33.34);
  point("B", 38.47, 79.64);
  point("C", 15.07, 10);
  point("G", 15.07, 10);
  point("H", 24.43, 10);
  point("D", 100, 88.50);
  point("E", 88.22, 100);
  point("F", 100, 100);
  EXPECT_EQ(b.get(P + "DISP_EA_0_.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.DISP_EA_0.B_NAME"), 1);
  point("_EA_0_PT1", 26.03, 42.60);  // on CB
  point("_EA_0_PT2", 166.27, 100);   // beyond S = 100
  EXPECT_EQ(b.get(P + "PT2_EA0_INT_ADM0.A_COMPARE"), 1);
  EXPECT_EQ(b.get(P + "PT2_EA0_INT_HP.A_COMPARE"), 0);

  // A lift above HPA moves A onto AG.
  map(kMap, 3, 40, 50);
  point("A", 83.70, 40);
  point("H", 83.70, 40);
  point("C", 25.15, 40);
  point("G", 25.15, 40);

  // An admission-only turbine: no zero-flow line, the lift still clips.
  map(kMap, 2, 10, 50);
  point("_EA_0_PT1", 0, 0, 0);
  point("_EA_0_PT2", 0, 0, 0);
  point("G", 15.07, 10);
  point("H", 24.43, 10);

  // Treated as extraction-only, the same turbine is not clipped.
  b.set(P + "EXTR_SYSTEM.IN_2", 2);
  map(kMap, 2, 10, 50);
  for (const char* p : {"C", "G", "H"}) point(p, 13.58, 5.56);
}

TEST_F(Tc14Points, CornerInsideTheBox) {
  map({0.4, 0.4, 0, 2, -0.5, -20}, 1);
  point("A", 60, 24);
  point("B", 35, 54);
  for (const char* p : {"C", "G", "H"}) point(p, 10, 4);
  for (const char* p : {"D", "E", "F"}) point(p, 85, 74);
}

TEST_F(Tc14Points, MapWithoutPolygonStaysFinite) {
  map({0.4093, 0.6389, 0, 0, -0.3667, -20}, 3, 10, 50);
  for (const char* s : {"SA", "SB", "SC"}) EXPECT_EQ(b.get(P + "CALC_" + std::string(s) + ".CALCULATE"), 0) << s;
  EXPECT_EQ(b.get(P + "CALC_CA_BG_SLOPE.CALCULATE"), 0);
  EXPECT_EQ(b.get(P + "CALC_CB_AG_SLOPE.CALCULATE"), 0);
  for (const char* p : {"A", "B", "C", "D", "E", "F", "G", "H", "_EA_0_PT1", "_EA_0_PT2"}) {
    EXPECT_TRUE(std::isfinite(b.get(P + "S" + std::string(p) + "_.A_NAME"))) << p;
    EXPECT_TRUE(std::isfinite(b.get(P + "H" + std::string(p) + "_.A_NAME"))) << p;
  }
  EXPECT_EQ(b.get(P + "CALC_SF.ALM"), 0);
}

TEST_F(Tc14Points, MinimumLoadLineAndSettings) {
  b.set("MAP.HP_0_NORM_MLT.MULTIPLY", 12.5);
  b.set("MAP.HP_100_NORM_MLT.MULTIPLY", 87.5);
  b.run_passes(R160);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.MIN_LOAD_0.A_NAME"), 12.5);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.MIN_LOAD_100.A_NAME"), 87.5);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.MIN_LOAD_AT_0.A_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.MIN_LOAD_AT_100.A_NAME"), 100);
  EXPECT_EQ(b.get(P + "MIN_FLOW_HP100.A_NAME"), 87.5);
  // Initial settings after one pass.
  EXPECT_EQ(b.get(P + "DIPS_MIN_LOAD_.B_NAME"), 1);
  EXPECT_EQ(b.get(P + "POWER_MAX.A_NAME"), 100);
  EXPECT_EQ(b.get(P + "P_MAX_.A_NAME"), 100);
  EXPECT_EQ(b.get(P + "S_MAX_.A_NAME"), 100);
  for (const char* t : {"DIPS_HP_RAMP_.B_NAME", "HP_RAMP.A_NAME", "H_HP_RAMP_PT1_.A_NAME", "POWER_MIN.A_NAME",
                        "S_LP_RAMP_PT2_.A_NAME", "S_S_MAX_PT2_.A_NAME"})
    EXPECT_EQ(b.get(P + t), 0) << t;
  // Written values, at their limits, reach the outputs unclamped in the next pass.
  b.set(P + "H_HP_RAMP_PT1_.IN", -1000);
  b.set(P + "POWER_MAX.IN", 1e8);
  b.set(P + "DIPS_MIN_LOAD_.IN", 0);
  EXPECT_EQ(b.get(P + "POWER_MAX.A_NAME"), 100);  // not before the pass
  b.run_passes(R160);
  EXPECT_EQ(b.get(P + "H_HP_RAMP_PT1_.A_NAME"), -1000);
  EXPECT_EQ(b.get(P + "POWER_MAX.A_NAME"), 1e8);
  EXPECT_EQ(b.get(P + "DIPS_MIN_LOAD_.B_NAME"), 0);
}

}  // namespace
