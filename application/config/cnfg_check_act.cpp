// Sheet CNFG_CHECK_ACT: the valve demands must be assigned consistently. The
// possible drivers are the two actuator channels (function 1 not used, 2 HP,
// 3 HP2, 4 readout, 5 LP), analog output 1 while the configuration uses it as
// an actuator (19 HP, 20 HP2, 37 LP) and the two valve positioners on CAN
// network A (1 not used, 2 HP, 3 HP2, 4 LP). The checks:
//  - some driver carries the HP demand;
//  - at most one HP, one HP2 and one LP driver among the actuator channels and
//    analog output 1 (the positioners are not counted);
//  - an LP driver exists when the turbine type uses the steam map, and none on
//    a single-valve turbine;
//  - an actuator channel used as a readout shows a function that is configured
//    (the output-function table of the analog outputs).
//
// The HP finding is a demultiplexer whose second output starts each pass at 1
// and is cleared by any driver set to HP. The drivers write in a fixed order,
// the positioners after the actuators: a positioner set to HP writes its
// "not used" flag, so an unused positioner on HP brings the error back even
// when an actuator drives HP, and two positioners on HP are no duplicate.
// Both are the established behaviour of this check and are kept.
//
// Placement:
//   _R160_TASK_42  11000  analog output 1 as HP driver and the HP finding,
//                         after the positioner use flags of CNFG_CAN1
//   _R160_TASK_43  1000   HP and HP2 counts; 1100/1200 the readout checks,
//                         each leaving room before its multiplexer for the
//                         actuator's readout-function copy
//   _R160_TASK_44  100    the LP checks, first in the task function
#include <string>

#include "application/config/config_check_io.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/func_demux.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

constexpr const char* kAct1 = "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME";
constexpr const char* kAct2 = "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME";
constexpr const char* kAo1 = "CNFG_AO.AO_01.FUNCT_INT.I_NAME";

// 1 when the actuator's function is `funct`, 0 for the other functions 1 to 5;
// any other number leaves the output as it was.
void is_function(SheetDecl& s, const std::string& name, PassSeq& q, const char* act, int funct) {
  auto& m = s.block<IMuxN1<5>>(name, q);
  s.wire(m.SEL, act);
  for (int f = 1; f <= 5; ++f) s.wire(m.IN[f - 1], f == funct ? 1 : 0);
}

// The count of drivers of one valve compared with 1; more is a duplicate.
void count(SheetDecl& s, PassSeq& q, const std::string& v) {
  s.add<IAdd<3>>(v + "_SUM", q, {"ACT2_" + v + ".I_MUX_N_1", "ACT1_" + v + ".I_MUX_N_1", "AO1_ACT" + v + ".I_SW"});
  s.add<ICompare>(v + "_SUM_CHK", q, {v + "_SUM.I_ADD", 1});
  s.add<BName>("DUP_" + v + "_CNFG", q, {v + "_SUM_CHK.GT"});
}

TC_SHEET(CNFG_CHECK_ACT, "config_io_checks") {
  PassSeq q{RateGroup::R160, 42, 11000};
  s.add<ICompare>("AO_01_HP", q, {kAo1, 19});
  s.add<And<2>>("USE_AO1_HP", q, {"CNFG_DRIVER.USE_AO_AS_ACT.ZMINUS1_B", "AO_01_HP.EQ"});
  s.add<ISw>("CHK_AO1", q, {"USE_AO1_HP.AND", 2, 1});
  auto& hp = s.block<BFuncDemux<2, 5>>("ACT_CNFG_CHK", q);
  s.wire(hp.DFLT[0], 0);
  s.wire(hp.DFLT[1], 1);
  const struct {
    Src index, value;
  } drivers[5] = {{kAct1, 0},
                  {kAct2, 0},
                  {"CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", "CNFG_CAN1.CAN1_QKT1_NOT_USED.OR"},
                  {"CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", "CNFG_CAN1.CAN1_QKT2_NOT_USED.OR"},
                  {"CHK_AO1.I_SW", 0}};
  for (int k = 0; k < 5; ++k) {
    s.wire(hp.SEL[k], drivers[k].index);
    s.wire(hp.IN[k], drivers[k].value);
  }
  s.add<BName>("NO_HP_CNFG", q, {"ACT_CNFG_CHK.OUT_2"});
  is_function(s, "ACT1_HP", q, kAct1, 2);
  is_function(s, "ACT2_HP", q, kAct2, 2);
  s.add<ISw>("AO1_ACTHP", q, {"USE_AO1_HP.AND", 1, 0});

  q = {RateGroup::R160, 43, 1000};
  count(s, q, "HP");
  is_function(s, "ACT1_HP2", q, kAct1, 3);
  is_function(s, "ACT2_HP2", q, kAct2, 3);
  s.add<ISw>("AO1_ACTHP2", q, {"CNFG_DRIVER.USE_AO1_HP2.AND", 1, 0});
  count(s, q, "HP2");

  // An actuator used as a readout (function 4) must show a configured value.
  for (int a = 1; a <= 2; ++a) {
    const std::string act = "ACT_0" + std::to_string(a);
    q = {RateGroup::R160, 43, 1000 + 100 * a};
    s.add<ICompare>(act + "_FUNCT", q, {a == 1 ? kAct1 : kAct2, 4});
    q = {RateGroup::R160, 43, 1000 + 100 * a + 20};
    cfg::function_check<cfg::kOutFunctions>(s, act + "_RO_FUNC_CHK", q,
                                            "CNFG_ACT." + act + ".ACT_RO_FUNCT_INT.I_NAME",
                                            cfg::out_function_flags());
    s.add<Not>(act + "_CNFG_ERR", q, {act + "_RO_FUNC_CHK.B_MUX_N_1"});
    s.add<And<2>>(act + "_RO_ERR", q, {act + "_FUNCT.EQ", act + "_CNFG_ERR.NOT"});
  }

  q = {RateGroup::R160, 44, 100};
  s.add<Or<2>>("LP_YES", q, {"IFACE_IN_VLV.LP_USED.B_NAME", "CNFG_CAN1.LP_CAN.OR"});
  s.add<Not>("NO_LP", q, {"LP_YES.OR"});
  s.add<And<2>>("CHK_TYPE", q, {"NO_LP.NOT", cfg::kSteamMap});
  s.add<BName>("NO_LP_CNFG", q, {"CHK_TYPE.AND"});
  s.add<And<2>>("SINGLE_LP", q, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", "LP_YES.OR"});
  s.add<BName>("LP_CNFG_1V", q, {"SINGLE_LP.AND"});
  is_function(s, "ACT1_LP", q, kAct1, 5);
  is_function(s, "ACT2_LP", q, kAct2, 5);
  s.add<ISw>("AO1_ACTLP", q, {"CNFG_DRIVER.USE_AO1_LP.AND", 1, 0});
  count(s, q, "LP");
}

}  // namespace
