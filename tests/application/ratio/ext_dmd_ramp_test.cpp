// The manual extraction/admission demand and the HP and LP valve limiters in
// the whole application: the stubs they still read, the task functions and
// order of the pieces whose place is given, and their settings with the
// initial values and limits of the sheets.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"

namespace {

struct Tc7Whole : ::testing::Test {
  LinkReport report;
  // "SHEET.BLOCK" -> (task function, index in it).
  std::map<std::string, std::pair<std::string, int>> place;
  void SetUp() override {
    report = test_support::link_whole_application();
    std::istringstream in(link_listing_pass_order());
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      std::string task, index, what;
      std::getline(f, task, '\t');
      std::getline(f, index, '\t');
      std::getline(f, what, '\t');
      if (!index.empty() && std::isdigit(static_cast<unsigned char>(index[0])))
        place[what] = {task, std::stoi(index)};
    }
  }
  std::string task(const std::string& step) { return place.count(step) ? place[step].first : "(none)"; }
  // True when `a` runs before `b` in the same task function.
  bool before(const std::string& a, const std::string& b) {
    return task(a) == task(b) && place[a].second < place[b].second;
  }
};

TEST_F(Tc7Whole, GivenPiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const std::pair<const char*, const char*> given[] = {
      {"EXT_DMD_ACTIVE.USE_DMD", "_R10_TASK_9"},
      {"IFACE_OUT_EXT_DMD.DMD_IN_CONTROL", "_R10_TASK_9"},
      {"EXT_DMD_RAMP.DEMAND", "_R10_TASK_9"},
      {"IFACE_OUT_EXT_DMD.DMD_EN_CTL", "_R10_TASK_8"},
      {"EXT_DMD_ENBL.ACTIVE_HOLD", "_R10_TASK_28"},
      {"IFACE_IN_EXT_DMD.EXT_ACTIVE", "_R10_TASK_28"},
      {"EXT_DMD_ENBL.PV_FLT", "_R20_TASK_12"},
      {"EXT_DMD_ACTIVE.ENTER_FULL", "_R160_TASK_75"},
      {"EXT_DMD_ACTIVE.FULL_DECUP_ON_MSG", "_R160_TASK_75"},
      {"IFACE_OUT_EXT_DMD.F_DECUP_MODE", "_R160_TASK_76"},
      {"LPLM.ENBL_RATIO_NOT", "_R80_TASK_43"},
      {"LPLM.EXT_ADM_PV_FLT_NOT", "_R20_TASK_17"},
      {"HP_LIMTER.H_SER_DIS", "_R80_TASK_26"},
      {"HP_LIMTER.LIMITED", "_R80_TASK_26"},
      {"HP_LIMTER.HP_RAMP", "_R80_TASK_24"},
      {"LP_LIMTER.LP_RAMP", "_R80_TASK_28"},
      {"LP_LIMTER.LP_SNAP_POS_LIM", "_R10_TASK_33"},
      {"HPLM.A00_STEP", "_R160_TASK_105"},
      {"LPLM.A00_STEP", "_R160_TASK_106"},
      {"HP_LIMTER.RAMP_LAG", "_R40_TASK_20"},
      {"LP_LIMTER.RAMP_LAG", "_R40_TASK_20"},
  };
  for (const auto& [step, t] : given) EXPECT_EQ(task(step), t) << step;
  // Around the extraction/admission PID: the flags and tracking conditions
  // before it, the tracking value and the ramp after its output, so the
  // demand follows the PID in the same pass.
  EXPECT_TRUE(before("EXT_DMD_ACTIVE.USE_DMD", "EXT_CTRL.EXT_PID"));
  EXPECT_TRUE(before("EXT_DMD_RAMP.RMP_TRACK_OR", "EXT_CTRL.EXT_PID"));
  EXPECT_TRUE(before("EXT_CTRL.EXT_MINLIM", "EXT_DMD_RAMP.TRK_VALUE"));
  EXPECT_TRUE(before("IFACE_IN_EXT_DMD.PID_INV", "EXT_DMD_RAMP.DEMAND"));
  EXPECT_TRUE(before("EXT_DMD_RAMP.DEMAND", "IFACE_OUT_EXT_DMD.DMD_SP"));
  // The published mode is the first block of its task function.
  EXPECT_EQ(place["IFACE_OUT_EXT_DMD.F_DECUP_MODE"].second, 1);
  // 80 ms: the return and enabled pulses, then the latch; raise and lower
  // between the reset-source switches and the initialisation.
  EXPECT_TRUE(before("EXT_DMD_ENBL.ENA_EXT_OS", "EXT_DMD_ENBL.OR_DISABLE"));
  EXPECT_TRUE(before("EXT_DMD_ENBL.OR_DISABLE", "EXT_DMD_ENBL.EXT_EN"));
  EXPECT_TRUE(before("EXT_DMD_RAMP.ADM_INI_OFF_RATIO", "EXT_DMD_R_L.AND_LOWER"));
  EXPECT_TRUE(before("EXT_DMD_R_L.EXT_BOTH", "EXT_DMD_RAMP.CLR_RST"));
}

