// The cascade and isolated controllers' sheets link with the whole
// application; the stubs they leave are exactly the pins of sheets not built
// yet; the settings the operators know carry their defaults, limits, levels
// and rate groups; the texts are byte for byte; the pieces run in their task
// functions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "blocks/texts.h"
#include "tests/application/ctrl2_bench.h"
#include "tests/application/link_checks.h"

namespace {

// Checks how the cascade and isolated sheets are declared and linked; no test here steps the
// clock. Two tests link the whole application, one judging the link report and the other the order
// of steps in the pass listing. The other two build a Pins index from the declarations alone and
// compare settings and texts with tables written out by hand. The file and stub lists serve the
// link test: a sheet added to the group needs its path here, and a changed stub belongs in the
// .inc file.
const std::vector<std::string> kFiles = {
    "aux_control/casc_ctrl.cpp",     "aux_control/casc_enbl.cpp",      "aux_control/casc_entrd.cpp",
    "aux_control/casc_mess.cpp",     "aux_control/casc_rate.cpp",      "aux_control/casc_r_l.cpp",
    "aux_control/casc_setpt.cpp",    "aux_control/iface_in_casc.cpp",  "aux_control/iface_out_casc.cpp",
    "aux_control/iface_in_isol.cpp", "aux_control/isol_cntrl.cpp",     "aux_control/isol_rse_lwr.cpp",
    "aux_control/isol_sp.cpp"};

// Pins of sheets not built yet that these sheets read.
const std::set<std::string> kStubs = {
#include "tests/application/ctrl2_stubs.inc"
};

TEST(Ctrl2Link, LinksWithEveryRegisteredSheetAndLeavesOnlyMissingNeighbours) {
  const LinkReport r = test_support::link_whole_application();
  // ADD_FAILURE does not end the test, so one run reports the whole list of link errors before the
  // stubs are compared.
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  test_support::expect_stubs_read_by(r, kFiles, kStubs);
  // Warnings are matched by path as a substring. One that mentions none of the listed files
  // passes, so other sheets may still warn without failing this test.
  for (const std::string& w : r.warnings)
    for (const std::string& f : kFiles) EXPECT_EQ(w.find(f), std::string::npos) << w;
}

// Index from "category.block.pin" to the declarations, so that a table row can name a pin as one
// string. The map holds plain pointers into the blocks that app owns, so they are valid only as
// long as the Pins object lives. The inner loop takes the pins by reference for the same reason:
// the address of a copy would dangle after its turn. Should a name occur twice, the later
// declaration replaces the earlier one.
struct Pins {
  std::unique_ptr<AppDecl> app = declare_sheets(ctrl2_sheets());
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> by_name;
  Pins() {
    for (const auto& c : app->categories())
      for (const auto& b : c->blocks())
        for (const PinDecl& p : b->pins) by_name[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  }
};

TEST(Ctrl2Link, SettingsCarryTheirDefaultsLimitsLevelsAndGroups) {
  constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;
  // The rate group is given per row because one category mixes rates: CASC_CTRL.CASC_LAG.LAG_TAU
  // sits in an R80 block, CASC_CTRL.RTD_SETPT.TUNE in an R160 one. A changed default or limit in a
  // sheet has to be changed here as well.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
    RateGroup group;
  } rows[] = {
      // Cascade.
      {"IFACE_IN_CASC.CASC_DB.IN", 0.1, 0, 50, "QT_CASC_DB", 2, R160},
      {"IFACE_IN_CASC.FAST_RATE_DLY.IN", 3, 0, 100, "QT_FAST_RATE_DLY", 2, R160},
      {"CASC_CTRL.RTD_SETPT.TUNE", 0, -20000, 20000, "QT_CASC_RATED_SP", 2, R160},
      {"CASC_CTRL.SPD_SP_MIN.TUNE", 0, 0, 20000, "QT_SPD_SP_MIN", 2, R160},
      {"CASC_CTRL.SPD_SP_MAX.TUNE", 0, 0, 20000, "QT_SPD_SP_MAX", 2, R160},
      {"CASC_CTRL.CASC_LAG.LAG_TAU", 0.5, 0, 1000, "", 0, R80},
      {"CASC_CTRL.CASC_PID.THRESH", 100, 0, 110, "", 0, R80},
      {"CASC_RATE.FST_RATE.TUNE", 10, 0.01, 5000, "QT_FAST_RATE", 2, R160},
      {"CASC_RATE.FAST_RATE.IN_2", 3, 1, 5, "", 0, R160},
      {"CASC_RATE.ENTRD_RATE.TUNE", 0.1, 0.01, 1000, "QT_ENTRD_RATE", 2, R160},
      {"CASC_RATE.N_MTCHD.TUNE", 1, 0.01, 1000, "QT_NOT_MATCHED_RATE", 2, R160},
      {"CASC_RATE.RT_N_MTCH.TUNE", 5, 0.01, 1000, "QT_RMT_N_MTCHD_RATE", 2, R160},
      {"CASC_RATE.WNDW_SIZE.IN_2", 0.002, 0, 0.1, "", 0, R80},
      {"CASC_ENTRD.ENTR_CASC_SP.TUNE", 0, -1e30, 1e30, "QT_GOTO_ENTR_SP", 1, R160},
      {"CASC_ENTRD.LIMITED.DLY_TIME", 3, 0.1, 10, "", 0, R160},
      {"CASC_R_L.SP_STEP.TUNE", 0, -100, 100, "QT_STEP_AMOUNT", 2, R80},
      {"CASC_R_L.STEP_LIMIT.IN_2", 0.25, 0, 1, "", 0, R160},
      {"CASC_R_L.IFENA_STEPTEST.ACT_Q", 2, 1, 8, "", 0, R80},
      {"IFACE_IN_CASC.GAUGE_TICK_CONFIG.IN", 3, 1, 6, "QT_GAUGE_TICK_CONFIG", 2, R160},
      {"IFACE_IN_CASC.TREND1_Y_MAX.IN", 100, -20000, 20000, "QT_TREND1_Y_MAX", 2, R160},
      // Isolated.
      {"IFACE_IN_ISOL.CONFIG_A.IN_1", 100, -100000, 100000, "QT_SP_INIT", 3, R160},
      {"IFACE_IN_ISOL.CONFIG_A.IN_2", 0, -10000, 100000, "QT_SP_MIN", 3, R160},
      {"IFACE_IN_ISOL.PID_PROP.IN", 0.55, 0, 100, "QT_PROP", 2, R160},
      {"IFACE_IN_ISOL.PID_INT.IN", 0.75, 0, 50, "QT_INTEGRAL", 2, R160},
      {"IFACE_IN_ISOL.RMT_RATE.IN", 5, 0.1, 100000, "QT_RMT_RATE", 2, R160},
      {"IFACE_IN_ISOL.DLY_4_FAST.IN", 5, 1, 30, "QT_DLY_4_FAST", 2, R160},
      {"IFACE_IN_ISOL.VLV_MIN.IN", 0, -10, 110, "QT_VLV_MIN", 2, R160},
      {"ISOL_RSE_LWR.DLY_FSTDM.DLY_TIME", 5, 1, 30, "", 0, R80},
      {"ISOL_CNTRL.MLT_LAG.IN_2", 1, 0.01, 2, "", 0, R80},
      {"ISOL_CNTRL.AUTO_DMD_EN_DELAY.NEG_DTIME", 0.5, 0, 10, "", 0, RateGroup::R20},
      {"ISOL_SP.GO_MAN.ACT_Q", 2, 1, 5, "", 0, RateGroup::R20},
      {"ISOL_SP.REMOT_SP.ACT_Q", 2, 1, 8, "", 0, R80},
      {"ISOL_CNTRL.ENA_OPTI.D_TIME", 300, 10, 600, "", 0, R160},
      {"ISOL_CNTRL.PID.PRC_MV_LMT", -2, -100, 100, "", 0, R80},
      {"ISOL_CNTRL.PID.PROC_TYPE", 1, 1, 10, "", 0, R80},
  };
  Pins p;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    // A fatal check, since the end iterator must not be dereferenced below. A misspelt or renamed
    // pin therefore ends the test at its row, and the rows after it are not looked at.
    ASSERT_NE(it, p.by_name.end());
    const auto& [block, pin] = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    // The default is compared in double precision, within 4 units in the last place. For CASC_DB
    // the declaration must hold 0.1 itself; 0.1f widened to double is about 0.1000000015 and would
    // fail.
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    // The limits, item and write level hang on a pointer that may be null, so it is tested before
    // the lines that follow it.
    ASSERT_TRUE(pin->extra);
    // Both sides are narrowed to float first, so a limit declared as 0.1f and one declared as 0.1
    // both agree with the 0.1 in the table.
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
    EXPECT_EQ(pin->extra->service.item, row.item);
    EXPECT_EQ(pin->extra->service.write_level, row.level);
    // The group belongs to the block, not to the pin: moving a block to another rate moves its
    // other pins along with it.
    EXPECT_EQ(block->group, row.group);
  }
  // Booleans: the isolated configuration defaults and the spare inputs.
  const std::pair<const char*, bool> switches[] = {
      {"IFACE_IN_ISOL.CONFIG_B.IN_1", false}, {"IFACE_IN_ISOL.CONFIG_B.IN_2", true},
      {"IFACE_IN_ISOL.CONFIG_B.IN_5", true},  {"IFACE_IN_CASC.USE_MIN_LOAD.IN", true},
      {"CASC_ENBL.INHIBITED.RST", true},      {"CASC_ENBL.OR_DISABLE.IN_9", false},
      {"ISOL_SP.GO_MAN.IN_3", false},         {"ISOL_RSE_LWR.NON_DI_FRC_DW.IN_3", false},
      {"ISOL_SP.PID_INIT_P.RST_1", false},    {"CASC_R_L.ENAB_LOWER.RST_2", false},
  };
  // Switches are checked for default, tunable and saved, but not for limits, item or level.
  for (const auto& [name, init] : switches) {
    SCOPED_TRACE(name);
    const auto it = p.by_name.find(name);
    ASSERT_NE(it, p.by_name.end());
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved);
    // The bool converts to 0 or 1 for the comparison, so a default of 2 would not pass as true.
    EXPECT_EQ(it->second.second->init, init);
  }
}

