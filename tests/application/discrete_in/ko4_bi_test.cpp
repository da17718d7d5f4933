// The discrete-input channel block on board and node instances: function
// sampling with its clamp, wizard and edge memory, the function text and the
// flags of each function, and the invert setting against the invert latch.
//
// The 35 discrete-input channels in the whole application: their numbering,
// wiring, initial values, limits and levels, the task function of every piece
// with the order around them, the stubs they still read, and the node lists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "application/discrete_in/bi_channel.h"
#include "support/link_checks.h"
#include "tests/application/discrete_in/discrete_in.h"

namespace {

using di::board;
using di::node;

// Takes function f into board input 4 (its texts cut over two task
// functions) and node input 3 through their user parameters, as a
// configuration session does.
void configure(di::DiBench& b, int f) {
  b.set(board(4, "FUNCT.IN"), f);
  b.set(node(3, "FUNCT.IN"), f);
  b.sample();
}

TEST(DiChannel, FlagsAndTextOfEachFunction) {
  const struct {
    int function;
    int used, range;
    const char* text;
  } cases[] = {
      {1, 0, 0, "---Not Used---"},
      {2, 1, 0, "Reset Command"},
      {32, 1, 0, "Controlled Shutdown(STOP)"},
      {33, 1, 1, "External Trip 2"},
      {41, 1, 1, "External Trip 10"},
      {42, 1, 0, "External Alarm 1"},
      {72, 1, 0, "Inlet Pressure Remote Setpoint Enable"},
      {88, 1, 0, "Spare_88"},
      {89, 1, 1, "External Trip 11"},
      {93, 1, 1, "External Trip 15"},
      {94, 1, 0, "External Alarm 10"},
      {100, 1, 0, "Spare_100"},
  };
  di::DiBench b;
  for (const auto& c : cases) {
    configure(b, c.function);
    for (const std::string& inst : {board(4, ""), node(3, "")}) {
      SCOPED_TRACE(inst + " function " + std::to_string(c.function));
      EXPECT_EQ(b.get(inst + "FUNCT_INT_OUT"), c.function);
      EXPECT_EQ(b.get(inst + "IS_USED_OUT"), c.used);
      EXPECT_EQ(b.get(inst + "DI_TS_FUNC_RANGE_AND"), c.range);
      EXPECT_EQ(b.text(inst + "FUNCT_STRING_OUT"), c.text);
      // The two compares keep their own outputs, exactly one set each.
      EXPECT_EQ(b.get(inst + "GT_FUNC.GT"), c.function > 32);
      EXPECT_EQ(b.get(inst + "GT_FUNC.EQ"), c.function == 32);
      EXPECT_EQ(b.get(inst + "LR_FUNC.LT"), c.function < 42);
      EXPECT_EQ(b.get(inst + "LR_FUNC.EQ"), c.function == 42);
    }
  }
}

// A function outside the list, written straight into the taken-over value,
// shows "Not Used" and is never time-stamped.
TEST(DiChannel, NumbersOutsideTheListReadNotUsed) {
  di::DiBench b;
  b.sample();
  for (int f : {0, 101}) {
    b.set(board(7, "BI_FUNCTION.TUNE"), f);
    b.pass160(true, false);
    EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), f);
    EXPECT_EQ(b.text(board(7, "FUNCT_STRING_OUT")), "Not Used") << f;
    EXPECT_EQ(b.get(board(7, "DI_TS_FUNC_RANGE_AND")), 0) << f;
  }
  EXPECT_STREQ(bi_function_text(-3), "Not Used");
}

TEST(DiChannel, CandidateIsClampedWhenTakenOver) {
  const struct {
    int candidate, taken;
  } cases[] = {{150, 100}, {100, 100}, {0, 1}, {-5, 1}};
  di::DiBench b;
  for (const auto& c : cases) {
    configure(b, c.candidate);
    EXPECT_EQ(b.get(board(4, "FUNCT_INT_OUT")), c.taken) << c.candidate;
    EXPECT_EQ(b.get(board(4, "BI_FUNCTION.TUNE")), c.taken) << c.candidate;
    EXPECT_EQ(b.get(board(4, "BI_FUNCTION.LIMITED")), 0) << c.candidate;
    EXPECT_EQ(b.get(node(3, "FUNCT_INT_OUT")), c.taken) << c.candidate;
  }
}