TEST_F(Tc7Whole, SettingsCarryTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  auto pins = test_support::linked_pins();
  const struct {
    const char* pin;
    double init, min, max;
  } tunables[] = {
      {"EXT_DMD_ENBL.ACTIVE_HOLD.NEG_DTIME", 0.16, 0, 0.32},
      {"EXT_DMD_RAMP.DMD_NOT_ACTIVE_Z.DLY_TIME", 0.01, 0, 1},
      {"EXT_DMD_RAMP.INST_RST_DLY.DLY_TIME", 0.5, 0, 5},
      {"EXT_DMD_RAMP.INIT_SP.NC", 0, 0, 100},
      {"EXT_DMD_RAMP.ENTR_RATE.TUNE", 2.5, 0.01, 1000},
      {"EXT_DMD_RAMP.FAST_RATE.IN_1", 3, 0.099, 5},
      {"EXT_DMD_RAMP.FST_RATE.TUNE", 10, 0.01, 5000},
      {"EXT_DMD_RAMP.N_MTCH_RMT.TUNE", 2.5, 0.01, 1000},
      {"HP_LIMTER.ENTR_HP_LIM_SP.TUNE", 0, -1e30, 1e30},
      {"HP_LIMTER.ENTRD_RATE.TUNE", 5, 0.099, 100},
      {"HP_LIMTER.LIMITED.DLY_TIME", 3, 0.1, 10},
      {"HP_LIMTER.RAMP_LAG.LAG_TAU", 0, 0, 10},
      {"LP_LIMTER.ENTR_LP_LIM_SP.TUNE", 0, -1e30, 1e30},
      {"LP_LIMTER.ENTRD_RATE.TUNE", 5, 0.099, 100},
      {"LP_LIMTER.LIMITED.DLY_TIME", 3, 0.1, 10},
      {"LP_LIMTER.LP_RAMP.P_SP_2", 0, 0, 100},
      {"LP_LIMTER.LP_SNAP_POS.IN_2", 2, 0.5, 5},
      {"LP_LIMTER.LP_LIM_NOT_DELAY.DLY_TIME", 0.5, 0.16, 1},
      {"LP_LIMTER.SNAP_OS.DLY_TIME", 0.16, 0.08, 0.4},
      {"LP_LIMTER.SNAP_OS_MAN.DLY_TIME", 0.16, 0.08, 0.4},
      {"LP_LIMTER.RAMP_LAG.LAG_TAU", 0, 0, 10},
      {"LPLM.LOAD_REJECT_DELAY.NC", 0.5, 0, 1},
      {"LPLM.LOAD_REJECT_DELAY.NO", 0, 0, 1},
      {"LPLM.MODE_0_ENABLED.DLY_TIME", 0.5, 0, 1},
  };
  for (const auto& t : tunables) {
    SCOPED_TRACE(t.pin);
    ASSERT_TRUE(pins.count(t.pin));
    const PinDecl* p = pins[t.pin];
    EXPECT_TRUE(p->tunable && p->saved);
    EXPECT_FLOAT_EQ(static_cast<float>(p->init), static_cast<float>(t.init));
    ASSERT_TRUE(p->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(p->extra->min), static_cast<float>(t.min));
    EXPECT_FLOAT_EQ(static_cast<float>(p->extra->max), static_cast<float>(t.max));
  }
  // Saved switches: saved, not tunable.
  const std::pair<const char*, double> constants[] = {
      {"EXT_DMD_ENBL.INHIBITED.RST", 1},       {"EXT_DMD_ACTIVE.PERM.IN_3", 1},
      {"EXT_DMD_ENBL.OR_ENABLE.IN_4", 0},      {"EXT_DMD_ENBL.OR_DISABLE.IN_5", 0},
      {"EXT_DMD_ENBL.OR_DISABLE.IN_13", 0},    {"EXT_DMD_ENBL.RL_DIS.IN_2", 0},
      {"EXT_DMD_ENBL.GO_BACKAUTO.IN_5", 0},    {"EXT_DMD_ACTIVE.ENTER_FULL.IN_2", 0},
      {"EXT_DMD_RAMP.ENTER_SP.IN_2", 0},       {"EXT_DMD_RAMP.PWR_UP_RST_OR.IN_2", 0},
      {"EXT_DMD_R_L.LOWER.IN_3", 0},           {"EXT_DMD_R_L.RAISE.IN_3", 0},
      {"EXT_DMD_R_L.RST_LOW.RST_2", 0},        {"EXT_DMD_R_L.RST_RAISE.RST_2", 0},
      {"HP_LIMTER.CLOSE.IN_2", 0},             {"HP_LIMTER.OPEN.IN_3", 0},
      {"HP_LIMTER.ENTR_HP_LIM_SP.ENBL_ENTER", 1}, {"HPLM.A02_C5.RST_1", 0},
      {"VLMOTEC.BW_22020.IN", 0},              {"LP_LIMTER.LP_RAMP.P_SEL_2", 0},
      {"LP_LIMTER.CLOSE.IN_2", 0},             {"LP_LIMTER.OPEN.IN_3", 0},
      {"LP_LIMTER.ENTR_LP_LIM_SP.ENBL_ENTER", 1}, {"LPLM.A00_C2.RST_2", 0},
      {"LPLM.A01_C3.RST_3", 0},                {"LPLM.A01_C5.RST_4", 0},
      {"LPLM.A02_C4.RST_1", 0},                {"LPLM.A02_C5.RST_1", 0},
      {"LPLM.A02B_C4.RST_2", 0},               {"LPLM.A02B_C5.RST_1", 0},
      {"LPLM.A02B_C4.IN_2", 0},
  };
  for (const auto& [name, value] : constants) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pins.count(name));
    EXPECT_TRUE(pins[name]->saved && !pins[name]->tunable);
    EXPECT_DOUBLE_EQ(pins[name]->init, value);
  }
  // The fully decoupled settings: saved booleans, off at first.
  for (const char* name : {"IFACE_IN_EXT_DMD.ENA_FULL_DECUP.IN", "IFACE_IN_EXT_DMD.USE_FULL_DECUP.IN"}) {
    ASSERT_TRUE(pins.count(name)) << name;
    EXPECT_TRUE(pins[name]->tunable && pins[name]->saved) << name;
    EXPECT_EQ(pins[name]->init, 0) << name;
  }
}

}  // namespace
