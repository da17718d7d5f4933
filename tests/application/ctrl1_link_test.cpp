// The auxiliary controller's sheets link with the whole application; the
// stubs they leave are exactly the pins of sheets not built yet; every
// setting and command the operators know carries its default, limits, write
// level and rate group; every block runs in its task function.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "blocks/hmi.h"
#include "blocks/texts.h"
#include "tests/application/ctrl1_bench.h"
#include "tests/application/link_checks.h"

namespace {

// Names of the sheets under test, as they stand before the first dot of a pin name. A sheet added
// to the area has to be added here too, or the stubs that only it reads are not compared.
const char* const kSheets[] = {"IFACE_IN_AUX", "AUX_ENBL",  "AUX_ACTIVE", "AUX_R_L",  "AUX_SETPT",
                               "AUX_RATE",     "AUX_ENTRD", "AUX_CTRL",   "AUX_MESS", "IFACE_OUT_AUX"};

// A starts-with test: rfind with position 0 can match only at the beginning. The added dot makes
// the whole sheet name count, so AUX_RATE.FST_RATE.TUNE matches but a longer sheet name that
// begins with AUX_RATE does not.
bool ours(const std::string& pin) {
  for (const char* s : kSheets)
    if (pin.rfind(std::string(s) + ".", 0) == 0) return true;
  return false;
}

// Pins of sheets not built yet that the auxiliary sheets read.
const std::set<std::string> kStubs = {
#include "tests/application/ctrl1_stubs.inc"
};

TEST(AuxLink, LinksWithEveryRegisteredSheetAndLeavesOnlyMissingNeighbours) {
  const LinkReport r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  // Stubs are collected by source pin, so one that several auxiliary pins read is counted once.
  // Stubs read only by other sheets are left out, because the link covers the whole application.
  std::set<std::string> stubs;
  for (const StubCell& s : r.stubs)
    for (const std::string& reader : s.readers)
      if (ours(reader)) stubs.insert(s.source);
  // Equality works both ways: a new unresolved pin fails the test, and so does a listed pin whose
  // sheet has since been built. The list in ctrl1_stubs.inc has to change together with the
  // sheets.
  EXPECT_EQ(stubs, kStubs);
  // Warnings are tolerated unless they mention this area's path, so other areas cannot fail this
  // test through a warning. Link errors above count whatever their origin.
  for (const std::string& w : r.warnings) EXPECT_EQ(w.find("aux_control/"), std::string::npos) << w;
}

// Declares the auxiliary sheets without linking them and indexes their pins as SHEET.BLOCK.PIN,
// for example AUX_CTRL.P_GAIN.TUNE, so that tables of names can be checked against the
// declarations.
struct Pins {
  // Owns the declarations that by_name points into. The pointers are good only while this object
  // lives and its blocks and pins are not changed.
  std::unique_ptr<AppDecl> app = declare_sheets(aux_sheets());
  // The block is kept beside its pin because the rate group and the block object belong to the
  // block, not to the pin.
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> by_name;
  Pins() {
    for (const auto& c : app->categories())
      for (const auto& b : c->blocks())
        for (const PinDecl& p : b->pins) by_name[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  }
};

// Checks the numeric settings and then the switches. A changed default, limit, item or level in a
// sheet must be matched by its row here.
TEST(AuxLink, SettingsCarryTheirDefaultsLimitsLevelsAndGroups) {
  constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R80 = RateGroup::R80, R160 = RateGroup::R160;
  // Some of these defaults also carry expectations of the bench tests: the 0.5 and 1.25 of
  // DSBL_TIME become the hold of 7 and 16 passes there, and the 100 and 10 of the thresholds are
  // read back by mode.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
    // This is the group of the whole block, so rows naming pins of the same block must give the
    // same group.
    RateGroup group;
  } rows[] = {
      // The controller.
      {"AUX_CTRL.P_GAIN.TUNE", 1.0, 0, 100, "QT_P", 2, R160},
      {"AUX_CTRL.I_GAIN.TUNE", 0.3, 0.001, 50, "QT_I", 2, R160},
      {"AUX_CTRL.D_GAIN.TUNE", 100, 0.01, 100, "QT_SDR", 2, R160},
      {"AUX_CTRL.RTD_SETPT.TUNE", 0, -1e38, 1e38, "", 0, R160},
      {"AUX_CTRL.AUX_PID.OUT_MV_LMT", 4, 0, 10, "QT_ACT_LMT", 2, R20},
      {"AUX_CTRL.AUX_PID.RESP_TM_LMT", 5, 0.005, 100, "QT_RESP_TO", 2, R20},
      {"AUX_CTRL.AUX_PID.P_PI_PID", 3, 1, 3, "QT_PID_TYPE", 2, R20},
      {"AUX_CTRL.AUX_PID.PROC_TYPE", 2, 1, 10, "", 0, R20},
      {"AUX_CTRL.AUX_PID.LSS_HSS", 1, 0, 2, "", 0, R20},
      {"AUX_CTRL.AUX_LAG.LAG_TAU", 1, 0, 1000, "", 0, R20},
      {"AUX_CTRL.AUX_DLY.DLY_TIME", 0, 0, 10, "", 0, R80},
      {"AUX_CTRL.DSBL_TIME.NC", 0.5, 0, 10, "", 0, R160},
      {"AUX_CTRL.DSBL_TIME.NO", 1.25, 0, 10, "", 0, R160},
      {"AUX_CTRL.NFLD_DLY.DLY_TIME", 2, 0, 10, "", 0, R80},
      {"AUX_ACTIVE.AUX_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1, "", 0, R80},
      {"AUX_CTRL.XFER_ONE_SHOT.DLY_TIME", 0.04, 0, 1, "", 0, R10},
      {"IFACE_IN_AUX.PID_MIN.IN", 0, 0, 50, "QT_PID_MIN", 2, R160},
      {"IFACE_IN_AUX.THRESH_CTRL.IN", 100, 0, 110, "QT_THRESH_CTRL", 2, R160},
      {"IFACE_IN_AUX.THRESH_LIM.IN", 10, 0, 110, "QT_THRESH_LIM", 2, R160},
      {"AUX_MESS.AUX_INHIBIT_DELAY.DLY_TIME", 0.5, 0, 5, "", 0, R160},
      {"AUX_MESS.AUX_INHIBIT_DELAY.NEG_DTIME", 0.5, 0, 5, "", 0, R160},
      {"AUX_CTRL.ENA_OPTI.ACT_Q", 8, 1, 8, "", 0, R160},
      {"AUX_CTRL.ENA_OPTI.D_TIME", 300, 10, 600, "", 0, R160},
      {"AUX_CTRL.OPTI_CMPLT.IN_2", 10, 7, 12, "", 0, R160},
      {"IFACE_IN_AUX.OPID_PRC_MV.IN", 10, -100, 100, "QT_PRC_LMT", 2, R160},
      {"IFACE_IN_AUX.OPID_DRP_MV.IN", 5, 0, 100, "QT_DRP_LMT", 2, R160},
      {"AUX_CTRL.FAST_SLOW_RAMP.P_SP_2", 100, 100, 200, "", 0, R160},
      {"AUX_CTRL.FAST_SLOW_RAMP.P_SP_3", 25, 1, 200, "", 0, R160},
      {"AUX_CTRL.FAST_SLOW_RAMP.R_SP_1", 2, 0.1, 20, "", 0, R160},
      {"IFACE_IN_AUX.RMT_DB.IN", 0, 0, 500, "QT_RMT_DB", 2, R160},
      {"IFACE_IN_AUX.GAUGE_TICK_CONFIG.IN", 3, 1, 6, "", 0, R160},
      {"IFACE_IN_AUX.TREND1_Y_MAX.IN", 100, -20000, 20000, "", 0, R160},
      {"IFACE_IN_AUX.TREND1_Y_MIN.IN", 0, -20000, 20000, "", 0, R160},
      {"IFACE_OUT_AUX.OPTIDYN_ON.IN_2", 8, 7, 12, "", 0, RateGroup::R40},
      // The setpoint.
      {"IFACE_IN_AUX.FAST_RATE_DLY.IN", 3, 0, 100, "QT_FAST_RATE_DLY", 2, R160},
      {"AUX_RATE.ENTR_RATE.TUNE", 2.5, 0.01, 1000, "QT_ENTRD_RATE", 2, R160},
      {"AUX_RATE.FST_RATE.TUNE", 10, 0.01, 5000, "QT_FAST_RATE", 2, R160},
      {"AUX_RATE.N_MTCH_RMT.TUNE", 2.5, 0.01, 1000, "QT_RMT_N_MTCHD_RATE", 2, R160},
      {"AUX_RATE.FAST_RATE.IN_1", 3.0, 0.099, 5, "", 0, R160},
      {"AUX_R_L.SP_STEP.TUNE", 0, -100, 100, "QT_STEP_AMOUNT", 2, R80},
      {"AUX_R_L.STEP_LIMIT.IN_2", 0.25, 0, 1, "", 0, R160},
      {"AUX_R_L.IFENA_STEPTEST.ACT_Q", 2, 1, 8, "", 0, R80},
      {"AUX_ENTRD.ENTR_AUX_SP.TUNE", 0, -1e30, 1e30, "QT_GOTO_ENTR_SP", 1, R160},
      {"AUX_ENTRD.M1_SMP_TUN.TUNE", 0, -20000, 20000, "", 0, R160},
      {"AUX_ENTRD.LIMITED.DLY_TIME", 3, 0.1, 10, "", 0, R160},
  };
  Pins p;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    // An unknown name ends the test here, because the iterator is dereferenced next and end() must
    // not be.
    ASSERT_NE(it, p.by_name.end());
    const auto& [block, pin] = it->second;
    EXPECT_TRUE(pin->tunable);
    EXPECT_TRUE(pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    // The limits, item and level are read through extra, so a numeric setting without it ends the
    // test instead of dereferencing null.
    ASSERT_TRUE(pin->extra);
    EXPECT_DOUBLE_EQ(pin->extra->min, row.min);
    EXPECT_DOUBLE_EQ(pin->extra->max, row.max);
    EXPECT_EQ(pin->extra->service.item, row.item);
    EXPECT_EQ(pin->extra->service.write_level, row.level);
    EXPECT_EQ(block->group, row.group);
  }
  // Saved switches and spare inputs.
  const struct {
    const char* pin;
    bool init;
    const char* item;
    int level;
  } switches[] = {
      {"AUX_CTRL.EXT_DROOP.CTRL", true, "", 0},
      {"AUX_CTRL.PID_RST_OS.TRIGGER", false, "", 0},
      {"AUX_CTRL.ENA_OPTI.RST_3", true, "", 0},
      {"AUX_CTRL.LEARN.IN_1", false, "", 0},
      {"AUX_CTRL.FAST_SLOW_RAMP.P_SEL_3", true, "", 0},
      {"AUX_ENBL.INHIBITED.RST", true, "", 0},
      {"AUX_ENBL.OR_DISABLE.IN_8", false, "", 0},
      {"AUX_ENBL.OR_ENABLE.IN_5", false, "", 0},
      {"IFACE_IN_AUX.AUX_ENB.IN", false, "QT_AUX_ENB", 1},
      {"IFACE_IN_AUX.AUX_DIS.IN", false, "QT_AUX_DIS", 1},
      {"IFACE_IN_AUX.RMT_AUX_ENBL.IN", false, "QT_RMT_AUX_ENBL", 1},
      {"IFACE_IN_AUX.RMT_AUX_DIS.IN", false, "QT_RMT_AUX_DIS", 1},
      {"IFACE_IN_AUX.AUX_TUN_OK.IN", false, "QT_AUX_TUN_OK", 1},
      {"IFACE_IN_AUX.HOLD_CHANGES.IN", false, "QT_HOLD_CHANGES", 2},
      {"IFACE_IN_AUX.HOLD_CHANGES_RMT.IN", false, "QT_HOLD_CHANGES_RMT", 2},
      {"AUX_R_L.LOWER.IN_3", false, "", 0},
      {"AUX_R_L.RAISE.IN_3", false, "", 0},
      {"AUX_R_L.RST_LOW.RST_2", false, "", 0},
      {"AUX_R_L.RST_RAISE.RST_2", false, "", 0},
      {"AUX_SETPT.ENTER_SP.IN_2", false, "", 0},
      {"AUX_ENTRD.ENTRD_MUX.SEL_3", false, "", 0},
      {"AUX_ENTRD.RST_M1.IN_4", false, "", 0},
      {"AUX_ENTRD.RST_ENTR.IN_3", false, "", 0},
      {"AUX_ENTRD.ENTR_AUX_SP.ENBL_ENTER", true, "", 0},
  };
  for (const auto& row : switches) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    ASSERT_NE(it, p.by_name.end());
    const PinDecl& pin = *it->second.second;
    EXPECT_TRUE(pin.tunable && pin.saved);
    EXPECT_EQ(pin.type, VarType::Bool);
    // The declaration holds one kind of initial value for numbers and switches, so true is
    // compared as 1 and false as 0.
    EXPECT_EQ(pin.init, row.init);
    // Unlike the numeric settings, a switch may be declared without extra. It then counts as write
    // level 0, so a row expecting level 1 or 2 still fails if extra is absent.
    const std::string item = pin.extra ? pin.extra->service.item : "";
    EXPECT_EQ(item, row.item);
    EXPECT_EQ(pin.extra ? pin.extra->service.write_level : 0, row.level);
  }
}

TEST(AuxLink, MomentaryCommandsCarryTheirItemsAndHoldTimes) {
  Pins p;
  // The hold time is a template argument of the block's type and cannot be read from the
  // declaration, so the known types are tried in turn. A null from block_object means that the
  // block is of another type.
  const auto hold_of = [&](const std::string& block) -> int {
    // Looks the block up through its first input. A missing name makes at() throw, which the test
    // framework reports as a failure.
    const BlockDecl* b = p.by_name.at(block + ".IN_1").first;
    if (block_object<HmiVal<2, 60>>(*b)) return 60;
    if (block_object<HmiVal<2, 100>>(*b)) return 100;
    if (block_object<HmiVal<3, 1>>(*b)) return 1;
    // No row expects -1, so a block with another input count or hold time fails the comparison. A
    // new combination needs its own line above.
    return -1;
  };
  const struct {
    const char* block;
    int hold;
    // Items stand in input order, which differs between blocks: on RSE_LWR the raise is IN_1, on
    // ADJ_FAST_SLOW the lower is. Swapping two items would reverse what an operator's command
    // does.
    std::vector<const char*> items;
    RateGroup group;
  } rows[] = {
      {"IFACE_IN_AUX.RSE_LWR", 60, {"QT_AUX_RSE", "QT_AUX_LWR"}, RateGroup::R160},
      {"IFACE_IN_AUX.ADJ_FAST_SLOW", 100, {"QT_FS_LWR", "QT_FS_RSE"}, RateGroup::R160},
      {"IFACE_IN_AUX.ANLYZ", 1, {"QT_ENBL_OPTI", "QT_ABORT_OPTI", "QT_ACCPT_GAINS"}, RateGroup::R40},
      {"AUX_R_L.GO_STEP_SP", 1, {"QT_STEP", "QT_ENABLE_STEP", "QT_DISABLE_STEP"}, RateGroup::R80},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.block);
    EXPECT_EQ(hold_of(row.block), row.hold);
    for (std::size_t k = 0; k < row.items.size(); ++k) {
      // The inputs count from 1 and the items from 0: for ANLYZ, k = 2 looks up IN_3 and expects
      // QT_ACCPT_GAINS.
      const auto& [block, pin] = p.by_name.at(std::string(row.block) + ".IN_" + std::to_string(k + 1));
      EXPECT_TRUE(pin->named);
      ASSERT_TRUE(pin->extra);
      EXPECT_EQ(pin->extra->service.item, row.items[k]);
      EXPECT_EQ(pin->extra->service.write_level, 0);
      EXPECT_EQ(block->group, row.group);
    }
  }
}