TEST(DiChannel, WizardFunctionWinsWhileTheWizardIsEnabled) {
  di::DiBench b;
  b.set(board(7, "FUNCT.IN"), 5);
  b.set("CNFG_BI.WIZFUN_BI_CH07.IN", 12);
  b.set(node(3, "FUNCT.IN"), 6);
  b.set("KO4_BI.WIZFUN_BI_CH3.IN", 14);
  b.set(di::kBoardWizard, 1);
  b.set("KO4_BI.WIZ_4BINS.IN", 1);
  b.sample();
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 12);
  EXPECT_EQ(b.get(node(3, "FUNCT_INT_OUT")), 14);
  b.set(di::kBoardWizard, 0);
  b.set("KO4_BI.WIZ_4BINS.IN", 0);
  b.sample();
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  EXPECT_EQ(b.get(node(3, "FUNCT_INT_OUT")), 6);
}

// The sample needs a rising edge of the pulse; the edge memory keeps its state
// while configuration is disabled.
TEST(DiChannel, EdgeMemoryIsHeldWhileConfigurationIsDisabled) {
  di::DiBench b;
  b.set(board(7, "FUNCT.IN"), 5);
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  b.set(board(7, "FUNCT.IN"), 6);
  b.pass160(false, false);  // disabled: the memory stays 1
  b.pass160(true, true);    // enabled again with the pulse still seen as 1
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  b.pass160(true, false);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 6);
  // While disabled a direct write of the taken-over value does not reach the
  // function in effect; the next sample replaces it.
  b.set(board(7, "BI_FUNCTION.TUNE"), 40);
  b.pass160(false, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 6);
  b.pass160(true, true);  // enabled again: copied while no edge is seen ...
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 40);
  b.pass160(true, false);  // ... and replaced at the next rising edge
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 6);
  EXPECT_EQ(b.get(board(7, "BI_FUNCTION.TUNE")), 6);
}

// The invert setting shows at once in SIG_INVERTED; the latch, and with it the
// signal, follows it only while configuration is enabled, and the fast half
// sees the latch from the start of the next 160 ms frame.
TEST(DiChannel, InvertSettingAgainstTheLatch) {
  di::DiBench b;
  b.sample();
  b.set("CNFG_BI.BI_09_VANTA.RAW_IN", 1);
  b.pass160(false, false);
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 1);

  b.set(board(9, "INVRT.IN"), 1);
  b.pass160(false, false);
  EXPECT_EQ(b.get(board(9, "SIG_INVERTED")), 1);
  EXPECT_EQ(b.get(board(9, "INVERTED.LATCH")), 0);
  b.pass160(false, false);
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 1);

  b.pass160(true, false);  // enabled: the latch is set in this pass ...
  EXPECT_EQ(b.get(board(9, "INVERTED.LATCH")), 1);
  EXPECT_EQ(b.get(board(9, "INV_INH.B_ACTION")), 1);
  b.run_passes(RateGroup::R10, 4);
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 1);  // ... the fast half still has the old one
  b.pass160(true, false);                         // the next frame starts
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 0);

  // Cleared while enabled: the latch clears in the same pass.
  b.set(board(9, "INVRT.IN"), 0);
  b.pass160(true, false);
  EXPECT_EQ(b.get(board(9, "INVERTED.LATCH")), 0);
  EXPECT_EQ(b.get(board(9, "SIG_INVERTED")), 0);
  EXPECT_EQ(b.get(board(9, "INV_INH.ACT_OUT")), 1);
  EXPECT_EQ(b.get(board(9, "INV_INH.E_TIME")), 0);
}