TEST(Ctrl2Link, TextsAreTheOperatorsOwn) {
  Pins p;
  // The pin serves only to reach its block. A missing name makes at() throw, which gtest reports
  // as a failure; a null result from block_object stops at the assertion below, before the texts
  // are read.
  const auto* why = block_object<IToStr<6>>(*p.by_name.at("CASC_ENBL.WHY_INHIBIT.IN").first);
  ASSERT_TRUE(why);
  // The order is part of the behaviour, as the lowest-numbered condition is the one shown: with a
  // trip and a normal shutdown both present, the text is "Unit is TRIPPED" (index 1), not "Normal
  // SD in Progress" (index 5).
  const char* const why_texts[] = {"No CASC Configured",          "Unit is TRIPPED",          "CASC PV is Failed",
                                   "Not in ONLINE Speed Control", "Initial Load Step Active", "Normal SD in Progress"};
  // EXPECT_STREQ compares the characters, not the pointers, so a change of case or a lost space
  // fails.
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(why->text[k], why_texts[k]);
  EXPECT_STREQ(why->dflt, "Not Inhibited");
  const auto* f = block_object<BToStr<6>>(*p.by_name.at("CASC_MESS.F_CASC.IN_1").first);
  ASSERT_TRUE(f);
  const char* const f_texts[] = {"Cascade Control with Remote Setpoint", "Cascade Active With Remote Setpoint",
                                 "Cascade is In Control",                "Cascade Active/ No Speed Control",
                                 "Cascade is Enabled",                   "Cascade is Inhibited"};
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(f->text[k], f_texts[k]);
  EXPECT_STREQ(f->dflt, "Cascade is Disabled");
  const auto* r = block_object<BToStr<4>>(*p.by_name.at("CASC_MESS.F_RMT_CASC.IN_1").first);
  ASSERT_TRUE(r);
  const char* const r_texts[] = {"In Control", "Active", "Enabled", "Inhibited"};
  for (int k = 0; k < 4; ++k) EXPECT_STREQ(r->text[k], r_texts[k]);
  EXPECT_STREQ(r->dflt, "Disabled");
}

