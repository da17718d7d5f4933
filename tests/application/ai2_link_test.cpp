// The 24 analog-input channel instances and the sheet pieces between them in
// the link of the whole application: where every piece of every instance
// runs, the order inside the shared task functions, each instance's wiring
// family and initial texts, the wizard and supervision settings, and the
// exact stubs these sheets leave.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Links the whole application once and holds the result against fixed expectations. The set-up
// turns the tab-separated pass-order listing into two shared static indexes: `at` finds the task
// function and place of a step, `steps` gives the ordered steps of a task function. The placement
// and order tests read those indexes, while the wiring and settings tests look up pin declarations
// in the loaded application through pin(). Each test first asserts that the link report is ok,
// since nothing it compares would mean much after a failed link.
struct Ai2WholeApp : ::testing::Test {
  static inline LinkReport report;
  // "PATH.BLOCK" -> (task function of the 160 ms group, place in it).
  static inline std::map<std::string, std::pair<int, int>> at;
  // Task function -> its steps in order.
  static inline std::map<int, std::vector<std::string>> steps;
  // GoogleTest runs this once, before the first test of the suite, so the tests share one link and
  // must treat the indexes as read-only.
  static void SetUpTestSuite() {
    report = test_support::link_whole_application();
    std::istringstream in(link_listing_pass_order());
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string task, index, what;
      std::getline(fields, task, '\t');
      std::getline(fields, index, '\t');
      std::getline(fields, what, '\t');
      // rfind with position 0 matches only at the start of the field, so lines of other groups
      // drop out here. The prefix is 11 characters long, which is why substr(11) below leaves just
      // the number: "_R160_TASK_34" gives 34.
      if (task.rfind("_R160_TASK_", 0) != 0) continue;
      const int fn = std::stoi(task.substr(11));
      // The place is the size before the push below, hence zero-based: the first step of a
      // function gets 0. Swapping the two lines would shift each place by one.
      at[what] = {fn, static_cast<int>(steps[fn].size())};
      steps[fn].push_back(what);
    }
  }
  // A step the listing lacks gives -1, which equals no task function number, so a lost or renamed
  // step shows up as a plain mismatch.
  static int fn_of(const std::string& step) {
    const auto it = at.find(step);
    return it == at.end() ? -1 : it->second.first;
  }
  // Steps a, b, c ... run in this order, each right after the one before.
  static void consecutive(const std::vector<std::string>& order) {
    // Compares each name with the one before it, so a list needs at least two names to check
    // anything.
    for (std::size_t i = 1; i < order.size(); ++i) {
      // Guards the lookups below, because operator[] on a map would insert {0, 0} for an unknown
      // step and change the shared index. A failed ASSERT leaves only this helper; the calling
      // test carries on with its next check.
      ASSERT_TRUE(at.count(order[i - 1]) && at.count(order[i])) << order[i - 1] << " / " << order[i];
      EXPECT_EQ(at[order[i]].first, at[order[i - 1]].first) << order[i];
      EXPECT_EQ(at[order[i]].second, at[order[i - 1]].second + 1) << order[i];
    }
  }
  // Pins are looked up under the name instance_cats gives for the path, or under the path itself
  // when it has no entry there. The result is null when no such pin exists.
  static const PinDecl* pin(const std::string& path, const std::string& block_pin) {
    const LoadedApp* app = loaded_app();
    const auto cat = app->instance_cats.find(path);
    const std::string key = (cat == app->instance_cats.end() ? path : cat->second) + "." + block_pin;
    const auto it = app->pins.find(key);
    return it == app->pins.end() ? nullptr : it->second.second;
  }
};

// Task function of each piece, by instance, in the column order below.
const std::vector<std::string> kColumns = {"GENERIC_INPUT", "SAMPLE_PULSE", "FUN_NUM",     "FORCE_NOT_CONFIG",
                                           "CH_ENABL",      "LOOP_PWR",     "CNTRL_AI_CHK", "FUN_STRG",
                                           "HW_FLTR_MASK",  "MASK_ON",      "TAG",          "TYPE_SEL",
                                           "QT_DECIMALS",   "MAX",          "RANGE_LO",     "MIN",
                                           "ENG_UNIT",      "AI_MOD_X"};
