// The analog-input sheets in the link of the whole application: the exact
// stubs they leave, the pins of each channel instance, the function list and
// its enumeration, and the order of their pieces in the 20 ms pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "application/analog_in/ai_channel.h"
#include "tests/application/link_checks.h"

namespace {

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The 24 channel instances' paths.
std::vector<std::string> instances() {
  std::vector<std::string> v;
  for (int n = 1; n <= 8; ++n) v.push_back("CNFG_AI.AI_" + two_digits(n));
  for (const char* node : {"KO1_AIO", "KO2_AIO"})
    for (int n = 1; n <= 8; ++n) v.push_back(std::string(node) + ".CNFG_AI_" + std::to_string(n));
  return v;
}

struct WholeApp : ::testing::Test {
  static inline LinkReport report;
  static void SetUpTestSuite() { report = test_support::link_whole_application(); }
};

TEST_F(WholeApp, StubsLeftBySheetsNotBuiltYet) {
  ASSERT_TRUE(report.ok());
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  std::vector<std::string> readers = {"CNFG_AI.", "KO1_AIO.", "KO2_AIO."};
  for (const std::string& path : instances()) readers.push_back(app->instance_cats.at(path) + ".");
  std::set<std::string> stubs;
  for (const StubCell& s : report.stubs)
    for (const std::string& reader : s.readers)
      for (const std::string& r : readers)
        if (reader.rfind(r, 0) == 0) stubs.insert(s.source);
  const std::set<std::string> expected = {};
  EXPECT_EQ(stubs, expected);
  // The runtime's pins by name are these sheets' pins.
  for (int n = 1; n <= 8; ++n)
    for (const std::string& p : {"CNFG_AI.AI_" + two_digits(n) + "_VANTA.RAW_MA",
                                 "CNFG_AI.AI_" + two_digits(n) + "_VANTA.FAULT",
                                 "KO1_AIO.AI_" + std::to_string(n) + ".RAW_IN",
                                 "KO2_AIO.AI_" + std::to_string(n) + ".RAW_IN",
                                 "CNFG_AI.AI_" + two_digits(n) + ".VALUE_OUT"})
      for (const StubCell& s : report.stubs) EXPECT_NE(s.source, p);
}

// 28 pins of the 20 ms half and 66 of the 160 ms half; the node channels have
// the mask request as a parameter, node 2's the wizard's as well.
TEST_F(WholeApp, EachChannelHasItsPins) {
  ASSERT_TRUE(report.ok());
  const LoadedApp* app = loaded_app();
  std::map<std::string, int> count;
  for (const VarInfo& v : app->vars) {
    const std::size_t dot = v.full_name.find('.');
    if (dot != std::string::npos) ++count[v.full_name.substr(0, dot)];
  }
  for (const std::string& path : instances()) {
    const int expected = path.rfind("CNFG_AI.", 0) == 0 ? 94 : path.rfind("KO1_AIO.", 0) == 0 ? 95 : 97;
    EXPECT_EQ(count[app->instance_cats.at(path)], expected) << path;
  }
}

TEST(AiFunctionList, TextsAndEnumeration) {
  EXPECT_EQ(kAiFunctionTexts.size(), 50u);
  const EnumDecl& e = ai_function_enum();
  EXPECT_EQ(e.name, "QT_AI_FUNCT_Enum");
  EXPECT_EQ(e.else_text, "Not Configured");
  ASSERT_EQ(e.elements.size(), 50u);
  const std::map<int, std::string> rows = {{1, "--- Not Used ---"},
                                           {12, "Inlet Pressure Input"},
                                           {31, "Remote Manual Extr/Adm (P) Demand"},
                                           {35, "Spare_35"},
                                           {48, "Vibration Signal #8"},
                                           {50, "Spare_50"}};
  for (const auto& [n, text] : rows) {
    EXPECT_EQ(e.elements[static_cast<std::size_t>(n - 1)].first, n);
    EXPECT_EQ(e.elements[static_cast<std::size_t>(n - 1)].second, text);
  }
}

// The 20 ms steps of these sheets in pass order.
TEST_F(WholeApp, TwentyMillisecondPieces) {
  ASSERT_TRUE(report.ok());
  std::map<int, std::vector<std::string>> by_task;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    if (task.rfind("_R20_TASK_", 0) != 0) continue;
    if (what.rfind("CNFG_AI.", 0) == 0 || what.rfind("KO1_AIO.", 0) == 0 || what.rfind("KO2_AIO.", 0) == 0)
      by_task[std::stoi(task.substr(10))].push_back(what);
  }
  // Board inputs, each followed by its channel's fault step.
  const std::vector<std::string>& t1 = by_task[1];
  ASSERT_EQ(t1.size(), 32u);
  EXPECT_EQ(t1[0], "CNFG_AI.AI_01_VANTA");
  EXPECT_EQ(t1[1], "CNFG_AI.AI_01.CHN_FLT");
  EXPECT_EQ(t1[3], "CNFG_AI.AI_01.CHNL_FLT");
  EXPECT_EQ(t1[28], "CNFG_AI.AI_08_VANTA");
  // Channel 1's signal path opens _R20_TASK_2; the rate copies of 2 to 8 in 17.
  EXPECT_EQ(by_task[2].front(), "CNFG_AI.AI_01.MA");
  EXPECT_EQ(by_task[5].back(), "CNFG_AI.AI_08.PCT");
  EXPECT_EQ(by_task[17].size(), 7u);
  // Node fault steps: 14 channels in 15, node 2's channels 7 and 8 in 16.
  EXPECT_EQ(by_task[15].size(), 42u);
  EXPECT_EQ(by_task[16].size(), 6u);
  EXPECT_EQ(by_task[16].front(), "KO2_AIO.CNFG_AI_7.CHN_FLT");
  // Every node block directly followed by its channel's signal path.
  int nodes = 0;
  for (int t = 18; t <= 29; ++t) {
    const std::vector<std::string>& v = by_task[t];
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string& w = v[i];
      const std::size_t ai = w.find(".AI_");
      if (ai == std::string::npos || w.find("CNFG_AI") != std::string::npos || w.find("_EVENT.") != std::string::npos) continue;
      ++nodes;
      ASSERT_LT(i + 1, v.size());
      EXPECT_EQ(v[i + 1], w.substr(0, ai) + ".CNFG_AI_" + w.substr(ai + 4) + ".MA") << w;
    }
  }
  EXPECT_EQ(nodes, 16);
}

}  // namespace
