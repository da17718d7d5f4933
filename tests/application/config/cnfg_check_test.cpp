// The configuration checks on the bench: each check against the clean
// baseline (the change that raises it and the entries that result), the node
// discrete inputs' part in the duplicate check, the source-selection edges and
// the node-id latch of CAN network 3.
//
// The configuration checks judge the working values of the pass in which a
// configuration period copies them: the isolated controller's flags reach the
// analog-input checks, and the load sources their source checks, in that
// same 160 ms pass.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "application/config/config_check_bi.h"
#include "tests/application/config/config.h"

namespace {

// Tunables by their list entries.
constexpr const char* kUseGen = "CNFG_OPERATE.CONFIG_B.IN_1";        // QT_USE_GEN
constexpr const char* kKwDroop = "CNFG_OPERATE.CONFIG_B.IN_4";       // QT_USE_KW_DROOP
constexpr const char* kFreqArm = "CNFG_OPERATE.CONFIG_B.IN_5";       // QT_USE_FREQ_ARM
constexpr const char* kFeedFwd = "CNFG_OPERATE.CONFIG_B.IN_9";       // QT_USE_FEED_FORWARD
constexpr const char* kKwSrc1 = "CNFG_OPERATE.CONFIG_I.IN_2";        // QT_KW_SRC1
constexpr const char* kSyncSrc1 = "CNFG_OPERATE.CONFIG_I.IN_4";      // QT_SYNC_SRC1
constexpr const char* kSyncLsSrc1 = "CNFG_OPERATE.CONFIG_I.IN_6";    // QT_SYNC_LS_SRC1
constexpr const char* kIdleRated = "CNFG_START.CONFIG_B.IN_5";       // QT_IDLE_RATED_SEQ
constexpr const char* kAutoSeq = "CNFG_START.CONFIG_B.IN_6";         // QT_AUTO_SEQ
constexpr const char* kUseCasc = "CNFG_CASC.CONFIG_B.IN_1";          // QT_USE_CASC
constexpr const char* kCascSpdMin = "CNFG_CASC.CONFIG_A.IN_4";       // QT_SPD_SP_MIN
constexpr const char* kCascSpdMax = "CNFG_CASC.CONFIG_A.IN_5";       // QT_SPD_SP_MAX
constexpr const char* kCascInput = "CNFG_CASC.CONFIG_I.IN_1";        // QT_INPUT
constexpr const char* kUseAux = "CNFG_AUX.CONFIG_B.IN_1";            // QT_USE_AUX
constexpr const char* kAuxInput = "CNFG_AUX.CONFIG_I.IN_1";          // QT_INPUT
constexpr const char* kMaxGov = "CNFG_SETPT.CONFIG_A.IN_3";          // QT_MAX_GOV
constexpr const char* kMinGov = "CNFG_SETPT.CONFIG_A.IN_5";          // QT_MIN_GOV
constexpr const char* kAct2 = "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME";
constexpr const char* kGenBrkr = "BI_MUX.GEN_BRKR_USED.B_NAME";
constexpr const char* kTieBrkr = "BI_MUX.UTL_BRKR_USED.B_NAME";
constexpr const char* kKo4Ena = "CNFG_CAN2.KO4_ENA.B_NAME";
constexpr const char* kKo4NotEnbl = "CNFG_CAN2.KO4_NOT_ENBL.NOT";

struct Write {
  std::string pin;
  double value;
};

// A configuration: the changes from the clean baseline, written during the
// power-up configuration period, and the entries expected after it.
struct Row {
  const char* what;
  std::vector<Write> delta;
  std::vector<int> entries;
};

// Writes the changes in a configuration period (outputs locked, so any value
// within the limits) and runs on past it.
void configure(Cfg2Bench& b, const std::vector<Write>& delta) {
  b.enter_config();
  for (const Write& w : delta) b.set(w.pin, w.value);
  b.run_ms(500);
  b.leave_config();
  b.run_ms(2500);
  EXPECT_FALSE(b.config_mode());
}

std::vector<int> run_row(const Row& r) {
  Cfg2Bench b;
  b.power_up_checks();
  configure(b, r.delta);
  return b.errors();
}

// The cascade controller on input `input` with its speed-setpoint range
// equal to the default governor range (1 rpm).
std::vector<Write> cascade(int input, std::vector<Write> more = {}) {
  std::vector<Write> v = {{kUseCasc, 1}, {kCascInput, static_cast<double>(input)}, {kCascSpdMin, 1}, {kCascSpdMax, 1}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// A generator with both breaker contacts configured.
std::vector<Write> generator(std::vector<Write> more = {}) {
  std::vector<Write> v = {{kUseGen, 1}, {kGenBrkr, 1}, {kTieBrkr, 1}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

TEST(Cfg2Checks, TheCleanBaselineRaisesNothing) {
  EXPECT_EQ(run_row({"clean", {}, {}}), std::vector<int>{});
}

TEST(Cfg2Checks, DiscreteInputFunctionsNeedTheirFeature) {
  const Row rows[] = {
      {"generator breaker on a mechanical drive", {{cfg2_board_di(5), 5}}, {6}},
      {"generator breaker on a generator", generator({{cfg2_board_di(5), 5}}), {}},
      {"cascade raise without cascade", {{cfg2_board_di(5), 18}}, {6}},
      {"cascade raise with cascade", cascade(1, {{cfg2_board_di(5), 18}, {"AI_MUX.CASC_USED.B_NAME", 1}}), {}},
      {"LP limiter open without an LP output", {{cfg2_board_di(9), 62}}, {10}},
      {"LP limiter close without an LP output", {{cfg2_board_di(20), 63}}, {21}},
      {"LP limiter with actuator 2 on LP", {{cfg2_board_di(9), 62}, {cfg2_board_di(20), 63}, {kAct2, 5}}, {}},
      {"idle/rated command without the sequence", {{cfg2_board_di(2), 10}}, {3}},
      {"idle/rated command with the sequence", {{cfg2_board_di(2), 10}, {kIdleRated, 1}}, {}},
      {"halt/continue needs the automatic sequence without idle/rated",
       {{cfg2_board_di(3), 11}, {kAutoSeq, 1}, {kIdleRated, 1}},
       {4}},
      {"halt/continue with the automatic sequence", {{cfg2_board_di(3), 11}, {kAutoSeq, 1}}, {}},
      {"frequency arm/disarm needs a generator", {{cfg2_board_di(4), 17}, {kFreqArm, 1}}, {5}},
      {"I/H actuator 1 fault with actuator 1 on HP", {{cfg2_board_di(4), 52}}, {}},
      {"I/H actuator 2 fault with actuator 2 unused", {{cfg2_board_di(4), 53}}, {5}},
      {"speed forward on a mechanical drive", {{cfg2_board_di(6), 54}, {kFeedFwd, 1}, {"AI_MUX.SPD_FF_USED.B_NAME", 1}},
       {}},
      {"speed forward needs feed-forward", {{cfg2_board_di(6), 54}}, {7}},
      {"steam-map functions on a single-valve turbine", {{cfg2_board_di(7), 77}}, {8}},
      {"always-valid functions", {{cfg2_board_di(2), 2}, {cfg2_board_di(3), 51}, {cfg2_board_di(4), 99}}, {}},
      {"input 1's slot is its tunable", {{"CNFG_CHECK_BI.DI01CFG_ER.IN", 1}}, {2}},
  };
  for (const Row& r : rows) EXPECT_EQ(run_row(r), r.entries) << r.what;
}

TEST(Cfg2Checks, DuplicateFunctions) {
  const Row rows[] = {
      {"two board inputs on one function", {{cfg2_board_di(2), 7}, {cfg2_board_di(11), 7}}, {1}},
      {"board inputs on different functions", {{cfg2_board_di(2), 7}, {cfg2_board_di(11), 8}}, {}},
      {"board and node input with node 4 enabled",
       {{cfg2_board_di(2), 7}, {cfg2_node_di(12), 7}, {kKo4Ena, 1}},
       {1}},
      {"board and node input with node 4 disabled",
       {{cfg2_board_di(2), 7}, {cfg2_node_di(12), 7}, {kKo4Ena, 0}, {kKo4NotEnbl, 1}},
       {}},
      {"two node inputs with node 4 enabled", {{cfg2_node_di(1), 30}, {cfg2_node_di(16), 30}, {kKo4Ena, 1}}, {1}},
      {"function 100 once", {{cfg2_board_di(8), 100}}, {}},
      {"function 100 twice", {{cfg2_board_di(8), 100}, {cfg2_board_di(9), 100}}, {1}},
      {"function 100 on a board and a node input", {{cfg2_board_di(8), 100}, {cfg2_node_di(3), 100}, {kKo4Ena, 1}},
       {1}},
      {"an analog input on function 50", {{cfg2_board_ai(1), 50}}, {}},
      {"two analog inputs on function 50", {{cfg2_board_ai(1), 50}, {cfg2_board_ai(8), 50}}, {22}},
      {"two analog inputs on function 49", {{cfg2_board_ai(2), 49}, {cfg2_board_ai(3), 49}}, {22}},
      {"two node-1 analog inputs while node 1 is not enabled",
       {{"KO1_AIO.CNFG_AI_2.FORCE_NOT_CONFIG.I_SW", 12}, {"KO1_AIO.CNFG_AI_7.FORCE_NOT_CONFIG.I_SW", 12},
        {"CNFG_CAN2.KO1_NOT_ENBL.NOT", 1}},
       {}},
      {"a board and a node-2 analog input on one function",
       {{cfg2_board_ai(4), 12}, {"KO2_AIO.CNFG_AI_4.FORCE_NOT_CONFIG.I_SW", 12}},
       {22}},
  };
  for (const Row& r : rows) EXPECT_EQ(run_row(r), r.entries) << r.what;
}

TEST(Cfg2Checks, FeatureChecks) {
  const Row rows[] = {
      // Generator applications.
      {"a generator without breaker contacts", {{kUseGen, 1}}, {74, 75}},
      {"a kW source selected but not configured", generator({{kKwSrc1, 2}}), {51}},
      {"a kW source configured", generator({{kKwSrc1, 2}, {"AI_MUX.KW_LOAD_USED.B_NAME", 1}}), {}},
      {"kW droop without a kW source", generator({{kKwDroop, 1}}), {110}},
      {"a sync input without a sync source", generator({{"AI_MUX.SYNC_IN_USED.B_NAME", 1}}), {111}},
      {"sync from the synchronizer link not in use", generator({{kSyncSrc1, 3}}), {114}},
      {"sync from the synchronizer link",
       generator({{kSyncSrc1, 3}, {"CNFG_COM_TRAX.CONFIG_B.IN_1", 1}, {"CNFG_COM_TRAX.CONFIG_B.IN_3", 1},
                  {"CNFG_COM_TRAX.CONFIG_B.IN_4", 0}}),
       {}},
      {"load sharing without its source", generator({{"AI_MUX.SYNC_LS_USED.B_NAME", 1}}), {112}},
      {"load sharing from the genset controller not in use", generator({{kSyncLsSrc1, 4}}), {115}},
      {"sync and load sharing together",
       generator({{"AI_MUX.SYNC_IN_USED.B_NAME", 1}, {"AI_MUX.SYNC_LS_USED.B_NAME", 1}, {kSyncSrc1, 2},
                  {kSyncLsSrc1, 2}}),
       {72}},
      {"load sharing with frequency arm/disarm",
       generator({{"AI_MUX.SYNC_LS_USED.B_NAME", 1}, {kSyncLsSrc1, 2}, {kFreqArm, 1}}),
       {73}},
      // A mechanical drive masks the generator checks.
      {"mechanical drive: unconfigured sources and no breakers",
       {{kKwSrc1, 2}, {kSyncSrc1, 3}, {kSyncLsSrc1, 4}, {kKwDroop, 1}, {"AI_MUX.SYNC_IN_USED.B_NAME", 1},
        {"AI_MUX.SYNC_LS_USED.B_NAME", 1}, {kFreqArm, 1}},
       {72}},
      {"mechanical drive: remote kW setpoint", {{"CNFG_SETPT.CONFIG_I.IN_1", 3}, {"AI_MUX.RMT_KW_USED.B_NAME", 1}},
       {117}},
      {"mechanical drive: cascade on the load", cascade(2), {118}},
      {"mechanical drive: auxiliary on the load", {{kUseAux, 1}, {kAuxInput, 2}}, {119}},
      // Remote setpoints and the controllers' inputs.
      {"remote speed setpoint without its input", {{"CNFG_SETPT.CONFIG_I.IN_1", 2}}, {70}},
      {"remote kW setpoint without its input", generator({{"CNFG_SETPT.CONFIG_I.IN_1", 3}}), {104}},
      {"remote speed setpoint with a remote kW input",
       {{"CNFG_SETPT.CONFIG_I.IN_1", 2}, {"AI_MUX.RMT_SPD_USED.B_NAME", 1}, {"AI_MUX.RMT_KW_USED.B_NAME", 1}},
       {105}},
      {"feed-forward without its input", {{kFeedFwd, 1}}, {71}},
      {"cascade without its input", cascade(1), {64}},
      {"cascade on kW with a cascade input",
       generator(cascade(2, {{"AI_MUX.CASC_USED.B_NAME", 1}, {"AI_MUX.KW_LOAD_USED.B_NAME", 1}, {kKwSrc1, 2}})),
       {65}},
      {"cascade on the inlet pressure with a cascade input",
       cascade(3, {{"AI_MUX.CASC_USED.B_NAME", 1}}), {67}},
      {"cascade on the exhaust pressure without it", cascade(4), {69}},
      {"remote cascade setpoint without its input", {{"IFACE_IN_CASC.CAS_RMT.B_NAME", 1}}, {66}},
      {"cascade minimum below the minimum governor speed", {{kUseCasc, 1}, {"AI_MUX.CASC_USED.B_NAME", 1}}, {109}},
      {"cascade minimum equal to the minimum governor speed and to its maximum",
       {{kUseCasc, 1}, {"AI_MUX.CASC_USED.B_NAME", 1}, {kMinGov, 1000}, {kMaxGov, 3000}, {kCascSpdMin, 1000},
        {kCascSpdMax, 1000}},
       {}},
      {"cascade minimum above its maximum",
       {{kUseCasc, 1}, {"AI_MUX.CASC_USED.B_NAME", 1}, {kMinGov, 1000}, {kMaxGov, 3000}, {kCascSpdMin, 1500},
        {kCascSpdMax, 1200}},
       {109}},
      {"cascade maximum above the maximum governor speed",
       {{kUseCasc, 1}, {"AI_MUX.CASC_USED.B_NAME", 1}, {kMinGov, 1000}, {kMaxGov, 3000}, {kCascSpdMin, 1000},
        {kCascSpdMax, 3001}},
       {109}},
      {"the limit check switched off",
       {{kUseCasc, 1}, {"AI_MUX.CASC_USED.B_NAME", 1}, {"CNFG_CHECK_CASC.SPD_MIN_ER.IN_4", 0}},
       {}},
      {"auxiliary without its input", {{kUseAux, 1}}, {54}},
      {"auxiliary on kW with an auxiliary input",
       generator({{kUseAux, 1}, {kAuxInput, 2}, {"AI_MUX.AUX1_USED.B_NAME", 1}, {"AI_MUX.KW_LOAD_USED.B_NAME", 1},
                  {kKwSrc1, 2}}),
       {55}},
      {"remote auxiliary setpoint without its input", {{"IFACE_IN_AUX.AUX_RMT.B_NAME", 1}}, {56}},
      {"isolated controller without its signals", {{"IFACE_IN_ISOL.ISO_USED.B_NAME", 1}}, {113}},
      {"isolated controller with its signals",
       {{"IFACE_IN_ISOL.ISO_USED.B_NAME", 1}, {"AI_MUX.AI_FUNC_USED.OUT_22", 1}, {"AO_MUX.AO_FUNC_USED.OUT_24", 1}},
       {}},
      {"isolated remote setpoint without its input",
       {{"IFACE_IN_ISOL.ISO_USED.B_NAME", 1}, {"IFACE_IN_ISOL.USE_ISO_RMTSP.B_NAME", 1},
        {"AI_MUX.AI_FUNC_USED.OUT_22", 1}, {"AO_MUX.AO_FUNC_USED.OUT_24", 1}},
       {113}},
      {"inlet pressure controller without its input", {{"CNFG_INLET.CONFIG_B.IN_1", 1}}, {124}},
      {"inlet pressure for both cascade and its controller",
       cascade(3, {{"CNFG_INLET.CONFIG_B.IN_1", 1}, {"AI_MUX.INLET_PRESS_USED.B_NAME", 1}}),
       {121}},
      {"exhaust pressure controller without its input", {{"CNFG_EXHAUST.CONFIG_B.IN_1", 1}}, {125}},
      {"exhaust pressure for both cascade and its controller",
       cascade(4, {{"CNFG_EXHAUST.CONFIG_B.IN_1", 1}, {"AI_MUX.EXH_PRESS_USED.B_NAME", 1}}),
       {122}},
      {"extraction controller without its input", {{"CNFG_EXTRACT.CONFIG_B.IN_1", 1}}, {123}},
      {"remote extraction setpoint without its input", {{"IFACE_IN_EXT.EXT_RMT.B_NAME", 1}}, {126}},
      {"remote inlet setpoint without its input", {{"IFACE_IN_INL.INL_RMT.B_NAME", 1}}, {127}},
      {"remote exhaust setpoint without its input", {{"IFACE_IN_EXH.EXH_RMT.B_NAME", 1}}, {128}},
  };
  for (const Row& r : rows) EXPECT_EQ(run_row(r), r.entries) << r.what;
}

// One node input's part in the check, for every input: 0 when not used or
// while node 4 is not enabled, else its function; inputs 9 to 16 name their
// OR block N_USED_OR.
TEST(Cfg2Checks, NodeSlices) {
  Cfg2Bench b;
  b.power_up_checks();
  b.set(kKo4Ena, 1);
  b.run_ms(3000);
  for (int n = 1; n <= 16; ++n) {
    const std::string sw = "CNFG_DUP_CHK_BI.KO4_BI_" + std::to_string(n) + "_SW.I_SW";
    const std::string orb = "CNFG_DUP_CHK_BI.KO4_BI_" + std::to_string(n) + (n <= 8 ? "_NOT_USED_OR.OR" : "_N_USED_OR.OR");
    SCOPED_TRACE(n);
    EXPECT_EQ(b.get(sw), 0);
    EXPECT_EQ(b.get(orb), 1);
    b.poke(cfg2_node_di(n), 20 + n);
    b.run_passes();
    EXPECT_EQ(b.get(sw), 20 + n);
    EXPECT_EQ(b.get(orb), 0);
    b.poke(kKo4NotEnbl, 1);
    b.run_passes();
    EXPECT_EQ(b.get(sw), 0);
    b.poke(kKo4NotEnbl, 0);
    b.poke(cfg2_node_di(n), 1);
    b.run_passes();
  }
  // Node 4 on a board input's function: the duplicate is reported while node 4
  // is enabled; disabled, its inputs count for nothing.
  b.poke(cfg2_board_di(20), 44);
  b.poke(cfg2_node_di(9), 44);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_DUP_CHK_BI.BI_ADD1_I_ADD.I_ADD"), 88);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_BI.BI_ADD4.I_ADD"), 44);
  EXPECT_EQ(b.errors(), std::vector<int>{1});
  b.poke(kKo4Ena, 0);
  b.poke(kKo4NotEnbl, 1);
  b.run_passes();
  EXPECT_EQ(b.errors(), std::vector<int>{});
}

// A function number outside the table (before the first sample) leaves a
// channel's flag as it stood: 0 after start, the previous function's flag later.
TEST(Cfg2Checks, AFunctionOutsideTheTableKeepsTheFlag) {
  Cfg2Bench b;
  b.power_up_clean();
  b.run_ms(500);
  EXPECT_EQ(b.get("CNFG_CHECK_BI.DI02CFG_ER.B_NAME"), 1) << "not sampled yet: no valid flag";
  b.poke(cfg2_board_di(2), 18);  // cascade raise, cascade not used
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK_BI.DI02CFG_ER.B_NAME"), 1);
  b.poke(cfg2_board_di(2), 101);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK_BI.DI02CFG_ER.B_NAME"), 1);
  b.poke(cfg2_board_di(2), 7);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK_BI.DI02CFG_ER.B_NAME"), 0);
  b.poke(cfg2_board_di(2), 0);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK_BI.DI02CFG_ER.B_NAME"), 0);
}

// Before its first sample a node input's function is 0: it is not "not used"
// (LT, not EQ), is handed on as 0 and marks no slot.
TEST(Cfg2Checks, AnUnsampledNodeInputCountsForNothing) {
  Cfg2Bench b;
  b.power_up_clean();
  b.set(kKo4Ena, 1);
  b.run_ms(3000);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_BI.KO4_BI_1_NOT_USED.LT"), 1);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_BI.KO4_BI_1_NOT_USED_OR.OR"), 0);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_BI.KO4_BI_1_SW.I_SW"), 0);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_BI.BI_ADD1_I_ADD.I_ADD"), 0);
  EXPECT_EQ(b.get("CNFG_CHECK_BI.DUPLICATDI.B_NAME"), 0);
}

