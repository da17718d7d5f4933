// The remote setpoints' and the control-mode conditions' sheets link with
// the whole application; the stubs they leave are exactly the pins of sheets
// not built yet; their settings carry the operators' defaults, limits, items
// and levels; their pieces run in their task functions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/ctrl3_bench.h"
#include "tests/application/link_checks.h"

namespace {

// Checks how the remote setpoint and RCTRL sheets are declared and linked, without stepping the
// clock. The declaration test looks pins up in a Pins index and holds them against tables written
// out by hand; the other two link the whole application and examine its report and its pass order.
// The file list includes the header remote_member.h, so a warning that names the header fails the
// link test just as one that names a source does.
const std::vector<std::string> kFiles = {
    "aux_control/remote_member.h", "aux_control/rmt_aux_en.cpp",  "aux_control/remote_aux.cpp",
    "aux_control/rmt_cas_en.cpp",    "aux_control/rmt_cas.cpp",     "aux_control/rmt_exh_en.cpp",
    "aux_control/remote_exh.cpp",    "aux_control/rmt_ext_en.cpp",  "aux_control/remote_ext.cpp",
    "aux_control/rmt_inl_en.cpp",    "aux_control/remote_inl.cpp",  "aux_control/rmt_ext_dmd_en.cpp",
    "aux_control/remote_ext_dmd.cpp", "aux_control/rmt_enbl.cpp",   "aux_control/remote.cpp",
    "aux_control/rmt_setpt.cpp",     "aux_control/rctrl.cpp"};

// Pins of sheets not built yet that these sheets read.
const std::set<std::string> kStubs = {
#include "tests/application/ctrl3_stubs.inc"
};

TEST(Ctrl3Link, LinksWithEveryRegisteredSheetAndLeavesOnlyMissingNeighbours) {
  const LinkReport r = test_support::link_whole_application();
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  // Takes the report together with both lists, so a stub that appears or disappears calls for an
  // edit of the .inc file, and a new source for an entry in kFiles.
  test_support::expect_stubs_read_by(r, kFiles, kStubs);
  for (const std::string& w : r.warnings)
    for (const std::string& f : kFiles) EXPECT_EQ(w.find(f), std::string::npos) << w;
}

// Finds a declared pin by its "category.block.pin" name. The app member owns the blocks and the
// map merely points into them, so an entry must not outlive the Pins object. Being in an unnamed
// namespace, this type can differ from the Pins of the ctrl2 link test even when both are built
// into one program.
struct Pins {
  // Declares the sheets of the whole application, not the bench's remote_sheets(), because the
  // tables below also use pins of IFACE_IN_CASC and RCTRL, which that list does not name.
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> by_name;
  Pins() {
    for (const auto& c : app->categories())
      for (const auto& b : c->blocks())
        for (const PinDecl& p : b->pins) by_name[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  }
};

TEST(Ctrl3Link, SettingsCarryTheirDefaultsLimitsItemsAndLevels) {
  constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;
  // Rows of one category can differ in rate: REMOTE_AUX.RMT_AUX_MN is in an R160 block and
  // REMOTE_AUX.RMT_AUX_L in an R80 one. The widest limits, 1e38, are still below the largest
  // float, about 3.4e38, so they stay finite when the checks narrow them.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
    RateGroup group;
  } rows[] = {
      {"REMOTE_AUX.RMT_AUX_MN.TUNE", 0, -20000, 20000, "QT_RMT_SP_MIN", 2, R160},
      {"REMOTE_AUX.RMT_AUX_MX.TUNE", 0, -20000, 20000, "QT_RMT_SP_MAX", 2, R160},
      {"REMOTE_AUX.RMT_AUX_L.LAG_TAU", 0, 0, 10, "QT_RMT_LAGTAU", 2, R80},
      {"RMT_CAS.RMT_CAS_MX.TUNE", 0, -20000, 20000, "QT_RMT_SP_MAX", 2, R160},
      {"RMT_CAS.RMT_CASC_L.LAG_TAU", 0, 0, 10, "QT_RMT_LAGTAU", 2, R80},
      {"REMOTE_EXH.RMT_EXH_MN.TUNE", 0, -20000, 20000, "QT_RMT_SP_MIN", 2, R160},
      {"REMOTE_EXT.RMT_EXT_L.LAG_TAU", 0, 0, 10, "QT_RMT_LAGTAU", 2, R80},
      {"REMOTE_INL.RMT_INL_MX.TUNE", 0, -20000, 20000, "QT_RMT_SP_MAX", 2, R160},
      {"REMOTE_EXT_DMD.RMT_EXT_MN.TUNE", 0, -20000, 20000, "QT_RMT_SP_MIN", 2, R160},
      {"IFACE_IN_CASC.RMT_DB.IN", 0, 0, 500, "QT_RMT_DB", 2, R160},
      {"RMT_AUX_EN.MATCH_WINDOW.IN_2", 0.0005, -0.01, 0.01, "", 0, R80},
      {"RMT_EXT_DMD_EN.MATCH_WINDOW.IN_2", 0.0005, -0.01, 0.01, "", 0, R80},
      {"REMOTE.MATCH_WINDOW.IN_2", 0.0005, -0.01, 0.01, "", 0, R80},
      {"REMOTE.N_MCH_RATE.TUNE", 15, 0.0099, 1000, "QT_RMT_SPD_N_MTCH_RT", 2, R160},
      {"REMOTE.N_MCH_KW_RATE.TUNE", 15, 0.0099, 33333, "QT_N_MCH_KW_RATE", 2, R160},
      {"RMT_SETPT.MIN_SPD.TUNE", 0, -1e38, 1e38, "QT_RMT_SP_MIN", 2, R160},
      {"RMT_SETPT.MAX_SPD.TUNE", 0, -1e38, 1e38, "QT_RMT_SP_MAX", 2, R160},
      {"RMT_SETPT.MIN_RMT_KW.TUNE", 0, -1e38, 1e38, "QT_MIN_RMT_KW", 2, R160},
      {"RMT_SETPT.MAX_RMT_KW.TUNE", 0, -1e38, 1e38, "QT_MAX_RMT_KW", 2, R160},
  };
  Pins p;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    // Has to be fatal, because the next line dereferences the iterator. An unknown name thus hides
    // the results of the rows below it.
    ASSERT_NE(it, p.by_name.end());
    const auto& [block, pin] = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    // The default must agree as a double, while the limits below need to agree only as floats. A
    // match window factor declared as 0.0005f would fail here, yet a limit declared as 0.0099f
    // would pass.
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    // Guards the four reads through this pointer; a pin without limits and service data ends the
    // test here.
    ASSERT_TRUE(pin->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
    EXPECT_EQ(pin->extra->service.item, row.item);
    EXPECT_EQ(pin->extra->service.write_level, row.level);
    EXPECT_EQ(block->group, row.group);
  }
  // Booleans: the inhibit lists' resets, the spare inputs, the entered
  // setpoint's permission, the conditions' tunables.
  const std::pair<const char*, bool> switches[] = {
      {"RMT_AUX_EN.RAUX_IH.RST", true},         {"RMT_CAS_EN.RCASC_IH.RST", true},
      {"RMT_EXH_EN.REXH_IH.RST", true},         {"RMT_EXT_EN.REXT_IH.RST", true},
      {"RMT_INL_EN.RINL_IH.RST", true},         {"RMT_ENBL.RMT_SP_INH.RST", true},
      {"RMT_AUX_EN.OR_DISABLE.IN_9", false},    {"RMT_CAS_EN.OR_DISABLE.IN_11", false},
      {"RMT_EXH_EN.OR_DISABLE.IN_9", false},    {"RMT_EXT_EN.OR_DISABLE.IN_8", false},
      {"RMT_INL_EN.OR_DISABLE.IN_9", false},    {"RMT_EXT_DMD_EN.OR_DISABLE.IN_8", false},
      {"RMT_AUX_EN.OR_ENABLE.IN_4", false},     {"RMT_ENBL.OR_ENABLE.IN_4", false},
      {"RMT_ENBL.OR_DISABLE.IN_6", false},      {"RMT_ENBL.OR_DISABLE_KW.IN_6", false},
      {"RMT_ENBL.OR_ENABLE_KW.IN_4", false},    {"REMOTE.ENTR_ENBL.IN_7", true},
      {"RCTRL.CTRL_INHIB.IN_2", true},          {"RCTRL.B00_C1.IN_2", false},
      {"RCTRL.B01_C5.IN_3", false},             {"RCTRL.B02_C4.RST_2", false},
      {"RCTRL.B03_C5.IN_2", false},             {"RCTRL.B09_C1.RST_1", false},
      {"IFACE_IN_CASC.RMT_CAS_ENBL.IN", false}, {"IFACE_IN_CASC.RMT_CAS_DIS.IN", false},
  };
  for (const auto& [name, init] : switches) {
    SCOPED_TRACE(name);
    const auto it = p.by_name.find(name);
    ASSERT_NE(it, p.by_name.end());
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved);
    // A true in the table stands for exactly 1 in the declaration and a false for 0.
    EXPECT_EQ(it->second.second->init, init);
  }
  // The condition blocks' tunables are exactly those of the transition
  // table: 31 set inputs (IN_2, IN_3) and 15 resets (RST_1, RST_2).
  int set_tunables = 0, reset_tunables = 0;
  // Goes through the complete index instead of a list of names, so a tunable added to a condition
  // block is noticed although no table row mentions it.
  for (const auto& [name, bp] : p.by_name) {
    // rfind with position 0 matches at the start of the name only. RCTRL.B00_C1.IN_2 is counted,
    // while RCTRL.CTRL_INHIB.IN_2 is left out although it is tunable, because its block name does
    // not begin with B.
    if (name.rfind("RCTRL.B", 0) != 0 || !bp.second->tunable) continue;
    // The bare pin name decides the kind: RST_2 of RCTRL.B02_C4 counts as a reset, IN_3 of
    // RCTRL.B01_C5 as a set input. Any tunable whose name does not begin with RST_ falls into the
    // set count.
    const std::string pin = bp.second->name;
    (pin.rfind("RST_", 0) == 0 ? reset_tunables : set_tunables)++;
  }
  // These are totals; the default values of a few of the counted pins are checked by name in the
  // switches above.
  EXPECT_EQ(set_tunables, 31);
  EXPECT_EQ(reset_tunables, 15);
}

