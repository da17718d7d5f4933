// Derived tables and name lookup of the toy application, against hand-computed
// expectations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/app_bench.h"
#include "executive/symbol_table.h"
#include "toy_app.h"

namespace {

// The tables are globals that are filled when the bench is constructed, so one bench serves the
// whole suite. Tests should leave tables and values as they find them, since the later ones read
// the same memory.
class ToyTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The sheets are deliberately out of name order here. The variable and category tables must
    // still come out sorted, while the list of saved values follows this order, so reordering the
    // functions breaks that expectation alone.
    bench = new AppBench({toy::declare_SELF_PWR, toy::declare_IFACE_KB7, toy::declare_AI_EVENT, toy::declare_MPU,
                          toy::declare_ACCEL, toy::declare_info},
                         LinkOptions{.allow_stubs = false});
  }
  static void TearDownTestSuite() {
    delete bench;
    bench = nullptr;
  }
  static AppBench* bench;
};
AppBench* ToyTables::bench = nullptr;

// One expected variable row. Its position in kVars is also its index in _dbug_var, and other tests
// use those indices as literals (4, 15, 22, 30 and so on), so a row inserted here means
// renumbering them and the category ranges.
struct Row {
  const char* name;
  char type;
  char mode;
  const char* rate_group;
};

// Category order: sheets and instances in byte order (IFACE_KB7 has no pins of
// its own and no entry), then _SYS_VARS and _APP_VARS.
const Row kVars[] = {
    {"", 0, 0, ""},
    // ACCEL
    {"ACCEL_HOLD.A_NAME", 'A', ' ', "_R20"},
    {"LAG_1.LAG", 'A', ' ', "_R20"},
    {"LAG_1.DERIV", 'A', ' ', "_R20"},
    {"LAG_1.LAG_TAU", 'A', 'S', "_R20"},
    {"RST_HOLD.AND", 'B', ' ', "_R160"},
    {"RST_HOLD.IN_1", 'B', '*', "_R160"},
    // AI_EVENT
    {"PV1_SEL.I_NAME", 'I', ' ', "_R40"},
    {"PV1_SEL.IN", 'I', '*', "_R40"},
    // MPU
    {"CMDS.HMI_VAL", 'B', ' ', "_R20"},
    {"CMDS.IN_1", 'B', 'S', "_R20"},
    {"CMDS.OUT_1", 'B', ' ', "_R20"},
    {"SPD_OK.B_NAME", 'B', ' ', "_R10"},
    {"SPD_OK.IN", 'B', ' ', "_R10"},
    {"TURB_SPD.A_NAME", 'A', ' ', "_R10"},
    {"TURB_SPD.IN", 'A', '*', "_R10"},
    // SELF_PWR
    {"SELFPWRACT_OK:IN_3!.B_NAME", 'B', ' ', "_RNone"},
    // _ub1 = AI_EVENT.EXH_PRESS, _ub2 = AI_EVENT.INLET_PRESS
    {"ALM_SP1.SAMP_TUNE", 'A', ' ', "_R160"},
    {"ALM_SP1.LIMITED", 'B', ' ', "_R160"},
    {"ALM_SP1.EN_ENT_OUT", 'B', ' ', "_R160"},
    {"ALM_SP1.LO_LIM_OUT", 'A', ' ', "_R160"},
    {"ALM_SP1.HI_LIM_OUT", 'A', ' ', "_R160"},
    {"ALM_SP1.TUNE", 'A', '*', "_R160"},
    {"USE_SP1.B_NAME", 'B', ' ', "_R40"},
    {"USE_SP1.IN", 'B', '*', "_R40"},
    {"ALM_SP1.SAMP_TUNE", 'A', ' ', "_R160"},
    {"ALM_SP1.LIMITED", 'B', ' ', "_R160"},
    {"ALM_SP1.EN_ENT_OUT", 'B', ' ', "_R160"},
    {"ALM_SP1.LO_LIM_OUT", 'A', ' ', "_R160"},
    {"ALM_SP1.HI_LIM_OUT", 'A', ' ', "_R160"},
    {"ALM_SP1.TUNE", 'A', '*', "_R160"},
    {"USE_SP1.B_NAME", 'B', ' ', "_R40"},
    {"USE_SP1.IN", 'B', '*', "_R40"},
    // _ub3 = IFACE_KB7.KB7_UB (QT_FORCE_STATE has no named pin)
    {"LINK_OK.B_NAME", 'B', ' ', "_R40"},
    // _ub4 = IFACE_KB7.KB7_UB.KB7_DATA
    {"DATA_OK.B_NAME", 'B', ' ', "_R10"},
    {"DATA_OK.IN", 'B', ' ', "_R10"},
    {"Product Name", 'C', ' ', ""},
    {"OsVersion", 'C', ' ', ""},
    {"App Name", 'C', ' ', ""},
    {"ZKP Program Count", 'I', ' ', ""},
    {"", 0, 0, ""},
};