TEST(AuxLink, TextsAreTheOperatorsOwn) {
  Pins p;
  // The block is reached through one of its pins and cast to its type. The template argument is
  // the number of texts, so adding or removing a text changes the type and the cast gives null.
  const auto* why = block_object<IToStr<6>>(*p.by_name.at("AUX_ENBL.WHY_INHIBIT.IN").first);
  ASSERT_TRUE(why);
  // Entry 0 belongs to inhibit number 1 and entry 5 to number 6, so the order of the texts must
  // follow the order of the inhibit inputs.
  EXPECT_STREQ(why->text[0], "No AUX Configured");
  EXPECT_STREQ(why->text[5], "Normal SD in Progress");
  EXPECT_STREQ(why->dflt, "Not Inhibited");
  const auto* f = block_object<BToStr<8>>(*p.by_name.at("AUX_MESS.F_AUX.IN_1").first);
  ASSERT_TRUE(f);
  // The position is the message number less one: "Auxiliary is Inhibited" at index 7 is the
  // message 8 that the bench test waits for. The comparison is exact, including the uneven spaces
  // around the slashes.
  const char* const f_texts[] = {"Aux Control w/ Remote Setpoint",  "Aux Active w/ Remote Setpoint",
                                 "Aux Enabled w/ Remote Setpoint",  "Auxiliary is in Control",
                                 "Auxiliary Active / Not Limiting", "Auxiliary Active/ Not In Control",
                                 "Auxiliary is Enabled",            "Auxiliary is Inhibited"};
  for (int k = 0; k < 8; ++k) EXPECT_STREQ(f->text[k], f_texts[k]);
  // Stands apart from the eight numbered texts, so it takes no message number.
  EXPECT_STREQ(f->dflt, "Auxiliary is Disabled");
  const auto* r = block_object<BToStr<4>>(*p.by_name.at("AUX_MESS.F_RMT_AUX.IN_1").first);
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->text[0], "In Control");
  EXPECT_STREQ(r->text[3], "Inhibited");
  EXPECT_STREQ(r->dflt, "Disabled");
  const auto* st = block_object<IToStr<10>>(*p.by_name.at("IFACE_OUT_AUX.OPID_STATUS.IN").first);
  ASSERT_TRUE(st);
  // The last of the ten entries is checked, so a text inserted or dropped before it shows up as a
  // shift.
  EXPECT_STREQ(st->text[9], "Complete - Using New OPID Gains");
  EXPECT_STREQ(st->dflt, "OFF");
}

