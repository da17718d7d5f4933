// The relay-state and level-switch lists, their tags and the head of the first
// node relay in the whole application: the stubs they still read, the stubs of
// the lists that are gone, and the order of their pieces in each task function.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), std::string::npos, tail) == 0;
}

using Rly1Whole = test_support::WholeAppLink;

TEST_F(Rly1Whole, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> file_of;  // "SHEET.BLOCK" -> declaring file
  for (const auto& c : loaded_app()->decl->categories())
    for (const auto& blk : c->blocks()) file_of[c->path() + "." + blk->name] = blk->at.file;
  // A stub below a user-block instance, named by the instance's path.
  std::map<std::string, std::string> path_of;  // "_ub<N>" -> path
  for (const auto& [path, cat] : loaded_app()->instance_cats) path_of[cat] = path;
  const auto by_path = [&](const std::string& source) {
    const auto it = path_of.find(source.substr(0, source.find('.')));
    return it == path_of.end() ? source : it->second + source.substr(source.find('.'));
  };
  std::set<std::string> read;
  for (const StubCell& s : report.stubs)
    for (const std::string& reader : s.readers) {
      const std::string pin = reader.substr(0, reader.find(' '));
      const auto it = file_of.find(pin.substr(0, pin.rfind('.')));
      if (it != file_of.end() &&
          (ends_with(it->second, "relay_out/bo_mux.cpp") || ends_with(it->second, "blocks/relay_channel.cpp")))
        read.insert(by_path(s.source));
      // The lists themselves are built: nothing reads them as stubs any more.
      EXPECT_NE(s.source.rfind("BO_MUX.SEL_STATES.", 0), 0u) << s.source;
      EXPECT_NE(s.source.rfind("BO_MUX.SEL_LSW.", 0), 0u) << s.source;
    }
  // Every tag and source is declared by its sheet.
  const std::set<std::string> expected;
  for (const std::string& w : report.warnings) {
    EXPECT_EQ(w.find("BO_MUX."), std::string::npos) << w;
    EXPECT_EQ(w.find("relay_channel.cpp"), std::string::npos) << w;
  }
  test_support::expect_stubs(read, expected);
}

// Each piece in its task function, in the order of the pass.
TEST_F(Rly1Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::vector<std::string>> listed;  // task function -> steps
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    listed[task].push_back(what);
  }
  const auto ours = [&](const char* task) {
    std::vector<std::string> v;
    for (const std::string& w : listed[task])
      if (w.rfind("BO_MUX.", 0) == 0 || w.rfind("KO5_BO.RELAY_01.", 0) == 0) v.push_back(w);
    return v;
  };
  using V = std::vector<std::string>;
  const std::map<std::string, V> expected = {
      {"_R10_TASK_23",
       {"BO_MUX.TRIPPED", "BO_MUX.TRIP_RLY", "BO_MUX.OSPD_TRIP", "BO_MUX.ON_LINE", "BO_MUX.ISOCH_CTRL", "BO_MUX.AUX_ACTIVE", "BO_MUX.BO_OTH_OK", "BO_MUX.EXT_ADM_PID_IN_CTRL",
        "BO_MUX.INL_PRES_PID_IN_CTRL", "BO_MUX.EXH_PID_IN_CTRL", "BO_MUX.PRIORITY_SEL", "BO_MUX.ALT_MODE_ENABLED",
        "BO_MUX.PRIORITY_ACTIVE"}},
      {"_R10_TASK_24", {"BO_MUX.VLVLMT_CTL", "BO_MUX.DLY_LSS2", "BO_MUX.AUX_CTRL", "BO_MUX.SEL_STATES"}},
      {"_R40_TASK_10", {"BO_MUX.ALARM", "BO_MUX.REV_ALM", "BO_MUX.ALARM_R", "BO_MUX.LP_LIMITER_IN_CTRL"}},
      {"_R40_TASK_12",
       {"KO5_BO.RELAY_01.RLY_SEL_STAT", "KO5_BO.RELAY_01.RLY_SEL_LSW", "KO5_BO.RELAY_01.LSW_CALC",
        "KO5_BO.RELAY_01.LSW_CALC_NOT_USED", "KO5_BO.RELAY_01.RLY_OPTIONS", "KO5_BO.RELAY_01.RLY_INVERT"}},
      {"_R80_TASK_13", {"BO_MUX.AUTO_HALT", "BO_MUX.AUX_ENBLD", "BO_MUX.CASC_ENBLD"}},
      {"_R80_TASK_14", {"BO_MUX.FREQ_ARMD", "BO_MUX.EXT_ADM_CTRL_ENBLD", "BO_MUX.INL_PRES_CTRL_ENBLD"}},
      {"_R10_TASK_8", {"BO_MUX.EXT_ADM_CTRL_ACTIVE"}},
      {"_R10_TASK_12", {"BO_MUX.INL_PRES_CTRL_ACTIVE"}},
      {"_R10_TASK_13", {"BO_MUX.EXH_CTRL_ACTIVE"}},
      {"_R20_TASK_11", {"BO_MUX.EXH_PRES_IN_FLT", "BO_MUX.EXT_ADM_IN_FLT", "BO_MUX.INLET_PRES_IN_FLT"}},
      {"_R80_TASK_15", {"BO_MUX.EXH_CTRL_ENBLD"}},
      {"_R80_TASK_16",
       {"BO_MUX.LD_SHR", "BO_MUX.OSPD_TEST", "BO_MUX.RMT_CTRL", "BO_MUX.RMTCASC_EN", "BO_MUX.RMT_AUX_EN", "BO_MUX.RMTAUX_ACT",
        "BO_MUX.READY_TO_START"}},
  };
  for (const auto& [task, steps] : expected) EXPECT_EQ(ours(task.c_str()), steps) << task;
  // The relay-state list follows the speed-PID in-control indication of its
  // task function and comes before the board relays' task functions.
  const V& t24 = listed["_R10_TASK_24"];
  const auto at = [&](const std::string& w) { return std::find(t24.begin(), t24.end(), w) - t24.begin(); };
  EXPECT_LT(at("IFACE_OUT_VLV.HP_LSS_SEL_1"), at("BO_MUX.SEL_STATES"));
}

}  // namespace