// Row names leave out the category, so ALM_SP1.TUNE appears twice, at 22 and 30. Only the category
// ranges tell the two instances apart.
TEST_F(ToyTables, VariableTableInOrderWithModesAndRateGroups) {
  const int n = sizeof kVars / sizeof kVars[0];
  // A wrong row count ends the test here, before the loop could index past the table.
  ASSERT_EQ(NUM_dbug_var, n);
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(_dbug_var[k].name, kVars[k].name);
    EXPECT_EQ(_dbug_var[k].type, static_cast<std::uint8_t>(kVars[k].type));
    // '*' marks a tunable and 'S' an input that triggers re-derivation. 'S' takes precedence:
    // LAG_1.LAG_TAU is declared as a tunable and still shows 'S', and CMDS.IN_1 gets 'S' although
    // it is merely named.
    EXPECT_EQ(_dbug_var[k].mode, static_cast<std::uint8_t>(kVars[k].mode));
    EXPECT_EQ(_dbug_var[k].flags, 0);
    EXPECT_STREQ(_dbug_var[k].rate_group, kVars[k].rate_group);
  }
  EXPECT_EQ(_dbug_var[0].address, nullptr);
  EXPECT_EQ(_dbug_var[n - 1].address, nullptr);
  // A reader counts the variables up to the first zero type byte.
  int count = 0;
  while (_dbug_var[count + 1].type != 0) ++count;
  // Row 0 already has type zero, so the scan starts at row 1. With 41 rows it stops at row 40 and
  // counts 39.
  EXPECT_EQ(count, n - 2);
}

TEST_F(ToyTables, CategoryTableSortedWithSentinels) {
  struct H {
    std::uint32_t first, last;
    const char* name;
  };
  // Ranges include both ends and follow on without gaps: MPU covers rows 9 to 15, seven variables,
  // and SELF_PWR just row 16. The first and last entries have no name and hold 10, the number of
  // categories between them.
  const H expected[] = {{0, 10, ""},          {1, 6, "ACCEL"},      {7, 8, "AI_EVENT"},  {9, 15, "MPU"},
                        {16, 16, "SELF_PWR"}, {17, 24, "_ub1"},     {25, 32, "_ub2"},    {33, 33, "_ub3"},
                        {34, 35, "_ub4"},     {36, 37, "_SYS_VARS"}, {38, 39, "_APP_VARS"}, {0, 10, ""}};
  ASSERT_EQ(NUM_dbug_hdr, 12);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(_dbug_hdr[k].first, expected[k].first);
    EXPECT_EQ(_dbug_hdr[k].last, expected[k].last);
    EXPECT_STREQ(_dbug_hdr[k].name, expected[k].name);
  }
}

// Numeric tunables are reached in two steps: the variable row points to a descriptor, and the
// descriptor's value pointer leads to the working value. Code that read the row's address as a
// float would read the descriptor instead.
TEST_F(ToyTables, DescriptorsFollowVariableOrderAndAddressTheWorkingValue) {
  ASSERT_EQ(NUM_an_tune, 4);  // LAG_1.LAG_TAU, TURB_SPD.IN, _ub1 and _ub2 ALM_SP1.TUNE
  // Descriptors are numbered in the order of their variable rows, so rows 4, 15, 22 and 30 take
  // entries 0 to 3. LAG_1.LAG_TAU has one as well, despite its 'S' mode.
  EXPECT_EQ(_dbug_var[4].address, &_an_tune[0]);
  EXPECT_EQ(_dbug_var[15].address, &_an_tune[1]);
  EXPECT_EQ(_dbug_var[22].address, &_an_tune[2]);
  EXPECT_EQ(_dbug_var[30].address, &_an_tune[3]);
  EXPECT_EQ(_an_tune[1].value, bench->address("MPU.TURB_SPD.IN"));
  EXPECT_EQ(_an_tune[1].min, 0.0f);
  EXPECT_EQ(_an_tune[1].max, 6000.0f);
  EXPECT_EQ(_an_tune[2].value, bench->address("_ub1.ALM_SP1.TUNE"));
  EXPECT_EQ(_an_tune[2].max, 100.0f);

  ASSERT_EQ(NUM_int_tune, 1);
  EXPECT_EQ(_dbug_var[8].address, &_int_tune[0]);
  EXPECT_EQ(_int_tune[0].value, bench->address("AI_EVENT.PV1_SEL.IN"));
  EXPECT_EQ(_int_tune[0].min, 1);
  EXPECT_EQ(_int_tune[0].max, 50);

  // No timer tunable: one entry that matches no address.
  ASSERT_EQ(NUM_tmr_tune, 1);
  EXPECT_EQ(_tmr_tune[0].value, nullptr);
  EXPECT_EQ(_tmr_tune[0].min, -1);
  EXPECT_EQ(_tmr_tune[0].max, -1);

  // Boolean tunables and 'S' booleans address the value itself.
  EXPECT_EQ(_dbug_var[6].address, bench->address("ACCEL.RST_HOLD.IN_1"));
  EXPECT_EQ(_dbug_var[10].address, bench->address("MPU.CMDS.IN_1"));
  EXPECT_EQ(_dbug_var[36].address, &toy::product_name);
  EXPECT_EQ(_dbug_var[39].address, &toy::zkp_count);
}

