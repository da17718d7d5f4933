// The data-log sheets and the redundancy delay as linked: their order in each
// task function, their tunables and saved booleans, the pins the data-log
// processes write, and the exact stubs they still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/disp4_bench.h"
#include "tests/application/link_checks.h"

namespace {

// The declaration of pin `name`.
const PinDecl* pin_decl(const std::string& name) {
  // The lookup goes to whatever application is loaded at the time of the call, so a test must link
  // a bench or the whole application before it asks for a pin.
  const auto it = loaded_app()->pins.find(name);
  // An unknown name gives a null pointer rather than a failure here, so callers assert on the
  // result before they read a field of it. The map holds a pair under each name, and the
  // declaration is its second half.
  return it == loaded_app()->pins.end() ? nullptr : it->second.second;
}

// Turns the linker's text listing into a map from task function to its steps. The listing has one
// step per line with tab-separated fields: task, index, step. It takes no bench argument and
// describes the application linked last, so the caller needs a live bench.
std::map<std::string, std::vector<std::string>> pass_order() {
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  // Steps are appended in the order of the listing's lines, and that order is what the test
  // compares. A line with too few fields would still add an entry, with an empty step name, and so
  // show up as a difference instead of being dropped.
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    // The index is read just to move on to the third field; its value is not used, so wrong
    // numbering in the listing would go unnoticed here.
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    // The first step of a task creates its vector. A line with task _R20_TASK_11 and step
    // DATALOG_FAST.CNTATOI starts that task's list, and the DATALOG_SLOW.CNTATOI line after it
    // becomes the second element.
    listed[task].push_back(what);
  }
  return listed;
}

TEST(Disp4Link, TaskFunctionsRunTheStepsInTheirOrder) {
  // Constructing the bench links the three sheets, which gives pass_order() its listing and the
  // report its warnings. No pass is run in this test.
  Disp4Bench b;
  const std::string F = "DATALOG_FAST.", S = "DATALOG_SLOW.";
  // Expected steps by task function, in execution order. The map's own key order carries no
  // meaning; the order inside each vector does.
  const std::map<std::string, std::vector<std::string>> want = {
      // Copies first, the redundancy delay, the line, then counters and pulses.
      {"_R10_TASK_27",
       {S + "TURB_TRIP", S + "SPEED", "DRVR_REDUN.NO_SD", F + "DLOG", F + "COUNTER", S + "COUNTER", F + "PRINTED",
        F + "PRT_OS", F + "PRT_DISPLY_FB", S + "PRINTED", S + "PRT_OS", S + "PRT_DISPLY_FB", S + "AUTO"}},
      // The redundancy sheet's driver-shutdown piece.
      {"_R10_TASK_17", {"DRVR_REDUN.CAL_DRVRSB", "DRVR_REDUN.N_SD_DRVB"}},
      {"_R20_TASK_11", {F + "CNTATOI", S + "CNTATOI"}},
      // The stop trigger before the fast log's decisions that read it.
      {"_R40_TASK_10",
       {S + "BRKR_SEL", S + "BRK_D", S + "BRKR_STOP", S + "SD_OR_OPTI", S + "SD_OS", F + "PRT_DLY", F + "AUTO",
        F + "EVENT_STP", F + "SLOW_AUTOTRIG", F + "EVENT_STRT", F + "USE_FILE", F + "WRITE_OS"}},
      {"_R40_TASK_11",
       {F + "WRITE_DLY", F + "PRINT", S + "AUTO_STOP", S + "EVENT_STP", S + "EVENT_STRT", S + "USE_FILE",
        S + "WRITE_OS", S + "WRITE_DLY", S + "PRINT"}},
      {"_R80_TASK_20", {F + "DLOG_CMDS"}},
      {"_R80_TASK_21", {S + "DLOG_CMDS"}},
      {"_R160_TASK_71",
       {S + "KW_LOAD_USED", S + "GEN_LOAD", S + "DRIVE_TYPE", S + "LOAD_50", S + "LD_50_GTE", S + "LOAD_LEVEL1",
        S + "LOAD_75", S + "LD_75_GTE", S + "LOAD_LEVEL2", S + "LEVEL1_SP", S + "TURB_START", S + "MIN_GOV"}},
      {"_R160_TASK_73", {F + "NEXT_INDEX", F + "NEXT_INDEX_DISP", F + "STOP_PRT", S + "BUFF_OVRTE"}},
      {"_R160_TASK_77",
       {S + "RST_COMMISH_Z_OR", S + "DIS_COMMISH_TMR", S + "RST_COMMISH", S + "DISBLE_COMMISH", S + "COMMISH_MODE",
        S + "COMMISH_MODE_NOT", S + "CONTIN", S + "CONTIN_NOT", S + "MININTVL", S + "DATASEC", S + "DATATIME",
        S + "D_BUFFFULL", S + "D_BUFFOVRT", S + "D_COLLECT", S + "D_TRANSFER", S + "NEXT_INDEX",
        S + "NEXT_INDEX_DISP", S + "REMAINDLY", S + "REMAINA", S + "REMAINTIME"}},
      {"_R160_TASK_78", {S + "RST_DLOG", S + "RST_DLOG_ONE_SHOT", S + "STOP_PRT", S + "STP_DLY", S + "STRT_ONE"}},
  };
  // Whole maps are compared, so a step moved, added or dropped fails, and so does a task function
  // that appears on one side alone. A sheet change that adds a step needs its entry in the table
  // above.
  EXPECT_EQ(pass_order(), want);
  // Every same-pass read follows its writer (the only warnings are the task
  // functions other sheets fill).
  for (const std::string& w : b.bench().report().warnings) EXPECT_EQ(w.find("pass order: _R"), 0u) << w;
}