// After a restart the channel takes its function from its parameter in the
// first 160 ms pass, whatever was taken over before.
TEST(DiChannel, RestartResamplesFromTheParameter) {
  di::DiBench b;
  b.set(board(7, "BI_FUNCTION.TUNE"), 50);  // as restored from the save file
  b.set(board(7, "BI_FUNCTION.SAMP_ITUNE"), 50);
  b.set(board(7, "FUNCT.IN"), 7);
  b.set(board(7, "INVRT.IN"), 1);
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 7);
  EXPECT_EQ(b.get(board(7, "BI_FUNCTION.TUNE")), 7);
  EXPECT_EQ(b.get(board(7, "INVERTED.LATCH")), 1);
}

// The tag and usage texts are copied whole, 39 characters included.
TEST(DiChannel, TagAndUsageCopies) {
  di::DiBench b;
  const std::string long_tag(39, 'T');
  b.set_text(node(5, "TAG.IN"), long_tag);
  b.set_text(board(5, "USAGE.IN"), "Aux Enable");
  b.pass160(false, false);
  EXPECT_EQ(b.text(node(5, "TAG_OUT")), long_tag);
  EXPECT_EQ(b.text(board(5, "USAGE_OUT")), "Aux Enable");
}

}  // namespace

namespace {

struct DiWhole : ::testing::Test {
  LinkReport report;
  std::map<std::string, std::pair<std::string, int>> at;
  void SetUp() override {
    report = test_support::link_whole_application();
    at = test_support::pass_order_positions();
  }
  std::string cat(const std::string& path) const { return loaded_app()->instance_cats.at(path); }
  const PinDecl* pin(const std::string& path, const std::string& block_pin) const {
    const auto it = loaded_app()->pins.find(cat(path) + "." + block_pin);
    return it == loaded_app()->pins.end() ? nullptr : it->second.second;
  }
  // The inner pin an interface name of the instance at `path` stands for.
  const PinDecl* aliased(const std::string& path, const std::string& name) const {
    const auto key = loaded_app()->alias_keys.find(path + "." + name);
    if (key == loaded_app()->alias_keys.end()) return nullptr;
    const auto it = loaded_app()->pins.find(key->second);
    return it == loaded_app()->pins.end() ? nullptr : it->second.second;
  }
  std::string task(const std::string& step) const {
    const auto it = at.find(step);
    return it == at.end() ? "missing " + step : it->second.first;
  }
  // Whether step a runs right before step b in one task function.
  bool right_before(const std::string& a, const std::string& b) const {
    return at.count(a) && at.count(b) && at.at(a).first == at.at(b).first && at.at(a).second + 1 == at.at(b).second;
  }
  // Whether step a runs before step b in the pass of their group.
  bool in_order(const std::string& a, const std::string& b) const {
    if (!at.count(a) || !at.count(b)) return false;
    const auto number = [](const std::string& t) { return std::stoi(t.substr(t.rfind('_') + 1)); };
    const auto& [ta, ia] = at.at(a);
    const auto& [tb, ib] = at.at(b);
    return number(ta) < number(tb) || (ta == tb && ia < ib);
  }
  bool earlier(const std::string& a, const std::string& b) const {
    return at.count(a) && at.count(b) && at.at(a).first == at.at(b).first && at.at(a).second < at.at(b).second;
  }
};

std::string fn(RateGroup g, int n) {
  static const char* names[] = {"_R10", "_R20", "_R40", "_R80", "_R160"};
  return std::string(names[static_cast<int>(g)]) + "_TASK_" + std::to_string(n);
}
std::string r20(int n) { return fn(RateGroup::R20, n); }
std::string r160(int n) { return fn(RateGroup::R160, n); }

// One row of the instance tables: the cut pieces name the first block that
// runs in the second task function.
struct Row {
  std::string path, raw, wizard;
  int function;
  std::string usage, tag;
  int fast, fast2;                 // fast half (second: from BI_ACTIV)
  int sample, sample2;             // sampling (second: from `sample_cut`)
  const char* sample_cut;
  int text, text2;                 // texts and latch (second: from `text_cut`)
  const char* text_cut;
};

std::vector<Row> board_rows() {
  // Instance, raw input, wizard, initial values, fast half, sampling, texts.
  std::vector<Row> rows = {
      {"CNFG_BI.BI_02", "", "", 2, "Reset Command", "", 2, 2, 15, 15, "", 165, 165, ""},
      {"CNFG_BI.BI_03", "", "", 3, "Raise Speed", "", 2, 2, 15, 15, "", 165, 165, ""},
      {"CNFG_BI.BI_04", "", "", 4, "Lower Speed", "", 2, 2, 15, 16, "WIZ_ENA", 165, 166, "DI_TS_FUNC_RANGE"},
      {"CNFG_BI.BI_05", "", "", 1, "Not Used", "", 2, 3, 16, 16, "", 166, 166, ""},
      {"CNFG_BI.BI_06", "", "", 1, "Not Used", "", 3, 3, 16, 16, "", 166, 166, ""},
      {"CNFG_BI.BI_07", "", "", 1, "Not Used", "", 3, 3, 16, 16, "", 166, 166, ""},
      {"CNFG_BI.BI_08", "", "", 1, "Not Used", "", 3, 3, 16, 16, "", 166, 167, "INVRT"},
      {"CNFG_BI.BI_09", "", "", 1, "Not Used", "", 3, 3, 16, 17, "SAMPLE_PULSE", 167, 167, ""},
      {"CNFG_BI.BI_10", "", "", 1, "Not Used", "", 3, 3, 17, 17, "", 167, 167, ""},
      {"CNFG_BI.BI_11", "", "", 1, "Not Used", "", 3, 3, 17, 17, "", 167, 167, ""},
      {"CNFG_BI.BI_12", "", "", 1, "Not Used", "", 3, 3, 17, 17, "", 167, 168, "ENBL_RST"},
      {"CNFG_BI.BI_13", "", "", 1, "Not Used", "", 3, 3, 17, 17, "", 168, 168, ""},
      {"CNFG_BI.BI_14", "", "", 1, "Not Used", "", 3, 3, 17, 17, "", 168, 168, ""},
      {"CNFG_BI.BI_15", "", "", 1, "Not Used", "", 3, 3, 17, 18, "FUNCT", 168, 168, ""},
      {"CNFG_BI.BI_16", "", "", 1, "Not Used", "", 3, 3, 18, 18, "", 168, 169, "INVERTED"},
      {"CNFG_BI.BI_17", "", "", 1, "Not Used", "", 3, 3, 18, 18, "", 169, 169, ""},
      {"CNFG_BI.BI_18", "", "", 1, "Not Used", "", 4, 4, 18, 18, "", 169, 169, ""},
      {"CNFG_BI.BI_19", "", "", 1, "Not Used", "", 4, 4, 18, 18, "", 169, 169, ""},
      {"CNFG_BI.BI_20", "", "", 1, "Not Used", "", 4, 4, 18, 19, "BI_FUNCTION", 169, 170, "USAGE"},
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string nn = (k + 2 < 10 ? "0" : "") + std::to_string(k + 2);
    rows[k].raw = "CNFG_BI.BI_" + nn + "_VANTA.BI_VANTA";
    rows[k].wizard = "CNFG_BI.WIZFUN_BI_CH" + nn + ".I_NAME";
    rows[k].tag = "Contact BI" + nn;
  }
  return rows;
}

std::vector<Row> node_rows() {
  std::vector<Row> rows = {
      {"KO4_BI.BI_1", "", "", 1, "", "", 16, 16, 26, 26, "", 139, 139, ""},
      {"KO4_BI.BI_2", "", "", 1, "", "", 16, 16, 26, 27, "FUNCT_INT", 141, 141, ""},
      {"KO4_BI.BI_3", "", "", 1, "", "", 16, 16, 27, 27, "", 141, 142, "USAGE"},
      {"KO4_BI.BI_4", "", "", 1, "", "", 16, 16, 27, 27, "", 142, 142, ""},
      {"KO4_BI.BI_5", "", "", 1, "", "", 16, 16, 27, 27, "", 142, 142, ""},
      {"KO4_BI.BI_6", "", "", 1, "", "", 16, 16, 27, 27, "", 142, 142, ""},
      {"KO4_BI.BI_7", "", "", 1, "", "", 16, 16, 28, 28, "", 142, 143, "INVERTED"},
      {"KO4_BI.BI_8", "", "", 1, "", "", 16, 16, 28, 28, "", 143, 143, ""},
      {"KO4_BI.BI_9", "", "", 1, "", "", 16, 16, 28, 28, "", 143, 143, ""},
      {"KO4_BI.BI_10", "", "", 1, "", "", 16, 16, 28, 28, "", 139, 139, ""},
      {"KO4_BI.BI_11", "", "", 1, "", "", 16, 16, 29, 29, "", 139, 139, ""},
      {"KO4_BI.BI_12", "", "", 1, "", "", 16, 16, 29, 29, "", 139, 140, "DI_TS_FUNC_RANGE"},
      {"KO4_BI.BI_13", "", "", 1, "", "", 16, 16, 29, 29, "", 140, 140, ""},
      {"KO4_BI.BI_14", "", "", 1, "", "", 16, 16, 29, 29, "", 140, 140, ""},
      {"KO4_BI.BI_15", "", "", 1, "", "", 16, 17, 29, 30, "FUNCT", 140, 140, ""},
      {"KO4_BI.BI_16", "", "", 1, "", "", 17, 17, 30, 30, "", 141, 141, ""},
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    rows[k].raw = "KO4_BI.BIN_" + std::string(k + 1 < 10 ? "0" : "") + n + ".KO_BIN";
    rows[k].wizard = "KO4_BI.WIZFUN_BI_CH" + n + ".I_NAME";
    rows[k].usage = "Not Used";
    rows[k].tag = "Contact KO4_BI" + n;
  }
  return rows;
}

// Numbering: the instances are numbered in the byte order of their paths, the
// board inputs 2 to 20 in a row, the node inputs in the lexical order of their
// names (1, 10 ... 16, 2 ... 9) in a row.
TEST_F(DiWhole, InstancesAreNumberedInTheOrderOfTheirPaths) {
  ASSERT_TRUE(report.ok());
  const auto number = [&](const std::string& path) { return std::stoi(cat(path).substr(3)); };
  const int first_board = number("CNFG_BI.BI_02");
  for (int n = 2; n <= 20; ++n)
    EXPECT_EQ(number("CNFG_BI.BI_" + std::string(n < 10 ? "0" : "") + std::to_string(n)), first_board + n - 2) << n;
  const int lexical[] = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};
  const int first_node = number("KO4_BI.BI_1");
  for (int k = 0; k < 16; ++k) EXPECT_EQ(number("KO4_BI.BI_" + std::to_string(lexical[k])), first_node + k) << k;
}

