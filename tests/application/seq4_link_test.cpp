// The start sheets in the whole application: the stubs they still read, the
// task functions of their pieces, and their settings with the initial values
// and limits of their sheets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The files that declare these sheets' blocks.
const std::vector<std::string> kOwnFiles = {
    "sequencing/start.cpp",          "sequencing/auto_seq.cpp",  "sequencing/autostart.cpp",
    "sequencing/auto_start.cpp",     "sequencing/s_lcl_rmt.cpp", "sequencing/start_temp.cpp",
    "sequencing/turb_temp.cpp",      "sequencing/turb_time.cpp", "sequencing/iface_out_start.cpp",
    "sequencing/iface_in_start.cpp", "sequencing/rate_time.cpp", "sequencing/s_autostrt.cpp",
    "sequencing/idle_rate.cpp",      "sequencing/idle_rtd.cpp"};

using Seq4Whole = test_support::WholeAppLink;

// The expected list is empty, so the check allows no stub at all to be read by a block declared in
// kOwnFiles. A sheet change that reads a pin nothing computes yet has to be entered here by its
// pin name, or the test fails.
TEST_F(Seq4Whole, LinksAndReadsExactlyTheseStubs) {
  // ASSERT rather than EXPECT: it returns from the test body at once, so a failed link gives this
  // one failure and not a long row of follow-on ones about stubs.
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {
  });
}

// Each row names a task function and steps of it, written in the order they have to run.
// Reordering names inside a row therefore changes what is tested, while the order of the rows
// themselves carries no meaning. A step written "SHEET.BLOCK:PART" names one piece of a block, and
// pieces of one block may sit in different groups: AUTO_START.TIMER has MUX_T_LEFT in the 80 ms
// row and HOLD_TIMEX in a 160 ms row.
TEST_F(Seq4Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      {"_R10_TASK_32", {"IFACE_IN_START.ANY_SD", "IFACE_IN_START.NOT_SD", "IFACE_IN_START.SEL_HOT_CONT"}},
      {"_R20_TASK_13", {"IFACE_IN_START.TEMP1", "IFACE_IN_START.TEMP1_FLT"}},
      {"_R20_TASK_14", {"IFACE_IN_START.TEMP2", "IFACE_IN_START.TEMP_DIFF"}},
      {"_R40_TASK_8", {"START.PB_LTCH", "START.DLY_OF"}},
      {"_R40_TASK_10", {"IFACE_IN_START.Z_SETPOINT"}},
      // Permissives and display before the stop conditions and the latch, the
      // run command's edge right after it, then the start pulse; the waiting
      // flags before the remaining-time select and the step requests.
      {"_R80_TASK_19", {"START.STRT_IH", "START.OR_SD", "START.V1_STRT", "START.RUN_CMD", "AUTO_SEQ.START",
                        "START.PULSE", "AUTO_SEQ.CONTINUE", "RATE_TIME.A02_STEP_OR",
                        "AUTO_START.TIMER:MUX_T_LEFT", "AUTOSTART.HOLD_RTIM", "IFACE_OUT_START.IDLE_TIME_REM",
                        "IDLE_RTD.IDL_OR_RTD"}},
      {"_R80_TASK_26", {"IDLE_RATE.CONTACT", "IDLE_RATE.RATED", "IDLE_RATE.RATED_PLS"}},
      {"_R160_TASK_71", {"START.STARTED", "IFACE_OUT_START.STARTED", "START.MINUTES"}},
      {"_R160_TASK_72", {"TURB_TIME.TIMER:TMR_STRT", "TURB_TIME.WARMSDTMR", "TURB_TIME.COLD_TIMER",
                         "TURB_TIME.TRIP_TIME"}},
      {"_R160_TASK_73", {"START.ALM_DSPL", "S_LCL_RMT.S3", "AUTO_SEQ.BLINK", "AUTOSTART.SW_RVTIME",
                         "AUTO_START.TIMER:HOLD_TIMEX"}},
      {"_R160_TASK_74", {"START.MAN_START", "START.NO_STR_CF", "START.NOT_STRTD"}},
      {"_R160_TASK_76", {"START.MIN_GOV_1", "START.SP_MINGOV", "START.SP_MIN_NOT"}},
      {"_R160_TASK_98", {"IFACE_IN_START.IDLE1_DLY_COLD", "IFACE_IN_START.USE_STOP_CMD", "START_TEMP.IDLE1_READY_USED",
                         "RATE_TIME.DLY_LOW_A_SW", "IFACE_OUT_START.LO_DLY_SEC", "S_AUTOSTRT.S7",
                         "IDLE_RTD.USE_IDLE", "IDLE_RATE.NO_PRIOR", "IFACE_OUT_START.COLD_DAYS_REM"}},
      {"_R160_TASK_109", {"TURB_TEMP.GO_HOT", "TURB_TEMP.SEL_HOT", "TURB_TEMP.RTE_IR"}},
  });
}

