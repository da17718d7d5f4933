// The tuning task pieces link, alone and with the speed sheets; each piece
// runs in its task function in the order the pieces depend on; tunables carry
// their initial values and limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/speed/speed_sheets.h"
#include "tests/application/tuning_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// (task function, index of the step within it) of the step named `what`
// ("SHEET.BLOCK", or "INSTANCE_PATH.BLOCK"); {-1, -1} when not placed.
std::pair<int, int> placement(RateGroup g, const std::string& what) {
  // The application is not a parameter: the search runs on whatever loaded_app() returns, so the
  // caller must have built its bench first and must keep it alive. That is why tests below declare
  // a bench they hardly mention.
  const LoadedApp* app = loaded_app();
  // The rate group's enum value is the index into the task table. The search is linear and stops
  // at the first step with that name, so a second step of the same name would not be noticed.
  for (const TaskFunction& tf : app->tasks[static_cast<int>(g)])
    for (std::size_t k = 0; k < tf.steps.size(); ++k)
      if (tf.steps[k]->what == what) return {tf.number, static_cast<int>(k)};
  // This pair sorts below each real placement, so a caller that compares order has to rule it out
  // first.
  return {-1, -1};
}

// Links twice, because the pieces must resolve both with stubs for their neighbours and next to
// the real speed sheets, where names and pins could clash.
TEST(TuningSheets, LinkAloneAndWithTheSpeedSheets) {
  TuningBench b;
  EXPECT_TRUE(b.bench().report().ok());
  std::vector<SheetFn> all = speed_sheets();
  // Inside a TEST body this unqualified name is the free function, not the static member of
  // TuningBench, so the second link does not use the bench's own selection of sheets.
  for (SheetFn f : tuning_sheets()) all.push_back(f);
  AppBench both(all);
  EXPECT_TRUE(both.report().ok());
  // The flag above only says that the link failed; one failure per message shows why.
  for (const std::string& e : both.report().errors) ADD_FAILURE() << e;
}

// An expected placement. task_fn is the number within rate group g, so it means nothing without
// the group.
struct Placed {
  RateGroup g;
  const char* what;
  int task_fn;
};

// One block of every piece, in its task function.
const Placed kPlaced[] = {
    {R10, "SPD_CTRL.OPTI_STATUS.SPD_SAMP", 36},
    {R10, "SPD_CTRL.OPTI_STATUS.OPTI_READY", 36},
    {R10, "EXT_CTRL.OPTI_STATUS.OPID_STATUS", 36},
    {R10, "SPEED_SIM.CURVES_2", 36},
    {R10, "SPEED_SIM.STEAM_MAP_SW", 36},
    {R10, "CNFG_AO.AO_01.AO_SW", 36},
    {R10, "CNFG_AO.AO_04.VAL", 36},
    {R10, "CNFG_AO.AO_05.AO_SW", 37},
    {R10, "CNFG_AO.AO_06.VAL", 37},
    {R10, "CNFG_CAN1.QKT_DEVICE_1.ACT_FUNC_SEL_STRG", 37},
    {R10, "CNFG_CAN1.QKT_DEVICE_2.FUNCT_STRG", 37},
    {R40, "IFACE_IN_EXT.ANLYZ", 11},
    {R40, "IFACE_IN_RATIO.ANLYZ", 11},
    {R40, "OPTI_RATIO.ENA_OPTI", 11},
    {R40, "EXT_CTRL.ENA_OPTI", 11},
    {R40, "OPTI_RATIO.ENBL_BOTH_NOT", 11},
    {R40, "DATALOG_FAST.PRINT", 11},
    {R40, "DATALOG_SLOW.PRINT", 11},
    {R40, "IFACE_IN_SPEED.ANLYZ_RQST", 12},
    {R40, "IFACE_IN_SPEED.USE_OPID_OUTS", 12},
    {R40, "EXH_CTRL.ENA_OPTI", 12},
    {R40, "INL_CTRL.PRC_MV_LMT", 12},
    {R40, "IFACE_OUT_AUX.OPID_STATUS", 12},
    {R40, "KO5_BO.RELAY_01.RLY_INVERT", 12},
    {R40, "SPD_CTRL.OPTI_STATUS.RST_PULSE", 18},
    {R40, "AUX_CTRL.OPTI_INFO.OPTI_CAUTION", 18},
    {R40, "FORWARD.RAT_LIM", 19},
    {R40, "FORWARD_EN.AI_FLT", 19},
    {R40, "SPDC.TRACK_RATE", 20},
    {R40, "IFACE_KB7.SYNC_FLT", 20},
    {R40, "AI_EVENT.PV2.TRIP_LVL2", 20},
    {R40, "AI_EVENT.PV3.MSG", 6},
    {R80, "EXH_CTRL.OPTI_STATUS.HOLD_FLT", 52},
    {R80, "INL_CTRL.OPTI_STATUS.OPID_ALMS", 52},
    {R80, "AUX_CTRL.OPTI_INFO.OPTI_ACTIVE", 52},
    {R80, "KO3_RTD.CNFG_RTD_8.USAGE", 52},
    {R80, "KO3_RTD.RTD_8_EVENT.MSG", 54},
    {R80, "IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC", 54},
    {R80, "IFACE_VQR.VQR300.DELTA_WYE_SW", 54},
    {R160, "SPD_CTRL.OPTI_STATUS.SETTLING_TIME", 174},
    {R160, "AUX_CTRL.OPTI_INFO.SETTLING_TIME", 174},
};

