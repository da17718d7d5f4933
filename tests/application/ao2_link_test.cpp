// The actuator channels, the board actuator blocks, the driver-shutdown
// pieces and the node analog outputs in the whole application's link: the
// exact stubs they leave, the interface pins of the actuator channels, the
// settings with their defaults, limits, service names and levels, and the
// order of their pieces in the task functions they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Links the whole application once, then checks the link report and the recorded order of pieces
// in the task functions. A separate test declares three sheets without linking them and compares
// their settings and interface pins with a table. The order tests read what the link left behind,
// so each first asserts that the report is ok. Names have the form sheet, block and pin joined by
// dots, and the checks select pieces by matching the start of such names.
std::map<std::string, std::vector<std::string>> pass_order() { return test_support::pass_order_by_task(); }

// The report is static and filled in SetUpTestSuite, so the two tests on this fixture share one
// link. They must treat it as read-only, since a change made in one would show in the other.
struct Ao2WholeApp : ::testing::Test {
  static inline std::unique_ptr<LinkReport> report;
  static void SetUpTestSuite() {
    report = std::make_unique<LinkReport>(test_support::link_whole_application());
  }
};

TEST_F(Ao2WholeApp, StubsLeftAreThePinsOfSheetsNotBuiltYet) {
  ASSERT_TRUE(report->ok());
  test_support::expect_stubs_read_by(
      *report, {"analog_out/cnfg_act.cpp", "analog_out/act_channel.cpp", "analog_out/drvr_lp.cpp",
                "analog_out/drvr_redun.cpp", "local_io/vantat92_actuators.h", "can_nodes/node_analog_outputs.h"},
      {});
  // The node channels read only the node configuration flags of CNFG_CAN2.
  std::set<std::string> node_channels;
  // rfind(prefix, 0) == 0 is a starts-with test. A reader such as KO1_AIO.AO_1_GAIN.IN matches
  // KO1_AIO.AO_, so the gain and offset copies count as well as the outputs. The set keeps one
  // entry for a source that several readers share.
  for (const StubCell& s : report->stubs)
    for (const std::string& reader : s.readers)
      if (reader.rfind("KO1_AIO.CNFG_AO_", 0) == 0 || reader.rfind("KO2_AIO.CNFG_AO_", 0) == 0 ||
          reader.rfind("KO1_AIO.AO_", 0) == 0 || reader.rfind("KO2_AIO.AO_", 0) == 0)
        node_channels.insert(s.source);
  // The expected set is empty: no pin read by the node channels may still be a stub. On failure
  // the message prints the names of the sources that are.
  EXPECT_EQ(node_channels, (std::set<std::string>{}));
  // Pins the runtime and other sheets use by name are no longer stubs.
  std::set<std::string> stubs;
  // This set takes the source of each stub in the report, whoever reads it, unlike node_channels
  // above, which depends on the reader.
  for (const StubCell& s : report->stubs) stubs.insert(s.source);
  for (const char* pin : {"VANTAT92_IO.ACT_01.RDBK_SRC", "VANTAT92_IO.ACT_02.RDBK_RET", "CNFG_ACT.ACT_01.DEMAND_OUT",
                          "CNFG_ACT.ACT_02.DEMAND.A_NAME", "CNFG_ACT.ACT_SCALE_SD.OR", "CNFG_ACT.ACT_02_FLT_ANY.OR",
                          "CNFG_ACT.ACT_01_SRC.A_NAME", "KO1_AIO.AO_1.READBACK", "KO2_AIO.AO_2.NODE_OUT",
                          "CNFG_ACT.ACT_01.RO_RDBK_FLT_EN.B_NAME"})
    EXPECT_FALSE(stubs.count(pin)) << pin;
}

