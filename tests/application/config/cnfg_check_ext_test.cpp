// The steam-map checks on the configuration bench, with the map points, the
// turbine type and the coefficients in use driven as the ratio sheets would
// publish them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "application/ratio/steam_map_fns.h"
#include "blocks/custom_fn.h"
#include "tests/application/config/config.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

// These cases drive the coefficients themselves: the bench's map_check is the
// library's stand-in, which leaves them as written (installed before the bench
// declares its instance, the real body put back afterwards).
struct StandInMapCheck {
  StandInMapCheck() { custom_fn_install("map_check", custom_fn_stand_in, custom_fn_empty_hook); }
  ~StandInMapCheck() { custom_fn_install("map_check", steam_map::map_check, steam_map::map_check_hook); }
};

struct Cfg4Map : ::testing::Test {
  StandInMapCheck stand_in;
  Cfg4Bench b;
  // The default map of an extraction turbine with the default coefficients,
  // outside configuration mode.
  void SetUp() override {
    b.power_up();
    const std::pair<const char*, double> values[] = {
        {"IFACE_IN_RATIO.SA.A_NAME", 15062}, {"IFACE_IN_RATIO.HA.A_NAME", 36000},
        {"IFACE_IN_RATIO.SB.A_NAME", 3623},  {"IFACE_IN_RATIO.HB.A_NAME", 86000},
        {"IFACE_IN_RATIO.SC.A_NAME", -3000}, {"IFACE_IN_RATIO.HC.A_NAME", 6000},
        {"IFACE_IN_RATIO.S_MAX.A_NAME", 20000}, {"IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME", 108000},
        {"IFACE_IN_RATIO.P_MAX.A_NAME", 79999.99}, {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 1},
        {"IFACE_OUT_RATIO.K1_SEL.A_NAME", 55}, {"IFACE_OUT_RATIO.K2_SEL.A_NAME", 0.77},
        {"IFACE_OUT_RATIO.K4_SEL.A_NAME", 355}, {"IFACE_OUT_RATIO.K5_SEL.A_NAME", -0.77},
    };
    for (const auto& [name, value] : values) b.set(name, value);
    b.run_ms(3000);
  }
  double get(const std::string& pin) const { return b.get(pin); }
  void set(const std::string& pin, double v) { b.set(pin, v); }
};

TEST_F(Cfg4Map, DefaultMapPassesAndAnErrorShowsOnePassLate) {
  EXPECT_EQ(get("CNFG_CHECK_EXT.ERROR.OR"), 0);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"), 0);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE0_ERROR.OR"), 0);

  // Point C above B: the error in the pass that finds it, the entry in the next.
  set("IFACE_IN_RATIO.HC.A_NAME", 90000);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.ERROR.OR"), 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"), 0);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"), 1);
  // No steam map used, switched off, or a single valve: no entry.
  for (const char* off : {"K_VALS.NO_MAP_USED.B_NAME", "CNFG_CHECK_EXT.NO_MAP.IN_2",
                          "IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME"}) {
    SCOPED_TRACE(off);
    set(off, 1);
    b.run_passes(R160, 1);
    EXPECT_EQ(get("CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"), 0);
    set(off, 0);
  }
  // Corrected: the entry clears one pass after the error.
  set("IFACE_IN_RATIO.HC.A_NAME", 6000);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.ERROR.OR"), 0);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"), 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAP_ENTRY_ERR.B_SW"), 0);
  // A coefficient of the standard mode with the wrong sign.
  set("IFACE_OUT_RATIO.K5_SEL.A_NAME", 0);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE0_ERROR.OR"), 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.ERROR.OR"), 1);
}