// Only the task function number is compared, so steps may be added or shifted inside a function
// without touching the table. A step that is not placed yields -1, which matches no row.
TEST(TuningSheets, EveryPieceRunsInItsTaskFunction) {
  TuningBench b;
  for (const Placed& p : kPlaced) EXPECT_EQ(placement(p.g, p.what).first, p.task_fn) << p.what;
}

TEST(TuningSheets, PiecesRunAfterWhatTheyReadInTheSamePass) {
  TuningBench b;
  // Each row is a pair of steps, the earlier one first, and both belong to the same rate group.
  // Numbers from different groups would not give a running order.
  const std::pair<RateGroup, const char*> before_after[][2] = {
      // The commands, the ratio pulse and the combined enable's inverse
      // before the extraction blocks that read them.
      {{R40, "IFACE_IN_RATIO.ANLYZ"}, {R40, "OPTI_RATIO.ENBL_OPTI_CMD"}},
      {{R40, "OPTI_RATIO.TUNE_BOTH_OS"}, {R40, "EXT_CTRL.ENA_OPTI"}},
      {{R40, "OPTI_RATIO.ENBL_BOTH_NOT"}, {R40, "EXT_CTRL.RST_ENA"}},
      {{R40, "IFACE_IN_EXH.ANLYZ"}, {R40, "EXH_CTRL.ACPT_OPTI"}},
      // Within the supervision block, the order of its steps.
      {{R10, "SPD_CTRL.OPTI_STATUS.HOLD_FLT"}, {R10, "SPD_CTRL.OPTI_STATUS.OPID_FLTS"}},
      {{R40, "SPD_CTRL.OPTI_STATUS.RST"}, {R40, "SPD_CTRL.OPTI_STATUS.RST_PULSE"}},
      {{R40, "SPD_CTRL.OPTI_STATUS.RST_PULSE"}, {R40, "SPD_CTRL.OPTI_STATUS.HIGH_NOISE_LATCH"}},
      {{R10, "SPD_CTRL.OPTI_STATUS.OPTI_READY"}, {R10, "SPEED_SIM.CURVES_2"}},
      {{R80, "IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC"}, {R80, "IFACE_VQR.VQR300.SYS_A_PF_A"}},
  };
  for (const auto& ba : before_after) {
    const auto first = placement(ba[0].first, ba[0].second), second = placement(ba[1].first, ba[1].second);
    // Without these two checks a missing first step would pass, because {-1, -1} is less than any
    // real placement.
    ASSERT_NE(first.first, -1) << ba[0].second;
    ASSERT_NE(second.first, -1) << ba[1].second;
    // Pairs compare by task function number first and by index second: {11, 9} comes before {12,
    // 0}, and {11, 3} before {11, 9}. This equals running order only as long as the functions of a
    // group run in ascending number.
    EXPECT_LT(first, second) << ba[0].second << " / " << ba[1].second;
  }
}