const std::map<std::string, std::vector<int>> kPlacement = {
    {"CNFG_AI.AI_01", {3, 3, 3, 3, 3, 181, 181, 182, 182, 182, 182, 182, 7, 5, 5, 5, 5, 6}},
    {"CNFG_AI.AI_02", {3, 3, 3, 3, 3, 138, 138, 138, 138, 138, 138, 138, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_03", {3, 4, 4, 4, 4, 138, 138, 139, 139, 139, 139, 139, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_04", {3, 3, 3, 3, 4, 140, 141, 141, 141, 141, 141, 141, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_05", {4, 4, 4, 4, 4, 144, 144, 144, 144, 144, 144, 144, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_06", {4, 4, 4, 4, 4, 153, 153, 153, 153, 153, 154, 154, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_07", {4, 4, 4, 4, 4, 159, 159, 159, 159, 159, 159, 159, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_08", {4, 5, 5, 5, 5, 159, 159, 159, 159, 159, 159, 159, 7, 5, 6, 6, 5, 6}},
    {"KO1_AIO.CNFG_AI_1", {34, 34, 34, 34, 174, 174, 174, 174, 174, 174, 174, 174, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_2", {34, 34, 34, 34, 175, 175, 175, 175, 175, 176, 176, 176, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_3", {34, 34, 34, 34, 176, 176, 176, 176, 176, 176, 176, 176, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_4", {34, 34, 35, 35, 176, 176, 176, 176, 176, 176, 176, 176, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_5", {35, 35, 35, 35, 176, 176, 176, 176, 177, 177, 177, 177, 113, 114, 114, 115, 115, 55}},
    {"KO1_AIO.CNFG_AI_6", {35, 35, 35, 35, 177, 177, 177, 177, 177, 177, 177, 177, 113, 114, 115, 115, 115, 55}},
    {"KO1_AIO.CNFG_AI_7", {35, 35, 35, 35, 177, 177, 177, 177, 177, 177, 177, 177, 113, 114, 115, 115, 115, 55}},
    {"KO1_AIO.CNFG_AI_8", {35, 35, 35, 35, 177, 177, 177, 177, 178, 178, 178, 178, 113, 114, 115, 115, 115, 55}},
    {"KO2_AIO.CNFG_AI_1", {36, 36, 36, 36, 180, 180, 181, 181, 181, 181, 181, 181, 113, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_2", {36, 36, 36, 36, 181, 181, 181, 181, 181, 181, 181, 181, 113, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_3", {36, 36, 36, 36, 181, 181, 181, 181, 181, 181, 181, 181, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_4", {36, 36, 36, 36, 182, 182, 182, 182, 182, 182, 182, 182, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_5", {37, 37, 37, 37, 182, 182, 182, 182, 182, 182, 182, 182, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_6", {37, 37, 37, 37, 182, 182, 183, 183, 183, 183, 183, 183, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_7", {37, 37, 37, 37, 183, 183, 183, 183, 183, 183, 183, 183, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_8", {37, 37, 37, 37, 183, 183, 183, 183, 183, 183, 183, 183, 114, 114, 115, 115, 115, 56}},
};

TEST_F(Ai2WholeApp, EveryPieceOfEveryInstanceInItsTaskFunction) {
  ASSERT_TRUE(report.ok());
  // Eight board channels and two nodes of eight. The loop visits only what the table holds, so
  // without this count a deleted row would go unnoticed.
  ASSERT_EQ(kPlacement.size(), 24u);
  for (const auto& [path, fns] : kPlacement) {
    // Keeps kColumns[k] in range and stops a short row from leaving pieces unchecked.
    ASSERT_EQ(fns.size(), kColumns.size());
    for (std::size_t k = 0; k < fns.size(); ++k) EXPECT_EQ(fn_of(path + "." + kColumns[k]), fns[k]) << path << "." << kColumns[k];
  }
}

// Two kinds of check work together here. consecutive() pins neighbours inside one task function; a
// cut between two functions is pinned by the last step of one and the first step of the next,
// since consecutive() demands the same function for all its names.
TEST_F(Ai2WholeApp, CutsAndNeighboursInTheSharedTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // _R160_TASK_3: input 3's mask, the wizard switch, channel 1; the wizard
  // function copy right before the step that reads it; after channel 4's
  // function number the control-input check and the masks of 4 to 8.
  EXPECT_EQ(steps[3].at(0), "AI_MUX.AI03_FLTR_MASK");
  EXPECT_EQ(steps[3].at(1), "CNFG_WIZ.WIZARD");
  EXPECT_EQ(steps[3].at(2), "CNFG_AI.AI_01.GENERIC_INPUT");
  consecutive({"CNFG_AI.AI_01.FUNCT", "CNFG_AI.WIZFUN_AI_CH1", "CNFG_AI.AI_01.WIZ_FUNCT"});
  // Channel 3 stops after WIZ_FUNCT and channel 4 starts in the same function; the rest of channel
  // 3 opens function 4, as checked below.
  consecutive({"CNFG_AI.WIZFUN_AI_CH3", "CNFG_AI.AI_03.WIZ_FUNCT", "CNFG_AI.AI_04.GENERIC_INPUT"});
  consecutive({"CNFG_AI.AI_04.FORCE_NOT_CONFIG", "AI_MUX.CNTRL_AI_CHK", "AI_MUX.AI04_FLTR_MASK",
               "AI_MUX.AI05_FLTR_MASK", "AI_MUX.AI06_FLTR_MASK", "AI_MUX.AI07_FLTR_MASK", "AI_MUX.AI08_FLTR_MASK"});
  EXPECT_EQ(steps[3].back(), "AI_MUX.AI08_FLTR_MASK");
  // The masks of inputs 1 and 2 sit one function earlier than those of 3 to 8.
  EXPECT_EQ(fn_of("AI_MUX.AI01_FLTR_MASK"), 2);
  EXPECT_EQ(fn_of("AI_MUX.AI02_FLTR_MASK"), 2);
  // _R160_TASK_4 and 5: channel 3's rest first, channel 8 from its copy of
  // the generic input on.
  EXPECT_EQ(steps[4].at(0), "CNFG_AI.AI_03.I_SW");
  EXPECT_EQ(steps[4].back(), "CNFG_AI.AI_08.GENERIC_INPUT");
  EXPECT_EQ(steps[5].at(0), "CNFG_AI.AI_08.CNFG_ENBL");
  // _R160_TASK_34: the duplicate check's board input 8, node 1 channel 1's
  // first two steps, the vibration wizard, the rest of channel 1.
  consecutive({"CNFG_DUP_CHK_AI.AI_08_SW", "KO1_AIO.CNFG_AI_1.GENERIC_INPUT", "KO1_AIO.CNFG_AI_1.CNFG_ENBL",
               "KORV_VIB.WIZ_VIB_QTY", "KORV_VIB.WIZ_VIB", "KORV_VIB.WIZ_VIB_ENA._A_IN",
               "KORV_VIB.WIZ_VIB_ENA._B2_IN", "KORV_VIB.WIZ_VIB_ENA._C_FUNC", "KORV_VIB.VIB_CHANS",
               "KO1_AIO.CNFG_AI_1.WIZ_ENA"});
  // Each node channel's duplicate-check slice right after its function number.
  EXPECT_EQ(steps[35].back(), "KO1_AIO.CNFG_AI_8.FORCE_NOT_CONFIG");
  // Node 1 channel 8's slice still follows its function number, but across the boundary from 35 to
  // 36.
  EXPECT_EQ(steps[36].front(), "CNFG_DUP_CHK_AI.KO1_AI_8_NOT_USED");
  consecutive({"KO2_AIO.CNFG_AI_4.FORCE_NOT_CONFIG", "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED",
               "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED_OR"});
  EXPECT_EQ(steps[36].back(), "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED_OR");
  // Here the cut falls inside a slice: channel 4 of node 2 has its two NOT_USED steps in 36 and
  // its switch in 37.
  EXPECT_EQ(steps[37].front(), "CNFG_DUP_CHK_AI.KO2_AI_4_SW");
  EXPECT_EQ(steps[37].back(), "CNFG_DUP_CHK_AI.AI_ADD1");
  // _R160_TASK_114 and 115: lists after their sixteen sources, the
  // supervision settings after the lists and before the load chart's flags.
  consecutive({"KO2_AIO.CNFG_AI_8.QT_DECIMALS", "KORV_OUTS.KO_AI_DECIM", "KORV_OUTS.KO_AI_FUNCT",
               "KO1_AIO.CNFG_AI_1.RANGE_HI"});
  consecutive({"KO2_AIO.CNFG_AI_8.MAX", "KORV_OUTS.KO_AI_MAXS", "KO1_AIO.CNFG_AI_1.RANGE_LO"});
  EXPECT_EQ(steps[114].back(), "KO1_AIO.CNFG_AI_5.RANGE_LO");
  // RANGE_LO and MIN are laid out channel by channel, so the cut splits node 1 channel 5. The
  // sources of KO_AI_MINS therefore lie in both functions: MIN of node 1's channels 1 to 4 in 114,
  // the others in 115.
  EXPECT_EQ(steps[115].front(), "KO1_AIO.CNFG_AI_5.MIN");
  consecutive({"KO2_AIO.CNFG_AI_8.MIN", "KORV_OUTS.KO_AI_MINS", "KO1_AIO.CNFG_AI_1.ENG_UNIT"});
  consecutive({"KO2_AIO.CNFG_AI_8.ENG_UNIT", "KORV_OUTS.KO_AI_UNITS", "KORV_VIB.WIZ_REDUND", "KORV_VIB.WIZ_RQRD",
               "LOAD.A00AC1", "LOAD.GEN_SET:A00AC2", "SPD_REF.USE_MINLD", "SPDC_REF.N_MINLOAD",
               "LOAD.GEN_SET:A00AC3"});
  // Text halves cut across task functions, in the tables' order.
  consecutive({"KO2_AIO.CNFG_AI_3.TYPE_SEL", "CNFG_AI.AI_01.LOOP_PWR"});
  EXPECT_EQ(steps[181].back(), "CNFG_AI.AI_01.CNTRL_AI_CHK");
  EXPECT_EQ(steps[182].front(), "CNFG_AI.AI_01.FUN_STRG");
  consecutive({"CNFG_AI.AI_02.TYPE_SEL", "CNFG_AI.AI_03.LOOP_PWR"});
  EXPECT_EQ(steps[140].back(), "CNFG_AI.AI_04.AI_TYPE_SEL");
  EXPECT_EQ(steps[141].front(), "CNFG_AI.AI_04.NOT_GENERIC");
  EXPECT_EQ(steps[153].back(), "CNFG_AI.AI_06.MASK_ON");
  EXPECT_EQ(steps[154].front(), "CNFG_AI.AI_06.TAG");
  EXPECT_EQ(steps[175].back(), "KO1_AIO.CNFG_AI_2.HW_FLTR_MASK");
  EXPECT_EQ(steps[176].front(), "KO1_AIO.CNFG_AI_2.MASK_ON");
  // The columns of kPlacement are not the running order: LOOP_PWR of this instance is in 180 too,
  // in a later column, yet CH_ENABL is the last step there.
  EXPECT_EQ(steps[180].back(), "KO2_AIO.CNFG_AI_1.CH_ENABL");
  // Board channels 7 and 8 before analog output 1's half in 159.
  EXPECT_LT(at["CNFG_AI.AI_08.TYPE_SEL"].second, at["CNFG_AO.AO_01.CHAN_HI"].second);
}

TEST_F(Ai2WholeApp, WiringFamilyAndInitialTextsOfEachInstance) {
  ASSERT_TRUE(report.ok());
  // A missing pin reads as "?", so the comparison fails with a readable value instead of following
  // a null pointer.
  const auto source = [](const std::string& path, const std::string& bp) {
    const PinDecl* p = pin(path, bp);
    return p == nullptr ? std::string("?") : p->source;
  };
  // The initial text lives in the optional extra part of the declaration, so both pointers are
  // tested.
  const auto text = [](const std::string& path, const std::string& bp) {
    const PinDecl* p = pin(path, bp);
    return p == nullptr || !p->extra ? std::string("?") : p->extra->init_text;
  };
  for (int n = 1; n <= 8; ++n) {
    // Paths, tags and mask names use the padded number, the wizard copies the plain one: for n =
    // 3, AI03_FLTR_MASK but WIZFUN_AI_CH3.
    const std::string ch = "0" + std::to_string(n);
    const std::string path = "CNFG_AI.AI_" + ch;
    SCOPED_TRACE(path);
    EXPECT_EQ(source(path, "CNFG_ENBL.IN"), "MASTER.IO_LOCK_OR_PWR.B_NAME");
    EXPECT_EQ(source(path, "SAMPLE_PULSE.IN"), "CALMODE.CFG_SAMPL_OK.B_NAME");
    EXPECT_EQ(source(path, "WIZ_ENA.IN"), "CNFG_WIZ.WIZARD.B_NAME");
    EXPECT_EQ(source(path, "WIZ_FUNCT.IN"), "CNFG_AI.WIZFUN_AI_CH" + std::to_string(n) + ".I_NAME");
    EXPECT_EQ(source(path, "HW_FLTR_MASK.IN"), "AI_MUX.AI" + ch + "_FLTR_MASK.OR");
    EXPECT_EQ(text(path, "TAG.IN"), "AI_" + ch);
    EXPECT_EQ(text(path, "USAGE.IN"), "AI_" + ch + " Description");
  }
  for (int node = 1; node <= 2; ++node)
    for (int n = 1; n <= 8; ++n) {
      const std::string path = "KO" + std::to_string(node) + "_AIO.CNFG_AI_" + std::to_string(n);
      SCOPED_TRACE(path);
      EXPECT_EQ(source(path, "CNFG_ENBL.IN"), "CNFG_CAN2.CNFG_KORV.B_NAME");
      EXPECT_EQ(source(path, "SAMPLE_PULSE.IN"), "CNFG_CAN2.SAMPL_LIVE.AND");
      if (node == 1) {
        // The enable outputs are shifted by one against the channels, the function list is not:
        // channel 1 reads B_OUT_2 and LIST_1, channel 8 reads B_OUT_9 and LIST_8.
        EXPECT_EQ(source(path, "WIZ_ENA.IN"), "KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_" + std::to_string(n + 1));
        EXPECT_EQ(source(path, "WIZ_FUNCT.IN"), "KORV_VIB.VIB_CHANS.LIST_" + std::to_string(n));
      } else {
        // Node 2 has no vibration wizard wired to it; the same two inputs are tunable parameters
        // there.
        EXPECT_TRUE(pin(path, "WIZ_ENA.IN")->tunable);
        EXPECT_TRUE(pin(path, "WIZ_FUNCT.IN")->tunable);
      }
      // On both nodes the mask request is the channel's own parameter, whereas the board channels
      // take it from AI_MUX.
      EXPECT_TRUE(pin(path, "HW_FLTR_MASK.IN")->tunable);
      EXPECT_EQ(text(path, "TAG.IN"), "KO" + std::to_string(node) + "_AI_0" + std::to_string(n));
      EXPECT_EQ(text(path, "USAGE.IN"), "Generic Input");
      EXPECT_EQ(text(path, "ENG_UNIT.IN"), "ENG Units");
    }
}

TEST_F(Ai2WholeApp, WizardAndSupervisionSettings) {
  ASSERT_TRUE(report.ok());
  // A max of 0 marks a setting whose limits are not compared; min is then ignored as well.
  struct Setting {
    const char* pin;
    double init, min, max;
    int level;
  } settings[] = {
      {"KORV_VIB.WIZ_VIB.IN", 0, 0, 0, 3},       {"KORV_VIB.WIZ_VIB_QTY.IN", 1, 1, 8, 3},
      {"KORV_VIB.VIB_CHANS.IN_1", 41, 1, 50, 3}, {"KORV_VIB.VIB_CHANS.IN_8", 48, 1, 50, 3},
      {"KORV_VIB.WIZ_RQRD.IN", 0, 0, 8, 0},      {"KORV_VIB.WIZ_REDUND.IN", 0, 0, 0, 0},
      {"CNFG_WIZ.WIZARD.IN", 0, 0, 0, 3},        {"CNFG_AI.WIZFUN_AI_CH5.IN", 1, 1, 50, 3},
      {"AI_MUX.AI07_FLTR_MASK.IN_1", 0, 0, 0, 0},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.pin);
    const std::string path(s.pin);
    // Splits at the first dot: "KORV_VIB.WIZ_VIB_QTY.IN" becomes "KORV_VIB" and "WIZ_VIB_QTY.IN".
    // This suits sheets with a one-part path only; an entry under CNFG_AI.AI_01 would be split too
    // early.
    const std::size_t dot = path.find('.');
    const PinDecl* p = pin(path.substr(0, dot), path.substr(dot + 1));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->init, s.init);
    if (s.max > 0) {
      EXPECT_EQ(p->extra->min, s.min);
      EXPECT_EQ(p->extra->max, s.max);
    }
    // A declaration without the extra part counts as write level 0.
    EXPECT_EQ(p->extra ? p->extra->service.write_level : 0, s.level);
  }
  EXPECT_EQ(pin("KORV_VIB", "WIZ_VIB_QTY.IN")->extra->service.item, "QT_WIZ_VIB_QTY");
  EXPECT_EQ(pin("KORV_VIB", "WIZ_RQRD.IN")->extra->service.item, "QT_WIZ_RQRD");
}

TEST_F(Ai2WholeApp, StubsLeftByTheChannelsAndThePiecesBetweenThem) {
  ASSERT_TRUE(report.ok());
  const std::set<std::string> stubs = test_support::stubs_read_by_files(
      report, {"analog_in/ai_channel.cpp", "local_io/cnfg_ai.cpp", "config/cnfg_wiz.cpp",
               "can_nodes/node_analog_inputs.h", "can_nodes/korv_vib.cpp", "can_nodes/korv_outs.cpp"});
  // Empty means that these files read no stub at all. An input left unconnected in one of them
  // fails the test, and the set comparison prints its name.
  const std::set<std::string> expected = {};
  EXPECT_EQ(stubs, expected);
}

}  // namespace
