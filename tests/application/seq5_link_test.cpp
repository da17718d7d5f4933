// The controlled stop, breaker, enable, map-message and condition-monitor
// sheets in the whole application: the stubs they still read, the task
// functions of their pieces in the order the shared task functions need, and
// their settings with their initial values and limits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Paths of the eight source files whose blocks count as these sheets' own. They are the filter of
// the stub check only; the order and settings tests go by pin names.
const std::vector<std::string> kOwnFiles = {
    "sequencing/cntrl_stop.cpp", "sequencing/brkr_logic.cpp",   "sequencing/rcltr.cpp",
    "sequencing/strk_drvr2.cpp", "sequencing/strk_drvr_lp.cpp", "sequencing/st_ratlim.cpp",
    "sequencing/cond_mon.cpp",   "sequencing/nv_mem.cpp"};

using Seq5Whole = test_support::WholeAppLink;

// Has two parts: no stub may be read from the files above, and no link warning may mention one of
// these sheets. The second part needs the sheet names again, since it searches plain warning text.
TEST_F(Seq5Whole, LinksAndReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  // Every pin these sheets read is built.
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
  // The search finds a name anywhere in the warning, not just at its start. The closing dot keeps
  // "RCLTR." from matching a longer sheet name that merely begins the same way. "STRK_DRVR" has no
  // dot on purpose of coverage: it matches both STRK_DRVR2 and STRK_DRVR_LP. A new sheet in
  // kOwnFiles needs its name added here as well.
  for (const std::string& w : report.warnings)
    for (const char* sheet : {"CNTRL_STOP.", "BRKR_LOGIC.", "COND_MON.", "NV_MEM.", "RCLTR.", "STRK_DRVR",
                              "ST_RATLIM."})
      EXPECT_EQ(w.find(sheet), std::string::npos) << w;
}

TEST_F(Seq5Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // BRKR_LOGIC is spread over several rates: its breaker states are in 10 ms rows, RTD_OS in a 40
  // ms row, RTD_LTCH in an 80 ms row and GEN_BRKFLT in a 160 ms row. A step moved to another task
  // function therefore has to move to another row here.
  test_support::expect_in_order({
      {"_R10_TASK_7", {"BRKR_LOGIC.GEN_BRKR", "BRKR_LOGIC.GEN_OPEN", "BRKR_LOGIC.TIE_OPEN", "BRKR_LOGIC.GEN_OP_PLS",
                       "BRKR_LOGIC.GEN_OP_OS", "BRKR_LOGIC.UTIL_OP_OS", "BRKR_LOGIC.ISO_TO_DROOP",
                       "CNTRL_STOP.MODE_NSD_PERM"}},
      {"_R10_TASK_24", {"BRKR_LOGIC.BOTH_OPEN"}},
      // The relay signals, the isochronous pulse, the zero-speed check, the
      // held setpoint and the minimum-load comparison.
      {"_R40_TASK_10", {"BO_MUX.LP_LIMITER_IN_CTRL", "BRKR_LOGIC.RTD_OS", "CNFG_SPEED.ZERO_SPEED",
                        "IFACE_IN_START.Z_SETPOINT", "CNTRL_STOP.CP_MNLD"}},
      {"_R80_TASK_19", {"CNTRL_STOP.CONTACT", "CNTRL_STOP.OR_ENABLE", "CNTRL_STOP.OR_DISABLE",
                        "CNTRL_STOP.USE_STOP:ENABLED", "CNTRL_STOP.NSD_ENABLED", "IFACE_OUT_START.CSD_ENABLED",
                        "CNTRL_STOP.CLS_LMTR", "CNTRL_STOP.OR_OPEN", "AUTO_SEQ.START", "BRKR_LOGIC.RTD_LTCH"}},
      // Ready-step transitions, open-wire test, stop flags, condition-monitor
      // pulse and capture, remote-cascade copy, pair flags, data-log commands.
      {"_R80_TASK_20", {"SPDC.A00_STEP", "CNFG_SPEED.WAIT4RST2", "CNTRL_STOP.CSD_SEQ",
                        "IFACE_OUT_START.CSD_SEQ_ENABLED", "CNTRL_STOP.LP_CSD_POS", "CNTRL_STOP.LP_CSD",
                        "CNTRL_STOP.HP_LP_LIM_CLSD", "CNTRL_STOP.STP_CPLT", "COND_MON.PWRUPOS", "COND_MON.NOTPWRUPOS",
                        "COND_MON.OKTOTRIG", "COND_MON.OKTOTRIGNV", "COND_MON.NV_MEM_LOG", "IFACE_OUT_CASC.RMT_CAS_EN",
                        "CONT_MESS_XT.RMT_CASC_ACT", "DATALOG_FAST.DLOG_CMDS"}},
      {"_R160_TASK_73", {"CNTRL_STOP.CSD_TRIP", "CNTRL_STOP.RST_LTCH", "BRKR_LOGIC.GEN_BRKFLT", "BRKR_LOGIC.SPD_FREQ",
                         "BRKR_LOGIC.ISO_LDSH_STEP", "RCLTR.OR_CASCADE", "STRK_DRVR2.ENBL_STRK2",
                         "STRK_DRVR_LP.ENBL_STRK_LP", "ST_RATLIM.ERR_ADM"}},
      {"_R160_TASK_136", {"SYS_ID.SS_SECONDS", "NV_MEM.ABV_IDLE", "COND_MON.START_OS", "COND_MON.WRITE_OS",
                          "COND_MON.NV_TRIG", "COND_MON.RSTNVTRIG", "COND_MON.TRIGNV", "COND_MON.RSET",
                          "COND_MON.RESET", "COND_MON.START_TURB", "COND_MON.SEL_CNT_1", "COND_MON.TURB_RUN",
                          "COND_MON.TRUNACCUM", "COND_MON.TRUNCALC", "COND_MON.SEL_TMR_1", "COND_MON.RIHOURS",
                          "COND_MON.TRUNMINS", "COND_MON.PEAK_ACCEL"}},
  });
}