// The declaration of pin `name`; an instance path is replaced by its category.
const PinDecl* pin_decl(std::string name) {
  const LoadedApp* app = loaded_app();
  // Cuts the name at its last dot and moves left, so the longest prefix that is an instance path
  // wins. For SPD_CTRL.OPTI_STATUS.SETTLING_TIME.IN it tries SPD_CTRL.OPTI_STATUS.SETTLING_TIME,
  // then SPD_CTRL.OPTI_STATUS, then SPD_CTRL. The test for dot > 0 keeps dot - 1 from wrapping
  // round.
  for (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
    const auto cat = app->instance_cats.find(name.substr(0, dot));
    if (cat != app->instance_cats.end()) {
      // If the category is C, the example becomes C.SETTLING_TIME.IN, so instances of one category
      // share one declaration. The loop must end here, since dot is a position in the old name.
      name = cat->second + name.substr(dot);
      break;
    }
  }
  const auto it = app->pins.find(name);
  // A name without an instance path arrives here unchanged. An unknown one gives null, which
  // callers must check before use.
  return it == app->pins.end() ? nullptr : it->second.second;
}

// One numeric tunable; {"EXH_CTRL.ENA_OPTI.D_TIME", 300, 10, 600} starts at 300 and may be set
// from 10 to 600.
struct TuneRow {
  const char* name;
  double init, min, max;
};

const TuneRow kTunables[] = {
    {"SPD_CTRL.OPTI_STATUS.SETTLING_TIME.IN", 30, 0, 600},
    {"AUX_CTRL.OPTI_INFO.PROC_MV_LMT_MULTIPLY.IN_2", 0.1, 0.01, 1},
    {"EXH_CTRL.OPTI_STATUS.DROOP_MV_LMT_MULT.IN_2", 0.1, 0.01, 1},
    {"INL_CTRL.OPTI_STATUS.OPTIDYN_ON.IN_2", 8, 7, 20},
    {"EXT_CTRL.OPTI_STATUS.OPTI_CMPLT.IN_2", 16, 7, 20},
    {"SPD_CTRL.OPTI_STATUS.HOLD_FLT.TUNE", 0, 0, 20},
    {"EXH_CTRL.ENA_OPTI.ACT_Q", 8, 1, 8},
    {"EXH_CTRL.ENA_OPTI.D_TIME", 300, 10, 600},
    {"INL_CTRL.ENA_OPTI.D_TIME", 300, 10, 600},
    {"EXT_CTRL.ENA_OPTI.D_TIME", 400, 10, 900},
    {"IFACE_OUT_AUX.OPTIDYN_ON.IN_2", 8, 7, 12},
    {"OPTI_RATIO.ENA_OPTI.ACT_Q", 8, 1, 8},
    {"OPTI_RATIO.ENA_OPTI.D_TIME", 500, 10, 1000},
    {"FORWARD.LAG2_FW.LAG_TAU", 0.5, 0.1, 10},
    {"SPDC.TRACK_RATE.IN_6", 200, 0.0099, 500},
    {"SPDC.TRACK_RATE.IN_8", 200, 0.0099, 500},
    {"HP_DRIVER.P_COMP_MULT.R_SP_1", 0.001, 0.001, 1},
    {"HP_LIMTER.RAMP_LAG.LAG_TAU", 0, 0, 10},
    {"SPEED_SIM.CURVES_2.X_7", 95, 0, 100},
    {"SPEED_SIM.CURVES_2.Y_2", 0, 0, 5000},
};

