// Sheet CNFG_SETPT: speed-setpoint limits, critical-speed bands and the remote
// setpoint selection (1 none, 2 remote speed setpoint, 3 remote kW setpoint)
// through the configuration lists; reduced overspeed and remote and slow rates
// as plain tunables.
#include "application/config/config_lists.h"
#include "blocks/compare.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;

// Real list: overspeed test limit and trip, governor range, rated speed, the
// critical-band rate and the three critical bands.
const Entry kListA[12] = {
    {"QT_OST_LIMIT", 1100, 500, 20000, 3},   {"QT_OSPD_TRIP", 1000, 500, 20000, 3},
    {"QT_MAX_GOV", 1, 1, 20000, 3},          {"QT_RATED", 3600, 1, 20000, 3},
    {"QT_MIN_GOV", 1, 1, 20000, 3},          {"QT_CRIT_SPD_RATE", 50, 0.1, 2000, 3},
    {"QT_CRIT_SPD_1_MAX", 1, 1, 20000, 0},   {"QT_CRIT_SPD_1_MIN", 1, 1, 20000, 0},
    {"QT_CRIT_SPD_2_MAX", 1, 1, 20000, 0},   {"QT_CRIT_SPD_2_MIN", 1, 1, 20000, 0},
    {"QT_CRIT_SPD_3_MAX", 1, 1, 20000, 0},   {"QT_CRIT_SPD_3_MIN", 1, 1, 20000, 0},
};

const Entry kListB[3] = {
    {"QT_USE_CRIT_SPD", 0, 0, 0, 3}, {"QT_USE_CRIT_SPD_2", 0, 0, 0, 0}, {"QT_USE_CRIT_SPD_3", 0, 0, 0, 0}};

const Entry kListI[1] = {{"QT_RMT_SP_SEL", 1, 1, 3, 3}};

TC_SHEET(CNFG_SETPT, "config") {
  // _R160_TASK_25, at its start: the list copies.
  PassSeq q{RateGroup::R160, 25, 120};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);

  // _R160_TASK_68: the named values.
  q = {RateGroup::R160, 68, 300};
  cfg::list_names<AName>(s, q, "CONFIG_A",
                         {"OST_LIMIT", "OSPD_TRIP", "MAX_GOV", "RATED", "MIN_GOV", "CRIT_SPD_RATE", "CRIT_SPD_1_MAX",
                          "CRIT_SPD_1_MIN", "CRIT_SPD_2_MAX", "CRIT_SPD_2_MIN", "CRIT_SPD_3_MAX", "CRIT_SPD_3_MIN"});
  cfg::list_names<BName>(s, q, "CONFIG_B", {"USE_CRIT_SPD", "USE_CRIT_SPD_2", "USE_CRIT_SPD_3"});

  cfg::tuned<AName>(s, "REDUC_OSPD_SP", q, {"QT_REDUC_OSPD_SP", 1000, 100, 20000, 2});
  cfg::tuned<AName>(s, "RMT_KW_SP_MAX_RT", q, {"QT_RMT_KW_SP_MAX_RT", 50, 0.0099, 1000, 2});
  cfg::tuned<AName>(s, "RMT_SPD_SP_MAX_RT", q, {"QT_RMT_SPD_SP_MAX_RT", 50, 0.0099, 1000, 2});
  cfg::tuned<AName>(s, "SLOW_RATE_OFFLINE", q, {"QT_SLOW_RATE_OFFLINE", 5, 0.0099, 100, 2});
  cfg::tuned<AName>(s, "SLOW_RATE_ONLINE", q, {"QT_SLOW_RATE_ONLINE", 5, 0.0099, 1000, 2});
  cfg::tuned<BName>(s, "USE_REDUC_OSPD", q, {"QT_USE_REDUC_OSPD", 0, 0, 0, 2});

  // _R160_TASK_69: remote setpoint selection; 2 selects the remote speed
  // setpoint, 3 the remote kW setpoint, 1 neither.
  q = {RateGroup::R160, 69, 100};
  s.add<IName>("RMT_SP_SEL", q, {"CONFIG_I.LIST_1"});
  s.add<ICompare>("RMT_SP_CMP", q, {"RMT_SP_SEL.I_NAME", 2});
  s.add<BName>("USE_RMT_SPD_SP", q, {"RMT_SP_CMP.EQ"});
  s.add<BName>("USE_RMT_KW_SP", q, {"RMT_SP_CMP.GT"});
}

}  // namespace
