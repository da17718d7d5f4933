// The tuning task pieces link, alone and with the speed sheets; each piece
// runs in its task function in the order the pieces depend on; tunables carry
// their initial values and limits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "executive/registry.h"
#include "tests/application/ratio/ratio.h"

namespace {

// These serve both as an index into the per-group task lists and as the group column of the
// ordering pairs further down, so a step is looked up only in the group it is named with.
constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// (task function, index of the step within it) of the step named `what`
// ("SHEET.BLOCK", or "INSTANCE_PATH.BLOCK"); {-1, -1} when not placed.
std::pair<int, int> placement(RateGroup g, const std::string& what) {
  // The pointer is used without a check, so an application has to be loaded before the call; the
  // test that uses this helper builds a TuningBench first.
  const LoadedApp* app = loaded_app();
  // The search covers one rate group only and returns the first match, comparing the full step
  // name exactly. A step that runs in another group counts as not placed.
  for (const TaskFunction& tf : app->tasks[static_cast<int>(g)])
    for (std::size_t k = 0; k < tf.steps.size(); ++k)
      if (tf.steps[k]->what == what) return {tf.number, static_cast<int>(k)};
  // This value sorts below every real position, so a caller must test for it before comparing two
  // placements.
  return {-1, -1};
}

TEST(TuningSheets, LinkAloneAndWithTheSpeedSheets) {
  // The tuning sheets get their own bench first: a link that only works because the speed sheets
  // supply something would fail here and still pass in the larger set below.
  TuningBench b;
  EXPECT_TRUE(b.bench().report().ok());
  AppBench both(all_sheets());
  EXPECT_TRUE(both.report().ok());
  // ok() gives only a verdict; adding each error as its own failure puts the link's messages into
  // the test output.
  for (const std::string& e : both.report().errors) ADD_FAILURE() << e;
}

// The steps of a supervision instance's domains, in their order.
const char* const kFast[] = {
    "SPD_SAMP", "DROOP_MV_LMT", "DROOP_MV_LMT_MULT", "HOLD_HI_DROOP", "HOLD_LO_DROOP", "DROOP_NOISE_MAX",
    "HI_DROOP_MV", "DROOP_N_RDY", "OPID_FLTS_IN_1", "FLT_FLAG", "RESET_FLT", "FLT_SAMPL", "HOLD_HI_SPD",
    "HOLD_LO_SPD", "NOISE_MAX", "PROC_MV_LMT", "PROC_MV_LMT_MULTIPLY", "HI_SPD_MV", "OPTI_FLT", "SET_FLTVAL",
    "HOLD_FLT", "HOLD_RST_HI_DROOP", "HOLD_RST_HI_SPD", "HOLD_RST_LO_DROOP", "HOLD_RST_LO_SPD",
    "OPID_STATUS_IN_1", "OPTI_11_FLT", "NOT_FLT", "OPID_ALMS", "OPID_FLTS", "OPID_STATUS", "OPTIDYN_ON",
    "OPTIDYN_IN_USE", "OPTI_CMPLT", "OPTI_ON", "OPTI_ACTIVE", "OPTI_READY",
};
// Order counts here as in the other domains: RST comes before RST_PULSE, and RST_PULSE before
// HIGH_NOISE_LATCH, so a reset formed in a pass can reach the latch in that same pass. All five
// supervision instances run this list in _R40_TASK_18.
const char* const k40[] = {
    "NOT", "SP_STEADY", "ACCUM", "OPTI_STAT_RDY", "SP_NOT_STEADY", "SP_NOT_STEADY_OR", "SP_NOT_STEADY_OR_AND",
    "SETTLING", "HIGH_NOISE", "HIGH_NOISE_AND", "NOT_HIGH", "SP_STEADY_OS", "RST_OS", "RST", "OPTI_RDY_OS",
    "RST_PULSE", "NO_LONGER_HIGH", "RST_NOISE", "HIGH_NOISE_LATCH", "NOISE_HIGH", "CAUTION", "OPTI_CAUTION",
};
// A single step is still kept as an array so that it can be given as a domain; for
// SPD_CTRL.OPTI_STATUS it expands to the one name SPD_CTRL.OPTI_STATUS.SETTLING_TIME.
const char* const k160[] = {"SETTLING_TIME"};
// The whole 40 ms body of the third selected process value's alarm block.
const char* const kPv3[] = {
    "PV_VAL",      "HYSTER",   "TSPEED",      "DIS_AT_ZERO", "SPEED_ENA", "I_TO_AN",    "SPDENA",   "PV_SIGFLT",
    "NOT",         "ALM_DLY",  "ALMRESET",    "INVERT_LVL1", "ALM_SP1",   "ALM_SP1_MAX", "ALM1_ACTION",
    "ALM_LVL1",    "USE_SP1",  "OVRD1",       "LVL1_ALM",    "ALARM_LVL1", "TRIP_SP2",  "INVERT_LVL2", "ALM_SP2",
    "ALM_SP2_MAX", "ALM2_ACTION", "ALM_LVL2", "USE_SP2",     "OVRD2",     "LVL2_ALM",   "B_SW_REV", "ALARM_LVL2",
    "MSG",         "TRIP_LVL2",
};

// Each tuning task function's steps in the order they run: a block
// "SHEET.BLOCK", or a whole domain of a supervision instance.
struct Step {
  // With no domain this is the complete step name; with one it is the instance path put before
  // each inner name.
  const char* what;
  // The span only refers to the list and does not copy it, so the list must outlive the table, as
  // the namespace-level arrays do. A name added to such an array is then expected of every
  // instance that uses it.
  std::span<const char* const> domain = {};
};
// One task function with its complete expected content; a step left out of the list fails the
// comparison just as a wrong order does.
struct TaskOrder {
  // Must equal the first column of the link's listing character for character, since it is used as
  // the lookup key.
  const char* task;
  std::vector<Step> steps;
};
// The rate differs by instance: the kFast domain runs in the 10 ms group for SPD_CTRL and EXT_CTRL
// but in the 80 ms group for EXH_CTRL and AUX_CTRL. Moving a step to another function means moving
// its entry here too, because a step named in this table may not turn up in a function outside it.
const TaskOrder kOrder[] = {
    {"_R10_TASK_36",
     {
      {"SPD_CTRL.OPTI_STATUS", kFast}, {"EXT_CTRL.OPTI_STATUS", kFast}, {"SPEED_SIM.MULT_PT6"},
      {"SPEED_SIM.MULT_PT75"}, {"SPEED_SIM.CURVES_2"}, {"SPEED_SIM.STEAM_MAP_SW"}, {"CNFG_AO.AO_01.AO_SW"},
      {"CNFG_AO.AO_01.VAL"}, {"CNFG_AO.AO_02.AO_SW"}, {"CNFG_AO.AO_02.VAL"}, {"CNFG_AO.AO_03.AO_SW"},
      {"CNFG_AO.AO_03.VAL"}, {"CNFG_AO.AO_04.AO_SW"}, {"CNFG_AO.AO_04.VAL"}}},
    {"_R10_TASK_37",
     {
      {"CNFG_AO.AO_05.AO_SW"}, {"CNFG_AO.AO_05.VAL"}, {"CNFG_AO.AO_06.AO_SW"}, {"CNFG_AO.AO_06.VAL"},
      {"CNFG_CAN1.QKT_DEVICE_1.ACT_FUNC_SEL_STRG"}, {"CNFG_CAN1.QKT_DEVICE_1.ACT_TAG"},
      {"CNFG_CAN1.QKT_DEVICE_1.FORCE_SP"}, {"CNFG_CAN1.QKT_DEVICE_1.FUNCT_INT"},
      {"CNFG_CAN1.QKT_DEVICE_1.FUNCT_STRG"}, {"CNFG_CAN1.QKT_DEVICE_2.ACT_FUNC_SEL_STRG"},
      {"CNFG_CAN1.QKT_DEVICE_2.ACT_TAG"}, {"CNFG_CAN1.QKT_DEVICE_2.FORCE_SP"},
      {"CNFG_CAN1.QKT_DEVICE_2.FUNCT_INT"}, {"CNFG_CAN1.QKT_DEVICE_2.FUNCT_STRG"}}},
    {"_R40_TASK_11",
     {
      {"IFACE_IN_EXH.ANLYZ"}, {"IFACE_IN_INL.ANLYZ"}, {"IFACE_IN_EXT.ANLYZ"}, {"IFACE_IN_AUX.ANLYZ"},
      {"IFACE_IN_RATIO.ANLYZ"}, {"OPTI_RATIO.ENBL_OPTI_CMD"}, {"OPTI_RATIO.MAN_TO_RST"},
      {"OPTI_RATIO.S_DSBLD"}, {"OPTI_RATIO.RST_OPTI_RATIO_S"}, {"OPTI_RATIO.P_DSBLD"},
      {"OPTI_RATIO.RST_OPTI_RATIO_P"}, {"OPTI_RATIO.ENA_OPTI"}, {"OPTI_RATIO.TUNE_BOTH"},
      {"OPTI_RATIO.TUNE_BOTH_OS"}, {"EXT_CTRL.EXT_SAMP"}, {"EXT_CTRL.DRP_MV_LMT"}, {"EXT_CTRL.ENA_OPTI"},
      {"EXT_CTRL.ENA_OPTI_DELAY"}, {"EXT_CTRL.EXT_MV_LMT"}, {"EXT_CTRL.RST_ENA"}, {"EXT_CTRL.RST_OPTIRATIO"},
      {"OPTI_RATIO.ENBL_BOTH_NOT"}}},
    {"_R40_TASK_12",
     {
      {"IFACE_IN_SPEED.ANLYZ_RQST"}, {"IFACE_IN_SPEED.USE_OPID_OUTS"}, {"EXH_CTRL.ACPT_OPTI"},
      {"EXH_CTRL.LEARN"}, {"EXH_CTRL.NOT_INCTRL"}, {"EXH_CTRL.ENA_OPTI"}, {"EXH_CTRL.PRC_SAMP"},
      {"EXH_CTRL.DRP_MV_LMT"}, {"EXH_CTRL.ENA_OPTI_DELAY"}, {"EXH_CTRL.OPTI_OFF"}, {"EXH_CTRL.PRC_MV_LMT"},
      {"INL_CTRL.ACPT_OPTI"}, {"INL_CTRL.LEARN"}, {"INL_CTRL.NOT_INCTRL"}, {"INL_CTRL.ENA_OPTI"},
      {"INL_CTRL.PRC_SAMP"}, {"INL_CTRL.DRP_MV_LMT"}, {"INL_CTRL.ENA_OPTI_DELAY"}, {"INL_CTRL.OPTI_OFF"},
      {"INL_CTRL.PRC_MV_LMT"}, {"IFACE_OUT_AUX.FLT_FLAG"}, {"IFACE_OUT_AUX.OPID_ALMS"},
      {"IFACE_OUT_AUX.OPID_FLTS"}, {"IFACE_OUT_AUX.OPID_STATUS"}, {"IFACE_OUT_AUX.OPTIDYN_ON"},
      {"KO5_BO.RELAY_01.RLY_SEL_STAT"}, {"KO5_BO.RELAY_01.RLY_SEL_LSW"}, {"KO5_BO.RELAY_01.LSW_CALC"},
      {"KO5_BO.RELAY_01.LSW_CALC_NOT_USED"}, {"KO5_BO.RELAY_01.RLY_OPTIONS"}, {"KO5_BO.RELAY_01.RLY_INVERT"}}},
    {"_R40_TASK_18",
     {
      {"SPD_CTRL.OPTI_STATUS", k40}, {"EXT_CTRL.OPTI_STATUS", k40}, {"EXH_CTRL.OPTI_STATUS", k40},
      {"INL_CTRL.OPTI_STATUS", k40}, {"AUX_CTRL.OPTI_INFO", k40}}},
    {"_R40_TASK_19",
     {
      {"FORWARD.AI_FW"}, {"FORWARD.ENBLE_EMRG:LAGS"}, {"FORWARD.SUB_MN"}, {"FORWARD.ENBLE_EMRG:ACTION"},
      {"FORWARD.SW_ON"}, {"FORWARD.RAT_LIM"}, {"FORWARD.ADD_DMD"}, {"FORWARD.FWRD_CF:DB_RPM"},
      {"FORWARD.HOLD_EMEG"}, {"FORWARD.SW_DPC_FW"}, {"FORWARD_EN.AI_FLT"}}},
    {"_R40_TASK_20",
     {
      {"SPDC.TRACK_RATE"}, {"SPDC.RMT_MAX_RATE_SEL"}, {"SPDC.RMT_N_MTCH_RATE_SEL"}, {"SPDC.SPD_REF"},
      {"IFACE_OUT_SPEED.RMT_MAX_RATE_SEL"}, {"IFACE_OUT_SPEED.RMT_N_MTCH_RATE_SEL"},
      {"IFACE_OUT_SPEED.SPD_REF"}, {"OSPD.SPEED_HOLD"}, {"IFACE_OUT_SPEED.SPEED_HOLD"}, {"OSPD.HOLD_RST"},
      {"HP_DRIVER.P_COMP_MULT"}, {"HP_LIMTER.RAMP_LAG"}, {"IFACE_OUT_VLV.V1LMTR_VAL"}, {"LP_LIMTER.RAMP_LAG"},
      {"IFACE_OUT_VLV.LP_LMT_LAGGED"}, {"ENTR_LOAD_SP.ENTR_MTCHD"}, {"ENTR_SETPT.ENTR_MTCHD"},
      {"IFACE_OUT_LOAD.LD_SHR_BIAS"}, {"IFACE_OUT_LOAD.MAX_LS"}, {"IFACE_OUT_LOAD.MIN_LS"},
      {"IFACE_OUT_SPEED.REF_LOW_LMT"}, {"IFACE_KB7.GBRKR_FLT"}, {"IFACE_KB7.SYNC_FLT"},
      {"AI_EVENT.EXH_PRESS.MSG"}, {"AI_EVENT.EXH_PRESS.TRIP_LVL2"}, {"AI_EVENT.INLET_PRESS.MSG"},
      {"AI_EVENT.INLET_PRESS.TRIP_LVL2"}, {"AI_EVENT.PV1.MSG"}, {"AI_EVENT.PV1.TRIP_LVL2"},
      {"AI_EVENT.PV2.MSG"}, {"AI_EVENT.PV2.TRIP_LVL2"}}},
    {"_R80_TASK_52",
     {
      {"EXH_CTRL.OPTI_STATUS", kFast}, {"AUX_CTRL.OPTI_INFO", kFast},
      {"KO3_RTD.CNFG_RTD_8.TAG"}, {"KO3_RTD.CNFG_RTD_8.USAGE"}}},
    {"_R80_TASK_54",
     {
      {"KO3_RTD.RTD_1_EVENT.MSG"}, {"KO3_RTD.RTD_2_EVENT.MSG"}, {"KO3_RTD.RTD_3_EVENT.MSG"},
      {"KO3_RTD.RTD_4_EVENT.MSG"}, {"KO3_RTD.RTD_5_EVENT.MSG"}, {"KO3_RTD.RTD_6_EVENT.MSG"},
      {"KO3_RTD.RTD_7_EVENT.MSG"}, {"KO3_RTD.RTD_8_EVENT.MSG"}, {"IFACE_VQR.VQR300.VQR300_TPDO3_DATA._C_FUNC"},
      {"IFACE_VQR.VQR300.SYS_A_PF_A"}, {"IFACE_VQR.VQR300.PF_NEG"}, {"IFACE_VQR.VQR300.GT_EQ_PF"},
      {"IFACE_VQR.VQR300.NEG_PF"}, {"IFACE_VQR.VQR300.PWR_FACTOR"}, {"IFACE_VQR.VQR300.MPLY_PF"},
      {"IFACE_VQR.VQR300.ABS_PF"}, {"IFACE_VQR.VQR300.CURRENT_L1_A"}, {"IFACE_VQR.VQR300.CURRENT_L2_A"},
      {"IFACE_VQR.VQR300.CURRENT_L3_A"}, {"IFACE_VQR.VQR300.DELTA_WYE_SW"},
      {"IFACE_VQR.VQR300.FREQ_A"}, {"IFACE_VQR.VQR300.HZ"}, {"IFACE_VQR.VQR300.AVG_VLT_A"},
      {"IFACE_VQR.VQR300.VOLT_MULT"}, {"IFACE_VQR.VQR300.REAL_PWR_A"}, {"IFACE_VQR.VQR300.MPLY_KW"},
      {"IFACE_VQR.VQR300.REACT_PWR_A"}, {"IFACE_VQR.VQR300.MPLY_KVAR"}, {"IFACE_VQR.VQR300.VOLT_L1L2_A"},
      {"IFACE_VQR.VQR300.VOLT_L1L2_MULT"}, {"IFACE_VQR.VQR300.VOLT_L2L3_A"}, {"IFACE_VQR.VQR300.VOLT_L2L3_MULT"},
      {"IFACE_VQR.VQR300.VOLT_L3L1_A"}, {"IFACE_VQR.VQR300.VOLT_L3L1_MULT"}, {"IFACE_VQR.VQR300.VOLT_L1N_A"},
      {"IFACE_VQR.VQR300.VOLT_L1N_MULT"}, {"IFACE_VQR.VQR300.VOLT_L2N_A"}, {"IFACE_VQR.VQR300.VOLT_L2N_MULT"},
      {"IFACE_VQR.VQR300.VOLT_L3N_A"}, {"IFACE_VQR.VQR300.VOLT_L3N_MULT"}, {"IFACE_VQR.VQR300.MULT_CURRENT_L1"},
      {"IFACE_VQR.VQR300.MULT_CURRENT_L2"}, {"IFACE_VQR.VQR300.MULT_CURRENT_L3"},
      {"IFACE_VQR.VQR300.PDO3_MUX8_BYTE12"}, {"IFACE_VQR.VQR300.PDO3_MUX9_BYTE12"},
      {"IFACE_VQR.VQR300.PDO3_MUX10_BYTE12"}, {"IFACE_VQR.VQR300.PDO3_MUX11_BYTE12"},
      {"IFACE_VQR.VQR300.PDO3_MUX12_BYTE12"}}},
    {"_R160_TASK_174",
     {
      {"SPD_CTRL.OPTI_STATUS", k160}, {"EXT_CTRL.OPTI_STATUS", k160}, {"EXH_CTRL.OPTI_STATUS", k160},
      {"INL_CTRL.OPTI_STATUS", k160}, {"AUX_CTRL.OPTI_INFO", k160}}},
};

// The link's pass-order listing of every tuning task function, step by step.
TEST(TuningSheets, TaskFunctionsRunTheirStepsInOrder) {
  // The bench is not used by name below; it is built so that there is a linked set of sheets for
  // the listing to describe.
  TuningBench b;
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  // Each line holds tab-separated columns, of which the first three are read: task function,
  // index, step name. Splitting on tabs keeps names such as FORWARD.ENBLE_EMRG:LAGS whole.
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    // The index is read only to get past its column; the expected order is compared with the order
    // of the lines themselves.
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    listed[task].push_back(what);
  }
  // Both sets have to be complete before the last loop, which asks of every remaining task
  // function whether it holds a step from any entry of the table.
  std::set<std::string> expected_tasks, tuning_steps;
  for (const TaskOrder& t : kOrder) {
    expected_tasks.insert(t.task);
    std::vector<std::string> want;
    for (const Step& st : t.steps) {
      if (st.domain.empty()) want.push_back(st.what);
      // An entry without a domain adds nothing here, so each entry yields either its own name or
      // its expanded inner names, never both.
      for (const char* inner : st.domain) want.push_back(std::string(st.what) + "." + inner);
    }
    tuning_steps.insert(want.begin(), want.end());
    // A task function missing from the listing gets an empty vector through operator[], so it
    // shows up as a failed comparison rather than a crash. Vector equality covers order, gaps,
    // extras and repeats alike.
    EXPECT_EQ(listed[t.task], want) << t.task;
  }
  // The other pieces of these sheets run elsewhere; no tuning piece does.
  for (const auto& [task, steps] : listed) {
    // These functions were already compared in full above; their steps are in tuning_steps and
    // would all be reported.
    if (expected_tasks.count(task)) continue;
    // Finds a step that is placed a second time in some other function, which the comparison of
    // the listed functions alone would not notice.
    for (const std::string& step : steps) EXPECT_FALSE(tuning_steps.count(step)) << step << " runs in " << task;
  }
}

