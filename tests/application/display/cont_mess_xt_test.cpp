// The control-message and page sheets in the whole application: the stubs
// they still read, their pieces in each task function in step order, and
// their settings with initial values and limits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/display/display.h"

namespace {

// Turns the link listing into one list of step names for each task function. Names are kept in the
// order of the lines, and that order is what the test below compares; the index field is read only
// to get to the name behind it. A line with fewer than three fields adds an empty name, which the
// test filters out.
std::map<std::string, std::vector<std::string>> pass_order() {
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
  return listed;
}

using Disp1Whole = test_support::WholeAppLink;

// The steps of these sheets in each task function, in the order they must run
// (other sheets' pieces may stand between them).
TEST_F(Disp1Whole, PiecesRunInTheirTaskFunctionsInStepOrder) {
  ASSERT_TRUE(report.ok());
  const std::string M = "CONT_MESS.", X = "CONT_MESS_XT.", D = "CNTRL_DISP.";
  std::vector<std::string> xt75;
  for (const char* n : {"MODE_0", "MODE_0_MSG", "MODE_0_CASC", "MODE_0_MSG_CASC", "MODE_0_SW", "MODE_1", "MODE_1_MSG",
                        "MODE_1_MSG_CASC", "MODE_1_SW", "MODE_2", "MODE_2_MSG", "MODE_3", "MODE_3_MSG",
                        "MODE_3_MSG_CASC", "MODE_3_SW", "MODE_4", "MODE_4_MSG", "MODE_5_6", "MODE_5_6_MSG",
                        "RATIO_LIM_CONTROL"})
    xt75.push_back(X + n);
  // The order carries data within one 160 ms pass: the mode texts come before RATIO_LIM_CONTROL,
  // that before CNTRL_MESS, and the copies after it. Any step moved ahead of its source would show
  // the value of the pass before. RST likewise stands ahead of the latch it clears.
  std::vector<std::string> t75 = {M + "PRMT_15", M + "PRMT_16", M + "PRMT_17", M + "FULL_DECUP_MSG",
                                  M + "RATIO_LIM_CNTL"};
  t75.insert(t75.end(), xt75.begin(), xt75.end());
  for (const char* n : {"CNTRL_MESS", "CONT_PARA_INT", "CNTRL_PARAMTR", "CONT_PARA", "DELAY", "P_ENABLED_NOT", "RST",
                        "INH_XFER_MSG"})
    t75.push_back(M + n);
  // The pairs are formed before LIMIT_MESSAGE chooses among them, and the offset and the switch
  // come before RATLIM_VAL, which closes the code calculation.
  std::vector<std::string> t76 = {M + "NOT_FULL", M + "PREP_OFF_RATIO", M + "PREP_ON_RATIO", M + "PREP_XFER"};
  for (const char* n : {"LPMIN_MAXHP", "LPMIN_MINP", "LPMIN_MINHP", "LPMIN_MAXP", "MAXP_MAXHP", "MAXP_MAXS",
                        "MAXP_MAXLP", "MAXHP_MAXS", "MAXHP_MAXLP", "MAXLP_MAXS", "MAXLP_MINP", "MAXLP_MINHP",
                        "MINHP_MINP", "MINP_MAXS", "MINFLW_MINP", "MINFLW_MINLP", "LIMIT_MESSAGE",
                        "RATIO_LIM_CNTL_INT", "LMT_ONE_PARAM", "MAP_LIMIT_INT", "MAP_LMT_INT", "MAP_LIMIT_MESSAGE",
                        "MESSAGE_OFFSET", "NO_LIMIT_INT", "SWITCH", "RATLIM_VAL"})
    t76.push_back(X + n);
  // The critical-speed pieces that close the task function.
  t76.push_back("CRIT_SPD.AT_MIN_GOV");
  t76.push_back("CRIT_SPD.MINTIME2");
  // The CNTRL_DISP sheet is split over two tasks: these steps run in _R160_TASK_70 and the last
  // six in _R160_TASK_71.
  std::vector<std::string> t70;
  for (const char* n : {"AUX_CNT", "CASC_CNT", "SPD_EXT", "SPD_INL", "SPD_EXH", "NO_CASC_OR_AUX", "DCPL_SPD_EXT",
                        "SPD", "DISP_SPD", "SPD_CNT", "INL_EXT", "INL_EXH", "NOT_EXT", "NO_CASC_OR_AUX_OR",
                        "DISP_INL_CTRL", "INL", "DISP_INL", "INL_CNT", "EXT_EXH", "EXT", "EXT_AND", "DISP_EXT",
                        "EXT_CNT", "DCPL_SPD_EXH", "DISP_EXH_CTRL", "EXH", "DISP_EXH", "EXH_CNT", "CNTRL_VISIBLE",
                        "CONTROLLERS_VISIBLE", "NOT_RMT_EXH", "EXH_ADJ", "DISP_EXH_RL", "NOT_RMT_EXT", "EXT_ADJ",
                        "DISP_EXT_RL", "NOT_RMT_INL"})
    t70.push_back(D + n);
  // These remote flags run in the 80 ms group, while the mode texts that show them run at 160 ms.
  std::vector<std::string> t80;
  for (const char* n : {"RMT_CASC_ACT", "RMT_SPEED_ACT", "CASC_EXT_RMT", "CASC_INL_RMT", "CASC_EXH_RMT", "SPD_EXT_RMT",
                        "SPD_INL_RMT", "SPD_EXH_RMT", "EXT_INL_RMT", "EXT_EXH_RMT", "INL_EXH_RMT"})
    t80.push_back(X + n);
  t80.push_back("DATALOG_FAST.DLOG_CMDS");

  // One sheet is spread over several rates. The Max S text and the transfer steps of CONT_MESS
  // belong to the 10 ms group, which is why the bench tests run a fast pass before they look at
  // the message.
  const std::map<std::string, std::vector<std::string>> want = {
      {"_R10_TASK_26",
       {M + "MAX_S_LIM_ON", M + "MAX_S_PROTECTION", M + "MAX_ACT", M + "NOT_XFER", M + "SPD_LOST_ON_MAP",
        M + "PREP_XFER_AND"}},
      {"_R10_TASK_27", {M + "SPD_LOST_ON_MAP_OS", "DATALOG_FAST.DLOG"}},
      {"_R80_TASK_20", t80},
      {"_R160_TASK_12", {M + "HP_LMTR_CNTL_SW", M + "A00_STEP_NOT", M + "HP_VLV_LIM_MESS"}},
      {"_R160_TASK_70", t70},
      {"_R160_TASK_71",
       {D + "INL_ADJ", D + "DISP_INL_RL", D + "NOT_RMT_SPD", D + "NOT_CASCADE", D + "SPD_ADJ", D + "DISP_SPD_RL"}},
      {"_R160_TASK_74",
       {M + "PRMT_25", M + "GOIN_RATLIM", M + "RATIO_EN_NOT", M + "GOIN_SPD_ONLY", M + "LP_VLV_LIM_MESS",
        M + "HP_AND_LP_LMTR", M + "RMT_INL_1VLV", M + "INL_CNTL_1VLV", M + "RMT_EXH_1VLV", M + "EXH_CNTL_1VLV",
        M + "PRMT_13", M + "PRMT_14"}},
      {"_R160_TASK_75", t75},
      {"_R160_TASK_76", t76},
  };
  const auto listed = pass_order();
  for (const auto& [task, steps] : want) {
    SCOPED_TRACE(task);
    const auto it = listed.find(task);
    ASSERT_NE(it, listed.end());
    // The set is only for looking up names; the order to be met stays in steps.
    const std::set<std::string> wanted(steps.begin(), steps.end());
    std::vector<std::string> found;
    for (const std::string& s : it->second)
      if (wanted.count(s) != 0) found.push_back(s);
    // Filtering keeps the listed order, so one comparison shows a step that is missing, doubled,
    // out of order or moved to another task. Steps of other sheets have already been dropped.
    EXPECT_EQ(found, steps);
  }
}

TEST(Disp1Link, SettingsHaveTheirInitialValuesAndLimits) {
  Disp1Bench b;
  // The numbers give the results seen on the bench. The two 0.5 s times make the delay follow on
  // the fifth pass, and 4, 6 and 22 form the code: 4 x mode + n up to text 6, then 22 + n.
  const struct {
    const char* name;
    double init, min, max;
  } reals[] = {
      {"CONT_MESS.DELAY.DLY_TIME", 0.5, 0, 5},       {"CONT_MESS.DELAY.NEG_DTIME", 0.5, 0, 5},
      {"CONT_MESS_XT.LMT_ONE_PARAM.IN_2", 6, 0, 100}, {"CONT_MESS_XT.MAP_LIMIT_INT.IN_2", 22, 0, 100},
      {"CONT_MESS_XT.MESSAGE_OFFSET.IN_2", 4, 0, 100},
  };
  for (const auto& t : reals) {
    const auto it = loaded_app()->pins.find(t.name);
    ASSERT_NE(it, loaded_app()->pins.end()) << t.name;
    const PinDecl* pin = it->second.second;
    EXPECT_TRUE(pin->tunable && pin->saved) << t.name;
    // The limits are stored behind this pointer, so the test must stop here if it is null.
    ASSERT_TRUE(pin->extra) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->min, t.min) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->max, t.max) << t.name;
    EXPECT_FLOAT_EQ(static_cast<float>(b.get(t.name)), static_cast<float>(t.init)) << t.name;
  }
  // Both must start at 0. RST.IN_4 is one of the resets of the transfer-inhibit latch, and a 1
  // left in it would keep clearing that latch.
  for (const char* name : {"CONT_MESS.RST.IN_4", "CONT_MESS_XT.RMT_CASC_ACT.IN_2"}) {
    const auto it = loaded_app()->pins.find(name);
    ASSERT_NE(it, loaded_app()->pins.end()) << name;
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved) << name;
    EXPECT_EQ(b.get(name), 0) << name;
  }
}

}  // namespace