TEST_F(ToyTables, SampledTunablesBetweenMarkers) {
  // The count leaves out the two markers. With a count of 2 the array has four entries, and the
  // real ones are 1 and 2.
  ASSERT_EQ(num_samp_tunes, 2);
  EXPECT_EQ(_samp_tunes[0].kind, '[');
  EXPECT_EQ(_samp_tunes[0].tunable, nullptr);
  EXPECT_EQ(_samp_tunes[1].kind, 'D');
  EXPECT_EQ(_samp_tunes[1].tunable, &_an_tune[2]);
  // This flag is asked for by instance path and the one below by category name; both forms must
  // lead to the flag of the matching instance.
  EXPECT_EQ(_samp_tunes[1].enter_flag, bench->address("AI_EVENT.EXH_PRESS.ALM_SP1.EN_ENT_OUT"));
  EXPECT_EQ(_samp_tunes[2].kind, 'D');
  EXPECT_EQ(_samp_tunes[2].tunable, &_an_tune[3]);
  EXPECT_EQ(_samp_tunes[2].enter_flag, bench->address("_ub2.ALM_SP1.EN_ENT_OUT"));
  EXPECT_EQ(_samp_tunes[3].kind, ']');
  EXPECT_EQ(_samp_tunes[3].enter_flag, nullptr);
}

// The position in UserBlockNames gives the category number: names[k] belongs to _ub(k+1), so
// INLET_PRESS at index 1 is _ub2.
TEST_F(ToyTables, UserBlockNamesAndAliases) {
  const char* names[] = {"AI_EVENT.EXH_PRESS", "AI_EVENT.INLET_PRESS", "IFACE_KB7.KB7_UB",
                         "IFACE_KB7.KB7_UB.KB7_DATA"};
  ASSERT_EQ(numUserBlockNames, 4);
  for (int k = 0; k < 4; ++k) EXPECT_STREQ(UserBlockNames[k], names[k]);

  // Each mapping is a single string: the interface name in path form, one space, then the pin in
  // category form. Entries go by instance number, and within an instance in the order of the alias
  // calls, which is why USE_SP1_IN precedes ALM_SP1_OUT.
  const char* aliases[] = {
      "AI_EVENT.EXH_PRESS.USE_SP1_IN _ub1.USE_SP1.IN",
      "AI_EVENT.EXH_PRESS.ALM_SP1_OUT _ub1.ALM_SP1.SAMP_TUNE",
      "AI_EVENT.INLET_PRESS.USE_SP1_IN _ub2.USE_SP1.IN",
      "AI_EVENT.INLET_PRESS.ALM_SP1_OUT _ub2.ALM_SP1.SAMP_TUNE",
      "IFACE_KB7.KB7_UB.LINK_OK _ub3.LINK_OK.B_NAME",
      "IFACE_KB7.KB7_UB.FORCE_STATE_IN _ub3.QT_FORCE_STATE.B_NAME",
      "IFACE_KB7.KB7_UB.KB7_DATA.DATA_OK _ub4.DATA_OK.B_NAME",
  };
  ASSERT_EQ(numUserBlockOutputMappings, 7);
  for (int k = 0; k < 7; ++k) EXPECT_STREQ(UserBlockOutputMappings[k], aliases[k]);
}