// Each piece runs in the task function it is placed in.
TEST(AuxLink, BlocksRunInTheirTaskFunctions) {
  const LinkReport r = test_support::link_whole_application();
  // Ends the test on a failed link, since the loaded application is dereferenced below.
  ASSERT_TRUE(r.ok());
  std::map<std::string, std::pair<RateGroup, int>> placed;
  // Indexes the pass steps by SHEET.BLOCK. The map keeps one place for a name, so a later step of
  // the same name would replace an earlier one.
  for (const PassStep& s : loaded_app()->decl->steps()) placed[s.what] = {s.group, s.task_fn};
  constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                      R160 = RateGroup::R160;
  // A selection of blocks, with at least one from each auxiliary sheet. One sheet may be spread
  // over several groups and functions: AUX_CTRL appears in all five groups, so a block's place
  // cannot be told from its sheet.
  const struct {
    const char* block;
    RateGroup group;
    // The number identifies a function only together with its group: 10 occurs under both R20 and
    // R40. Both are therefore compared.
    int task_fn;
  } rows[] = {
      {"IFACE_IN_AUX.FEEDBACK", R10, 20},        {"AUX_CTRL.RST_PID", R10, 20},
      {"IFACE_IN_AUX.SD_PULSE", R10, 32},        {"AUX_ACTIVE.USE_AUX", R10, 32},
      {"IFACE_OUT_AUX.AUX_IN_CONTROL", R10, 32}, {"IFACE_IN_AUX.AUX_INPUT", R20, 10},
      {"AUX_CTRL.AUX_PID", R20, 10},             {"AUX_CTRL.AUX_USE_IT", R20, 11},
      {"AUX_CTRL.PID_RST_OS", R20, 11},          {"IFACE_IN_AUX.RMT_AUX_SP", R20, 13},
      {"IFACE_OUT_AUX.AUX_PID_LSS", R20, 14},    {"IFACE_OUT_AUX.PV_FLT_SD", R20, 14},
      {"AUX_CTRL.PRC_SAMP", R40, 10},            {"IFACE_IN_AUX.ANLYZ", R40, 11},
      {"IFACE_OUT_AUX.OPID_STATUS", R40, 12},    {"IFACE_IN_AUX.PWR_UP_RST", R80, 18},
      {"AUX_ENBL.INHIBITED", R80, 18},           {"AUX_ACTIVE.AUX_PERM", R80, 18},
      {"AUX_CTRL.AUX_DLY", R80, 18},             {"AUX_R_L.GO_STEP_SP", R80, 46},
      {"AUX_SETPT.SETPT", R80, 46},              {"AUX_ENTRD.AT_ENTRED", R80, 46},
      {"AUX_CTRL.SP_MV", R80, 46},               {"IFACE_IN_AUX.USE_AUX", R160, 58},
      {"AUX_ENBL.PLS_ON", R160, 58},             {"AUX_CTRL.RTD_SETPT", R160, 58},
      {"AUX_CTRL.ENA_OPTI", R160, 59},           {"AUX_RATE.FST_RATE", R160, 59},
      {"AUX_ENTRD.ENTRD_MUX", R160, 59},         {"AUX_SETPT.RAMP_RATE", R160, 59},
      {"AUX_MESS.F_AUX", R160, 60},              {"IFACE_IN_AUX.TICK_CONFIG", R160, 130},
      {"IFACE_OUT_AUX.INVALID_SP", R160, 101},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.block);
    const auto it = placed.find(row.block);
    // Also catches a block that was renamed or is in no pass at all, and keeps the iterator valid
    // for the two checks below.
    ASSERT_NE(it, placed.end());
    EXPECT_EQ(it->second.first, row.group);
    EXPECT_EQ(it->second.second, row.task_fn);
  }
}

}  // namespace
