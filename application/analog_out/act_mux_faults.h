// Sheet ACT_MUX, fault routing: the faults of the actuator outputs and of the
// valve positioners, each routed by its function number to the valve it
// serves, where the shutdown logic and the alarm latches read them. Declared
// with the positioners (sheet CNFG_CAN1), whose fault lists it routes.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "blocks/func_demux.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/declare.h"

// A function demultiplexer's inputs and their function numbers, in input
// order; a function no input serves reads 0.
template <class D>
void route_by_function(SheetDecl& s, D& d, std::initializer_list<std::pair<Src, Src>> inputs) {
  for (auto& x : d.DFLT) s.wire(x, 0);
  std::size_t k = 0;
  for (const auto& [in, function] : inputs) {
    s.wire(d.IN[k], in);
    s.wire(d.SEL[k], function);
    ++k;
  }
}

inline void declare_act_mux_fault_routing(AppDecl& app) {
  SheetDecl& mux = app.sheet("ACT_MUX");

  // _R10_TASK_18, after analog output 1's HP2 readback fault: the actuator
  // outputs' faults by function (1 not used, 2 HP, 3 HP2, 4 readout, 5 LP);
  // a later input with the same function replaces an earlier one.
  PassSeq q{RateGroup::R10, 18, 1100};
  route_by_function(mux, mux.add<BFuncDemux<5, 3>>("FLT_ACT", q),
                    {{"CNFG_ACT.ACT_01_FLT_ANY.OR", "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME"},
                     {"CNFG_ACT.ACT_02_FLT_ANY.OR", "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME"},
                     {"HP2_AO_01_FLT.AND", "HP2_AO.I_SW"}});

  // _R10_TASK_20, after positioner 2's fault list: the positioners' faults by
  // function (1 not used, 2 HP, 3 HP2, 4 LP), positioner 2 last.
  q = {RateGroup::R10, 20, 30};
  route_by_function(mux, mux.add<BFuncDemux<4, 2>>("FLT_QKT", q),
                    {{"CNFG_CAN1.QKT1_FLT.B_NAME", "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME"},
                     {"CNFG_CAN1.QKT2_FLT.B_NAME", "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME"}});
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