TEST_F(ToyTables, SavedValuesAndServiceMetadata) {
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  // Saved names use the category form, so INLET_PRESS leads the list under the name _ub2. Being
  // saved does not depend on being tunable: MPU.SPD_OK.IN is listed with a blank mode in the
  // variable table.
  std::vector<std::string> saved;
  for (const SavedValue& s : app->saved) saved.push_back(s.name);
  // Declaration order: AI_EVENT's instances were declared INLET_PRESS first.
  // A momentary command's input is saved without being declared so.
  const std::vector<std::string> expected = {"_ub2.ALM_SP1.TUNE", "_ub2.USE_SP1.IN", "_ub1.ALM_SP1.TUNE",
                                             "_ub1.USE_SP1.IN",   "MPU.TURB_SPD.IN", "MPU.SPD_OK.IN",
                                             "MPU.CMDS.IN_1",     "ACCEL.LAG_1.LAG_TAU"};
  EXPECT_EQ(saved, expected);

  // vars is indexed like _dbug_var, so 15 is again the TURB_SPD.IN row.
  const VarInfo& v = app->vars[15];
  EXPECT_EQ(v.full_name, "MPU.TURB_SPD.IN");
  ASSERT_NE(v.pin->extra, nullptr);
  EXPECT_EQ(v.pin->extra->service.item, "QT_SPEED");
  EXPECT_EQ(v.pin->extra->service.write_level, 2);
  EXPECT_TRUE(v.pin->saved);
  EXPECT_EQ(v.value, bench->address("MPU.TURB_SPD.IN"));
}

// One call of the name lookup. A type_in of 0 accepts any type. Result 1 means found, -2 an
// unknown name, -3 a type mismatch or a re-derived input, and -4 a variable that is not tunable
// when tunable_only is set. type_out is checked on failures too: a mismatch keeps the requested
// type, while -4 and a refused re-derived input report the real one.
struct Lookup {
  const char* name;
  char type_in;
  int tunable_only;
  int result;
  char type_out;
  const char* rate_group;  // expected on result 1
  const char* pin;         // bench name of the expected address on result 1
};