// Guards the initial values and limits against accidental edits in the sheet sources. Numeric
// settings are checked for value and both limits, Boolean ones only for their initial value.
// Changing a setting on purpose means changing its row here too.
TEST_F(Seq4Whole, Settings) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  struct Tun {
    const char* pin;
    double init, min, max;
  };
  // Not const, because the hysteresis rows are appended below: 7 rows here plus 15 generated ones
  // make 22 settings.
  std::vector<Tun> tunables = {
      {"START.SP_MINGOV.HYSTER", 1.0, 0, 50},
      {"START_TEMP.TEMP1_FLT_OVRD_OS.DLY_TIME", 1.0, 0, 9e20},
      {"START_TEMP.TEMP2_FLT_OVRD_OS.DLY_TIME", 1.0, 0, 9e20},
      {"TURB_TIME.RST_COUNT.DLY_TIME", 5.0, 0, 50},
      {"IFACE_IN_START.MPU_OVRD_TIME.IN", 600, 0, 600},
      {"IFACE_IN_START.SELFPWRPCT.IN", 100, 0, 100},
      {"IFACE_OUT_START.AT_IDL_DISP_MRGN.IN", 5, 0, 50},
  };
  // Owns the generated names. Tun keeps only a bare char pointer, so these strings have to outlive
  // the last use of the table.
  std::vector<std::string> hysteresis;
  // Three idle levels times three comparisons give nine names, the first being
  // "START_TEMP.IDLE1_T1.HYSTER".
  for (const char* l : {"IDLE1", "IDLE2", "IDLE3"})
    for (const char* c : {"_T1", "_T2", "_T_DIFF"}) hysteresis.push_back(std::string("START_TEMP.") + l + c + ".HYSTER");
  for (const char* c : {"HOT_1", "HOT_2", "HOT_DIFF", "WARM_1", "WARM_2", "WARM_DIFF"})
    hysteresis.push_back(std::string("TURB_TEMP.") + c + ".HYSTER");
  // Runs only after the name list is complete, and takes each string by reference. Adding a name
  // later could reallocate the vector and leave the stored pointers dangling, and a loop over
  // copies would do so at once.
  for (const std::string& h : hysteresis) tunables.push_back({h.c_str(), 0, -10, 10});
  for (const Tun& t : tunables) {
    const auto it = pins.find(t.pin);
    // The iterator is dereferenced on the next line, so a missing pin has to end the test here.
    // The pins after it in the table then stay unchecked until this one is found.
    ASSERT_NE(it, pins.end()) << t.pin;
    const PinDecl& p = *it->second;
    // Also protects the limit checks below: extra is a pointer, and min and max are read through
    // it, so a null one must stop the test first.
    ASSERT_TRUE(p.tunable && p.saved && p.extra) << t.pin;
    // Both sides are narrowed to float before comparing, so a value such as 9e20, which float
    // cannot hold exactly, is rounded the same way on each side and does not fail for its lost
    // digits.
    EXPECT_FLOAT_EQ(static_cast<float>(p.init), static_cast<float>(t.init)) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.extra->min), static_cast<float>(t.min)) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), static_cast<float>(t.max)) << t.pin;
  }
  // Boolean settings and their initial values.
  const std::pair<const char*, bool> booleans[] = {
      {"START.START.IN_3", false},           {"START.AND_PB_POS.IN_2", false},
      {"AUTO_SEQ.OR_ENABLE.IN_3", false},    {"AUTO_SEQ.OR_DISABLE.IN_4", false},
      {"S_LCL_RMT.S2.IN", false},            {"IFACE_IN_START.START_KEY.IN", false},
      {"IFACE_IN_START.USE_RAMP_TO_IDLE.IN", true}, {"IFACE_IN_START.USE_STOP_CMD.IN", true},
      {"IFACE_IN_START.IDLE_PRIORITY.IN", false},   {"TURB_TEMP.USE_HOT_1.CTRL", true},
      {"TURB_TEMP.USE_WARM_1.CTRL", true},   {"TURB_TEMP.USE_T2.IN_2", true},
      {"TURB_TEMP.USE_DIFF.IN_3", true},     {"TURB_TIME.RESET_COLD.IN_2", false},
      {"IDLE_RATE.OR_ENABLE.IN_3", false},   {"IDLE_RATE.OR_DISABLE.IN_4", false},
      {"IDLE_RATE.OR_PLS_RP.IN_3", false},
  };
  for (const auto& [pin, init] : booleans) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->tunable && it->second->saved) << pin;
    // The declaration keeps a Boolean initial value as a number, so true is compared as 1.0 and
    // false as 0.0.
    EXPECT_EQ(it->second->init, init ? 1.0 : 0.0) << pin;
  }
}

}  // namespace