// Compares exact sequences where the order is fixed from end to end, and relative positions where
// pieces of other sheets may lie between. Moving a piece to another task function fails here even
// if its block still computes the same value.
TEST_F(Ao2WholeApp, PiecesRunInTheirOrder) {
  ASSERT_TRUE(report->ok());
  auto listed = pass_order();
  // Returns the pieces of one task function that start with one of the prefixes, still in pass
  // order. Pieces of other sheets drop out, so two neighbours in the result need not be neighbours
  // in the task.
  const auto only = [&](const std::string& task, const std::vector<std::string>& prefixes) {
    std::vector<std::string> v;
    for (const std::string& s : listed[task])
      for (const std::string& p : prefixes)
        if (s.rfind(p, 0) == 0) {
          v.push_back(s);
          // Leaving the prefix loop at the first match keeps a piece from being listed twice when
          // it fits two prefixes.
          break;
        }
    return v;
  };
  // The final dot matters: CNFG_ACT.ACT_01. matches blocks inside the instance, such as
  // CNFG_ACT.ACT_01.SD, but not the sheet's own CNFG_ACT.ACT_01_GAIN.
  const std::string a1 = "CNFG_ACT.ACT_01.", a2 = "CNFG_ACT.ACT_02.";
  // _R10_TASK_17: ACT_01 to its simulation switch, the driver shutdowns,
  // ACT_01's shutdown and board output, then ACT_02.
  std::vector<std::string> want = {a1 + "FRC_LIN", a1 + "ACT_FORCE", a1 + "DEMAND", "CNFG_ACT.SIM_MODE1"};
  std::vector<std::string> drivers = {"DRVR_REDUN.CAL_DRVRSB", "DRVR_REDUN.N_SD_DRVB", "DRVR_LP.CAL_DRVRS",
                                      "DRVR_LP.SD_DRV_AND", "DRVR_LP.N_SD_DRVRS", "DRVR_LP.SDDRV"};
  // The driver shutdowns must stand before the shutdown selection of ACT_01, which is appended
  // next.
  want.insert(want.end(), drivers.begin(), drivers.end());
  for (const char* b : {"HP_SD", "HP2_SD", "LP_SD", "SD_SW", "SD"}) want.push_back(a1 + b);
  for (const char* b : {"VANTAT92_IO.ACT_01", "CNFG_ACT.ACT_01_SRC_FLT", "CNFG_ACT.ACT_01_RDBK_FLT",
                        "CNFG_ACT.ACT_01_FLT_ANY"})
    want.push_back(b);
  // ACT_02 has its readout and demand selection in this task as well, thirteen blocks from RO_SW
  // to DEMAND. For ACT_01 just the last three are expected here, so its other ten would fail the
  // comparison if they moved in.
  for (const char* b : {"RO_SW", "RO_FUNCTION", "HP_DMD", "HP2_DMD", "LP_DMD", "SEL", "MIN", "MAX", "OUTPUT",
                        "ACT1_MUX", "FRC_LIN", "ACT_FORCE", "DEMAND"})
    want.push_back(a2 + b);
  want.push_back("CNFG_ACT.SIM_MODE2");
  for (const char* b : {"HP_SD", "HP2_SD", "LP_SD", "SD_SW", "SD"}) want.push_back(a2 + b);
  for (const char* b : {"VANTAT92_IO.ACT_02", "CNFG_ACT.ACT_02_SRC_FLT", "CNFG_ACT.ACT_02_RDBK_FLT",
                        "CNFG_ACT.ACT_02_FLT_ANY"})
    want.push_back(b);
  // The comparison covers 42 pieces: 4 up to SIM_MODE1, 6 driver blocks, 5 and 4 for the shutdown
  // and output of ACT_01, then 13, 1, 5 and 4 for ACT_02. A missing, added or swapped piece with
  // one of these prefixes fails it.
  EXPECT_EQ(only("_R10_TASK_17", {"CNFG_ACT", "DRVR_REDUN", "DRVR_LP", "VANTAT92_IO.ACT"}), want);
  // The driver shutdowns follow DRVR_SCALE's piece when it is built: their
  // keys lie between ACT_01's simulation switch and its shutdown selection.

  // _R160_TASK_61 in the order of the sheet.
  std::vector<std::string> sheet61;  // ACT_01's blocks and the sheet's own
  // One dot marks a block of the sheet itself: CNFG_ACT.RANGE2 has one and stays, while
  // CNFG_ACT.ACT_02.RO_CNFG has two and is left out. The pieces of ACT_02 are placed by the
  // position checks further down.
  for (const std::string& s : listed["_R160_TASK_61"])
    if (s.rfind(a1, 0) == 0 || (s.rfind("CNFG_ACT.", 0) == 0 && std::count(s.begin(), s.end(), '.') == 1))
      sheet61.push_back(s);
  EXPECT_EQ(sheet61,
            (std::vector<std::string>{a1 + "ACT_MAX_VAL", a1 + "RO_MAX", a1 + "MA_100", "CNFG_ACT.ACT1_SCALE_CHECK",
                                      "CNFG_ACT.ACT1_SCALE_ERR_SD", "CNFG_ACT.ACT1_SCALE_SD",
                                      "CNFG_ACT.ACT_02_OFFSET", "CNFG_ACT.RANGE2", "CNFG_ACT.ACT2_MA_TO_DEC",
                                      "CNFG_ACT.ACT2_MA_TO_PCT", "CNFG_ACT.ACT2_SCALE_CHECK",
                                      "CNFG_ACT.ACT2_SCALE_ERR_SD", "CNFG_ACT.ACT2_SCALE_SD",
                                      "CNFG_ACT.ACT_01_GAIN", "CNFG_ACT.ACT_01_OFFSET", "CNFG_ACT.ACT_02_GAIN",
                                      "CNFG_ACT.ACT_FORCE_RATE", "CNFG_ACT.ACT_SCALE_SD", "CNFG_ACT.RANGE1",
                                      "CNFG_ACT.MA_TO_DEC", "CNFG_ACT.MA_TO_PCT", "CNFG_ACT.RO_WIZFUN_ACT1",
                                      "CNFG_ACT.RO_WIZFUN_ACT2"}));
  // ACT_02's range sits between its offset copy and RANGE2.
  const auto& t61 = listed["_R160_TASK_61"];
  // Gives the index of a piece in the task. A name that is not in the list gets the list's size,
  // one past the last index.
  const auto pos = [&](const std::string& s) { return std::find(t61.begin(), t61.end(), s) - t61.begin(); };
  // Together with the next check this brackets the range blocks of ACT_02: RO_CNFG comes after the
  // offset copy, and MA_100 comes before RANGE2.
  EXPECT_LT(pos("CNFG_ACT.ACT_02_OFFSET"), pos(a2 + "RO_CNFG"));
  EXPECT_LT(pos(a2 + "MA_100"), pos("CNFG_ACT.RANGE2"));
  // ACT_01's range up to MA_0 in _R160_TASK_60; the functions in _R160_TASK_13.
  EXPECT_EQ(only("_R160_TASK_60", {"CNFG_ACT"}).back(), a1 + "MA_0");
  // Just the two ends are fixed: the sheet's pieces in this task start with WIZFUN_ACT1 and finish
  // with FUNCT_INT of ACT_02. What lies between may be reordered without failing here.
  EXPECT_EQ(only("_R160_TASK_13", {"CNFG_ACT"}).front(), "CNFG_ACT.WIZFUN_ACT1");
  EXPECT_EQ(only("_R160_TASK_13", {"CNFG_ACT"}).back(), a2 + "FUNCT_INT");
  // Each readout function in force between its actuator's compare and the
  // readout check that reads it.
  for (const std::string a : {"ACT_01", "ACT_02"}) {
    const auto& t43 = listed["_R160_TASK_43"];
    const auto at = [&](const std::string& s) { return std::find(t43.begin(), t43.end(), s) - t43.begin(); };
    // Plus one means directly after, with no piece of another sheet between. With the compare at
    // index k, the function in force must be at k + 1 and the readout check at k + 2, so the check
    // reads a value formed in the same pass.
    EXPECT_EQ(at("CNFG_ACT." + a + ".ACT_RO_FUNCT_INT"), at("CNFG_CHECK_ACT." + a + "_FUNCT") + 1) << a;
    EXPECT_EQ(at("CNFG_CHECK_ACT." + a + "_RO_FUNC_CHK"), at("CNFG_ACT." + a + ".ACT_RO_FUNCT_INT") + 1) << a;
  }
  // Each node output block right after its channel's output, node 1 first.
  std::vector<std::string> nodes = only("_R20_TASK_14", {"KO1_AIO", "KO2_AIO"});
  std::vector<std::string> outs;
  // The first condition finds output blocks such as KO1_AIO.AO_1. It would also match a block
  // inside a channel whose own name starts with AO_, such as KO2_AIO.CNFG_AO_2.AO_SW, so names
  // containing CNFG_AO are excluded.
  for (std::size_t k = 0; k < nodes.size(); ++k)
    if (nodes[k].find(".AO_") != std::string::npos && nodes[k].find("CNFG_AO") == std::string::npos) {
      // Builds the channel's name from the output's. For KO1_AIO.AO_2, the first 8 characters are
      // KO1_AIO. and the text from index 11 is 2, which gives KO1_AIO.CNFG_AO_2.MA_SIGNAL. That
      // piece must be the one just before among the node pieces, so the output block gets this
      // pass's signal.
      EXPECT_EQ(nodes[k - 1], nodes[k].substr(0, 8) + "CNFG_AO_" + nodes[k].substr(11) + ".MA_SIGNAL");
      outs.push_back(nodes[k]);
    }
  // Checks the order across channels and nodes, and also that the loop above found exactly four
  // outputs. With none found, its own checks would not have run at all.
  EXPECT_EQ(outs, (std::vector<std::string>{"KO1_AIO.AO_1", "KO1_AIO.AO_2", "KO2_AIO.AO_1", "KO2_AIO.AO_2"}));
  // The end of node 2's channels' 20 ms halves follows the node status
  // blocks; their readback faults are held at 0 (the node output blocks
  // supervise the readbacks).
  const std::string c1 = "KO2_AIO.CNFG_AO_1.", c2 = "KO2_AIO.CNFG_AO_2.";
  // Channel 2 has an AO_SW piece in this half and channel 1 has none, so the two lists are not
  // copies of each other.
  EXPECT_EQ(only("_R20_TASK_30", {"KO2_AIO", "CNFG_CAN2.KO_NODE"}),
            (std::vector<std::string>{"CNFG_CAN2.KO_NODE1_AIO", "CNFG_CAN2.KO_NODE2_AIO", "CNFG_CAN2.KO_NODE5_BO",
                                      c1 + "CHN_RDBK_FLT", c1 + "RDBK_FLT_ENBL", c1 + "DBK_FLT", c1 + "VAL",
                                      c2 + "CHN_RDBK_FLT", c2 + "RDBK_FLT_ENBL", c2 + "DBK_FLT", c2 + "AO_SW",
                                      c2 + "VAL"}));
  // The eight gain and offset copies are split between two task functions: the first gain of node
  // 1 is in task 112 and the other seven are in 113. The prefix KO1_AIO.AO does not match the
  // channel blocks, which start with KO1_AIO.CNFG_AO.
  EXPECT_EQ(only("_R160_TASK_112", {"KO1_AIO.AO"}), (std::vector<std::string>{"KO1_AIO.AO_1_GAIN"}));
  EXPECT_EQ(only("_R160_TASK_113", {"KO1_AIO.AO", "KO2_AIO.AO"}),
            (std::vector<std::string>{"KO1_AIO.AO_1_OFFSET", "KO1_AIO.AO_2_GAIN", "KO1_AIO.AO_2_OFFSET",
                                      "KO2_AIO.AO_1_GAIN", "KO2_AIO.AO_1_OFFSET", "KO2_AIO.AO_2_GAIN",
                                      "KO2_AIO.AO_2_OFFSET"}));
}