// Every same-pass read of these sheets follows its writer, or is marked as a
// read of the previous pass.
TEST(TuningSheets, NoReadBeforeItsWriter) {
  TuningBench b;
  // find() gives 0 only when the warning begins with this text; a warning of any other kind, or
  // with the text further in, fails. A link without warnings passes with no comparison made.
  for (const std::string& w : b.bench().report().warnings)
    EXPECT_EQ(w.find("pass order: _R"), 0u) << w;
}

TEST(TuningSheets, PiecesRunAfterWhatTheyReadInTheSamePass) {
  TuningBench b;
  // Each row reads "first, then second". Both halves carry their rate group because placement()
  // searches a single group, and the rows pair steps of the same group, where positions can be
  // compared.
  const std::pair<RateGroup, const char*> before_after[][2] = {
      // The commands and the ratio pulse before the extraction blocks that
      // read them; the combined enable's inverse after them.
      {{R40, "IFACE_IN_RATIO.ANLYZ"}, {R40, "OPTI_RATIO.ENBL_OPTI_CMD"}},
      {{R40, "OPTI_RATIO.TUNE_BOTH_OS"}, {R40, "EXT_CTRL.ENA_OPTI"}},
      {{R40, "EXT_CTRL.RST_OPTIRATIO"}, {R40, "OPTI_RATIO.ENBL_BOTH_NOT"}},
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
    // Needed before the comparison: a missing first step would give {-1, -1}, which is less than
    // any real position, and the row would pass without proving anything.
    ASSERT_NE(first.first, -1) << ba[0].second;
    ASSERT_NE(second.first, -1) << ba[1].second;
    // Pairs compare by function number first and by index only when the numbers are equal, so {11,
    // 5} comes before {12, 2} although its index is higher.
    EXPECT_LT(first, second) << ba[0].second << " / " << ba[1].second;
  }
}