// One numeric tunable: its pin name, the value it holds right after start, and the limits its
// declaration must carry.
struct TuneRow {
  const char* name;
  double init, min, max;
};

TEST(Disp4Link, TunablesAndSavedBooleansHaveTheirValuesLimitsAndNames) {
  Disp4Bench b;
  // Numeric tunables have limits to check, so they are kept apart from the booleans further down,
  // which are checked for their flags and start value alone.
  const TuneRow reals[] = {
      {"DATALOG_FAST.COUNTER.IN_1", 3, 2, 5},           {"DATALOG_SLOW.COUNTER.IN_1", 3, 2, 5},
      {"DATALOG_FAST.PRT_OS.DLY_TIME", 3, 1, 10},       {"DATALOG_SLOW.PRT_OS.DLY_TIME", 3, 1, 10},
      {"DATALOG_SLOW.TREND_DLOG.REQ_SEC", 100000, 60, 1000000}, {"DATALOG_FAST.DLOG.P_DELAY", 10, 10, 30000},
      {"DATALOG_SLOW.BRK_D.DLY_TIME", 20, 1, 120},      {"DATALOG_SLOW.STP_DLY.DLY_TIME", 20, 1, 120},
      {"DATALOG_SLOW.RST_COMMISH.IN_2", 8, 2, 200},     {"DATALOG_SLOW.MININTVL.NO", 10, 10, 1000},
      {"DATALOG_SLOW.MININTVL.NC", 1000, 10, 1000},     {"DATALOG_SLOW.LOAD_50.IN_2", 50, 0, 110},
      {"DATALOG_SLOW.LOAD_50.HYSTER", 0, 0, 5},         {"DATALOG_SLOW.LOAD_75.IN_2", 75, 0, 110},
      {"DATALOG_SLOW.LOAD_75.HYSTER", 0, 0, 5},         {"DRVR_REDUN.NO_SD.DLY_TIME", 3.5, 0, 5},
  };
  // The declaration and the running value are checked together: flags and limits come from the
  // loaded application, the start value from the bench, which has not run a pass yet.
  for (const TuneRow& t : reals) {
    const PinDecl* pin = pin_decl(t.name);
    ASSERT_NE(pin, nullptr) << t.name;
    EXPECT_TRUE(pin->tunable && pin->saved) << t.name;
    // The limits sit in a separate part of the declaration that may be absent, so its presence is
    // asserted before min and max are read through it.
    ASSERT_TRUE(pin->extra) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->min, t.min) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->max, t.max) << t.name;
    // The start value is compared in float precision, with the expected double narrowed first,
    // while the limits above are compared as doubles.
    EXPECT_FLOAT_EQ(b.get(t.name), static_cast<float>(t.init)) << t.name;
  }
  const std::pair<const char*, double> booleans[] = {
      {"DATALOG_FAST.DLOG.B_ENABLE", 1},       {"DATALOG_FAST.PRINTED.RST", 0},
      {"DATALOG_FAST.AUTO.IN_1", 1},           {"DATALOG_FAST.SLOW_AUTOTRIG.IN_2", 1},
      {"DATALOG_FAST.EVENT_STRT.IN_3", 0},     {"DATALOG_FAST.EVENT_STP.IN_3", 0},
      {"DATALOG_FAST.USE_FILE.IN_2", 1},       {"DATALOG_FAST.PRINT.IN_3", 0},
      {"DATALOG_FAST.STOP_PRT.IN_1", 0},       {"DATALOG_SLOW.TREND_DLOG.B_ENABLE", 1},
      {"DATALOG_SLOW.PRINTED.RST", 0},         {"DATALOG_SLOW.BRKR_SEL.CTRL", 0},
      {"DATALOG_SLOW.BRKR_STOP.IN_2", 0},      {"DATALOG_SLOW.SD_OR_OPTI.IN_1", 0},
      {"DATALOG_SLOW.SD_OS.RST", 0},           {"DATALOG_SLOW.AUTO_STOP.IN_3", 1},
      {"DATALOG_SLOW.EVENT_STRT.IN_3", 0},     {"DATALOG_SLOW.EVENT_STP.IN_3", 0},
      {"DATALOG_SLOW.USE_FILE.IN_2", 1},       {"DATALOG_SLOW.PRINT.IN_3", 0},
      {"DATALOG_SLOW.STOP_PRT.IN_1", 0},       {"DATALOG_SLOW.DIS_COMMISH_TMR.ENBL", 1},
      {"DATALOG_SLOW.CONTIN.NO", 1},           {"DATALOG_SLOW.CONTIN.NC", 0},
      {"DATALOG_SLOW.STRT_ONE.RST", 0},
  };
  // A boolean read through get() comes back as a number, so 0 and 1 are compared exactly, without
  // a tolerance.
  for (const auto& [name, init] : booleans) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    EXPECT_TRUE(pin->tunable && pin->saved) << name;
    EXPECT_EQ(b.get(name), init) << name;
  }
  // The momentary commands: saved, 0, under the service names of the display.
  const std::pair<const char*, const char*> commands[] = {
      {"DATALOG_FAST.DLOG_CMDS.IN_1", "QT_DLOG_START"},      {"DATALOG_FAST.DLOG_CMDS.IN_2", "QT_DLOG_STOP"},
      {"DATALOG_FAST.DLOG_CMDS.IN_3", "QT_DLOG_PRINT"},      {"DATALOG_FAST.DLOG_CMDS.IN_4", "QT_DLOG_STOP_PRINT"},
      {"DATALOG_SLOW.DLOG_CMDS.IN_1", "QT_TLOG_START"},      {"DATALOG_SLOW.DLOG_CMDS.IN_2", "QT_TLOG_STOP"},
      {"DATALOG_SLOW.DLOG_CMDS.IN_3", "QT_TLOG_PRINT"},      {"DATALOG_SLOW.DLOG_CMDS.IN_4", "QT_TLOG_STOP_PRINT"},
      {"DATALOG_SLOW.DLOG_CMDS.IN_5", "QT_COMMISH_MODE"},    {"DATALOG_SLOW.DLOG_CMDS.IN_6", "QT_COMMISH_DIS"},
  };
  for (const auto& [name, item] : commands) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    // Besides being tunable and saved, a command must be marked for re-derivation: a write has to
    // be followed by that step for the command's momentary window to be set up. The plain booleans
    // above are not checked for this mark.
    EXPECT_TRUE(pin->tunable && pin->saved && pin->rederive) << name;
    ASSERT_TRUE(pin->extra) << name;
    // The display addresses a command by this service name and not by its pin name, so renaming
    // either side without the other breaks the button.
    EXPECT_EQ(pin->extra->service.item, item) << name;
    EXPECT_EQ(b.get(name), 0) << name;
  }
  // Start values of the sheets.
  EXPECT_EQ(b.get("DATALOG_FAST.COUNTER.COUNTER"), 1);
  EXPECT_EQ(b.get("DATALOG_SLOW.COUNTER.COUNTER"), 1);
}

