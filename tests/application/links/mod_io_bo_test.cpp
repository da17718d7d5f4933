// The legacy function-code lists: the tables' own claims as properties, every
// function number of every kind of channel through the sheets in all three
// numberings, numbers outside the tables, the list selection outside its
// range, relay 1, level-switch relays and the values times 100.
//
// The code-list sheets and the display copies link with the whole
// application; the stubs they leave are exactly pins of sheets not built yet;
// their settings carry their defaults, limits, items and levels; their pieces
// run in their task functions in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "application/links/mod_io_codes.h"
#include "support/link_checks.h"
#include "tests/application/links/links.h"

namespace {

using namespace mod_io;

// Codes given to more than one function, and the codes in [lo, hi] given to none.
std::map<int, int> counts(std::span<const int> t) {
  std::map<int, int> c;
  for (int v : t) ++c[v];
  return c;
}
std::vector<int> repeated(std::span<const int> t) {
  std::vector<int> r;
  for (auto [code, n] : counts(t))
    if (n > 1) r.push_back(code);
  return r;
}
std::vector<int> unused(std::span<const int> t, int lo, int hi) {
  const auto c = counts(t);
  std::vector<int> r;
  for (int v = lo; v <= hi; ++v)
    if (!c.count(v)) r.push_back(v);
  return r;
}

TEST(Links6Tables, SizesAndSampleRows) {
  EXPECT_EQ(kAiVoro92.size(), 50u);
  EXPECT_EQ(kAoVoro92.size(), 55u);
  EXPECT_EQ(kBiVoro92.size(), 100u);
  EXPECT_EQ(kRelayVoro92.size(), 80u);
  EXPECT_EQ(kLevelVoro92.size(), 35u);
  // (table, function, code)
  const struct {
    std::span<const int> t;
    int f, code;
  } rows[] = {
      {kAiVoro92, 1, 13},   {kAiT92e, 1, 11},    {kAiVoro92, 12, 9},    {kAiT92e, 12, 10},   {kAiVoro92, 30, 30},
      {kAiT92e, 30, 5},     {kAiT92e, 29, 30},   {kAiVoro92, 50, 50},   {kAoVoro92, 1, 19},  {kAoT92e, 1, 23},
      {kAoVoro92, 20, 16},  {kAoT92e, 20, 28},   {kAoT92e, 38, 19},     {kAoT92e, 41, 9},    {kAoT92e, 55, 57},
      {kBiVoro92, 1, 51},   {kBiT92e, 1, 38},    {kBiVoro92, 37, 47},   {kBiVoro92, 51, 59}, {kBiT92e, 77, 18},
      {kBiT92e, 78, 80},    {kBiVoro92, 100, 103}, {kRelayVoro92, 16, 35}, {kRelayT92e, 16, 34},
      {kRelayVoro92, 1, 61}, {kRelayT92e, 69, 56}, {kRelayT92e, 80, 102}, {kLevelVoro92, 16, 13},
      {kLevelT92e, 16, 17}, {kLevelVoro92, 1, 121}, {kLevelT92e, 1, 117}, {kLevelT92e, 35, 116},
  };
  for (const auto& r : rows) EXPECT_EQ(r.t[static_cast<std::size_t>(r.f - 1)], r.code) << r.f;
}

// What the lists say of themselves: which codes repeat and which are free.
TEST(Links6Tables, CodesRepeatOrStayFreeAsTheListsSay) {
  EXPECT_EQ(repeated(kBiVoro92), std::vector<int>{});
  EXPECT_EQ(unused(kBiVoro92, 1, 103), (std::vector<int>{42, 43, 46}));
  // The T92E discrete-input list is a bijection of 1 ... 100.
  EXPECT_EQ(repeated(kBiT92e), std::vector<int>{});
  EXPECT_EQ(unused(kBiT92e, 1, 100), std::vector<int>{});
  EXPECT_EQ(*std::max_element(kBiT92e.begin(), kBiT92e.end()), 100);
  // Relay functions 30 and 37 share 59, functions 1 and 32 share 61.
  EXPECT_EQ(repeated(kRelayVoro92), (std::vector<int>{59, 61}));
  EXPECT_EQ(kRelayVoro92[29], 59);
  EXPECT_EQ(kRelayVoro92[36], 59);
  EXPECT_EQ(kRelayVoro92[0], 61);
  EXPECT_EQ(kRelayVoro92[31], 61);
  EXPECT_EQ(unused(kRelayVoro92, 21, 105), (std::vector<int>{50, 51, 53, 54, 55, 56, 57}));
  EXPECT_EQ(repeated(kRelayT92e), std::vector<int>{});
  EXPECT_EQ(unused(kRelayT92e, 21, 102), (std::vector<int>{58, 59}));
  for (auto t : {std::span<const int>(kAiVoro92), std::span<const int>(kAiT92e), std::span<const int>(kAoVoro92),
                 std::span<const int>(kLevelVoro92), std::span<const int>(kLevelT92e)}) {
    EXPECT_EQ(repeated(t), std::vector<int>{});
  }
  EXPECT_EQ(unused(kAiVoro92, 1, 50), std::vector<int>{});
  EXPECT_EQ(unused(kAiT92e, 1, 50), std::vector<int>{});
  EXPECT_EQ(unused(kAoVoro92, 1, 55), std::vector<int>{});
  EXPECT_EQ(repeated(kAoT92e), std::vector<int>{});
  EXPECT_EQ(unused(kAoT92e, 1, 57), (std::vector<int>{16, 17}));
}

// A channel of the sheets: where its function number comes from, the value
// reported to the map and the two legacy tables it uses.
struct Channel {
  const char* function;
  const char* reported;
  std::span<const int> voro92, t92e;
};
const Channel kChannels[] = {
    {"CNFG_AI.AI_01.FORCE_NOT_CONFIG.I_SW", "MOD_IO_AI.AI_01_LIST_SEL.A_MUX_N_1", kAiVoro92, kAiT92e},
    {"CNFG_AI.AI_08.FORCE_NOT_CONFIG.I_SW", "MOD_IO_AI.AI_08_LIST_SEL.A_MUX_N_1", kAiVoro92, kAiT92e},
    {"CNFG_AO.AO_01.FUNCT_INT.I_NAME", "MOD_IO_AO.AO_01_CNFG.A_MUX_N_1", kAoVoro92, kAoT92e},
    {"CNFG_AO.AO_02.FUNCT_INT.I_NAME", "MOD_IO_AO.AO_02_CNFG.A_MUX_N_1", kAoVoro92, kAoT92e},
    // Outputs 3 to 6 report the VORO92 code in the T92E numbering too.
    {"CNFG_AO.AO_03.FUNCT_INT.I_NAME", "MOD_IO_AO.AO_03_CNFG.A_MUX_N_1", kAoVoro92, kAoVoro92},
    {"CNFG_AO.AO_06.FUNCT_INT.I_NAME", "MOD_IO_AO.AO_06_CNFG.A_MUX_N_1", kAoVoro92, kAoVoro92},
    {"CNFG_BI.BI_02.FUNCT_INT_OUT", "MOD_IO_BI.BI_02_CNFG.A_MUX_N_1", kBiVoro92, kBiT92e},
    {"CNFG_BI.BI_15.FUNCT_INT_OUT", "MOD_IO_BI.BI_15_CNFG.A_MUX_N_1", kBiVoro92, kBiT92e},
    {"CNFG_BI.BI_20.FUNCT_INT_OUT", "MOD_IO_BI.BI_20_CNFG.A_MUX_N_1", kBiVoro92, kBiT92e},
    {"CNFG_BO.RELAY_02.FUNCT_INT_OUT", "MOD_IO_BO.RELAY_02_CNFG_ENH_SW.A_MUX_N_1", kRelayVoro92, kRelayT92e},
    {"CNFG_BO.RELAY_05.FUNCT_INT_OUT", "MOD_IO_BO.RELAY_05_CNFG_SW.A_MUX_N_1", kRelayVoro92, kRelayT92e},
    {"CNFG_BO.RELAY_06.FUNCT_INT_OUT", "MOD_IO_BO.RELAY_06_CNFG_ENH_SW.A_MUX_N_1", kRelayVoro92, kRelayT92e},
    {"CNFG_BO.RELAY_08.FUNCT_INT_OUT", "MOD_IO_BO.RELAY_08_SW_SW.A_MUX_N_1", kRelayVoro92, kRelayT92e},
};

// Every function number of the table in every numbering: 1 the number itself,
// 2 the VORO92 code, 3 the T92E code.
TEST(Links6Codes, EveryFunctionNumberInEveryNumbering) {
  for (const Channel& c : kChannels) {
    SCOPED_TRACE(c.reported);
    CodeBench t;
    for (int l = 1; l <= 3; ++l) {
      t.list(l);
      for (int f = 1; f <= static_cast<int>(c.voro92.size()); ++f) {
        t.set(c.function, f);
        t.passes();
        const int want = l == 1 ? f : (l == 2 ? c.voro92 : c.t92e)[static_cast<std::size_t>(f - 1)];
        ASSERT_EQ(t.get(c.reported), want) << "list " << l << " function " << f;
      }
    }
  }
}

// A function number outside the table (0, or one past its end) leaves the
// legacy code as it stood, a fresh bench per case; the own numbering shows it.
TEST(Links6Codes, NumberOutsideTheTableKeepsTheCode) {
  for (const Channel& c : kChannels)
    for (int bad : {0, static_cast<int>(c.voro92.size()) + 1, -1})
      for (int l : {2, 3}) {
        SCOPED_TRACE(std::string(c.reported) + " " + std::to_string(bad) + " list " + std::to_string(l));
        CodeBench t;
        t.list(l);
        t.set(c.function, 2);
        t.passes();
        const double before = t.get(c.reported);
        EXPECT_EQ(before, (l == 2 ? c.voro92 : c.t92e)[1]);
        t.set(c.function, bad);
        t.passes(RateGroup::R160, 2);
        EXPECT_EQ(t.get(c.reported), before);
        t.list(1);
        t.passes();
        EXPECT_EQ(t.get(c.reported), bad);
      }
}

// Before the first valid number every code is 0; an out-of-range number in
// the first pass leaves it 0.
TEST(Links6Codes, OutsideTheTableFromStartStaysZero) {
  CodeBench t;
  t.list(2);
  t.set("CNFG_AI.AI_01.FORCE_NOT_CONFIG.I_SW", 60);
  t.set("CNFG_BI.BI_02.FUNCT_INT_OUT", 0);
  t.passes(RateGroup::R160, 2);
  EXPECT_EQ(t.get("MOD_IO_AI.AI_01_LIST_SEL.A_MUX_N_1"), 0);
  EXPECT_EQ(t.get("MOD_IO_BI.BI_02_CNFG.A_MUX_N_1"), 0);
}

// A selection outside 1 ... 3 (written past the tool's limits, as by a saved
// file) keeps every reported value: here the VORO92 codes.
TEST(Links6Codes, SelectionOutsideItsRangeKeepsTheReportedCodes) {
  CodeBench t;
  t.list(2);
  t.set("CNFG_AI.AI_01.FORCE_NOT_CONFIG.I_SW", 30);
  t.set("CNFG_AO.AO_01.FUNCT_INT.I_NAME", 20);
  t.set("CNFG_BI.BI_02.FUNCT_INT_OUT", 1);
  t.set("CNFG_BO.RELAY_02.FUNCT_INT_OUT", 16);
  t.passes();
  t.list(4);
  t.passes(RateGroup::R160, 3);
  EXPECT_EQ(t.get("MOD_IO_AI.AI_01_LIST_SEL.A_MUX_N_1"), 30);
  EXPECT_EQ(t.get("MOD_IO_AO.AO_01_CNFG.A_MUX_N_1"), 16);
  EXPECT_EQ(t.get("MOD_IO_BI.BI_02_CNFG.A_MUX_N_1"), 51);
  EXPECT_EQ(t.get("MOD_IO_BO.RELAY_02_CNFG_ENH_SW.A_MUX_N_1"), 35);
  EXPECT_EQ(t.get("MOD_IO_AI.MOD_LIST.I_NAME"), 4);
}

// A level-switch relay reports its level-switch code in the legacy lists and
// its relay function in its own numbering; relay 5 at level-switch function
// 16 "Inlet Pressure", then as a plain relay of function 16.
TEST(Links6Codes, LevelSwitchRelayReportsItsLevelSwitchCode) {
  const struct {
    int use_level, relay_function, level_function, list;
    double want;
  } cases[] = {
      {1, 16, 16, 2, 13}, {1, 16, 16, 3, 17}, {1, 9, 16, 1, 9}, {0, 16, 16, 2, 35}, {0, 16, 16, 3, 34},
      {1, 9, 1, 2, 121},  {1, 9, 35, 3, 116},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.use_level << " " << c.relay_function << " " << c.level_function << " "
                                    << c.list);
    CodeBench t;
    t.list(c.list);
    t.set("CNFG_BO.RELAY_05.USE_LVL_SW_OUT", c.use_level);
    t.set("CNFG_BO.RELAY_05.FUNCT_INT_OUT", c.relay_function);
    t.set("CNFG_BO.RELAY_05.LVL_SW_FUNCT_OUT", c.level_function);
    t.passes();
    EXPECT_EQ(t.get("MOD_IO_BO.RELAY_05_CNFG_SW.A_MUX_N_1"), c.want);
  }
  // Every level-switch function through relay 7 in both legacy lists.
  CodeBench t;
  t.set("CNFG_BO.RELAY_07.USE_LVL_SW_OUT", 1);
  for (int l : {2, 3}) {
    t.list(l);
    for (int f = 1; f <= 35; ++f) {
      t.set("CNFG_BO.RELAY_07.LVL_SW_FUNCT_OUT", f);
      t.passes();
      ASSERT_EQ(t.get("MOD_IO_BO.RELAY_07_SW_SW.A_MUX_N_1"),
                (l == 2 ? kLevelVoro92 : kLevelT92e)[static_cast<std::size_t>(f - 1)])
          << l << " " << f;
    }
  }
}