// Source number 0 counts as no source selected; 8 as selected, with the
// multiplexer keeping what the previous selection gave. The lists hold out of
// configuration mode, so an entry set there stands for a stored value outside
// the tunable's limits.
TEST(Cfg2Checks, SourceNumberEdges) {
  Cfg2Bench b;
  b.power_up_checks();
  configure(b, generator({{"AI_MUX.SYNC_IN_USED.B_NAME", 1}, {kSyncSrc1, 2}, {kKwSrc1, 2}}));
  EXPECT_EQ(b.errors(), std::vector<int>{51}) << "kW source 2 selected, no kW input";

  b.poke("CNFG_OPERATE.CONFIG_I.LIST_4", 0);  // sync source 0
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("CNFG_CHECK.NO_SYNC1.LT"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK.SYNC1_SIG_USED.B_NAME"), 0);
  EXPECT_EQ(b.errors(), (std::vector<int>{51, 111}));

  b.poke("CNFG_OPERATE.CONFIG_I.LIST_2", 8);  // kW source 8: keeps source 2's finding
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("CNFG_CHECK.NO_KW1.GT"), 1);
  EXPECT_EQ(b.errors(), (std::vector<int>{51, 111}));
  b.poke("CNFG_OPERATE.CONFIG_I.LIST_2", 3);  // the synchronizer link, in use
  b.poke("CNFG_COM_TRAX.CONFIG_B.LIST_1", 1);
  b.poke("CNFG_COM_TRAX.CONFIG_B.LIST_4", 0);  // the link does not load-share
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.errors(), std::vector<int>{111});
  b.poke("CNFG_OPERATE.CONFIG_I.LIST_2", 8);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.errors(), std::vector<int>{111});
}

