// Sheet CNFG_EXT_DMD: configuration of the manual extraction/admission demand.
// Its real and boolean lists copy on every pass, so the demand range, action
// and options act at once in any mode; its integer list follows configuration
// mode like every other list. The demand's remote setpoint counts only on a
// turbine type that uses the steam map.
#include "application/config/config_lists.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr double kAny = cfg::kAny;

const Entry kListA[3] = {
    {"QT_MIN_SP", 0, 0, 100, 3}, {"QT_MAX_SP", 100, 0, 100, 3}, {"QT_SP_INI", 0, -kAny, kAny, 3}};

const Entry kListB[7] = {
    {"QT_ONLY_MAN_P", 0, 0, 0, 3},    {"QT_AI_FLT_SD", 0, 0, 0, 3},    {"QT_INV", 0, 0, 0, 3},
    {"IN_4", 0, 0, 0, 0},             {"QT_TIE_OPEN_DIS", 1, 0, 0, 3}, {"QT_GEN_OPEN_DIS", 1, 0, 0, 3},
    {"QT_USE_RMT_SP", 0, 0, 0, 3},
};

const Entry kListI[1] = {{"IN_1", 1, 1, 4, 0}};

TC_SHEET(CNFG_EXT_DMD, "config") {
  // _R160_TASK_25, at its start: the real list (every pass) and the integer
  // list (configuration mode).
  PassSeq q{RateGroup::R160, 25, 130};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA, 1);
  cfg::list<VarType::Int>(s, "CONFIG_I", q, kListI);

  // _R160_TASK_38, after the extraction remote setpoint: the boolean list
  // (every pass) and its remote-setpoint entry.
  q = {RateGroup::R160, 38, 410};
  cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB, 1);
  s.add<BName>("USE_RMT_SP", q, {"CONFIG_B.LIST_7"});

  // _R160_TASK_68: the named values.
  q = {RateGroup::R160, 68, 400};
  cfg::list_names<AName>(s, q, "CONFIG_A", {"MIN_DMD_SETPT", "MAX_DMD_SETPT", "SP_INI"});
  cfg::list_names<BName>(s, q, "CONFIG_B",
                         {"ONLY_MAN_P", "AI_FLT_SD", "INVERT_EXT", nullptr, "TIE_OPEN_DIS", "GEN_OPEN_DIS"});
  cfg::tuned<BName>(s, "DMD_CTRL_EN", q, {"IN", 1, 0, 0, 0});
  // One tunable each feeds two names.
  cfg::tuned<AName>(s, "SP_RATE", q, {"QT_SP_RATE", 0.5, 0.0099, 5, 2});
  s.add<AName>("DMD_RATE", q, {"SP_RATE.A_NAME"});
  cfg::tuned<AName>(s, "RMT_MAX_RATE", q, {"QT_RMT_MAX_RATE", 5, 0.01, 1000, 2});
  s.add<AName>("RMT_P_MAX_RATE", q, {"RMT_MAX_RATE.A_NAME"});

  // _R160_TASK_69: the remote setpoint counts on a steam-map turbine only.
  q = {RateGroup::R160, 69, 200};
  s.add<BName>("USE_EXT_DMD", q, {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"});
  s.add<BSw>("RMT_SP_USED", q, {"USE_EXT_DMD.B_NAME", "USE_RMT_SP.B_NAME", 0});
  s.add<BName>("EXT_RMT", q, {"RMT_SP_USED.B_SW"});
}

}  // namespace
