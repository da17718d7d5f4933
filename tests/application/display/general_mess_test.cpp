// The general and start messages, the message-code conversion and the site
// identification in the whole application: the stubs they still read, their
// pieces in each task function in step order among the other sheets' pieces,
// and their settings with initial values and limits.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/display/display.h"

namespace {

using Disp2Whole = test_support::WholeAppLink;

// Each task function holds these steps in this order (other pieces may stand
// between them).
TEST_F(Disp2Whole, PiecesRunInTheirTaskFunctionsInStepOrder) {
  // A link with errors leaves no dependable pass order to compare, so the test stops here instead
  // of reporting each missing piece.
  ASSERT_TRUE(report.ok());
  // Puts the sheet name and a dot before each block, keeping the order given: with(M,
  // {"SH_OFFCMD", "SH_ONCMD"}) yields MESSAGE_START.SH_OFFCMD, then MESSAGE_START.SH_ONCMD.
  auto with = [](const std::string& sheet, std::initializer_list<const char*> blocks) {
    std::vector<std::string> v;
    for (const char* b : blocks) v.push_back(sheet + "." + b);
    return v;
  };
  // Joins the partial lists end to end, for task functions where sheets alternate. In
  // _R160_TASK_89, S_DROOP.S5 stands between two runs of GENERAL_MESS pieces, so its place among
  // them is checked too.
  auto cat = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  const std::string G = "GENERAL_MESS", M = "MESSAGE_START", C = "MESS_CONVERT", S = "SYS_ID";
  // The order of the arguments is the expectation itself: moving a name within a list changes what
  // is tested. Pieces of other sheets are named where their place relative to these sheets
  // matters, such as TURB_TIME.COLD_TIMER before HOT_MESS.
  test_support::expect_in_order({
      {"_R80_TASK_24",
       with(G, {"CHANG_DLY", "SEL_MW_DIS", "LOAD_UNIT", "SEL_CTRL", "SEL_SP_DI", "SEL_MW_DRP", "SETPT_UNIT"})},
      {"_R80_TASK_44", with(M, {"SH_OFFCMD", "SH_ONCMD"})},
      {"_R160_TASK_72", {"TURB_TIME.COLD_TIMER", M + ".HOT_MESS"}},
      {"_R160_TASK_89",
       cat({with("FREQ", {"ARM_CF", "INHIB", "INHIB_NOT", "NO_ARM"}),
            with(G, {"FREQ", "F_FREQ", "F_LCL_RMT", "F_LD_SHARE", "KW_DRP_SW", "KW_LAG", "LCL_RMT_M", "LOAD", "MA",
                     "MINUTE", "PERCENT"}),
            {"S_DROOP.S5"}, with(G, {"SEL_MW", "SPD_LD_SW", "SPD_PID_IN_CTRL", "START"})})},
      {"_R160_TASK_118",
       cat({{"MASTER.DISABL_SS"}, with(S, {"SS_HOURS", "CONVRT"}),
            with("MASTER", {"DLY_IN_SEC", "SS_OVRD", "SAVETUNES", "EE_UPDATE", "FULL_CNFG", "IOLOCK_CMD", "REV"}),
            with(M, {"AS_SEQ_CMP", "AUTO_MSG", "AUTO_STRT", "CNTRL_STOP", "COLD_MESS", "GOTO_IDLE", "F_IDLE_RTD",
                     "OR_STRT", "IAND_RTE"}),
            {"SPDC.REM_ACT"}, with(M, {"OR_NOPERM", "IDLE_IH", "RATED_IH", "START_COMP", "IDL_RTD"})})},
      {"_R160_TASK_119",
       cat({with(M, {"SEL_COLD", "SEL_HOT", "START_INH_MSG", "TEMP_SEL", "TURB_TEMP"}),
            with(C, {"ADM_CTRL", "VORO92_CONT_PARA", "TWO_LIMITS", "TWO_LIMITS_AND", "MAX_S_LMT_AND", "MIN_LP_LMT_AND",
                     "MIN_HP_LMT_AND", "MAX_LP_LMT_AND", "MAX_HP_LMT_AND", "EXT_T92E_CNTRL_MESS1", "EXTT92E_LIST1",
                     "MAN_EXT", "MAN_ADM", "MAX_EXT", "MIN_ADM", "MIN_EXT", "MAX_ADM", "RMT_EXT_ACTIVE",
                     "RMT_ADM_ACTIVE", "RMT_EXTADM_ACTIVE", "EXT_CTRL", "EXTADM_CTRL", "EXT_T92E_CNTRL_MESS2",
                     "EXTT92E_LIST2"}),
            {"SHUTDOWNS.LAST_TRIP", "SHUTDOWNS.LAST_TRIP_INT", C + ".MOD_LAST_TRIP"}})},
      {"_R160_TASK_136", with(S, {"SITE_LOCAL", "SITE_NAME", "SITE_UNIT", "SS_SECONDS"})},
  });
}

// Limits and flags are read from the declarations in loaded_app(), while the initial values are
// read from the running bench. A setting declared correctly but started with a different value
// therefore still fails.
TEST(Disp2Link, SettingsHaveTheirInitialValuesAndLimits) {
  Disp2Bench b;
  const struct {
    const char* name;
    double init, min, max;
  } reals[] = {
      {"GENERAL_MESS.CHANG_DLY.IN", 0.5, 0, 5},
      {"GENERAL_MESS.KW_LAG.LAG_TAU", 0.1, 0, 2},
      {"SYS_ID.SS_HOURS.IN", 4.0, 0.01, 48},
  };
  for (const auto& t : reals) {
    // The lookup uses find, so a renamed or missing pin fails with its name in the message. The
    // assertion also ends the test before the end iterator could be dereferenced.
    const auto it = loaded_app()->pins.find(t.name);
    ASSERT_NE(it, loaded_app()->pins.end()) << t.name;
    const PinDecl* pin = it->second.second;
    EXPECT_TRUE(pin->tunable && pin->saved) << t.name;
    // The limits live in an optional part of the declaration, so its presence must be asserted
    // before min and max are read through it.
    ASSERT_TRUE(pin->extra) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->min, t.min) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->max, t.max) << t.name;
    // Both sides are narrowed to float first. A setting such as 0.1 has no exact binary form, so a
    // single-precision pin widened to double would differ from the double literal 0.1.
    EXPECT_FLOAT_EQ(static_cast<float>(b.get(t.name)), static_cast<float>(t.init)) << t.name;
  }
  // The Boolean setting is checked apart from the table because it has no limits to compare here,
  // just its flags and its initial value of 1.
  const auto flag = loaded_app()->pins.find("GENERAL_MESS.SEL_CTRL.IN_2");
  ASSERT_NE(flag, loaded_app()->pins.end());
  EXPECT_TRUE(flag->second.second->tunable && flag->second.second->saved);
  EXPECT_EQ(b.get("GENERAL_MESS.SEL_CTRL.IN_2"), 1);
  const std::pair<const char*, const char*> texts[] = {{"SYS_ID.SITE_NAME.IN", "Customer Site Name"},
                                                       {"SYS_ID.SITE_LOCAL.IN", "Location"},
                                                       {"SYS_ID.SITE_UNIT.IN", "Unit ID"}};
  // Text settings are compared as whole strings, so a changed letter or a trailing blank in the
  // initial text fails.
  for (const auto& [name, text] : texts) {
    const auto it = loaded_app()->pins.find(name);
    ASSERT_NE(it, loaded_app()->pins.end()) << name;
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved) << name;
    EXPECT_EQ(b.text(name), text);
  }
}

}  // namespace