// Duplicate node ids on CAN network 3: only devices in use count; the error
// stays after the ids are made different, until fewer than two devices are in
// use.
TEST(Cfg2Checks, CanNetwork3NodeIds) {
  Cfg2Bench b;
  b.power_up_checks();
  b.run_ms(3000);
  const auto step = [&](const char* pin, double v) {
    b.poke(pin, v);
    b.run_passes(RateGroup::R160, 2);
    return b.errors();
  };
  step("CNFG_CAN3.KB7_NOD_ID.I_NAME", 5);
  EXPECT_EQ(step("CNFG_CAN3.VQR_NOD_ID.I_NAME", 5), std::vector<int>{}) << "neither in use";
  EXPECT_EQ(step("CNFG_CAN3.USE_KB7.B_NAME", 1), std::vector<int>{});
  EXPECT_EQ(step("CNFG_CAN3.USE_TOLM.B_NAME", 1), std::vector<int>{}) << "the unused device shares the id";
  EXPECT_EQ(step("CNFG_CAN3.USE_VQR.B_NAME", 1), std::vector<int>{116});
  EXPECT_EQ(step("CNFG_CAN3.VQR_NOD_ID.I_NAME", 6), std::vector<int>{116}) << "latched";
  EXPECT_EQ(step("CNFG_CAN3.USE_TOLM.B_NAME", 0), std::vector<int>{116}) << "two still in use";
  EXPECT_EQ(step("CNFG_CAN3.USE_VQR.B_NAME", 0), std::vector<int>{}) << "one left in use";
}

