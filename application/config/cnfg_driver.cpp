// Sheet CNFG_DRIVER: which outputs carry the HP2 and LP valve demands, and the
// driver settings. The HP2 demand is configured when an actuator channel or a
// valve positioner has function 3, or when analog output 1 may serve as an
// actuator and has function 20; the LP demand when an actuator channel has
// function 5 or analog output 1 serves with function 37 (a positioner's LP
// function does not count). The findings, the reverse actions, the split-valve
// offset and the output-fault shutdown options act through the lists. When
// analog output 1 carries a valve demand, its own fault-shutdown option
// replaces that valve's.
#include "application/config/config_lists.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;
constexpr const char* kComputed = cfg::kComputed;

const Entry kListA[1] = {{"QT_HP2_OFFSET", 0, 0, 100, 3}};

// Entries 3, 5 and 6 take the findings of the output assignment.
const Entry kListB[10] = {
    {"QT_INVERT", 0, 0, 0, 3},       {"QT_USE_HP1_FLT_SD", 1, 0, 0, 3}, {kComputed},
    {"QT_USE_HP2_FLT_SD", 1, 0, 0, 3}, {kComputed},                      {kComputed},
    {"QT_USE_LP_FLT_SD", 1, 0, 0, 3},  {"QT_USE_AO01_HP2", 0, 0, 0, 3},  {"QT_USE_AO1_FLT_SD", 1, 0, 0, 3},
    {"QT_LP_INVERT", 0, 0, 0, 0},
};

constexpr const char* kAct1 = "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME";
constexpr const char* kAct2 = "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME";
constexpr const char* kAo1 = "CNFG_AO.AO_01.FUNCT_INT.I_NAME";

TC_SHEET(CNFG_DRIVER, "config") {
  // Analog output 1 as an actuator acts one pass after its list entry.
  auto& ao_as_act = s.block<ZMinus1B>("USE_AO_AS_ACT", RateGroup::R160);
  s.wire(ao_as_act.IN, "CONFIG_B.LIST_8");

  // _R160_TASK_2: output assignment (before the HP2 routing of ACT_MUX).
  PassSeq q{RateGroup::R160, 2, 400};
  s.add<ICompare>("ACT1_HP2", q, {kAct1, 3});
  s.add<ICompare>("ACT2_HP2", q, {kAct2, 3});
  s.add<ICompare>("QKT1_HP2", q, {"CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", 3});
  s.add<ICompare>("QKT2_HP2", q, {"CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 3});
  s.add<ICompare>("AO_01_HP2", q, {kAo1, 20});
  s.add<And<2>>("USE_AO1_HP2", q, {"USE_AO_AS_ACT.ZMINUS1_B", "AO_01_HP2.EQ"});
  s.add<Or<5>>("HP2_CNFG", q, {"ACT1_HP2.EQ", "ACT2_HP2.EQ", "QKT1_HP2.EQ", "QKT2_HP2.EQ", "USE_AO1_HP2.AND"});
  s.add<ICompare>("ACT2_RO", q, {kAct2, 4});
  s.add<ICompare>("ACT1_LP", q, {kAct1, 5});
  s.add<ICompare>("ACT2_LP", q, {kAct2, 5});
  s.add<ICompare>("AO_01_LP", q, {kAo1, 37});
  s.add<And<2>>("USE_AO1_LP", q, {"USE_AO_AS_ACT.ZMINUS1_B", "AO_01_LP.EQ"});
  s.add<Or<3>>("LP_CNFG", q, {"USE_AO1_LP.AND", "ACT1_LP.EQ", "ACT2_LP.EQ"});

  // _R160_TASK_25, at its start: the boolean list and the LP flag.
  q = {RateGroup::R160, 25, 190};
  auto& b = cfg::list<VarType::Bool>(s, "CONFIG_B", q, kListB);
  s.wire(b.IN[2], "HP2_CNFG.OR");
  s.wire(b.IN[4], "ACT2_RO.EQ");
  s.wire(b.IN[5], "LP_CNFG.OR");
  s.add<BName>("LP_USED", q, {"CONFIG_B.LIST_6"});

  // _R160_TASK_38, first of the analog-input checks: the HP2 flag.
  q = {RateGroup::R160, 38, 110};
  s.add<BName>("HP2_USED", q, {"CONFIG_B.LIST_3"});

  // _R160_TASK_66: settings, unit code and fault-shutdown selection.
  q = {RateGroup::R160, 66, 200};
  cfg::list<VarType::Real>(s, "CONFIG_A", q, kListA);
  s.add<AName>("HP2_OFFSET", q, {"CONFIG_A.LIST_1"});
  cfg::tuned<IName>(s, "IHB_UNITS", q, {"IN", 5, 1, 5, 0});
  s.add<BName>("ACT2_READOUT_USED", q, {"CONFIG_B.LIST_5"});
  s.add<BName>("INVERT", q, {"CONFIG_B.LIST_1"});
  s.add<BName>("INVERT_LP", q, {"CONFIG_B.LIST_10"});
  s.add<BSw>("HP_OUT_FLT", q, {"CNFG_CHECK_ACT.USE_AO1_HP.AND", "CONFIG_B.LIST_9", "CONFIG_B.LIST_2"});
  s.add<BSw>("HP2_OUT_FLT", q, {"USE_AO1_HP2.AND", "CONFIG_B.LIST_9", "CONFIG_B.LIST_4"});
  s.add<BSw>("LP_OUT_FLT", q, {"USE_AO1_LP.AND", "CONFIG_B.LIST_9", "CONFIG_B.LIST_7"});
  s.add<BName>("USE_HP1_FLT_SD", q, {"HP_OUT_FLT.B_SW"});
  s.add<BName>("USE_HP2_FLT_SD", q, {"HP2_OUT_FLT.B_SW"});
  s.add<BName>("USE_LP_FLT_SD", q, {"LP_OUT_FLT.B_SW"});
}

}  // namespace
