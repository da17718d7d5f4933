// Sheet CNFG_EXHAUST: configuration of the exhaust-pressure controller:
// setpoint range, use, input-fault shutdown, action, breaker options and
// remote setpoint through the lists; droop, rates and deadband as plain
// tunables. The controller is enabled only on turbine types that use the
// steam map.
#include "application/config/config_lists.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[3] = {
    {"QT_MIN_SP", 0, -kAny, kAny, 3}, {"QT_MAX_SP", 100, -kAny, kAny, 3}, {"QT_SP_INI", 0, -kAny, kAny, 3}};

const Entry kListB[7] = {
    {"QT_USE_EXH", 0, 0, 0, 3},          {"QT_AI_FLT_SD", 0, 0, 0, 3},        {"QT_INV", 0, 0, 0, 3},
    {"QT_EXH_CTRL_EN", 0, 0, 0, 3},      {"QT_TIE_OPEN_EXH_DIS", 1, 0, 0, 3}, {"QT_GEN_OPEN_EXH_DIS", 1, 0, 0, 3},
    {"QT_USE_RMT_SP", 0, 0, 0, 3},
};

const Entry kListI[1] = {{"IN_1", 1, 1, 4, 0}};

void declare_CNFG_EXHAUST(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_EXHAUST");

  // _R160_TASK_25, at its start: the boolean list and the use flag.
  PassSeq q{RateGroup::R160, 25, 160};
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  s.add<BName>("USE_EXH", q, {"CONFIG_B.LIST_1"});

  // _R160_TASK_38, remote setpoint in use (after the extraction/admission demand).
  q = {RateGroup::R160, 38, 610};
  s.add<BName>("USE_RMT_SP", q, {"CONFIG_B.LIST_7"});
  s.add<BSw>("RMT_SP_USED", q, {"USE_EXH.B_NAME", "USE_RMT_SP.B_NAME", 0});

  // _R160_TASK_66, after the driver settings: the real and integer lists and
  // the named values.
  q = {RateGroup::R160, 66, 300};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);
  s.add<AName>("MIN_SP", q, {"CONFIG_A.LIST_1"});
  s.add<AName>("MAX_SP", q, {"CONFIG_A.LIST_2"});
  s.add<AName>("SP_INI", q, {"CONFIG_A.LIST_3"});
  cfg::tuned<AName>(s, "DROOP", q, {"QT_DROOP", 0, 0, 100, 2});
  s.add<BName>("AI_FLT_SD", q, {"CONFIG_B.LIST_2"});
  s.add<BName>("EXH_CTRL_EN", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"});
  cfg::tuned<AName>(s, "EXH_DB", q, {"QT_EXH_DB", 0, 0, 50, 2});
  cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 5, 0.01, 1000, 2});
  s.add<BName>("INV", q, {"CONFIG_B.LIST_3"});
  s.add<BName>("TIE_OPEN_EXH_DIS", q, {"CONFIG_B.LIST_5"});
  s.add<BName>("GEN_OPEN_EXH_DIS", q, {"CONFIG_B.LIST_6"});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_EXHAUST, "config", declare_CNFG_EXHAUST);