TEST_F(Seq5Whole, Settings) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  // The columns are pin, initial value, lower limit and upper limit. Zero is not always a
  // permitted value: COND_MON.RSTNVTRIG.IN_2 starts at 24 and may go down only to 0.25, and
  // COND_MON.TRIGNV.DLY_TIME starts on its own lower limit of 1.
  test_support::expect_saved_tunables(pins, {
      {"BRKR_LOGIC.GEN_OP_OS_T.IN", 2.0, 0, 5},
      {"BRKR_LOGIC.UTIL_OP_OS.DLY_TIME", 2.0, 0, 5},
      {"BRKR_LOGIC.ISO_LDSH_STEP.NEG_DTIME", 0.16, 0, 1},
      {"BRKR_LOGIC.LS_CTRL_ONE_SHOT.DLY_TIME", 0.16, 0, 1},
      {"BRKR_LOGIC.SPD_FREQ.HYSTER", -2, -10, 10},
      {"BRKR_LOGIC.SP_BLWSYNC.HYSTER", -2, -10, 10},
      {"COND_MON.PRIORCNT1.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT2.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT3.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT4.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT5.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT11.IN_1", 0, 0, 999999},
      {"COND_MON.TRUNSET.IN", 0, 0, 100000000},
      {"COND_MON.TRUNLDSET.IN", 0, 0, 100000000},
      {"COND_MON.TRUNLD2SET.IN", 0, 0, 100000000},
      {"COND_MON.RSTNVTRIG.IN_2", 24, 0.25, 72},
      {"COND_MON.TRIGNV.DLY_TIME", 1, 1, 10},
      {"COND_MON.TRIG_DLY.DLY_TIME", 0.5, 0, 6},
      {"COND_MON.RST_DYN.DLY_TIME", 5.2, 2, 20},
      {"COND_MON.RESET_DLY.DLY_TIME", 5, 2, 20},
  });
  // These have no limits to check, so they stay out of the numeric table. Four of the eight start
  // as true; the row has to follow the sheet's initial value, not a common default.
  const std::pair<const char*, bool> booleans[] = {
      {"CNTRL_STOP.OR_ENABLE.IN_4", false}, {"CNTRL_STOP.OR_DISABLE.IN_4", false},
      {"BRKR_LOGIC.GEN_OP_PLS.IN_4", true}, {"COND_MON.REWRITE_NV_CMD.IN_1", false},
      {"COND_MON.RSET.IN_4", false},        {"COND_MON.SAVE.IN_4", false},
      {"COND_MON.TURB_RUN.IN_2", true},     {"COND_MON.NV_MEM_LOG.B_ENABLE", true},
  };
  for (const auto& [pin, init] : booleans) {
    const auto it = pins.find(pin);
    // Stops before the lookup result is dereferenced. The two checks after it are EXPECT, so a
    // wrong flag and a wrong initial value of the same pin are both reported and the loop goes on.
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->tunable && it->second->saved) << pin;
    EXPECT_EQ(it->second->init, init ? 1.0 : 0.0) << pin;
  }
  // The fixed times are no settings.
  for (const char* fixed : {"COND_MON.WRITE_OS.DLY_TIME", "COND_MON.END.DLY_TIME", "COND_MON.PWRUPOS.DLY_TIME",
                            "CNTRL_STOP.DLY_OPN1.DLY_TIME", "BRKR_LOGIC.RTD_OS.DLY_TIME"}) {
    // A delay listed here may have no entry in the pin map at all, and that passes too, so the
    // lookup is no assertion, unlike the one for the Booleans.
    const auto it = pins.find(fixed);
    if (it != pins.end()) {
      // Fails only for a pin that exists and can be tuned. The same kind of pin may be a setting
      // elsewhere: BRKR_LOGIC.UTIL_OP_OS.DLY_TIME is in the table above, while
      // BRKR_LOGIC.RTD_OS.DLY_TIME has to stay fixed.
      EXPECT_FALSE(it->second->tunable) << fixed;
    }
  }
}

}  // namespace
