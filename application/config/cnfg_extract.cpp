// Sheet CNFG_EXTRACT: configuration of the extraction/admission controller:
// setpoint range, use, input-fault shutdown, action, breaker options, remote
// setpoint, automatic enable and setpoint tracking through the lists; droop,
// rates and deadband as plain tunables. Admission and admission/extraction
// turbines always use the automatic enable; extraction-only turbines when it
// is configured.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[3] = {
    {"QT_MIN_SP", 0, -kAny, kAny, 3}, {"QT_MAX_SP", 100, -kAny, kAny, 3}, {"QT_SP_INI", 0, -kAny, kAny, 3}};

const Entry kListB[9] = {
    {"QT_USE_EXT", 0, 0, 0, 3},          {"QT_AI_FLT_SD", 0, 0, 0, 3},        {"QT_INV", 0, 0, 0, 3},
    {"QT_EXT_CTRL_EN", 1, 0, 0, 3},      {"QT_TIE_OPEN_EXT_DIS", 1, 0, 0, 3}, {"QT_GEN_OPEN_EXT_DIS", 1, 0, 0, 3},
    {"QT_USE_RMT_SP", 0, 0, 0, 3},       {"QT_USE_AUTO_ENA", 1, 0, 0, 3},     {"QT_USE_SP_TRACK", 0, 0, 0, 3},
};

// The input selection has no service name and no write level.
const Entry kListI[1] = {{"IN_1", 1, 1, 4, 0}};

TC_SHEET(CNFG_EXTRACT, "config") {
  // _R160_TASK_25, at its start: the boolean list and the use flag, which the
  // function checks read later in the pass.
  PassSeq q{RateGroup::R160, 25, 140};
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  s.add<BName>("USE_EXT", q, {"CONFIG_B.LIST_1"});

  // _R160_TASK_38, remote setpoint in use (after the HP2 flag of CNFG_DRIVER).
  q = {RateGroup::R160, 38, 310};
  s.add<BName>("USE_RMT_SP", q, {"CONFIG_B.LIST_7"});
  s.add<BSw>("RMT_SP_USED", q, {"USE_EXT.B_NAME", "USE_RMT_SP.B_NAME", 0});

  // _R160_TASK_67: the real and integer lists and their first named values.
  q = {RateGroup::R160, 67, 300};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);
  s.add<AName>("MIN_SP", q, {"CONFIG_A.LIST_1"});
  s.add<AName>("MAX_SP", q, {"CONFIG_A.LIST_2"});
  cfg::tuned<AName>(s, "DROOP", q, {"QT_DROOP", 0, 0, 100, 2});
  s.add<BName>("AI_FLT_SD", q, {"CONFIG_B.LIST_2"});
  s.add<BName>("AUTO_ENBL", q, {"CONFIG_B.LIST_8"});
  s.add<And<2>>("AUTO_ENBLX", q, {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", "AUTO_ENBL.B_NAME"});

  // _R160_TASK_68: the other named values.
  q = {RateGroup::R160, 68, 500};
  s.add<AName>("SP_INI", q, {"CONFIG_A.LIST_3"});
  s.add<BName>("INV", q, {"CONFIG_B.LIST_3"});
  s.add<BName>("TIE_OPEN_EXT_DIS", q, {"CONFIG_B.LIST_5"});
  s.add<BName>("GEN_OPEN_EXT_DIS", q, {"CONFIG_B.LIST_6"});
  s.add<BName>("USE_SP_TRACK", q, {"CONFIG_B.LIST_9"});
  s.add<BName>("EXT_CTRL_EN", q, {1});
  cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "EXT_DB", q, {"QT_EXT_DB", 0, 0, 50, 2});

  // _R160_TASK_69, after the turbine-type flags: the automatic enable.
  q = {RateGroup::R160, 69, 900};
  s.add<Not>("N_AUTO_X", q, {"AUTO_ENBL.B_NAME"});
  s.add<And<2>>("NO_AUTO_ENBL", q, {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", "N_AUTO_X.NOT"});
  s.add<Or<2>>("USE_AUTO_ENBL", q, {"IFACE_OUT_RATIO.ADM_EA_TURB.OR", "AUTO_ENBLX.AND"});
}

}  // namespace