// Relay 1 reports 21 (summary shutdown) or 22 (trip relay) in every numbering;
// another setting keeps the code.
TEST(Links6Codes, RelayOneReportsItsSettingInEveryNumbering) {
  CodeBench t;
  for (int l = 1; l <= 3; ++l) {
    t.list(l);
    t.set("CNFG_BO.RLY_FUNCTION.SAMP_ITUNE", 1);
    t.passes();
    EXPECT_EQ(t.get("MOD_IO_BO.RELAY_01_CNFG.A_MUX_N_1"), 21) << l;
    t.set("CNFG_BO.RLY_FUNCTION.SAMP_ITUNE", 2);
    t.passes();
    EXPECT_EQ(t.get("MOD_IO_BO.RELAY_01_CNFG.A_MUX_N_1"), 22) << l;
    t.set("CNFG_BO.RLY_FUNCTION.SAMP_ITUNE", 3);
    t.passes();
    EXPECT_EQ(t.get("MOD_IO_BO.RELAY_01_CNFG.A_MUX_N_1"), 22) << l;
  }
}

// The function numbers as reals, also read by the simulator link.
TEST(Links6Codes, FunctionNumbersAsReals) {
  CodeBench t;
  t.set("CNFG_AI.AI_07.FORCE_NOT_CONFIG.I_SW", 12);
  t.set("CNFG_AO.AO_04.FUNCT_INT.I_NAME", 55);
  t.set("CNFG_BI.BI_20.FUNCT_INT_OUT", 100);
  t.set("CNFG_BO.RELAY_08.FUNCT_INT_OUT", 80);
  t.passes();
  EXPECT_EQ(t.get("MOD_IO_AI.ANIN_CNFIG.OUT_7"), 12);
  EXPECT_EQ(t.get("MOD_IO_AO.RO_CONFIG.OUT_4"), 55);
  EXPECT_EQ(t.get("MOD_IO_BI.BI_CNFG.OUT_19"), 100);
  EXPECT_EQ(t.get("MOD_IO_BO.RLY_CNFG.OUT_7"), 80);
  EXPECT_EQ(t.get("MOD_IO_AI.MOD_LIST.I_NAME"), 1);  // the default numbering
}

