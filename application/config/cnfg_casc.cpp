// Sheet CNFG_CASC: configuration of the cascade controller: setpoint and
// speed-setpoint ranges, use, action, setpoint tracking, remote setpoint and
// input selection through the lists; droop, gains and rates as plain
// tunables.
#include "application/config/config_lists.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[5] = {
    {"QT_MIN_SP", 0, -kAny, kAny, 3},   {"QT_MAX_SP", 0, -kAny, kAny, 3},   {"QT_SP_INI", 0, -kAny, kAny, 3},
    {"QT_SPD_SP_MIN", 0, 0, 20000, 3},  {"QT_SPD_SP_MAX", 0, 0, 20000, 3},
};

const Entry kListB[4] = {
    {"QT_USE_CASC", 0, 0, 0, 3}, {"QT_INV", 0, 0, 0, 3}, {"QT_USE_SP_TRACK", 0, 0, 0, 3}, {"QT_USE_RMT_SP", 0, 0, 0, 3}};

const Entry kListI[1] = {{"QT_INPUT", 1, 1, 4, 3}};

TC_SHEET(CNFG_CASC, "config") {
  // _R160_TASK_25, at its start: the list copies.
  PassSeq q{RateGroup::R160, 25, 180};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);

  // _R160_TASK_64: the controller's droop, gains and speed rate.
  q = {RateGroup::R160, 64, 500};
  cfg::tuned<AName>(s, "DROOP", q, {"QT_DROOP", 0, 0, 100, 2});
  cfg::tuned<AName>(s, "I", q, {"QT_I", 0.3, 0.001, 50, 2});
  cfg::tuned<AName>(s, "P", q, {"QT_P", 1, 0, 100, 2});
  cfg::tuned<AName>(s, "SDR", q, {"QT_SDR", 100, 0.01, 100, 2});
  cfg::tuned<AName>(s, "SPD_MAX_RATE", q, {"QT_SPD_MAX_RATE", 20, 0.0099, 100, 2});

  // _R160_TASK_68: the named values.
  q = {RateGroup::R160, 68, 900};
  cfg::list_names<AName>(s, q, "CONFIG_A", {"MIN_SP", "MAX_SP", "SP_INI", "SPD_SP_MIN", "SPD_SP_MAX"});
  cfg::list_names<BName>(s, q, "CONFIG_B", {"USE_CASC", "INV", "USE_SP_TRACK", "USE_RMT_SP"});
  cfg::list_names<IName>(s, q, "CONFIG_I", {"INPUT"});
  cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2});
  cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 5, 0.01, 1000, 2});
}

}  // namespace
