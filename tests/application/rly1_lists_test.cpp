// Relay function and level-switch lists: the texts and their enumerations, the
// relay-state list with its tags, and the level-switch list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/transfers.h"
#include "tests/application/rly1_bench.h"

using rly1::RelayBench;

namespace {

constexpr RateGroup R10 = RateGroup::R10;
constexpr RateGroup R20 = RateGroup::R20;
constexpr RateGroup R40 = RateGroup::R40;
constexpr RateGroup R80 = RateGroup::R80;
constexpr RateGroup R160 = RateGroup::R160;
constexpr RateGroup NONE = RateGroup::None;

// Checks the two text lists from both directions: the enumerations built for a block path must
// repeat the lookup functions entry by entry, and sampled entries are pinned to literal texts. The
// second part matters because the first would still pass if the enumeration and the lookup changed
// together.
TEST(RelayLists, TextsAndTheirEnumerations) {
  const EnumDecl fn = relay_function_enumeration("X.R");
  const EnumDecl lsw = level_switch_enumeration("X.R");
  EXPECT_EQ(fn.name, "X.R.QT_RLY_FUNCT_Enum");
  EXPECT_EQ(lsw.name, "X.R.QT_RLY_LSWFUN_Enum");
  EXPECT_EQ(fn.else_text, "Not Used");
  EXPECT_EQ(lsw.else_text, "Not Used");
  // The sizes are asserted rather than expected because the loops below index elements up to 79
  // and 34; a shorter list must end the test before that.
  ASSERT_EQ(fn.elements.size(), 80u);
  ASSERT_EQ(lsw.elements.size(), 35u);
  for (int n = 1; n <= 80; ++n) {
    // Entries are numbered from 1 and stored in order without gaps, so entry n sits at index n -
    // 1; entry 80, for example, is elements[79].
    EXPECT_EQ(fn.elements[static_cast<std::size_t>(n - 1)].first, n);
    EXPECT_EQ(fn.elements[static_cast<std::size_t>(n - 1)].second, relay_function_text(n)) << n;
  }
  for (int g = 1; g <= 35; ++g) {
    EXPECT_EQ(lsw.elements[static_cast<std::size_t>(g - 1)].first, g);
    EXPECT_EQ(lsw.elements[static_cast<std::size_t>(g - 1)].second, level_switch_text(g)) << g;
  }
  // Entry 1 reads "--- Not Used ---", while a number outside 1 to 80 gives the plain "Not Used",
  // so the two cases can be told apart by text. The smallest int is written as -2147483647 - 1
  // because the literal 2147483648 does not fit an int.
  const std::pair<int, const char*> relay[] = {
      {1, "--- Not Used ---"}, {4, "Summary Alarm"}, {36, "Command from Modbus BW addresses"},
      {48, "Manual Relay Control"}, {59, "Remote Inlet Pressure Setpoint Enabled"}, {74, "Spare_74"},
      {80, "Spare_80"}, {0, "Not Used"}, {81, "Not Used"}, {-1, "Not Used"}, {-2147483647 - 1, "Not Used"}};
  for (const auto& [n, text] : relay) EXPECT_STREQ(relay_function_text(n), text) << n;
  // This list ends at 35, so 36 is its first number past the end, although 36 is a real entry of
  // the relay-function list.
  const std::pair<int, const char*> level[] = {
      {1, "--- Not Used ---"}, {26, "Ext/Adm Demand (P Demand)"}, {30, "Exhaust Pressure Demand (R Demand)"},
      {35, "Spare_35"}, {0, "Not Used"}, {36, "Not Used"}, {-1, "Not Used"}};
  for (const auto& [g, text] : level) EXPECT_STREQ(level_switch_text(g), text) << g;
  // The limit is tight: "Remote Inlet Pressure Setpoint Enabled" (entry 59) has exactly 38
  // characters, so a text that is one character longer fails here.
  for (const char* t : kRelayFunctionTexts) EXPECT_LE(std::string(t).size(), 38u) << t;
}

// Compares the strings a running channel block puts out with the enumerations declared for its own
// path, so the blocks' texts and the declared ones cannot drift apart.
TEST(RelayLists, ChannelTextsMatchTheEnumerationOfItsInstance) {
  RelayBench b;
  const std::string r = "RLY_BENCH.BOARD.";
  const auto& enums = loaded_app()->decl->enumerations();
  const auto find = [&](const std::string& name) -> const EnumDecl& {
    auto it = std::find_if(enums.begin(), enums.end(), [&](const EnumDecl& e) { return e.name == name; });
    EXPECT_NE(it, enums.end()) << name;
    return *it;
  };
  const EnumDecl& fn = find("RLY_BENCH.BOARD.QT_RLY_FUNCT_Enum");
  const EnumDecl& lsw = find("RLY_BENCH.BOARD.QT_RLY_LSWFUN_Enum");
  // The two instances have differently named enumerations, but their relay-function entries must
  // be equal in number, text and order.
  EXPECT_EQ(fn.elements, find("RLY_BENCH.NODE.QT_RLY_FUNCT_Enum").elements);
  // Gives the text a channel should show for n: the matching entry's text, or else_text when no
  // entry has that number. For n = 40 the relay-function list has a match, while the level-switch
  // list, which ends at 35, falls back to "Not Used".
  const auto expected = [](const EnumDecl& e, int n) {
    for (const auto& [v, t] : e.elements)
      if (v == n) return t;
    return e.else_text;
  };
  // With configuration disabled the sampled functions hold what is set here.
  for (int n = -1; n <= 81; ++n) {
    // Both selections get the same n, from -1 to 81, so one loop crosses both ends of each list.
    // The strings are read after a single 160 ms pass, which means the whole chain from selection
    // to text has to settle within that pass.
    b.set(r + "RLY_FUNCTION.SAMP_ITUNE", n);
    b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", n);
    b.pass(R160);
    EXPECT_EQ(b.text(r + "FUNCT_STRNG.S_NAME"), expected(fn, n)) << n;
    EXPECT_EQ(b.text(r + "RLY_FUN_STRG1.I_TO_STR"), expected(fn, n)) << n;
    EXPECT_EQ(b.text(r + "LVL_FUNCT_STRNG.S_NAME"), expected(lsw, n)) << n;
    // Only entry 1 counts as not used here. For 0 or 36 the text also says "Not Used", yet this
    // flag stays 0.
    EXPECT_EQ(b.get(r + "LSW_NOT_USED.EQ"), n == 1 ? 1 : 0) << n;
  }
}

// Entry n of the relay-state list: its source as wired, the group in which a
// tag of this sheet computes it (None: a pin of another sheet, a constant or
// the list's own input), and the pins a test sets to 1 to turn it on.
struct StateRow {
  // Counted from 1; it forms the pin names IN_n and LIST_n and is the number held in the on sets.
  int n;
  const char* source;  // "" for a constant or the list's own input
  // NONE also switches off the rate-group check for the row; the wiring of IN_n is still compared
  // with source.
  RateGroup tag_group;
  std::vector<const char*> drive;
  // Left empty in a row, this means the idle entries plus the row's own number, which state_rows()
  // fills in. A row whose drive also turns other entries on or off has to list its full set.
  std::set<int> on;  // entries that are 1 while the drive is 1
};

// With every source 0: entry 5 (inverse of the summary alarm), entry 6 and
// entry 15 (local mode while remote is not selected).
const std::set<int> kIdle = {5, 6, 15};

// Builds the table for entries 1 to 80 in order. Three driven rows spell out their set: the alarm
// (4) turns entry 5 off, remote selection (15) turns entry 15 itself off, and entry 41 needs two
// sources, which also light 9 and 22.
std::vector<StateRow> state_rows() {
  const RateGroup R80 = RateGroup::R80;
  std::vector<StateRow> rows = {
      {1, "", NONE, {}, kIdle},
      {2, "BO_MUX.TRIPPED.B_NAME", NONE, {"BO_MUX.TRIPPED.B_NAME"}, {}},
      {3, "BO_MUX.TRIP_RLY.B_NAME", NONE, {"BO_MUX.TRIP_RLY.B_NAME"}, {}},
      {4, "BO_MUX.ALARM.B_NAME", R40, {"ALARMS.BLINK.B_SW"}, {4, 6, 15}},
      {5, "BO_MUX.ALARM_R.B_NAME", R40, {}, kIdle},
      {6, "", NONE, {}, kIdle},
      {7, "BO_MUX.OSPD_TRIP.B_NAME", NONE, {"BO_MUX.OSPD_TRIP.B_NAME"}, {}},
      {8, "BO_MUX.OSPD_TEST.B_NAME", R80, {"IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME"}, {}},
      {9, "IN_CNTL_PID.SPD_PID_CTRL.B_NAME", NONE, {"IN_CNTL_PID.SPD_PID_CTRL.B_NAME"}, {}},
      {10, "BO_MUX.RMT_ENBLD.B_NAME", R80, {"RMT_ENBL.ENABLED.LATCH_R"}, {}},
      {11, "BO_MUX.RMT_CTRL.B_NAME", R80, {"REMOTE.REM_SEL.AND"}, {}},
      {12, "SPDC.UNDER_SPD.B_SW", NONE, {"SPDC.UNDER_SPD.B_SW"}, {}},
      {13, "BO_MUX.AUTO_HALT.B_NAME", R80, {"AUTO_SEQ.HALT.AND"}, {}},
      {14, "BO_MUX.ON_LINE.B_NAME", R10, {"SPD_DYN.SW_DYN.B_SW"}, {}},
      {15, "BO_MUX.LOCAL_MODE.B_NAME", R160, {"RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B"}, {5, 6}},
      {16, "BO_MUX.FREQ_ARMD.B_NAME", R80, {"FREQ.FREQ_ARMD.B_SW"}, {}},
      {17, "BO_MUX.ISOCH_CTRL.B_NAME", R10, {"FREQ.ISOCH_CTRL.OR"}, {}},
      {18, "BO_MUX.SYNC_EN.B_NAME", R80, {"SYNC.ENABLED.LATCH_R"}, {}},
      {19, "BO_MUX.SYNC_LDSHR.B_NAME", R80, {"SYNC_SEL.SYNCLDSHR.OR"}, {}},
      {20, "BO_MUX.LD_SHR.B_NAME", R80, {"LOAD_SHARE.LS_CTRL.AND"}, {}},
      {21, "BO_MUX.CASC_ENBLD.B_NAME", R80, {"IFACE_OUT_CASC.ENABLED.B_NAME"}, {}},
      {22, "BO_MUX.CASC_ACTIV.B_NAME", R160, {"RCLTR.OR_CASCADE.OR"}, {}},
      {23, "BO_MUX.RMTCASC_EN.B_NAME", R80, {"RMT_CAS_EN.ENABLED.LATCH_R"}, {}},
      {24, "BO_MUX.RMTCAS_ACT.B_NAME", R160, {"SPDC.B03_STEP.SFC_STEP"}, {}},
      {25, "BO_MUX.AUX_ENBLD.B_NAME", R80, {"AUX_ENBL.AUX_EN.B_SW"}, {}},
      {26, "BO_MUX.AUX_ACTIVE.B_NAME", R10, {"AUX_ACTIVE.USE_AUX.AND"}, {}},
      {27, "BO_MUX.AUX_CTRL.B_NAME", R10, {}, {}},
      {28, "BO_MUX.RMT_AUX_EN.B_NAME", R80, {"RMT_AUX_EN.ENABLED.LATCH_R"}, {}},
      {29, "BO_MUX.RMTAUX_ACT.B_NAME", R80, {"IFACE_OUT_AUX.RMT_AUX_ACTIVE.B_NAME"}, {}},
      {30, "BO_MUX.STARTED.B_NAME", R80, {"START.RUN_CMD.LATCH_R"}, {}},
      {31, "", NONE, {"BO_MUX.SEL_STATES.IN_31"}, {}},
      {32, "", NONE, {"BO_MUX.SEL_STATES.IN_32"}, {}},
      {33, "", NONE, {"BO_MUX.SEL_STATES.IN_33"}, {}},
      {34, "", NONE, {"BO_MUX.SEL_STATES.IN_34"}, {}},
      {35, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", NONE, {"IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"}, {}},
      {36, "MOD.MOD1.BW_V_41", NONE, {"MOD.MOD1.BW_V_41"}, {}},
      {37, "BO_MUX.RST_PLS.B_NAME", R80, {"RESET.RST_OR.OR"}, {}},
      {38, "BO_MUX.OPN_GEN.B_NAME", R80, {"CNTRL_STOP.OR_OPEN.OR"}, {}},
      {39, "FORWARD_EN.ENABLED.LATCH_R", NONE, {"FORWARD_EN.ENABLED.LATCH_R"}, {}},
      {40, "FORWARD_EN.ACTIVE.B_ACTION", NONE, {"FORWARD_EN.ACTIVE.B_ACTION"}, {}},
      {41, "BO_MUX.CASC_CTRL.B_NAME", R160, {"RCLTR.OR_CASCADE.OR", "IN_CNTL_PID.SPD_PID_CTRL.B_NAME"},
       {5, 6, 9, 15, 22, 41}},
      {42, "BO_MUX.READY_TO_START.AND", R80, {"SPDC.A00_STEP.SFC_STEP"}, {}},
      {43, "", NONE, {}, kIdle},
      {44, "", NONE, {}, kIdle},
      {45, "BO_MUX.BO_OTH_OK.B_NAME", R10, {"SHUTDOWNS.NOT_SD.NOT"}, {}},
      {46, "BO_MUX.RMT_KW_ENABLED.B_NAME", R80, {"RMT_ENBL.ENABLED_KW.LATCH_R"}, {}},
      {47, "BO_MUX.RMT_KW_CTRL.B_NAME", R80, {"RMT_ENBL.REM_SEL.AND"}, {}},
      {48, "", NONE, {"BO_MUX.SEL_STATES.IN_48"}, {}},
      {49, "IFACE_OUT_ISOL.AUTO_ENBLED.B_NAME", NONE, {"IFACE_OUT_ISOL.AUTO_ENBLED.B_NAME"}, {}},
      {50, "BO_MUX.LP_LIMITER_IN_CTRL.B_NAME", R40, {"IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME"}, {}},
      {51, "BO_MUX.EXT_ADM_CTRL_ENBLD.B_NAME", R80, {"EXT_ENBL.EXT_EN.B_SW"}, {}},
      {52, "BO_MUX.EXT_ADM_CTRL_ACTIVE.B_NAME", R10, {"EXT_ACTIVE.EXT_EN_CTL.AND"}, {}},
      {53, "BO_MUX.EXT_ADM_PID_IN_CTRL.B_NAME", R10, {"IN_CNTL_PID.DLY_EXT_CNTRL.DELAY"}, {}},
      {54, "BO_MUX.RMT_EXT_ADM_SP_ENBLD.B_NAME", R80, {"RMT_EXT_EN.ENABLED.LATCH_R"}, {}},
      {55, "BO_MUX.RMT_EXT_ADM_SP_ACTV.B_NAME", R80, {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, {}},
      {56, "BO_MUX.INL_PRES_CTRL_ENBLD.B_NAME", R80, {"INL_ENBL.INL_EN.B_SW"}, {}},
      {57, "BO_MUX.INL_PRES_CTRL_ACTIVE.B_NAME", R10, {"INL_ACTIVE.INL_EN_CTL.AND"}, {}},
      {58, "BO_MUX.INL_PRES_PID_IN_CTRL.B_NAME", R10, {"IN_CNTL_PID.INL_DLY.DELAY"}, {}},
      {59, "BO_MUX.RMT_INL_SP_ENBLD.B_NAME", R80, {"RMT_INL_EN.ENABLED.LATCH_R"}, {}},
      {60, "BO_MUX.RMT_INL_SP_ACTIVE.B_NAME", R80, {"IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"}, {}},
      {61, "BO_MUX.EXH_CTRL_ENBLD.B_NAME", R80, {"EXH_ENBL.EXH_EN.B_SW"}, {}},
      {62, "BO_MUX.EXH_CTRL_ACTIVE.B_NAME", R10, {"EXH_ACTIVE.EXH_EN_CTL.AND"}, {}},
      {63, "BO_MUX.EXH_PID_IN_CTRL.B_NAME", R10, {"IN_CNTL_PID.EXH_DLY.DELAY"}, {}},
      {64, "BO_MUX.RMT_EXH_SP_ENBLD.B_NAME", R80, {"RMT_EXH_EN.ENABLED.LATCH_R"}, {}},
      {65, "BO_MUX.RMT_EXH_SP_ACTIVE.B_NAME", R80, {"IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"}, {}},
      {66, "BO_MUX.PRIORITY_SEL.B_NAME", R10, {"RATIO_LIM_PRIORITY.MODE_PRIO_SEL.B_MUX_N_1"}, {}},
      {67, "BO_MUX.ALT_MODE_ENABLED.B_NAME", R10, {"RATIO_LIM.RATIO_LIM2.ALT_MODE_ACT"}, {}},
      {68, "ALARMS.ALM_128.B_ALARM", NONE, {"ALARMS.ALM_128.B_ALARM"}, {}},
      {69, "BO_MUX.PRIORITY_ACTIVE.B_NAME", R10,
       {"RATIO_LIM.RATIO_LIM2.MAP_LIMITD", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"}, {}},
      {70, "BO_MUX.EXT_ADM_IN_FLT.B_NAME", R20, {"AI_MUX.SIM_EXT_FLT_SW.B_SW"}, {}},
      {71, "BO_MUX.INLET_PRES_IN_FLT.B_NAME", R20, {"AI_MUX.SIM_INL_FLT_SW.B_SW"}, {}},
      {72, "BO_MUX.EXH_PRES_IN_FLT.B_NAME", R20, {"AI_MUX.SIM_EXH_FLT_SW.B_SW"}, {}},
      {73, "CNFG_SPEED.ZERO_SPEED.AND", NONE, {"CNFG_SPEED.ZERO_SPEED.AND"}, {}},
      {74, "IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME", NONE, {"IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME"}, {}},
      {75, "IFACE_OUT_EXT_DMD.RMT_DMD_IN_CONTROL.B_NAME", NONE, {"IFACE_OUT_EXT_DMD.RMT_DMD_IN_CONTROL.B_NAME"}, {}},
  };
  // Entries 76 to 80 have no source and no drive. They are still listed so that the table covers
  // the whole list and their empty wiring is checked.
  for (int n = 76; n <= 80; ++n) rows.push_back({n, "", NONE, {}, kIdle});
  for (StateRow& r : rows)
    if (r.on.empty()) {
      // Must come after the last row is added. Row 20, for example, becomes {5, 6, 15, 20}.
      r.on = kIdle;
      r.on.insert(r.n);
    }
  return rows;
}

// Works in two stages: first the declared wiring and rate group of each row are compared with the
// table, then the bench runs and the sources are raised one at a time. Comparing the complete set
// of lit entries, not just entry n, also catches a source wired to a second entry.
TEST(RelayStateList, EveryEntryFollowsItsSource) {
  RelayBench b;
  const std::vector<StateRow> rows = state_rows();
  ASSERT_EQ(rows.size(), 80u);
  const LoadedApp& app = *loaded_app();
  for (const StateRow& r : rows) {
    const std::string in = "BO_MUX.SEL_STATES.IN_" + std::to_string(r.n);
    const auto& [block, pin] = app.pins.at(in);
    EXPECT_EQ(pin->source, r.source) << r.n;
    if (r.tag_group != NONE) {
      const auto it = app.pins.find(r.source);
      ASSERT_NE(it, app.pins.end()) << r.source;
      EXPECT_EQ(it->second.first->group, r.tag_group) << r.source;
    }
  }
  // The list runs in the 10 ms group while many of its tags are computed in slower groups, so an
  // entry can lag its source by the tag's period and the transfers between groups.
  EXPECT_EQ(app.pins.at("BO_MUX.SEL_STATES.LIST_1").first->group, R10);

  // Each source in turn: its entry (and only its entry) follows it within one
  // 160 ms frame and falls back when it falls.
  b.run_ms(0);
  // Collects the numbers of the outputs that are not zero, so that a failed comparison prints
  // exactly which entries differ.
  const auto list_on = [&] {
    std::set<int> on;
    for (int n = 1; n <= 80; ++n)
      if (b.get("BO_MUX.SEL_STATES.LIST_" + std::to_string(n)) != 0) on.insert(n);
    return on;
  };
  // 340 ms spans two full 160 ms periods and 20 ms more, which leaves time for the slowest tags to
  // run and for the 10 ms list to pick up their results.
  b.run_ms(340);
  EXPECT_EQ(list_on(), kIdle);
  for (const StateRow& r : rows) {
    // Rows without a drive have nothing to raise. Entry 5 is still exercised, through row 4, but
    // entry 27 gets only its wiring and group checks here.
    if (r.drive.empty()) continue;
    // The drives of a row are raised together before time advances. For row 41 this matters: its
    // two sources alone light only 9 (row 9) or 22 (row 22), and entry 41 comes on when both are
    // 1.
    for (const char* d : r.drive) b.set(d, 1);
    b.run_ms(340);
    EXPECT_EQ(list_on(), r.on) << "entry " << r.n;
    // The drives are dropped and the idle set is confirmed before the next row; otherwise lit
    // entries would pile up and a later failure would point to the wrong row.
    for (const char* d : r.drive) b.set(d, 0);
    b.run_ms(r.n == 37 ? 2340 : 340);  // the 2 s reset pulse outlasts its trigger
    EXPECT_EQ(list_on(), kIdle) << "entry " << r.n;
  }
}

TEST(RelayStateList, TheNodeRelaysCopyEveryEntryButTheModbusCoil) {
  RelayBench b;
  std::set<std::string> to_40;
  // Looks at the transfers from the list to readers in the 40 ms group. Source pins go into a set,
  // so an output with several readers counts once: 80 entries less LIST_36 give 79.
  for (const TransferSlot& t : loaded_app()->slots)
    if (t.writer->name == "SEL_STATES" && t.reader_group == R40) to_40.insert(t.source_pin->name);
  EXPECT_EQ(to_40.size(), 79u);
  EXPECT_FALSE(to_40.count("LIST_36"));
  EXPECT_TRUE(to_40.count("LIST_35") && to_40.count("LIST_37") && to_40.count("LIST_1") && to_40.count("LIST_80"));
}

TEST(RelayStateList, SavedInputsAreServiceTunables) {
  RelayBench b;
  const LoadedApp& app = *loaded_app();
  // These are the entries that state_rows() drives at the list's own input, since no other pin
  // feeds them. Their initial 0 keeps them out of the idle set.
  for (int n : {31, 32, 33, 34, 48}) {
    const PinDecl* p = app.pins.at("BO_MUX.SEL_STATES.IN_" + std::to_string(n)).second;
    EXPECT_TRUE(p->tunable && p->saved) << n;
    EXPECT_EQ(p->init, 0) << n;
    ASSERT_TRUE(p->extra);
    EXPECT_EQ(p->extra->service.write_level, 2) << n;
  }
  // The level-switch list: entry 1 the saved input, 10, 11 and 31-35 zero.
  const PinDecl* in1 = app.pins.at("BO_MUX.SEL_LSW.IN_1").second;
  // Unlike the five inputs above, this one is saved and named but not tunable.
  EXPECT_TRUE(in1->saved && in1->named && !in1->tunable);
  // The value 7, rather than 1, shows that this list carries numbers and does not reduce its input
  // to on or off.
  b.set("BO_MUX.SEL_LSW.IN_1", 7);
  b.pass(RateGroup::R80);
  EXPECT_EQ(b.get("BO_MUX.SEL_LSW.LIST_1"), 7);
  for (int g : {10, 11, 31, 32, 33, 34, 35}) EXPECT_EQ(b.get("BO_MUX.SEL_LSW.LIST_" + std::to_string(g)), 0) << g;
}

// The source toggles faster than its 80 ms tag runs, and the list runs faster than both. A change
// of the entry may therefore appear only in a tick that releases the 80 ms group, which shows that
// the list reads the tag's transferred value and not the source itself.
TEST(RelayStateList, AnEightyMillisecondSourceChangesItsEntryOncePer80ms) {
  RelayBench b;
  b.run_ms(0);
  AppBench& a = b.bench();
  int changes = 0;
  double last = b.get("BO_MUX.SEL_STATES.LIST_30");
  for (int t = 1; t <= 400; ++t) {
    if (t % 5 == 0) b.set("START.RUN_CMD.LATCH_R", (t / 5) % 2);  // toggles every 25 ms
    // tick() returns a bit mask of the groups released in that tick, with the bit number equal to
    // the RateGroup value.
    const unsigned released = a.tick();
    const double now = b.get("BO_MUX.SEL_STATES.LIST_30");
    if (now != last) {
      ++changes;
      EXPECT_TRUE(released & (1u << static_cast<int>(RateGroup::R80))) << "tick " << a.ticks();
    }
    last = now;
  }
  // Keeps the test from passing on an entry that hardly moves. A tick is 5 ms, so 400 ticks make
  // 2000 ms, or 25 periods of 80 ms, and 8 changes is a modest lower bound.
  EXPECT_GE(changes, 8);
}

// One 40 ms pass must carry the alarm through the tag, its inverse and the tag of the inverse.
// This depends on the blocks running in that order; if ALARM_R ran before REV_ALM, it would still
// show the previous pass's value.
TEST(RelayTags, SummaryAlarmFollowsTheBlinkInThe40msPass) {
  RelayBench b;
  b.set("ALARMS.BLINK.B_SW", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("BO_MUX.ALARM.B_NAME"), 1);
  EXPECT_EQ(b.get("BO_MUX.REV_ALM.NOT"), 0);
  EXPECT_EQ(b.get("BO_MUX.ALARM_R.B_NAME"), 0);
  b.set("ALARMS.BLINK.B_SW", 0);
  b.pass(R40);
  EXPECT_EQ(b.get("BO_MUX.ALARM.B_NAME"), 0);
  EXPECT_EQ(b.get("BO_MUX.ALARM_R.B_NAME"), 1);
}

TEST(RelayTags, LpLimiterEntryFollowsItsTenMillisecondSourceThroughTwoTransfers) {
  // The LP limiter's in-control flag comes from the LP driver (10 ms); the
  // tag copies it in the 40 ms group and the list reads the tag back in 10 ms.
  std::vector<SheetFn> sheets = sheets_named({"BO_MUX", "LP_DRIVER"});
  AppBench a(sheets);
  a.start();
  a.run_ms(0);
  a.set("IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", 0);
  // Waits phase_ms, sets the source to the given level, and returns the milliseconds between the
  // 10 ms flag and list entry 50 first showing it. The entry must hold the opposite level at the
  // start, or it would match at once. If it does not follow within 40 steps of 5 ms, first_entry
  // stays -1 and the negative result fails the caller's lower bound.
  const auto latency = [&](int phase_ms, double to) {
    a.run_ms(phase_ms);
    a.set("IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME", to);
    long first_source = -1, first_entry = -1;
    for (int k = 0; k < 40 && first_entry < 0; ++k) {
      const long before = a.passes(R10);
      a.run_ms(5);
      // Steps without a 10 ms pass are skipped, so both times are taken just after such a pass.
      if (a.passes(R10) == before) continue;
      const long now_ms = a.ticks() * 5L;
      if (first_source < 0 && a.get("IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME") == to) first_source = now_ms;
      if (a.get("BO_MUX.SEL_STATES.LIST_50") == to) first_entry = now_ms;
    }
    EXPECT_GE(first_source, 0);
    return first_entry - first_source;
  };
  // Sixteen waits from 0 to 75 ms, each with a rising and a falling edge, place the change at
  // different points of the 40 ms period. The lag must stay between one and two of those periods:
  // a flag first seen at 100 ms may reach the entry from 140 to 180 ms.
  for (int phase = 0; phase < 80; phase += 5) {
    // The order 1 then 0 matters: each edge leaves the entry at the level opposite to the next
    // one, and the last edge leaves the tag at 0 for the final check.
    for (double to : {1.0, 0.0}) {
      const long late = latency(phase, to);
      EXPECT_GE(late, 40) << phase;
      EXPECT_LE(late, 80) << phase;
    }
  }
  EXPECT_EQ(a.get("BO_MUX.LP_LIMITER_IN_CTRL.B_NAME"), 0);
}

}  // namespace