TEST_F(DiWhole, EachInstanceAsItsTableRowGivesIt) {
  ASSERT_TRUE(report.ok());
  std::vector<Row> rows = board_rows();
  for (const Row& r : node_rows()) rows.push_back(r);
  ASSERT_EQ(rows.size(), 35u);
  const LoadedApp* app = loaded_app();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    const bool is_board = r.path.rfind("CNFG_BI.", 0) == 0;
    // Wiring.
    ASSERT_NE(pin(r.path, "SIGNAL.IN"), nullptr);
    EXPECT_EQ(pin(r.path, "SIGNAL.IN")->source, r.raw);
    EXPECT_EQ(pin(r.path, "WIZ_FUNCT.IN")->source, r.wizard);
    EXPECT_EQ(pin(r.path, "ENA_CONFIG.IN")->source,
              is_board ? "MASTER.IO_LOCK_OR_PWR.B_NAME" : "CNFG_CAN2.CNFG_KORV.B_NAME");
    EXPECT_EQ(pin(r.path, "SAMPLE_PULSE.IN")->source,
              is_board ? "CALMODE.CFG_SAMPL_OK.B_NAME" : "CNFG_CAN2.SAMPL_LIVE.AND");
    EXPECT_EQ(pin(r.path, "WIZ_ENA.IN")->source, is_board ? "CNFG_WIZ.WIZARD.B_NAME" : "KO4_BI.WIZ_4BINS.B_NAME");
    // Initial values, limits and write levels of the five saved tunables.
    const PinDecl* funct = pin(r.path, "FUNCT.IN");
    EXPECT_TRUE(funct->tunable && funct->saved);
    EXPECT_EQ(funct->init, r.function);
    EXPECT_EQ(funct->extra->min, 1);
    EXPECT_EQ(funct->extra->max, is_board ? 100 : 99);
    EXPECT_EQ(aliased(r.path, "QT_BI_FUNCT"), funct);  // the user parameter under the instance
    EXPECT_EQ(funct->extra->service.write_level, 3);
    const PinDecl* invrt = pin(r.path, "INVRT.IN");
    EXPECT_TRUE(invrt->tunable && invrt->saved);
    EXPECT_EQ(invrt->init, 0);
    EXPECT_EQ(invrt->extra->service.write_level, 3);
    EXPECT_EQ(aliased(r.path, "QT_BI_INVRT"), invrt);  // the user parameter under the instance
    const PinDecl* tag = pin(r.path, "TAG.IN");
    EXPECT_EQ(tag->extra->init_text, r.tag);
    EXPECT_EQ(aliased(r.path, "QT_BI_TAG"), tag);  // the user parameter under the instance
    EXPECT_EQ(tag->extra->service.write_level, 0);
    const PinDecl* usage = pin(r.path, "USAGE.IN");
    EXPECT_EQ(usage->extra->init_text, r.usage);
    EXPECT_EQ(aliased(r.path, "QT_BI_USAGE"), usage);  // the user parameter under the instance
    const PinDecl* taken = pin(r.path, "BI_FUNCTION.TUNE");
    EXPECT_TRUE(taken->tunable && taken->saved);
    EXPECT_EQ(taken->init, 1);
    EXPECT_EQ(taken->extra->min, 1);
    EXPECT_EQ(taken->extra->max, 100);

    // Placement of every piece, the cuts included.
    const RateGroup g = is_board ? RateGroup::R10 : RateGroup::R20;
    EXPECT_EQ(task(r.path + ".SIGNAL"), fn(g, r.fast));
    EXPECT_EQ(task(r.path + ".BI_SIGNAL"), fn(g, r.fast2));
    EXPECT_TRUE(earlier(r.path + ".BI_ACTIV", r.path + ".BI_SIGNAL"));
    EXPECT_EQ(task(r.path + ".ENA_CONFIG"), r160(r.sample));
    EXPECT_EQ(task(r.path + ".FUNCT_INT"), r160(r.sample2));
    if (*r.sample_cut) {
      EXPECT_EQ(task(r.path + "." + r.sample_cut), r160(r.sample2));
    }
    EXPECT_EQ(task(r.path + ".BI_FUN_STRG"), r160(r.text));
    EXPECT_EQ(task(r.path + ".USAGE"), r160(r.text2));
    if (*r.text_cut) {
      EXPECT_EQ(task(r.path + "." + r.text_cut), r160(r.text2));
    }
    // The used flag: the board's in _R160_TASK_21 ahead of the channel-used
    // list, the node's right after the function text.
    if (is_board) {
      EXPECT_TRUE(earlier(r.path + ".BI_USED", "BI_MUX.BI_CHAN_USED"));
    } else {
      EXPECT_TRUE(right_before(r.path + ".BI_FUN_STRG", r.path + ".BI_USED"));
    }
    // The sheet's wizard copy right before the channel's wizard step.
    const std::string wiz_block = r.wizard.substr(0, r.wizard.rfind('.'));
    EXPECT_TRUE(right_before(wiz_block, r.path + ".WIZ_FUNCT"));
    // The board input block right before the board channel's fast half.
    if (is_board) {
      EXPECT_TRUE(right_before(r.raw.substr(0, r.raw.rfind('.')), r.path + ".SIGNAL"));
    }
  }
  // Forty-two named variables per instance.
  std::map<std::string, int> vars;
  for (const VarInfo& v : app->vars) vars[v.full_name.substr(0, v.full_name.find('.'))] += 1;
  for (const Row& r : rows) EXPECT_EQ(vars[cat(r.path)], 42) << r.path;
}