// Reads the declarations alone, so no link is needed and a failure points at a sheet's text, not
// at its neighbours.
TEST(Ao2Settings, DefaultsLimitsItemsAndLevels) {
  std::unique_ptr<AppDecl> app = declare_sheets(sheets_named({"CNFG_ACT", "DRVR_LP", "KO1_AIO"}));
  const std::map<std::string, const PinDecl*> pins = test_support::pins_by_name(*app);
  // An empty item with level 0 stands for a pin without a service entry. For Bool pins the min and
  // max columns are not compared, so their zeros mean nothing.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
  } rows[] = {
      {"CNFG_ACT.ACT_01.FUNCT.IN", 2, 1, 5, "QT_ACT_FUNCT", 3},
      {"CNFG_ACT.ACT_02.FUNCT.IN", 1, 1, 5, "QT_ACT_FUNCT", 3},
      {"CNFG_ACT.ACT_01.HW_RANGE.IN", 1, 1, 2, "QT_ACT_CONF", 3},
      {"CNFG_ACT.ACT_01.MA_AT_0_RNG0.IN", 4, 0, 25, "QT_MIN_RNG0", 2},
      {"CNFG_ACT.ACT_01.MA_AT_100_RNG0.IN", 20, 0, 25, "QT_MAX_RNG0", 2},
      {"CNFG_ACT.ACT_02.MA_AT_0_RNG1.IN", 0, -10, 220, "QT_MIN_RNG1", 2},
      {"CNFG_ACT.ACT_02.MA_AT_100_RNG1.IN", 200, -10, 220, "QT_MAX_RNG1", 2},
      {"CNFG_ACT.ACT_01.ACT_DITHER.IN", 0, 0, 10, "QT_ACT_DITHER", 2},
      {"CNFG_ACT.ACT_01.RO_FUNCT.IN", 1, 1, 55, "QT_ACT_RO_FUNCT", 3},
      {"CNFG_ACT.ACT_01.RO_RDBK_FLT_EN.IN", 0, 0, 0, "QT_RO_RDBK_FLT", 3},
      {"CNFG_ACT.ACT_01.RO_LOW.IN", 0, -1e38, 1e38, "QT_ACT_RO_LOW", 3},
      {"CNFG_ACT.ACT_01.RO_HI.IN", 100, -1e38, 1e38, "QT_ACT_RO_HI", 3},
      {"CNFG_ACT.ACT_01.ACT_FUNCTION.TUNE", 1, 1, 5, "", 0},
      {"CNFG_ACT.ACT_01.ACT_RANGE_SEL.TUNE", 1, 0, 1, "", 0},
      {"CNFG_ACT.ACT_01.ACT_MIN_VAL.TUNE", 4, -210, 210, "", 0},
      {"CNFG_ACT.ACT_01.ACT_MAX_VAL.TUNE", 20, -210, 210, "", 0},
      {"CNFG_ACT.ACT_02.ENTR_SETPT.TUNE", 0, 0, 100, "QT_FORCE_GOTO", 2},
      {"CNFG_ACT.ACT_02.COMMANDS.IN_5", 0, 0, 0, "QT_GOTO_CMD", 2},
      {"CNFG_ACT.ACT_02.GOTO_CMD.ACT_Q", 2, 1, 8, "", 0},
      {"CNFG_ACT.ACT_02.GOTO_OS.DLY_TIME", 0.32, 0, 5, "", 0},
      {"CNFG_ACT.ACT_02.RST_FRC.DLY_TIME", 0.5, 0.01, 10, "", 0},
      {"CNFG_ACT.ACT_02.ACT_FORCE.RATE", 1000, 0.25, 10000, "", 0},
      {"CNFG_ACT.ACT_02.RO_FUNCTION.TUNE", 1, 1, 55, "", 0},
      {"CNFG_ACT.ACT_02.MAX.TUNE", 100, -1e38, 1e38, "", 0},
      {"CNFG_ACT.ACT_01_GAIN.IN", 1, 0, 2, "QT_ACT_01_GAIN", 2},
      {"CNFG_ACT.ACT_02_OFFSET.IN", 0, -200, 200, "QT_ACT_02_OFFSET", 2},
      {"CNFG_ACT.ACT_FORCE_RATE.TUNE", 1, 0.1, 100, "QT_ACT_FRC_RATE", 2},
      {"CNFG_ACT.WIZFUN_ACT2.IN", 1, 1, 20, "", 3},
      {"CNFG_ACT.RO_WIZFUN_ACT1.IN", 1, 1, 32, "", 3},
      {"CNFG_ACT.ACT_01_FLT_ANY.IN_3", 0, 0, 0, "", 0},
      {"DRVR_LP.SD_DRV_AND.IN_2", 1, 0, 0, "", 0},
      {"KO1_AIO.AO_2.MIN_CUR", 2, 0, 20, "", 0},
      {"KO1_AIO.AO_2.MAX_CUR", 22, 0, 24, "", 0},
      {"KO1_AIO.AO_1.SD", 0, 0, 0, "", 0},
      {"KO1_AIO.AO_1_GAIN.IN", 1, 0, 2, "QT_AO_1_GAIN", 2},
      {"KO1_AIO.AO_2_OFFSET.IN", 0, -20, 20, "QT_AO_2_OFFSET", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = pins.find(row.pin);
    ASSERT_NE(it, pins.end());
    const PinDecl* pin = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    // Both sides are rounded to float first. A default such as 0.32 has no exact binary form, so
    // its float and double values differ, and comparing them unrounded could fail on the rounding
    // alone.
    EXPECT_DOUBLE_EQ(static_cast<float>(pin->init), static_cast<float>(row.init));
    // extra may be null for a pin with neither service entry nor limits; it then counts as an
    // empty item and level 0, which is how such rows are written in the table.
    const std::string item = pin->extra ? pin->extra->service.item : "";
    const int level = pin->extra ? pin->extra->service.write_level : 0;
    EXPECT_EQ(item, row.item);
    EXPECT_EQ(level, row.level);
    // Bool pins leave the loop here because they need not have extra data. Past this point a null
    // extra is an error and ends the test.
    if (pin->type == VarType::Bool) continue;
    ASSERT_TRUE(pin->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
  }
  // The interface pins of both instances.
  for (const auto& c : app->categories()) {
    // The prefix with its dot leaves out the sheet CNFG_ACT itself and keeps the instances on it.
    if (!c->is_instance() || c->path().rfind("CNFG_ACT.", 0) != 0) continue;
    std::set<std::string> names;
    for (const auto& a : c->aliases()) names.insert(a.pin);
    // Comparing sets ignores the order of declaration but not a missing or extra name. Each
    // instance must offer the same 28 pins: 13 settings ending in _C and 15 results ending in
    // _OUT.
    EXPECT_EQ(names, (std::set<std::string>{"FUNCT_C", "RANGE_C", "MA_0_RNG0_C", "MA_100_RNG0_C", "MA_0_RNG1_C",
                                            "MA_100_RNG1_C", "DITHER_C", "RO_FUNCT_C", "RO_RDBK_FLT_C", "RO_LOW_C",
                                            "RO_HI_C", "TAG_C", "ENG_UNITS_C", "DEMAND_OUT", "SD_OUT",
                                            "FORCE_SP_OUT", "RANGE_OUT", "DITHER_OUT", "MA_0_OUT", "MA_100_OUT",
                                            "FUNCT_INT_OUT", "RO_FUNCT_INT_OUT", "IS_RO_OUT", "RO_RDBK_FLT_EN_OUT",
                                            "FUNCT_STRG_OUT", "TAG_OUT", "ENG_UNITS_OUT", "RO_STRING_OUT"}))
        << c->path();
  }
}

}  // namespace