// The data-log processes write the status pins: each is a named input written
// from outside, never a block's output, and the whole application links them
// to these sheets (no stub left for any pin the data logs use on them).
TEST(Disp4Link, TheDataLogsReadAndWriteThePinsOfTheseSheets) {
  // The whole application is linked here instead of the bench, because the bench would put stubs
  // in place of the neighbours and hide a reader that no longer finds its pin.
  const LinkReport r = test_support::link_whole_application();
  // Stop if the link failed, since the pin declarations and the stub list below would then prove
  // nothing.
  ASSERT_TRUE(r.ok());
  for (const char* name :
       {"DATALOG_FAST.DLOG.COLLECTING", "DATALOG_FAST.DLOG.BUF_FULL", "DATALOG_FAST.DLOG.MAX_SEC",
        "DATALOG_FAST.DLOG.PRINTING", "DATALOG_FAST.DLOG.P_ERROR", "DATALOG_SLOW.TREND_DLOG.COLLECTING",
        "DATALOG_SLOW.TREND_DLOG.CONTINUING", "DATALOG_SLOW.TREND_DLOG.BUF_FULL", "DATALOG_SLOW.TREND_DLOG.ACTUAL_MEM",
        "DATALOG_SLOW.TREND_DLOG.MAX_SEC", "DATALOG_SLOW.TREND_DLOG.PRINTING", "DATALOG_SLOW.TREND_DLOG.P_ERROR",
        "DATALOG_SLOW.TREND_DLOG.CFG_ERROR", "DATALOG_SLOW.TREND_DLOG.CFG_ID", "DATALOG_SLOW.TREND_DLOG.BOOL_CNT",
        "DATALOG_SLOW.TREND_DLOG.ANALOG_CNT", "DATALOG_SLOW.TREND_DLOG.INT_CNT"}) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    EXPECT_EQ(pin->role, PinRole::Input) << name;
    EXPECT_TRUE(pin->named && pin->written_outside) << name;
    // These pins report status, so they must not be offered as settings.
    EXPECT_FALSE(pin->tunable) << name;
  }
  // Searching backwards from position 0 can match just at the start of the name, so this is a
  // prefix test: DATALOG_FAST.DLOG.PRINTING left as a stub would give 0 and fail, while a name of
  // another sheet gives npos and passes.
  for (const StubCell& s : r.stubs) {
    EXPECT_NE(s.source.rfind("DATALOG_FAST.", 0), 0u) << s.source;
    EXPECT_NE(s.source.rfind("DATALOG_SLOW.", 0), 0u) << s.source;
  }
}