// The declaration of pin `name`; an instance path is replaced by its category.
const PinDecl* pin_decl(std::string name) {
  const LoadedApp* app = loaded_app();
  // Tries the longest prefix first and shortens it by one component each time: for
  // IFACE_VQR.VQR300.DELTA_WYE_SW.CTRL it looks up IFACE_VQR.VQR300.DELTA_WYE_SW, then
  // IFACE_VQR.VQR300, then IFACE_VQR. The dot > 0 condition keeps dot - 1 from wrapping to npos,
  // which would restart the search at the end of the name and never finish.
  for (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
    const auto cat = app->instance_cats.find(name.substr(0, dot));
    if (cat != app->instance_cats.end()) {
      // substr(dot) still starts with the dot, so the category and the rest join without a
      // separator being added.
      name = cat->second + name.substr(dot);
      // The loop has to stop here, since dot is a position in the old name and no longer fits the
      // new one.
      break;
    }
  }
  // A name without any instance prefix arrives here unchanged. Null means that no such pin is
  // declared, and callers have to check for it.
  const auto it = app->pins.find(name);
  return it == app->pins.end() ? nullptr : it->second.second;
}

// The name is written with the instance path, while initial value and limits are compared with the
// declaration found through the instance's category.
struct TuneRow {
  const char* name;
  double init, min, max;
};

