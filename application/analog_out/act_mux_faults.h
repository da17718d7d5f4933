// Sheet ACT_MUX, fault routing: the faults of the actuator outputs and of the
// valve positioners, each routed by its function number to the valve it
// serves, where the shutdown logic and the alarm latches read them. Declared
// with the positioners (sheet CNFG_CAN1), whose fault lists it routes.
#pragma once
#include <string>
#include <utility>

#include "blocks/func_demux.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/declare.h"

inline void declare_act_mux_fault_routing(AppDecl& app) {
  SheetDecl& mux = app.sheet("ACT_MUX");

  // _R10_TASK_18, after analog output 1's HP2 readback fault: the actuator
  // outputs' faults by function (1 not used, 2 HP, 3 HP2, 4 readout, 5 LP);
  // a later input with the same function replaces an earlier one.
  PassSeq q{RateGroup::R10, 18, 1100};
  auto& act = mux.add<BFuncDemux<5, 3>>("FLT_ACT", q);
  for (auto& d : act.DFLT) mux.wire(d, 0);
  mux.wire(act.IN[0], "CNFG_ACT.ACT_01_FLT_ANY.OR");
  mux.wire(act.SEL[0], "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME");
  mux.wire(act.IN[1], "CNFG_ACT.ACT_02_FLT_ANY.OR");
  mux.wire(act.SEL[1], "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME");
  mux.wire(act.IN[2], "HP2_AO_01_FLT.AND");
  mux.wire(act.SEL[2], "HP2_AO.I_SW");

  // _R10_TASK_20, after positioner 2's fault list: the positioners' faults by
  // function (1 not used, 2 HP, 3 HP2, 4 LP), positioner 2 last.
  q = {RateGroup::R10, 20, 30};
  auto& qkt = mux.add<BFuncDemux<4, 2>>("FLT_QKT", q);
  for (auto& d : qkt.DFLT) mux.wire(d, 0);
  mux.wire(qkt.IN[0], "CNFG_CAN1.QKT1_FLT.B_NAME");
  mux.wire(qkt.SEL[0], "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME");
  mux.wire(qkt.IN[1], "CNFG_CAN1.QKT2_FLT.B_NAME");
  mux.wire(qkt.SEL[1], "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME");
  // The simulator may disable every routed fault.
  const struct {
    const char* valve;
    const char* act;
    const char* qkt;
  } routes[3] = {{"HP2", "FLT_ACT.OUT_3", "FLT_QKT.OUT_3"},
                 {"HP", "FLT_ACT.OUT_2", "FLT_QKT.OUT_2"},
                 {"LP", "FLT_ACT.OUT_5", "FLT_QKT.OUT_4"}};
  for (const auto& r : routes) {
    for (auto [kind, slot] : {std::pair{"ACT", r.act}, std::pair{"QKT", r.qkt}}) {
      const std::string ovrd = std::string("OVRD_") + r.valve + "_FLT_" + kind;
      mux.add<And<2>>(ovrd, q, {slot, "SPEED_SIM.ACTFLTS_DIS.NOT"});
      mux.add<BName>(std::string(r.valve) + "_FLT_" + kind + "OUT", q, {ovrd + ".AND"});
    }
  }
}
