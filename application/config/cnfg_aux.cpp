// Sheet CNFG_AUX: configuration of the auxiliary controller: setpoint range,
// use, input-fault shutdown, action, enable, breaker options, remote setpoint
// and input selection through the lists; droop and rates as plain tunables.
#include "application/config/config_lists.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[3] = {
    {"QT_MIN_SP", 0, -kAny, kAny, 3}, {"QT_MAX_SP", 100, -kAny, kAny, 3}, {"QT_SP_INI", 0, -kAny, kAny, 3}};

const Entry kListB[7] = {
    {"QT_USE_AUX", 0, 0, 0, 3},          {"QT_AI_FLT_SD", 0, 0, 0, 3},        {"QT_INV", 0, 0, 0, 3},
    {"QT_AUX_CTRL_EN", 0, 0, 0, 3},      {"QT_TIE_OPEN_AUX_DIS", 1, 0, 0, 3}, {"QT_GEN_OPEN_AUX_DIS", 1, 0, 0, 3},
    {"QT_USE_RMT_SP", 0, 0, 0, 3},
};

const Entry kListI[1] = {{"QT_INPUT", 1, 1, 2, 3}};

void declare_CNFG_AUX(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_AUX");

  // _R160_TASK_25, at its start: the list copies and the use flag.
  PassSeq q{RateGroup::R160, 25, 170};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);
  s.add<BName>("USE_AUX", q, {"CONFIG_B.LIST_1"});

  // _R160_TASK_68: the named values.
  q = {RateGroup::R160, 68, 800};
  cfg::list_names<AName>(s, q, "CONFIG_A", {"MIN_SP", "MAX_SP", "SP_INI"});
  s.add<BName>("AI_FLT_SD", q, {"CONFIG_B.LIST_2"});
  s.add<BName>("INV", q, {"CONFIG_B.LIST_3"});
  s.add<BName>("AUX_CTRL_EN", q, {"CONFIG_B.LIST_4"});
  s.add<BName>("TIE_OPEN_AUX_DIS", q, {"CONFIG_B.LIST_5"});
  s.add<BName>("GEN_OPEN_AUX_DIS", q, {"CONFIG_B.LIST_6"});
  s.add<IName>("INPUT", q, {"CONFIG_I.LIST_1"});
  cfg::tuned<AName>(s, "DROOP", q, {"QT_DROOP", 0, 0, 100, 2});
  cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 5, 0.01, 1000, 2});

  // _R160_TASK_69: remote setpoint in use.
  q = {RateGroup::R160, 69, 300};
  s.add<BName>("USE_RMT_SP", q, {"CONFIG_B.LIST_7"});
  s.add<BSw>("RMT_SP_USED", q, {"USE_AUX.B_NAME", "USE_RMT_SP.B_NAME", 0});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_AUX, "config", declare_CNFG_AUX);