TEST(Ctrl3Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  // Positions taken after a failed link would say nothing about the order, so the test stops here.
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  // Step names are given as the listing has them, including the part after a colon, as in
  // RMT_CAS.CAS_RMT:REMOTE; the order checks below use the same spelling.
  test_support::expect_in_tasks(at, {
      {"RMT_CAS_EN.OR_DISABLE", "_R80_TASK_4"},       {"RMT_CAS.CAS_RMT:REMOTE", "_R80_TASK_4"},
      {"RMT_SETPT.RMT_KW_SP", "_R80_TASK_8"},         {"RMT_ENBL.RMT_KW_CF:ENABLED_KW", "_R80_TASK_8"},
      {"REMOTE.N_MTCH_RTE", "_R80_TASK_8"},           {"RMT_EXH_EN.N_MTCH_RTE", "_R80_TASK_11"},
      {"REMOTE_EXT.EXT_RMT:REMOTE", "_R80_TASK_11"},       {"RMT_INL_EN.RINL_IH", "_R80_TASK_13"},
      {"RMT_EXT_DMD_EN.N_MTCH_RTE", "_R80_TASK_13"},  {"IFACE_OUT_CASC.RMT_CAS_EN", "_R80_TASK_20"},
      {"RMT_AUX_EN.N_MTCH_RTE", "_R80_TASK_46"},      {"REMOTE.REMOTE", "_R160_TASK_55"},
      {"RMT_EXT_DMD_EN.OR_ENABLE", "_R160_TASK_55"},  {"RMT_EXT_EN.OR_ENABLE", "_R160_TASK_55"},
      {"RMT_INL_EN.OR_ENABLE", "_R160_TASK_55"},      {"RMT_SETPT.MIN_GOV_PCT_LD", "_R160_TASK_55"},
      {"RMT_AUX_EN.OR_ENABLE", "_R160_TASK_92"},      {"RMT_CAS.RMT_CAS_MX", "_R160_TASK_92"},
      {"RMT_EXH_EN.OR_ENABLE", "_R160_TASK_95"},      {"REMOTE_EXT_DMD.RMT_EXT_MX", "_R160_TASK_95"},
      {"RMT_SETPT.MIN_LOAD", "_R160_TASK_96"},        {"REMOTE.RMT_RATE_SW", "_R160_TASK_96"},
      {"RMT_ENBL.RMT_SP_INH", "_R160_TASK_96"},       {"RCTRL.B09_C7", "_R160_TASK_129"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // The remote value before the match window that reads it; the auxiliary
  // remote setpoint before the ramp that takes it; the enabled flag just before the
  // control-mode texts read it; the conditions in the table's order.
  EXPECT_TRUE(before("RMT_SETPT.RMT_KW_DB", "REMOTE.MATCH_WINDOW"));
  // The two steps belong to different sheets, so their order is a matter of the whole pass and not
  // of one sheet's own layout.
  EXPECT_TRUE(before("REMOTE_AUX.AUX_RMT:REMOTE", "RMT_AUX_EN.MATCH_WINDOW"));
  EXPECT_TRUE(before("RMT_AUX_EN.N_MTCH_RTE", "AUX_SETPT.SETPT"));
  // Requires an earlier place in the listing, not a neighbouring one; other steps may stand
  // between the two.
  EXPECT_TRUE(before("IFACE_OUT_CASC.RMT_CAS_EN", "CONT_MESS_XT.RMT_CASC_ACT"));
  // The first of two checks that fix a sequence inside _R160_TASK_55: REMOTE.REMOTE, then the
  // enabling of RMT_EXT_DMD_EN, then that of RMT_EXT_EN. As they share a task, the table above
  // would not notice a swap.
  EXPECT_TRUE(before("REMOTE.REMOTE", "RMT_EXT_DMD_EN.OR_ENABLE"));
  EXPECT_TRUE(before("RMT_EXT_DMD_EN.OR_ENABLE", "RMT_EXT_EN.OR_ENABLE"));
  EXPECT_TRUE(before("RMT_INL_EN.OR_ENABLE", "RMT_SETPT.USE_MIN_LD"));
  // CTRL_INHIB is expected ahead of the first condition block. The next line samples the table
  // order where the B05 blocks give way to the B06 ones.
  EXPECT_TRUE(before("RCTRL.CTRL_INHIB", "RCTRL.B00_C1"));
  EXPECT_TRUE(before("RCTRL.B05_C7", "RCTRL.B06_C1"));
}

}  // namespace