// Blocks with the same name on different sheets have limits of their own: ENA_OPTI.D_TIME starts
// at 300 within 10 to 600 on EXH_CTRL and INL_CTRL, at 400 within 10 to 900 on EXT_CTRL, and at
// 500 within 10 to 1000 on OPTI_RATIO.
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
    {"OPTI_RATIO.ENA_OPTI.RST_1", 0},              {"OPTI_RATIO.ENBL_OPTI_CMD.IN_2", 0},
    {"IFACE_KB7.GBRKR_FLT.IN", 0},
    {"IFACE_VQR.VQR300.DELTA_WYE_SW.CTRL", 0},
};

// Fixed wiring of the process controllers' tuners: saved, not tunable.
const std::pair<const char*, double> kConstants[] = {
    {"EXH_CTRL.ENA_OPTI.RST_3", 1}, {"INL_CTRL.ENA_OPTI.RST_3", 1}, {"EXT_CTRL.ENA_OPTI.RST_3", 0},
    {"EXH_CTRL.LEARN.IN_1", 0},     {"INL_CTRL.LEARN.IN_1", 0},
};

TEST(TuningSheets, TunablesHaveTheirInitialValuesAndLimits) {
  TuningBench b;
  for (const TuneRow& t : kTunables) {
    const PinDecl* pin = pin_decl(t.name);
    // An ASSERT, because the lines after it dereference the pointer; a misspelt name ends the test
    // here with that name in the message.
    ASSERT_NE(pin, nullptr) << t.name;
    EXPECT_TRUE(pin->tunable) << t.name;
    EXPECT_TRUE(pin->saved) << t.name;
    EXPECT_DOUBLE_EQ(pin->init, t.init) << t.name;
    // The limits are held in this separate part of the declaration, so it has to be present before
    // min and max are read.
    ASSERT_TRUE(pin->extra) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->min, t.min) << t.name;
    EXPECT_DOUBLE_EQ(pin->extra->max, t.max) << t.name;
    // Reads the value of the instance itself, not the declaration. The test runs no pass
    // beforehand, and the expected value is narrowed to float because 0.1 as a double is not equal
    // to 0.1 as a float.
    EXPECT_FLOAT_EQ(b.get(t.name), static_cast<float>(t.init)) << t.name;
  }
  for (const auto& [name, init] : kConstants) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    // Saved and tunable are separate marks; a constant has to carry the first without the second,
    // whereas the booleans below need both.
    EXPECT_TRUE(pin->saved && !pin->tunable) << name;
    // An exact comparison is enough, as the values in this table are 0 and 1, which a float holds
    // without rounding.
    EXPECT_EQ(b.get(name), init) << name;
  }
  for (const auto& [name, init] : kBoolTunables) {
    const PinDecl* pin = pin_decl(name);
    ASSERT_NE(pin, nullptr) << name;
    EXPECT_TRUE(pin->tunable && pin->saved) << name;
    EXPECT_EQ(b.get(name), init) << name;
  }
}