// Inputs 1-7 as percent x 100, input 8 as mA x 100, outputs and actuators as mA x 100.
TEST(Links6Codes, ChannelValuesTimesOneHundred) {
  CodeBench t;
  for (int n = 1; n <= 7; ++n) t.set("CNFG_AI.AI_0" + std::to_string(n) + ".PCT.A_NAME", 10 * n + 0.25);
  t.set("CNFG_AI.AI_08.MA.A_NAME", 12);
  for (int n = 1; n <= 6; ++n) t.set("CNFG_AO.AO_0" + std::to_string(n) + ".MA_SIGNAL.A_NAME", 4 + n);
  t.set("CNFG_ACT.ACT_02_SRC.A_NAME", 20);
  t.passes();
  for (int n = 1; n <= 7; ++n)
    EXPECT_FLOAT_EQ(static_cast<float>(t.get("MOD_IO.IN" + std::to_string(n) + "_100.MULTIPLY")),
                    static_cast<float>((10 * n + 0.25) * 100));
  EXPECT_EQ(t.get("MOD_IO.IN8_100.MULTIPLY"), 1200);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(t.get("MOD_IO.OUT" + std::to_string(n) + "_100.MULTIPLY"), 100 * (4 + n));
  EXPECT_EQ(t.get("MOD_IO.ACT2_100.MULTIPLY"), 2000);
}

}  // namespace