TEST(Ctrl2Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  // The listing is fetched by a separate call without arguments, so the test goes on to it only
  // after a link that succeeded.
  ASSERT_TRUE(r.ok());
  // The line number counts through the whole listing and does not restart per task, so steps of
  // different tasks can be compared too. A step listed more than once keeps its last line.
  std::map<std::string, std::pair<std::string, std::size_t>> placed;  // step -> (task function, line)
  std::istringstream in(link_listing_pass_order());
  std::string line;
  for (std::size_t n = 0; std::getline(in, line); ++n) {
    std::istringstream fields(line);
    // The index field is read just to get past it to the step name in the third column.
    std::string task, index, step;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, step, '\t');
    placed[step] = {task, n};
  }
  const std::pair<const char*, const char*> rows[] = {
      {"IFACE_IN_CASC.CASC_IN_NAME", "_R20_TASK_10"}, {"ISOL_CNTRL.PID_VP", "_R20_TASK_10"},
      {"AO_MUX.ISO_VLV_DMD", "_R20_TASK_10"},         {"IFACE_OUT_ISOL.AUTO_ENBLED", "_R20_TASK_14"},
      {"CASC_ENBL.OR_DISABLE", "_R80_TASK_2"},        {"CASC_R_L.PERM_RAISE", "_R80_TASK_2"},
      {"CASC_SETPT.SETPT", "_R80_TASK_3"},            {"CASC_CTRL.CASC_PID", "_R80_TASK_3"},
      {"CASC_CTRL.FDBK_LMT", "_R80_TASK_3"},          {"CASC_ENTRD.AT_ENTRED", "_R80_TASK_3"},
      {"ISOL_RSE_LWR.FORC_UP_OR", "_R80_TASK_17"},    {"ISOL_SP.PID_SP", "_R80_TASK_17"},
      {"ISOL_CNTRL.PID", "_R80_TASK_30"},             {"ISOL_CNTRL.FLT_MODE", "_R80_TASK_32"},
      {"CASC_CTRL.INV_SW", "_R160_TASK_14"},          {"CASC_ENBL.OR_ENABLE", "_R160_TASK_15"},
      {"CASC_ENTRD.ENTRD_MUX", "_R160_TASK_15"},      {"CASC_MESS.F_CASC", "_R160_TASK_20"},
      {"IFACE_IN_ISOL.CONFIG_B", "_R160_TASK_38"},    {"IFACE_OUT_CASC.INVALID_SP", "_R160_TASK_101"},
      {"ISOL_CNTRL.ENA_OPTI", "_R160_TASK_128"},      {"IFACE_IN_CASC.TICK_CONFIG", "_R160_TASK_130"},
  };
  for (const auto& [step, task] : rows) {
    SCOPED_TRACE(step);
    const auto it = placed.find(step);
    ASSERT_NE(it, placed.end());
    EXPECT_EQ(it->second.first, task);
  }
  // The cascade: ramp, PID, feedback, matching; the isolated controller:
  // raise and lower before the ramp, the lists before their names.
  const auto before = [&](const char* a, const char* b) { return placed.at(a).second < placed.at(b).second; };
  // These steps share _R80_TASK_3, so the task table above cannot tell their order; only the line
  // numbers do. Together with the next two checks this forms one chain: SETPT, CASC_PID, FDBK_LMT,
  // ENTR_SETPT.
  EXPECT_TRUE(before("CASC_SETPT.SETPT", "CASC_CTRL.CASC_PID"));
  EXPECT_TRUE(before("CASC_CTRL.CASC_PID", "CASC_CTRL.FDBK_LMT"));
  EXPECT_TRUE(before("CASC_CTRL.FDBK_LMT", "CASC_RATE.ENTR_SETPT"));
  EXPECT_TRUE(before("ISOL_RSE_LWR.FORC_UP_OR", "ISOL_SP.PID_SP"));
  EXPECT_TRUE(before("IFACE_IN_ISOL.CONFIG_B", "IFACE_IN_ISOL.ISO_USED"));
  EXPECT_TRUE(before("ISOL_CNTRL.PID", "ISOL_CNTRL.INVRT_PROC"));
  // The copies of the start of _R20_TASK_14 in their order; the inlet
  // controller's 80 ms pieces come first in _R80_TASK_32.
  EXPECT_TRUE(before("IFACE_OUT_AUX.AUX_PID", "IFACE_OUT_ISOL.AUTO_ENBLED"));
  // INL_CTRL is not among the sheets listed at the top, so this comparison needs the link of the
  // whole application; without it, at() would throw.
  EXPECT_TRUE(before("INL_CTRL.OPTI_FLT", "ISOL_CNTRL.FRC_MAX_MIN"));
}

}  // namespace
