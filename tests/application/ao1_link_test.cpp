// The board analog outputs in the link: the exact stubs they leave, the
// channels' interface pins, settings with their service names, and the order
// of their pieces in the task functions they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "tests/application/ao1_bench.h"

namespace {

// With the sheets built that CNFG_AO reads (MASTER, CALMODE), what is left is
// the function list and the wizard switch.
TEST(AoLink, StubsLeftBySheetsNotBuiltYet) {
  const LinkReport r =
      link_application(declare_sheets(sheets_named({"CALMODE", "CNFG_AO", "MASTER"})), {.allow_stubs = true});
  ASSERT_TRUE(r.ok());
  std::set<std::string> stubs;
  for (const StubCell& s : r.stubs)
    for (const std::string& reader : s.readers)
      if (reader.rfind("CNFG_AO.", 0) == 0 || reader.rfind("_ub", 0) == 0) stubs.insert(s.source);
  std::set<std::string> expected = {"CNFG_WIZ.WIZARD.B_NAME"};
  for (int n = 1; n <= 55; ++n) expected.insert("AO_MUX.SEL_OUTS.LIST_" + std::to_string(n));
  EXPECT_EQ(stubs, expected);
}

TEST(AoLink, TwentyInterfacePinsPerBoardChannel) {
  const auto app = declare_sheets(sheets_named({"CNFG_AO"}));
  int instances = 0;
  for (const auto& c : app->categories()) {
    if (!c->is_instance()) continue;
    ++instances;
    std::set<std::string> pins;
    for (const auto& a : c->aliases()) pins.insert(a.pin);
    EXPECT_EQ(pins, (std::set<std::string>{"ENBL_RDBK_FLT_C", "ENG_UNITS_C", "ENG_UNITS_OUT", "FORCE_ACTIVE_OUT",
                                           "FORCE_DIS_IN", "FORCE_EN_IN", "FUNCT_C", "FUNCT_INT_OUT",
                                           "FUNCT_STRG_OUT", "MA_SIGNAL_OUT", "RANGE_HIGH_OUT", "RANGE_HI_C",
                                           "RANGE_LOW_OUT", "RANGE_LO_C", "RDBK_FLT_OUT", "TAG_C", "TAG_OUT",
                                           "VALUE_OUT", "CHN_DISABLE_OUT", "CHN_ENABLE_OUT"}))
        << c->path();
  }
  EXPECT_EQ(instances, 6);
  // The interface names reach the inner pins.
  AoBench b;
  b.pass(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_AO.AO_02.RANGE_HIGH_OUT"), 100);
  EXPECT_EQ(b.text("CNFG_AO.AO_02.TAG_OUT"), "AO 02");
  EXPECT_EQ(b.get("CNFG_AO.AO_02.FUNCT_C"), 1);
}

// Initial values of the settings as a start gives them.
TEST(AoLink, SettingsStartAtTheirInitialValues) {
  AoBench b;
  const std::map<std::string, double> initial = {
      {"CNFG_AO.AO_01.FUNCT.IN", 1},           {"CNFG_AO.AO_01.RANGE_HI.IN", 100},
      {"CNFG_AO.AO_01.RANGE_LO.IN", 0},        {"CNFG_AO.AO_01.CHAN_HI.IN", 25},
      {"CNFG_AO.AO_01.CHAN_LO.IN", 0},         {"CNFG_AO.AO_01.ENBL_RDBK_FLT.IN", 1},
      {"CNFG_AO.AO_06.FUNCTION.TUNE", 1},      {"CNFG_AO.AO_06.MAX.TUNE", 100},
      {"CNFG_AO.AO_06.MIN.TUNE", 0},           {"CNFG_AO.AO_06.ENTR_SETPT.TUNE", 4},
      {"CNFG_AO.AO_06.ENTR_SETPT.ENBL_ENTER", 1}, {"CNFG_AO.AO_06.FRC_LWR.ACT_Q", 2},
      {"CNFG_AO.AO_06.GOTO_VAL_SAMP.DLY_TIME", 0.32f}, {"CNFG_AO.AO_06.RST_FRC.DLY_TIME", 0.5},
      {"CNFG_AO.AO_03_VANTA.MIN_CUR", 2},      {"CNFG_AO.AO_03_VANTA.MAX_CUR", 22},
      {"CNFG_AO.AO_03_VANTA.SD", 0},
  };
  for (const auto& [name, value] : initial) EXPECT_FLOAT_EQ(b.get(name), static_cast<float>(value)) << name;
  EXPECT_EQ(b.text("CNFG_AO.AO_05.TAG.IN"), "AO 05");
  EXPECT_EQ(b.text("CNFG_AO.AO_05.ENG_UNITS.IN"), "Eng Units");
}

// Each task function's pieces of CNFG_AO, in the order of the pass.
TEST(AoLink, PiecesRunInTheirOrder) {
  AoBench b;
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    listed[task].push_back(what);
  }
  const auto head = [](int n) {
    const std::string c = "CNFG_AO.AO_0" + std::to_string(n) + ".";
    return std::vector<std::string>{c + "SEL", c + "OUTPUT", c + "CHAN"};
  };
  const auto tail = [](int n, bool copies) {
    const std::string o = "CNFG_AO.AO_0" + std::to_string(n);
    std::vector<std::string> v = {o + ".FORCE", o + ".MA_SIGNAL", o + "_VANTA"};
    if (copies) v.insert(v.end(), {o + "_MA", o + "_RDBK"});
    v.insert(v.end(), {o + ".CHN_RDBK_FLT", o + ".RDBK_FLT_ENBL", o + ".DBK_FLT", o + "_RDBK_FLT"});
    if (copies) v.push_back(o + "_SRC_FLT");
    return v;
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  EXPECT_EQ(listed["_R10_TASK_17"], head(1));
  EXPECT_EQ(listed["_R10_TASK_18"], tail(1, false));
  EXPECT_EQ(listed["_R10_TASK_24"],
            join({{"CNFG_AO.AO_01_MA", "CNFG_AO.AO_01_RDBK", "CNFG_AO.AO_01_SRC_FLT"}, head(2), tail(2, true), head(3),
                  tail(3, true), head(4)}));
  EXPECT_EQ(listed["_R10_TASK_25"], join({tail(4, true), head(5), tail(5, true), head(6), tail(6, true)}));
  EXPECT_EQ(listed["_R160_TASK_2"], (std::vector<std::string>{"CNFG_AO.AO_01.FUNCTION", "CNFG_AO.AO_01.FUNCT_INT"}));
  // Output 1's half: up to FRC_ENBL in _R160_TASK_159, the rest first in _R160_TASK_160.
  const std::vector<std::string>& t159 = listed["_R160_TASK_159"];
  ASSERT_FALSE(t159.empty());
  EXPECT_EQ(t159.front(), "CNFG_AO.AO_01.CHAN_HI");
  EXPECT_EQ(t159.back(), "CNFG_AO.AO_01.FRC_DIS");
  const std::vector<std::string>& t160 = listed["_R160_TASK_160"];
  ASSERT_FALSE(t160.empty());
  EXPECT_EQ(t160.front(), "CNFG_AO.AO_01.FRC_ENBL");
  EXPECT_EQ(std::count(t160.begin(), t160.end(), "CNFG_AO.AO_01.WIZ_FUNCT"), 1);
  EXPECT_EQ(t160.back(), "CNFG_AO.AO_02.ENTR_SETPT");
  EXPECT_EQ(listed["_R160_TASK_165"].back(), "CNFG_AO.AO_06.WIZ_FUNCT");
  for (const std::string& w : b.bench().report().warnings)
    if (w.find("missing") == std::string::npos) ADD_FAILURE() << w;
}

}  // namespace

namespace {

// The readback fault of analog output 1 counts as an HP2 actuator fault only
// while that output drives the HP2 valve; it is written in the 10 ms pass.
TEST(AoLink, OutputOneReadbackFaultIsAnHp2FaultOnlyWhileItDrivesHp2) {
  AppBench b(sheets_named({"ACT_MUX"}));
  b.start();
  struct Case {
    int fault, drives_hp2, expected;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 1}}) {
    b.set("CNFG_AO.AO_01.DBK_FLT.B_NAME", c.fault);
    b.set("CNFG_DRIVER.USE_AO1_HP2.AND", c.drives_hp2);
    b.run_passes(RateGroup::R10);
    EXPECT_EQ(b.get("ACT_MUX.HP2_AO_01_FLT.AND"), c.expected) << c.fault << c.drives_hp2;
  }
}

}  // namespace