// The pins of sheets not built yet that these sheets read: exactly these.
TEST(Disp4Link, StubsAreExactlyThePinsOfSheetsNotBuiltYet) {
  // Passing options replaces the bench's default ones as a whole, so allow_stubs has to be
  // repeated here. The false leaves out the fast log's ring, which a check of the links does not
  // need.
  Disp4Bench b(false, {.allow_stubs = true, .runtime_pins = false});
  std::set<std::string> stubs;
  // Collecting into a set makes the order of the report irrelevant and counts a source once even
  // if it is listed more than once.
  for (const StubCell& s : b.bench().report().stubs) stubs.insert(s.source);
  const std::set<std::string> want = {
      "SHUTDOWNS.ANY_SD.B_NAME",           "SHUTDOWNS.NOT_SD.NOT",           "MPU.TURB_SPD.A_NAME",
      "BI_MUX.UTL_BRKR_CONT.B_NAME",       "BI_MUX.GEN_BRKR_CONT.B_NAME",    "AI_MUX.KW_LOAD_USED.B_NAME",
      "CNFG_OPERATE.USE_GEN.B_NAME",       "CNFG_OPERATE.USE_KW_DROOP.B_NAME", "IFACE_OUT_SPEED.UNIT_KW_PCT.A_NAME",
      "IFACE_OUT_SPEED.LSS_LOAD_PCT.A_NAME", "IFACE_OUT_VLV.LSS_OUT.A_NAME", "IFACE_IN_SPEED.IDLE_1.A_NAME",
      "START.STARTED.LATCH",               "CNFG_SETPT.MIN_GOV.A_NAME",
      "CALMODE.CALMODE.B_NAME",            "DRVR_SCALE.SD_DRV.AND",  // the driver-shutdown piece
  };
  // Equality works both ways: a newly read neighbour pin fails, and so does an entry above that is
  // no longer stubbed.
  EXPECT_EQ(stubs, want);
}

}  // namespace