namespace {

TEST(Links6Link, SettingsCarryTheirDefaultsLimitsItemsAndLevels) {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  const std::map<std::string, const PinDecl*> pins = test_support::pins_by_name(*app);
  const PinDecl* list = pins.at("MOD_IO_AI.MOD_LIST.IN");
  EXPECT_TRUE(list->tunable && list->saved);
  EXPECT_EQ(list->type, VarType::Int);
  EXPECT_EQ(list->init, 1);
  ASSERT_TRUE(list->extra);
  EXPECT_EQ(list->extra->min, 1);
  EXPECT_EQ(list->extra->max, 3);
  EXPECT_EQ(list->extra->service.item, "QT_USE_T92E_LIST");
  EXPECT_EQ(list->extra->service.write_level, 2);
  const PinDecl* wye = pins.at("IFACE_VQR.DELTA_DUMMY.IN");
  EXPECT_TRUE(wye->tunable && wye->saved);
  EXPECT_EQ(wye->type, VarType::Bool);
  EXPECT_EQ(wye->init, 0);
  ASSERT_TRUE(wye->extra);
  EXPECT_EQ(wye->extra->service.item, "QT_WYE");
  EXPECT_EQ(wye->extra->service.write_level, 0);
  EXPECT_EQ(wye->extra->service.read_level, 0);
}

TEST(Links6Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"MOD_IO_AI.MOD_LIST", "_R160_TASK_120"},           {"MOD_IO_AI.AI_08_LIST_SEL", "_R160_TASK_120"},
      {"MOD_IO_AO.AO_06_CNFG", "_R160_TASK_120"},         {"MOD_IO.OUT6_100", "_R160_TASK_120"},
      {"MOD_IO_BI.BI_CNFG", "_R160_TASK_121"},            {"MOD_IO_BI.BI_15_CNFG_ENH", "_R160_TASK_121"},
      {"MOD_IO_BI.BI_15_CNFG_E", "_R160_TASK_122"},       {"MOD_IO_BI.BI_20_CNFG", "_R160_TASK_122"},
      {"MOD_IO_BO.RELAY_01_CNFG", "_R160_TASK_122"},      {"MOD_IO_BO.RELAY_06_CNFG_ENH", "_R160_TASK_122"},
      {"MOD_IO_BO.RLY_06_LSW_CNFG_ENH", "_R160_TASK_123"}, {"MOD_IO_BO.RELAY_08_SW_SW", "_R160_TASK_123"},
      {"MOD_IO.IN1_100", "_R160_TASK_124"},               {"MOD_IO.IN8_100", "_R160_TASK_124"},
      {"CNFG_CAN1.CAN1_FAULT", "_R40_TASK_10"},           {"CNFG_CAN1.QKT2_STATUS_FLAG0", "_R40_TASK_10"},
      {"IFACE_OUT_ACCEL.ACCEL_SP_MESS", "_R160_TASK_101"}, {"IFACE_OUT_EXT.INVALID_SP", "_R160_TASK_101"},
      {"IFACE_VQR.ALM_2012", "_R160_TASK_100"},           {"IFACE_VQR.DELTA_DUMMY", "_R160_TASK_100"},
      {"S_MPU_OVRD.S4", "_R160_TASK_137"},                {"S_PORT_1.S3", "_R160_TASK_137"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // Each channel's codes before its selection; the selection copy first.
  EXPECT_TRUE(before("MOD_IO_AI.MOD_LIST", "MOD_IO_AI.ANIN_CNFIG"));
  EXPECT_TRUE(before("MOD_IO_AI.EXT_T92E_AI_01_CNFG", "MOD_IO_AI.AI_01_LIST_SEL"));
  EXPECT_TRUE(before("MOD_IO_BI.BI_CNFG", "MOD_IO_BI.BI_02_CNFG_ENH"));
  EXPECT_TRUE(before("MOD_IO_BI.BI_20_CNFG", "MOD_IO_BO.RELAY_01_CNFG"));
  // Relay 02's two codes, then the relay function numbers of all seven relays.
  EXPECT_TRUE(before("MOD_IO_BO.RELAY_02_CNFG_E", "MOD_IO_BO.RELAY_02_CNFG_ENH"));
  EXPECT_EQ(at.at("MOD_IO_BO.RELAY_02_CNFG_ENH").second + 1, at.at("MOD_IO_BO.RLY_CNFG").second);
  EXPECT_TRUE(before("MOD_IO_BO.RELAY_02_SW_E", "MOD_IO_BO.RELAY_02_CNFG_ENH_SW"));
  // The link status before the relays that follow it in the pass.
  EXPECT_TRUE(before("MOD_LNK_STAT.ALL_LNK_FAIL", "MOD_IO_BO.RLY_06_LSW_CNFG_ENH"));
  // Positioner 1 whole, then positioner 2.
  EXPECT_TRUE(before("CNFG_CAN1.CAN1_FAULT", "CNFG_CAN1.QKT1_COM_OK"));
  EXPECT_TRUE(before("CNFG_CAN1.QKT1_STATUS_FLAG0", "CNFG_CAN1.QKT2_COM_OK"));
  // After the language logic: acceleration message, auxiliary and cascade
  // copies, exhaust lamps and copies, extraction lamps and copies.
  EXPECT_TRUE(before("IFACE_MODE.ZERO", "IFACE_OUT_ACCEL.ACCEL_SP_MESS"));
  EXPECT_TRUE(before("IFACE_OUT_ACCEL.ACCEL_SP_MESS", "IFACE_OUT_AUX.AUX_IS_LIMITER"));
  EXPECT_TRUE(before("IFACE_OUT_CASC.INVALID_SP", "IFACE_OUT_EXH.QT_STATUS_LEDS"));
  EXPECT_TRUE(before("IFACE_OUT_EXH.DATA_STEPS", "IFACE_OUT_EXH.ENTRD_RATE"));
  EXPECT_TRUE(before("IFACE_OUT_EXH.OPTI_CMPLT", "IFACE_OUT_EXH.RMT_N_MATCH_RATE"));
  EXPECT_TRUE(before("IFACE_OUT_EXH.RMT_N_MATCH_RATE", "IFACE_OUT_EXT.QT_STATUS_LEDS"));
  EXPECT_TRUE(before("IFACE_OUT_EXT.DATA_STEPS", "IFACE_OUT_EXT.EXT_IS_LIMITER"));
  // The relay device's copies open _R160_TASK_100; probe 2's override and the
  // port copies open _R160_TASK_137.
  EXPECT_TRUE(before("IFACE_VQR.DELTA_DUMMY", "IFACE_MODE.A_PT"));
  EXPECT_EQ(at.at("S_MPU_OVRD.S4").second, 1);
  EXPECT_EQ(at.at("S_PORT_1.S2").second, 2);
  EXPECT_EQ(at.at("S_PORT_1.S3").second, 3);
}

}  // namespace
