// Where the speed sheets run: each task function's resolved order, as the
// link lists it, against the step order of the speed sheets; and no read of a
// pin written later in the same task function unless it is marked.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/app_bench.h"
#include "tests/application/speed_bench.h"
#include "executive/registry.h"

namespace {

// Turns the link's text listing into a map from task function to its steps, then holds that map
// against two tables: rows of steps whose relative order is fixed, and pairs of steps that must
// stand side by side. Both order tests parse the listing afresh and share nothing but the constant
// tables. The last test leaves the listing aside and looks through the warnings in the bench's
// link report. A block that moves to another task function therefore needs its name moved between
// rows here as well.
struct TaskOrder {
  // Must match the first field of the listing letter for letter, since it is used as the lookup
  // key.
  const char* task;
  // Compared element by element with the filtered listing, so a step that is missing or runs twice
  // fails just as a swapped pair does.
  std::vector<std::string> steps;
};

// The blocks of the speed sheets (and the interface copies they publish) in
// the order they must run, per task function. Other sheets may place blocks
// between them; these must keep this order.
const TaskOrder kOrder[] = {
    {"_R10_TASK_1",
     {"MPU_OVRD.OVRD1_OR", "MPU_OVRD.SPD1_FLD", "MPU_OVRD.INHIB_MIN1", "MPU_OVRD.SPD1FLD", "MPU_OVRD.SS1_FLD",
      "IFACE_IN_ACCEL.SS1_FLD", "MPU_OVRD.OVRD_MPU2", "MPU_OVRD.SPD2_FLD", "MPU_OVRD.INHIB_MIN2",
      "MPU_OVRD.SPD2FLD", "MPU_OVRD.SS2_FLD", "MPU_OVRD.MPU2_SD_L", "IFACE_IN_ACCEL.MPU2_SD_L",
      "IFACE_IN_ACCEL.SS1_DERIV", "IFACE_IN_ACCEL.SS2_DERIV", "IFACE_IN_ACCEL.ACCEL_CTRL",
      "IFACE_OUT_VLV.ACT_LSS_SEL_5", "ACCEL_CTRL.SS1_DERIV_USED", "ACCEL_CTRL.SS2_DERIV_USED",
      "ACCEL_CTRL.SS_DERIV_MAX", "ACCEL_CTRL.SS_DERIV_FILT", "ACCEL_CTRL.ACCEL_PV", "ACCEL.ACCEL_HOLD", "ACCEL.A_MAX",
      "ACCEL.HOLD_RST", "ACCEL.MAX_RATE", "ACCEL.PEAK", "ACCEL.RESET", "ACCEL_CTRL.ACCEL_CTRL_NOT",
      "ACCEL_CTRL.NOT_USED", "ACCEL_CTRL.NO_CTRL_DELAY", "ACCEL_CTRL.NO_ACCEL"}},
    {"_R10_TASK_2",
     {"MPU.PWR_UP_DLY", "MPU.MAXSPD_DLY", "MPU.MON01_LO", "MPU.MON01_OK", "MPU.TSS_01", "MPU.MON02_LO",
      "MPU.MON02_OK", "MPU.TSS_02", "MPU.SPEED_SW", "MPU.TURB_SPEED", "MPU.TURB_SPD", "IFACE_IN_START.TURB_SPEED",
      "CRIT_SPD.SPD_MAX1", "CRIT_SPD.SPD_MIN1", "CRIT_SPD.CRIT_PROB1", "CRIT_SPD.SPD_MAX2", "CRIT_SPD.SPD_MIN2",
      "CRIT_SPD.CRIT_PROB2", "CRIT_SPD.SPD_MAX3", "CRIT_SPD.SPD_MIN3", "CRIT_SPD.CRIT_PROB3", "CRIT_SPD.CRIT",
      "IFACE_OUT_START.IN_CRIT", "IFACE_IN_ACCEL.IN_CRIT", "ACCEL_CTRL.IN_CRIT_BAND", "ACCEL_CTRL.IN_CRIT_BAND_AND",
      "ACCEL_CTRL.SOFT_DISABLE", "ACCEL_CTRL.ACCEL_PCT", "ACCEL_CTRL.ACCEL_PID", "ACCEL_CTRL.ACCEL_EN",
      "ACCEL_CTRL.ACCEL_DIS_SW", "ACCEL_SETPT.START_REF"}},
    {"_R10_TASK_10",
     {"MPU_OVRD.B_MPUS_FLD", "MPU_OVRD.MPU_COMP", "MPU_OVRD.OR_NOTSTRP", "MPU_OVRD.SELFPWRED", "S_MPU_OVRD.S3",
      "IFACE_OUT_ACCEL.ACCEL_PID_LSS"}},
    {"_R10_TASK_38", {"IFACE_IN_ACCEL.ISOCH", "IFACE_IN_ACCEL.LSS_OUT", "IFACE_IN_ACCEL.ONLINE"}},
    {"_R40_TASK_9",
     {"CRIT_SPD.HIGH_LIM_1", "CRIT_SPD.LOW_LIM_1", "CRIT_SPD.CRIT_BAND1", "CRIT_SPD.HIGH_LIM_2", "CRIT_SPD.LOW_LIM_2",
      "CRIT_SPD.CRIT_BAND2", "CRIT_SPD.HIGH_LIM_3", "CRIT_SPD.LOW_LIM_3", "CRIT_SPD.CRIT_BAND3", "CRIT_SPD.CRIT_BAND",
      "IFACE_IN_ACCEL.CRIT_BAND", "ACCEL_SETPT.ACCEL_REF", "ACCEL_SETPT.ACCEL_SETPT", "ACCEL_CTRL.ACCEL_SP_PCT",
      "ACCEL_SETPT.ISOCH_DELAY", "ACCEL_SETPT.ONLINE_DELAY"}},
    {"_R80_TASK_10", {"MPU.SPD_LT_MIN", "MPU.SPD_GT_MIN", "MPU.SETPT_MIN", "MPU.SPD_GT_IDL", "MPU.SPD_LT_IDL"}},
    {"_R80_TASK_1",
     {"IFACE_IN_ACCEL.START_TO_L1", "IFACE_IN_ACCEL.START_TO_L1_OVRD", "IFACE_IN_ACCEL.START_TO_RTD",
      "IFACE_IN_ACCEL.START_TO_RTD_OVRD", "ACCEL_CTRL.NOR"}},
    {"_R80_TASK_12", {"IFACE_IN_ACCEL.START_COMP", "IFACE_IN_ACCEL.OST_ACTIVE", "IFACE_IN_ACCEL.OST_ABORTED"}},
    {"_R160_TASK_2",
     {"ACCEL.RST_HOLD",
      "MPU_OVRD.MIN_SPD_1", "MPU_OVRD.MIN_SPD_2", "S_MPU_OVRD.SELFPWRACT",
      "MPU_OVRD.MIN_LVL_2", "MPU_OVRD.OVRD_OFF_2", "MPU_OVRD.MIN_LVL_1", "MPU_OVRD.OVRD_TIME", "MPU_OVRD.STRT_DLY_1",
      "IFACE_OUT_START.MPU_OVRD_TIME_REM", "MPU_OVRD.DLY_CTRL1", "MPU_OVRD.DLY_CTRL2", "MPU_OVRD.RST_OVRD1", "MPU_OVRD.OVRD_OFF_P", "MPU_OVRD.OVRD_1",
      "MPU_OVRD.OVRD_ON_1", "MPU_OVRD.N_TIME_1", "MPU_OVRD.EN_OVRD_1", "MPU_OVRD.RST_OVRD2", "MPU_OVRD.OVD2_OFF_P",
      "MPU_OVRD.OVRD_2", "MPU_OVRD.OVRD_ON_2", "MPU_OVRD.EN_OVRD_2", "MPU_OVRD.MPU2_OVRD", "MPU_OVRD.NOSD",
      "MPU_OVRD.NSTR_SH", "MPU_OVRD.USE_TMR", "MPU_OVRD.OVRD_MPU_1", "MPU_OVRD.OVRD_MPU_2", "MPU_OVRD.SLFPWR_MPUOVR"}},
    {"_R160_TASK_125",
     {"MPU.SPDDIV2", "MPU.SPD_MONTOR", "MPU.SPD_DRV", "MPU.SPEED", "MPU.IDLE_MIN", "MPU.MAX_SPD", "MPU.MIN_ENTR",
      "MPU_OVRD.OVRD_OFF_1", "MPU_OVRD.SPD1LTMIN", "MPU_OVRD.SPD1LT_MIN", "MPU_OVRD.OR_ATMIN",
      "MPU_OVRD.CSTOPOVRD1", "MPU_OVRD.SPD2LTMIN", "MPU_OVRD.SPD2LT_MIN", "MPU_OVRD.CSTOP_OVRD"}},
    {"_R160_TASK_49",
     {"MPU.OST_LIM_GT_MAX_SPD1", "MPU.RATIO1", "MPU.TEETH1", "MPU.HZ_TO_RPM1", "MPU.HZ_RPM_RAT1", "MPU.MAX_SPD_HZ1",
      "MPU.SPD1_GT_MAX", "MPU.OST_LIM_GT_MAX_SPD2", "MPU.MAX_SPD2_USED", "MPU.OST_LIM_GT_MAX_SPD", "MPU.RATIO2",
      "MPU.TEETH2", "MPU.HZ_TO_RPM2", "MPU.HZ_RPM_RAT2", "MPU.MAX_SPD_HZ2", "MPU.SPD2_GT", "MPU.SPD2_GT_MAX",
      "MPU.BUFFER", "MPU.MIN_SPD_CK1", "MPU.SP1_MN_CHK", "MPU.MIN_SPD_CK2", "MPU.SP2_MN_CHK", "MPU.SP2_MINERR"}},
    {"_R160_TASK_76",
     {"CRIT_SPD.AT_MIN_GOV", "CRIT_SPD.IDLE_STOP", "CRIT_SPD.SWITCHTIME", "CRIT_SPD.MAX_TIMEX",
      "CRIT_SPD.CRITRATEX3", "CRIT_SPD.RST_STRT", "CRIT_SPD.SET_HIGH1_SUB", "CRIT_SPD.MAX_MIN_1",
      "CRIT_SPD.MAXTIME1", "CRIT_SPD.MINTIME1", "CRIT_SPD.MAXTIME_1", "CRIT_SPD.CRIT_DLY1",
      "CRIT_SPD.SET_HIGH2_SUB", "CRIT_SPD.MAX_MIN_2", "CRIT_SPD.MAXTIME_2", "CRIT_SPD.MINTIME2"}},
    {"_R160_TASK_77",
     {"CRIT_SPD.MAX_TIME_2", "CRIT_SPD.SET_HIGH3_SUB", "CRIT_SPD.MAX_MIN_3", "CRIT_SPD.MAXTIME_3",
      "CRIT_SPD.MINTIME3", "CRIT_SPD.MAX_TIME_3", "CRIT_SPD.CRIT_DLY2", "CRIT_SPD.CRIT_DLY3", "CRIT_SPD.IN_CRIT",
      "CRIT_SPD.SH_STUCK", "CRIT_SPD.FRC_TOMIN", "CRIT_SPD.RTIME", "CRIT_SPD.R_TIMEMAX23", "CRIT_SPD.R_TIMEMAX",
      "IFACE_IN_ACCEL.OST_LIMIT", "IFACE_IN_ACCEL.CRIT_SPD_RATE", "IFACE_IN_ACCEL.RATE_MIN_SPD",
      "IFACE_IN_ACCEL.ACCEL_USED", "IFACE_IN_ACCEL.NO_START_SEQ", "IFACE_IN_ACCEL.IR_AUTO_SEQ",
      "IFACE_IN_ACCEL.P_GAIN", "IFACE_IN_ACCEL.I_GAIN", "IFACE_IN_ACCEL.SDR", "IFACE_IN_ACCEL.ONLINE_SP",
      "IFACE_IN_ACCEL.ISOCH_SP", "ACCEL_CTRL.INV_MX_SPD", "ACCEL_SETPT.CRIT_RATE_MARGIN", "ACCEL_SETPT.MAX_OFF_RATE",
      "ACCEL_SETPT.RAMP_RATE"}},
};

// Pieces that run right after a block of another sheet: nothing may come
// between them.
const std::pair<const char*, const char*> kRightAfter[] = {
    {"MPU_OVRD.SS1_FLD", "IFACE_IN_ACCEL.SS1_FLD"},
    {"MPU_OVRD.MPU2_SD_L", "IFACE_IN_ACCEL.MPU2_SD_L"},
    {"ACCEL_CTRL.ACCEL_PV", "ACCEL.ACCEL_HOLD"},
    {"IFACE_IN_START.TURB_SPEED", "CRIT_SPD.SPD_MAX1"},
    {"IFACE_OUT_START.IN_CRIT", "IFACE_IN_ACCEL.IN_CRIT"},
    {"IFACE_IN_ACCEL.IN_CRIT", "ACCEL_CTRL.IN_CRIT_BAND"},
    {"ACCEL_CTRL.ACCEL_DIS_SW", "ACCEL_SETPT.START_REF"},
    {"MPU_OVRD.SELFPWRED", "S_MPU_OVRD.S3"},
    {"CRIT_SPD.CRIT_BAND", "IFACE_IN_ACCEL.CRIT_BAND"},
    {"ACCEL_SETPT.ACCEL_SETPT", "ACCEL_CTRL.ACCEL_SP_PCT"},
    {"IFACE_IN_ACCEL.START_TO_RTD_OVRD", "ACCEL_CTRL.NOR"},
};

// The listing as task function -> steps in pass order.
std::map<std::string, std::vector<std::string>> pass_order() {
  // A key exists only for a task function that has at least one line in the listing, so callers
  // must expect a task to be absent.
  std::map<std::string, std::vector<std::string>> order;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    // Splits one line at its tabs. A line holding _R10_TASK_2, 5 and MPU.TSS_01 appends MPU.TSS_01
    // to the list of _R10_TASK_2.
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    // The index is read only to step over it. The order kept is the order of the lines, so the
    // listing itself has to be in pass order within each task function.
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    // Indexing creates the empty list at a task function's first line, and later lines append to
    // it.
    order[task].push_back(what);
  }
  return order;
}

