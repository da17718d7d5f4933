// Sheet CNFG_INLET: configuration of the inlet-pressure controller: setpoint
// range, use, input-fault shutdown, action, breaker options and remote
// setpoint through the lists; droop, rates and deadband as plain tunables. The
// controller is enabled only on turbine types that use the steam map.
#include "application/config/config_lists.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[3] = {
    {"QT_MIN_SP", 0, -kAny, kAny, 3}, {"QT_MAX_SP", 100, -kAny, kAny, 3}, {"QT_SP_INI", 0, -kAny, kAny, 3}};

const Entry kListB[7] = {
    {"QT_USE_INL", 0, 0, 0, 3},          {"QT_AI_FLT_SD", 0, 0, 0, 3},        {"QT_INV", 1, 0, 0, 3},
    {"QT_INL_CTRL_EN", 0, 0, 0, 3},      {"QT_TIE_OPEN_INL_DIS", 1, 0, 0, 3}, {"QT_GEN_OPEN_INL_DIS", 1, 0, 0, 3},
    {"QT_USE_RMT_SP", 0, 0, 0, 3},
};

const Entry kListI[1] = {{"IN_1", 1, 1, 4, 0}};

void declare_CNFG_INLET(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_INLET");

  // _R160_TASK_25, at its start: the list copies and the use flag.
  PassSeq q{RateGroup::R160, 25, 150};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);
  s.add<BName>("USE_INL", q, {"CONFIG_B.LIST_1"});

  // _R160_TASK_38, remote setpoint in use (after the exhaust pressure).
  q = {RateGroup::R160, 38, 710};
  s.add<BName>("USE_RMT_SP", q, {"CONFIG_B.LIST_7"});
  s.add<BSw>("RMT_SP_USED", q, {"USE_INL.B_NAME", "USE_RMT_SP.B_NAME", 0});

  // _R160_TASK_68: the named values.
  q = {RateGroup::R160, 68, 600};
  cfg::list_names<AName>(s, q, "CONFIG_A", {"MIN_SP", "MAX_SP", "SP_INI"});
  s.add<BName>("AI_FLT_SD", q, {"CONFIG_B.LIST_2"});
  s.add<BName>("INV", q, {"CONFIG_B.LIST_3"});
  s.add<BName>("TIE_OPEN_INL_DIS", q, {"CONFIG_B.LIST_5"});
  s.add<BName>("GEN_OPEN_INL_DIS", q, {"CONFIG_B.LIST_6"});
  s.add<BName>("INL_CTRL_EN", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"});
  cfg::tuned<AName>(s, "DROOP", q, {"QT_DROOP", 0, 0, 100, 2});
  cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "INL_DB", q, {"QT_INL_DB", 0, 0, 50, 2});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_INLET, "config", declare_CNFG_INLET);