TEST_F(DiWhole, PassOrderAroundTheChannels) {
  ASSERT_TRUE(report.ok());
  // Sampling of the board inputs in input order, input 1's function after
  // input 20's, the function-used list after both.
  for (int n = 2; n < 20; ++n) {
    const auto p = [](int k) { return "CNFG_BI.BI_" + std::string(k < 10 ? "0" : "") + std::to_string(k); };
    EXPECT_TRUE(in_order(p(n) + ".FUNCT_INT", p(n + 1) + ".ENA_CONFIG")) << n;
    EXPECT_TRUE(in_order(p(n) + ".USAGE", p(n + 1) + ".BI_FUN_STRG")) << n;
  }
  EXPECT_TRUE(earlier("CNFG_BI.BI_20.FUNCT_INT", "CNFG_BI.BI_FUNCT"));
  EXPECT_TRUE(earlier("CNFG_BI.BI01_USED", "BI_MUX.BI_FUNC_USED"));
  EXPECT_TRUE(earlier("CNFG_BI.BI_20.BI_SIGNAL", "BI_MUX.CONT_MUX"));
  EXPECT_TRUE(earlier("CNFG_BI.BI_05.BI_SIGNAL", "CNFG_BI.BI_06_VANTA"));

  // Node inputs: the raw bits in _R20_TASK_14 (1 to 8) and 15 (9 to 16); the
  // fault list after node 2's last fault step and before the fast halves;
  // the lists after the last fast half.
  for (int n = 1; n <= 16; ++n) {
    const std::string b = std::string("KO4_BI.BIN_") + (n < 10 ? "0" : "") + std::to_string(n);
    EXPECT_EQ(task(b), r20(n <= 8 ? 14 : 15)) << n;
  }
  EXPECT_TRUE(earlier("KO2_AIO.CNFG_AI_8.CHNL_FLT", "KORV_OUTS.KO_AI_FLTS"));
  EXPECT_TRUE(earlier("KORV_OUTS.KO_AI_FLTS", "KO4_BI.BI_1.SIGNAL"));
  for (int n = 1; n < 14; ++n)
    EXPECT_TRUE(earlier("KO4_BI.BI_" + std::to_string(n) + ".BI_SIGNAL", "KO4_BI.BI_" + std::to_string(n + 1) + ".SIGNAL"))
        << n;
  EXPECT_TRUE(earlier("KO4_BI.BI_16.BI_SIGNAL", "KORV_OUTS.KO_BINS"));
  EXPECT_TRUE(right_before("KORV_OUTS.KO_BINS", "KORV_OUTS.KO_BINS_FUN"));

  // 160 ms: the node wizard enable ahead of the first sampling; each input's
  // duplicate-check slice after its sampling; the text pieces in the lexical
  // order of the instance names, around the analog-input pieces.
  EXPECT_TRUE(earlier("KO4_BI.WIZ_4BINS", "KO4_BI.BI_1.ENA_CONFIG"));
  for (int n = 1; n <= 16; ++n) {
    const std::string s = "CNFG_DUP_CHK_BI.KO4_BI_" + std::to_string(n) + "_NOT_USED";
    EXPECT_TRUE(in_order("KO4_BI.BI_" + std::to_string(n) + ".FUNCT_INT", s)) << n;
    if (n < 16) {
      EXPECT_TRUE(in_order(s, "KO4_BI.BI_" + std::to_string(n + 1) + ".ENA_CONFIG")) << n;
    }
  }
  const int lexical[] = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int k = 0; k + 1 < 16; ++k)
    EXPECT_TRUE(in_order("KO4_BI.BI_" + std::to_string(lexical[k]) + ".USAGE", "KO4_BI.BI_" + std::to_string(lexical[k + 1]) + ".BI_FUN_STRG"))
        << k;
}

}  // namespace