TEST_F(ToyTables, LookupResults) {
  const Lookup cases[] = {
      {"ACCEL.ACCEL_HOLD.A_NAME", 0, 0, 1, 'A', "_R20", "ACCEL.ACCEL_HOLD.A_NAME"},
      {"ACCEL.ACCEL_HOLD.A_NAME", 'A', 0, 1, 'A', "_R20", "ACCEL.ACCEL_HOLD.A_NAME"},
      {"ACCEL.ACCEL_HOLD.A_NAME", 'B', 0, -3, 'B', nullptr, nullptr},
      {"ACCEL.ACCEL_HOLD.A_NAME", 0, 1, -4, 'A', nullptr, nullptr},
      {"accel.ACCEL_HOLD.A_NAME", 0, 0, -2, 0, nullptr, nullptr},
      {"ACCEL", 0, 0, -2, 0, nullptr, nullptr},
      {"ACCEL.", 0, 0, -2, 0, nullptr, nullptr},
      {".ACCEL_HOLD.A_NAME", 0, 0, -2, 0, nullptr, nullptr},
      {"ACCEL.NO_BLOCK.A_NAME", 0, 0, -2, 0, nullptr, nullptr},
      {"ACCEL.ACCEL_HOLD.NO_PIN", 0, 0, -2, 0, nullptr, nullptr},
      {"IFACE_KB7.KB7_UB", 0, 0, -2, 0, nullptr, nullptr},
      // Tunables: the working value, not the descriptor.
      {"MPU.TURB_SPD.IN", 0, 0, 1, 'A', "_R10", "MPU.TURB_SPD.IN"},
      {"AI_EVENT.PV1_SEL.IN", 0, 0, 1, 'I', "_R40", "AI_EVENT.PV1_SEL.IN"},
      {"ACCEL.RST_HOLD.IN_1", 'B', 0, 1, 'B', "_R160", "ACCEL.RST_HOLD.IN_1"},
      // Re-derived tunables cannot be given by name.
      {"ACCEL.LAG_1.LAG_TAU", 0, 0, -3, 'A', nullptr, nullptr},
      {"MPU.CMDS.IN_1", 0, 0, -3, 'B', nullptr, nullptr},
      // Info values.
      {"_SYS_VARS.OsVersion", 0, 0, 1, 'C', "", nullptr},
      {"_SYS_VARS.Product Name", 'C', 0, 1, 'C', "", nullptr},
      {"_APP_VARS.ZKP Program Count", 0, 0, 1, 'I', "", nullptr},
      // User blocks: interface pin, path form, category form.
      {"AI_EVENT.EXH_PRESS.USE_SP1_IN", 0, 0, 1, 'B', "_R40", "_ub1.USE_SP1.IN"},
      {"AI_EVENT.INLET_PRESS.ALM_SP1.TUNE", 0, 0, 1, 'A', "_R160", "_ub2.ALM_SP1.TUNE"},
      {"_ub1.USE_SP1.IN", 0, 0, 1, 'B', "_R40", "_ub1.USE_SP1.IN"},
      {"AI_EVENT.INLET_PRESS.USE_SP1_IN", 'I', 0, -3, 'I', nullptr, nullptr},
      // A nested instance's path is taken by the enclosing instance first.
      {"IFACE_KB7.KB7_UB.KB7_DATA.DATA_OK.B_NAME", 0, 0, -2, 0, nullptr, nullptr},
      {"_ub4.DATA_OK.B_NAME", 0, 0, 1, 'B', "_R10", "_ub4.DATA_OK.B_NAME"},
      {"IFACE_KB7.KB7_UB.KB7_DATA.DATA_OK", 0, 0, 1, 'B', "_R10", "_ub4.DATA_OK.B_NAME"},
      // An alias to a pin without a variable entry finds nothing.
      {"IFACE_KB7.KB7_UB.FORCE_STATE_IN", 0, 0, -2, 0, nullptr, nullptr},
      // Block names with ':' and '!' split on the dots only.
      {"SELF_PWR.SELFPWRACT_OK:IN_3!.B_NAME", 0, 0, 1, 'B', "_RNone", "SELF_PWR.SELFPWRACT_OK:IN_3!.B_NAME"},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(c.name);
    char type = c.type_in;
    // The outputs start with recognisable values, so a failed lookup that wrote to either of them
    // would be noticed below.
    int sentinel = 0;
    void* address = &sentinel;
    const char* rg = "untouched";
    EXPECT_EQ(get_dbug_address(c.name, &type, c.tunable_only, &address, &rg), c.result);
    EXPECT_EQ(type, c.type_out);
    if (c.result == 1) {
      EXPECT_STREQ(rg, c.rate_group);
      // Info values have no bench name, so their address is not compared here; the descriptor test
      // checks two of them.
      if (c.pin) {
        EXPECT_EQ(address, bench->address(c.pin));
      }
    } else {
      EXPECT_EQ(address, &sentinel);
      EXPECT_STREQ(rg, "untouched");
    }
  }
}

// Splitting works on the text and the user-block names and does not prove that the variable
// exists. A.B.C.D splits although no such sheet is declared, and the nested KB7_DATA path yields a
// remainder under _ub3 for which the lookup returns -2.
TEST_F(ToyTables, SplitFormsOfAName) {
  struct S {
    const char* name;
    int result;
    const char* category;
    const char* rest;
  };
  // The category ends at the first dot unless a user-block path or alias matches. A name without a
  // dot, or with nothing before or after it, gives 0.
  const S cases[] = {
      {"ACCEL.ACCEL_HOLD.A_NAME", 1, "ACCEL", "ACCEL_HOLD.A_NAME"},
      {"_APP_VARS.App Name", 1, "_APP_VARS", "App Name"},
      {"AI_EVENT.EXH_PRESS.USE_SP1_IN", 1, "_ub1", "USE_SP1.IN"},
      {"AI_EVENT.EXH_PRESS.ALM_SP1.TUNE", 1, "_ub1", "ALM_SP1.TUNE"},
      {"IFACE_KB7.KB7_UB.KB7_DATA.DATA_OK.B_NAME", 1, "_ub3", "KB7_DATA.DATA_OK.B_NAME"},
      {"A.B.C.D", 1, "A", "B.C.D"},
      {"NODOT", 0, nullptr, nullptr},
      {".X", 0, nullptr, nullptr},
      {"X.", 0, nullptr, nullptr},
  };
  for (const S& c : cases) {
    SCOPED_TRACE(c.name);
    char cat[CATEGORY_BUF], rest[REST_BUF];
    // The buffers are uninitialised, so a wrong result must stop the test before they are compared
    // as strings.
    ASSERT_EQ(parseCatBlkFld(c.name, cat, rest), c.result);
    if (c.result == 1) {
      EXPECT_STREQ(cat, c.category);
      EXPECT_STREQ(rest, c.rest);
    }
  }
}

}  // namespace