// GoogleTest makes a new fixture object for each test, so no test sees a bench that another one
// has used.
class SpeedPlacement : public ::testing::Test {
 protected:
  AppBench bench{speed_pilot_sheets()};
};

// Filters each task function down to the steps its row names and compares what is left. If
// _R10_TASK_38 ran X, ISOCH, Y, LSS_OUT, ONLINE, then X and Y would drop out and the three
// remaining steps would equal the row.
TEST_F(SpeedPlacement, TaskFunctionsRunTheStepsInOrder) {
  const auto order = pass_order();
  for (const TaskOrder& t : kOrder) {
    SCOPED_TRACE(t.task);
    // The set only answers whether a step belongs to the row; the expected order stays in t.steps.
    const std::set<std::string> wanted(t.steps.begin(), t.steps.end());
    std::vector<std::string> found;
    // The map is const, so it is searched with find. A task function that is not in the listing
    // leaves found empty, which fails below because no row is empty.
    if (auto it = order.find(t.task); it != order.end())
      for (const std::string& what : it->second)
        if (wanted.count(what)) found.push_back(what);
    // A non-fatal check, so one wrong row does not hide the result of the rows after it.
    EXPECT_EQ(found, t.steps);
  }
}

// The pairs name no task function, so all of them are searched, and the neighbour is checked
// wherever the first step occurs.
TEST_F(SpeedPlacement, PiecesPlacedAfterABlockFollowItDirectly) {
  const auto order = pass_order();
  for (const auto& [before, after] : kRightAfter) {
    SCOPED_TRACE(after);
    // Without this flag a pair whose first step has vanished from the listing would pass with
    // nothing compared.
    bool seen = false;
    // The inner bound is k + 1 < size() because size() - 1 would wrap round on an empty list, and
    // because steps[k + 1] must exist.
    for (const auto& [task, steps] : order)
      for (std::size_t k = 0; k + 1 < steps.size(); ++k)
        if (steps[k] == before) {
          seen = true;
          EXPECT_EQ(steps[k + 1], after);
        }
    // This also fails when the first step is the last one of its task function, since the loop
    // stops one short of the end and never matches it.
    EXPECT_TRUE(seen) << before << " runs nowhere";
  }
}

// Searching backwards from position 0 can match only at the front of the text, so this is a prefix
// test. A warning that starts with the phrase gives 0 and fails; one that has it further in, or
// not at all, gives npos and passes. The test itself knows no marks: it fails on any warning with
// this prefix.
TEST_F(SpeedPlacement, NoReadBeforeItsWriterUnlessMarked) {
  for (const std::string& w : bench.report().warnings) EXPECT_EQ(w.rfind("read before write", 0), std::string::npos) << w;
}

}  // namespace