// A span of 0 divides to +-1e34 by the dividend's sign, and the checks still
// decide.
TEST_F(Cfg4Map, ZeroSpansGiveSignedLimitsAndStillDecide) {
  set("IFACE_IN_RATIO.HP_MAX_FLOW.A_NAME", 6000);  // equal to HC
  b.run_passes(R160, 2);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAX_HP_FLW.SUBTRACT"), 0);
  EXPECT_EQ(get("CNFG_CHECK_EXT.HP_A.DIVIDE"), 1e34f);
  EXPECT_EQ(get("CNFG_CHECK_EXT.HP_B.DIVIDE"), 1e34f);
  EXPECT_EQ(get("CNFG_CHECK_EXT.HPA_LT_HPD.A_COMPARE"), 0);
  EXPECT_TRUE(std::isfinite(get("CNFG_CHECK_EXT.S_D.A_SW")));
  set("IFACE_IN_RATIO.HA.A_NAME", 5000);  // below C: a negative dividend
  b.run_passes(R160, 2);
  EXPECT_EQ(get("CNFG_CHECK_EXT.HP_A.DIVIDE"), -1e34f);
  EXPECT_EQ(get("CNFG_CHECK_EXT.HPA_LT_HPD.A_COMPARE"), 1);
  EXPECT_EQ(get("CNFG_CHECK_EXT.ERROR.OR"), 1);  // C above A
  // S span 0 on an admission-only turbine: S_C divides 0 by 0.
  set("IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 0);
  set("IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME", 1);
  set("IFACE_IN_RATIO.S_MAX.A_NAME", 3623);  // equal to SB
  b.run_passes(R160, 2);
  EXPECT_EQ(get("CNFG_CHECK_EXT.MAX_PWR.SUBTRACT"), 0);
  EXPECT_EQ(get("CNFG_CHECK_EXT.S_C.DIVIDE"), -1e34f);  // SC - SB < 0
  EXPECT_EQ(get("CNFG_CHECK_EXT.SB_X.A_SW"), 0.001f);
  EXPECT_EQ(get("CNFG_CHECK_EXT.EXT_ERR.B_SW"), 0) << "forced 0 on an admission-only turbine";
}

// Point C's signs with hysteresis 0.1: between the levels the flags hold.
TEST_F(Cfg4Map, PointCSignsHoldBetweenTheirLevels) {
  const struct {
    double hc, sc;
    int hc_lt_0, sc_gt_0, inv;
  } steps[] = {
      {6000, -3000, 0, 0, 0}, {-0.05, 0.05, 0, 0, 0}, {-0.1, 0.1, 1, 1, 1},
      {-0.05, 0.05, 1, 1, 1}, {0, 0, 1, 1, 1},       {0.01, -0.01, 0, 0, 0},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.hc);
    set("IFACE_IN_RATIO.HC.A_NAME", st.hc);
    set("IFACE_IN_RATIO.SC.A_NAME", st.sc);
    b.run_passes(R160, 1);
    EXPECT_EQ(get("CNFG_CHECK_EXT.HPC_LT_0.A_COMPARE"), st.hc_lt_0);
    EXPECT_EQ(get("CNFG_CHECK_EXT.SC_GT_0.A_COMPARE"), st.sc_gt_0);
    EXPECT_EQ(get("CNFG_CHECK_EXT.INV_PT_C.AND"), st.inv);
  }
}

// An alternate mode with wrong signs: only the online alarm outside
// configuration mode, entry 59 in it; with alternate modes off nothing.
TEST_F(Cfg4Map, AlternateModeErrorIsAnEntryOnlyInConfigurationMode) {
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_MAP_OK.NOT"), 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.ALT_MODE_ERR.LIST_1"), 0);
  // Inlet pressure controller in use; map_check's stand-in leaves every
  // coefficient 0, so mode 1's D2 <= 0 is wrong.
  set("CNFG_INLET.CONFIG_B.IN_1", 1);
  b.enter_config();
  b.run_passes(R160, 2);
  b.leave_config();
  b.run_ms(CfgBench::kModeTailMs + 400);
  set("AI_MUX.INLET_PRESS_USED.B_NAME", 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_ERROR.OR"), 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_ERROR_AND.AND"), 0) << "alternate modes off";
  set("IFACE_IN_RATIO.USE_ALT_MODES.B_NAME", 1);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_MAP_OK.NOT"), 0);
  EXPECT_EQ(get("CNFG_CHECK_MAP.ONLINE_MAP_ERR.AND"), 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.ALT_MODE_ERR.LIST_1"), 0);
  b.enter_config();
  b.run_passes(R160, 2);
  EXPECT_EQ(get("CNFG_CHECK_MAP.ALT_MODE_ERR.LIST_1"), 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.ONLINE_MAP_ERR.AND"), 0);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE_D_CALCS._C_FUNC.B_OUT_1"), 1) << "the stand-in ran";
}

// Coefficients from map_check with K5 = 0 may be infinite or not a number: an
// infinite one compares by its sign, one that is not a number leaves its
// compare as it was.
TEST_F(Cfg4Map, NonFiniteCoefficientsCompareBySignOrHold) {
  const std::string d2 = "CNFG_CHECK_MAP.MODE_D_CALCS.MODE1_D2";
  const float inf = std::numeric_limits<float>::infinity();
  b.poke(d2, inf);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_D2.A_COMPARE"), 0);
  b.poke(d2, -inf);
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_D2.A_COMPARE"), 1);
  b.poke(d2, std::nan(""));
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_D2.A_COMPARE"), 1);
  b.poke(d2, inf);
  b.run_passes(R160, 1);
  b.poke(d2, std::nan(""));
  b.run_passes(R160, 1);
  EXPECT_EQ(get("CNFG_CHECK_MAP.MODE1_D2.A_COMPARE"), 0);
}

}  // namespace