TEST(TuningSheets, SupervisionOutputsAreNamedOnEveryInstance) {
  TuningBench b;
  const char* outputs[] = {"FAULT_FLAG",        "OPTIDYN_USED", "FAULTS_STRING",     "ALMS_STRING",
                           "STATUS_STRING",     "OPTI_CMPLT_EQ", "OPTI_ACTIVE_AND",  "OPTI_TEST_CAUTION",
                           "SP_SETTLING",       "SIGNAL_NOISE_HIGH", "PROC_NOISE",   "DROOP_NOISE"};
  for (const char* inst : {"SPD_CTRL.OPTI_STATUS", "EXT_CTRL.OPTI_STATUS", "EXH_CTRL.OPTI_STATUS",
                           "INL_CTRL.OPTI_STATUS", "AUX_CTRL.OPTI_INFO"})
    for (const char* out : outputs) {
      // Only whether the name resolves is tested, for 5 instances times 12 outputs; the cell that
      // is found is not read.
      CellRef c;
      EXPECT_TRUE(find_cell(std::string(inst) + "." + out, c)) << inst << "." << out;
    }
  CellRef c;
  // DROOP_ACTIVE is kept out of the common list because the instances differ: it must resolve on
  // AUX_CTRL and must not on SPD_CTRL. The other three instances are not asked about it.
  EXPECT_TRUE(find_cell("AUX_CTRL.OPTI_INFO.DROOP_ACTIVE", c));
  EXPECT_FALSE(find_cell("SPD_CTRL.OPTI_STATUS.DROOP_ACTIVE", c));
}

}  // namespace