// Booleans with their defaults.
const std::pair<const char*, double> kBoolTunables[] = {
    {"SPD_CTRL.OPTI_STATUS.OPTI_STAT_RDY.RST", 0}, {"AUX_CTRL.OPTI_INFO.DROOP_N_RDY.IN_1", 0},
    {"EXH_CTRL.ENA_OPTI.RST_3", 1},                {"INL_CTRL.ENA_OPTI.RST_3", 1},
    {"EXT_CTRL.ENA_OPTI.RST_3", 0},                {"EXH_CTRL.LEARN.IN_1", 0},
    {"OPTI_RATIO.ENA_OPTI.RST_1", 0},              {"OPTI_RATIO.ENBL_OPTI_CMD.IN_2", 0},
    {"DATALOG_SLOW.AUTO_STOP.IN_3", 1},            {"DATALOG_SLOW.EVENT_STP.IN_3", 0},
    {"DATALOG_SLOW.EVENT_STRT.IN_3", 0},           {"DATALOG_SLOW.USE_FILE.IN_2", 1},
    {"DATALOG_SLOW.PRINT.IN_3", 0},                {"DATALOG_FAST.PRINT.IN_3", 0},
    {"SPDC.TRACK_RATE.SEL_7", 0},                  {"IFACE_KB7.GBRKR_FLT.IN", 0},
    {"IFACE_VQR.VQR300.DELTA_WYE_SW.CTRL", 0},
};

// Checks each tunable twice: its declaration, found through the category, and the live value under
// its full instance name. No pass is run, so the live value is still the initial one.
TEST(TuningSheets, TunablesHaveTheirInitialValuesAndLimits) {
  TuningBench b;
  for (const TuneRow& t : kTunables) {
    const PinDecl* pin = pin_decl(t.name);
    ASSERT_NE(pin, nullptr) << t.name;
    EXPECT_TRUE(pin->tunable) << t.name;
    EXPECT_TRUE(pin->saved) << t.name;
    EXPECT_DOUBLE_EQ(pin->init, t.init) << t.name;
    // The limits sit behind extra, which has to be present before min and max are read.
    ASSERT_TRUE(pin->extra) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->min, t.min) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->max, t.max) << t.name;
    // The live value is compared in single precision, since numbers such as 0.1 or 0.0099 differ
    // slightly between float and double; the declaration above keeps them as double.
    EXPECT_FLOAT_EQ(b.get(t.name), static_cast<float>(t.init)) << t.name;
  }
  for (const auto& [name, init] : kBoolTunables) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    EXPECT_TRUE(pin->tunable && pin->saved) << name;
    EXPECT_EQ(b.get(name), init) << name;
  }
}

// Five instances with twelve outputs each give 60 lookups. The bench is not used by name, but the
// cells belong to the application it loads.
TEST(TuningSheets, SupervisionOutputsAreNamedOnEveryInstance) {
  TuningBench b;
  const char* outputs[] = {"FAULT_FLAG",        "OPTIDYN_USED", "FAULTS_STRING",     "ALMS_STRING",
                           "STATUS_STRING",     "OPTI_CMPLT_EQ", "OPTI_ACTIVE_AND",  "OPTI_TEST_CAUTION",
                           "SP_SETTLING",       "SIGNAL_NOISE_HIGH", "PROC_NOISE",   "DROOP_NOISE"};
  for (const char* inst : {"SPD_CTRL.OPTI_STATUS", "EXT_CTRL.OPTI_STATUS", "EXH_CTRL.OPTI_STATUS",
                           "INL_CTRL.OPTI_STATUS", "AUX_CTRL.OPTI_INFO"})
    for (const char* out : outputs) {
      // Only the return value counts; the cell reference itself is not read.
      CellRef c;
      EXPECT_TRUE(find_cell(std::string(inst) + "." + out, c)) << inst << "." << out;
    }
  CellRef c;
  EXPECT_TRUE(find_cell("AUX_CTRL.OPTI_INFO.DROOP_ACTIVE", c));
  // DROOP_ACTIVE belongs to the auxiliary instance and must stay absent from the speed one. This
  // also shows that find_cell does refuse a name, without which the checks above would prove
  // little.
  EXPECT_FALSE(find_cell("SPD_CTRL.OPTI_STATUS.DROOP_ACTIVE", c));
}

}  // namespace