// The discrete-input function table: 100 functions, a few rows checked.
TEST(Cfg2Checks, TheDiscreteInputFunctionTable) {
  int always = 0;
  for (const char* f : cfg::kDiFunctionFlag) always += f == nullptr;
  EXPECT_EQ(always, 9 + 26 + 1 + 4 + 21 + 1);  // 1-4, 7-9, 12, 13; 26-51; 55; 58-61; 79-99; 100
  EXPECT_STREQ(cfg::kDiFunctionFlag[5 - 1], "CNFG_CHECK.USE_GEN.B_NAME");
  EXPECT_STREQ(cfg::kDiFunctionFlag[21 - 1], "CNFG_CHECK.RMT_CASC_CONF.AND");
  EXPECT_STREQ(cfg::kDiFunctionFlag[56 - 1], "CNFG_START.USE_HOTCOLD.OR");
  EXPECT_STREQ(cfg::kDiFunctionFlag[68 - 1], "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME");
  EXPECT_STREQ(cfg::kDiFunctionFlag[76 - 1], "CNFG_EXHAUST.USE_EXH.B_NAME");
  EXPECT_EQ(cfg::kDiFunctionFlag[100 - 1], nullptr);
}

}  // namespace

namespace {

// The check sheets with the isolated controller's interface sheet, whose list
// the analog-input checks depend on.
std::vector<SheetFn> same_pass_sheets() {
  std::vector<SheetFn> v = cfg3_sheets();
  for (SheetFn f : sheets_named({"IFACE_IN_ISOL"})) v.push_back(f);
  return v;
}

// Started, the power-up copy over, then outputs locked: configuration mode.
struct CfgSamePass : ::testing::Test {
  CfgBench b{same_pass_sheets()};
  void SetUp() override {
    b.power_up();
    for (const auto& [name, value] : cfg_baseline())
      if (b.is_stub(name)) b.set(name, value);
    b.set(cfg3_ai(1), 22);  // isolated PID process value
    b.set(cfg3_ai(2), 23);  // isolated PID remote setpoint
    b.run_ms(3000);
    ASSERT_FALSE(b.config_mode());
    b.enter_config();
  }
};

TEST_F(CfgSamePass, IsolatedControllerFlagsClearTheInputChecksInOnePass) {
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_01_CFG_ER.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_02_CFG_ER.B_NAME"), 1);
  b.set("IFACE_IN_ISOL.CONFIG_B.IN_1", 1);  // the isolated PID is used
  b.set("IFACE_IN_ISOL.CONFIG_B.IN_6", 1);  // with its remote setpoint
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK.RMT_ISO_CONF.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_01_CFG_ER.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_02_CFG_ER.B_NAME"), 0);
}

TEST_F(CfgSamePass, LoadSourceChecksSeeTheSourcesOfThePass) {
  b.set("CNFG_OPERATE.CONFIG_B.IN_1", 1);  // a generator set
  b.set("CNFG_OPERATE.CONFIG_I.IN_2", 2);  // load source 1: the load input, not configured
  b.set("CNFG_OPERATE.CONFIG_I.IN_3", 2);  // load source 2: the same
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_OPERATE.KW_SRC1.I_NAME"), 2);
  EXPECT_EQ(b.get("CNFG_CHECK.KW1_NOT_CNFG.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK.KW2_NOT_CNFG.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK.KW_1_OR_2_NOT_CNFG.OR"), 1);
  // Back to no source: cleared in the next pass.
  b.set("CNFG_OPERATE.CONFIG_I.IN_2", 1);
  b.set("CNFG_OPERATE.CONFIG_I.IN_3", 1);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK.KW_1_OR_2_NOT_CNFG.OR"), 0);
}

}  // namespace
