// Sheet ACT_MUX, 160 ms part: the channel that analog output 1 serves, 3 while
// it drives the HP2 valve, else 1. 10 ms part: the readback fault of analog
// output 1 as a fault of the HP2 actuator while that output drives it, and the
// stroke (force) setpoints of the two actuator channels routed by function.
#include "application/analog_out/act_mux_faults.h"
#include "blocks/func_demux.h"
#include "blocks/logic.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(ACT_MUX, "analog_out") {
  // _R160_TASK_2, after the output-assignment compares of CNFG_DRIVER.
  PassSeq q{RateGroup::R160, 2, 900};
  s.add<ISw>("HP2_AO", q, {"CNFG_DRIVER.USE_AO1_HP2.AND", 3, 1});
  // _R10_TASK_18, after output 1's readback fault (the actuator fault routing
  // reads it later in the same pass).
  q = {RateGroup::R10, 18, 1000};
  s.add<And<2>>("HP2_AO_01_FLT", q, {"CNFG_AO.AO_01.DBK_FLT.B_NAME", "CNFG_DRIVER.USE_AO1_HP2.AND"});
}

// The stroke setpoints, registered apart from the fault routing above.
void declare_ACT_MUX_FORCE(AppDecl& app) {
  SheetDecl& s = app.sheet("ACT_MUX");
  // _R10_TASK_15, before the valve drivers read their stroke setpoint: the
  // force setpoints by function (1 not used, 2 HP, 3 HP2, 4 readout, 5 LP),
  // 0 where no channel serves it; channel 2 wins on equal functions.
  PassSeq q{RateGroup::R10, 15, 220};
  route_by_function(s, s.add<AFuncDemux<5, 2>>("FRC_SEL", q),
                    {{"CNFG_ACT.ACT_01.FORCE_SETPT.RAMP", "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME"},
                     {"CNFG_ACT.ACT_02.FORCE_SETPT.RAMP", "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME"}});
}

TC_REGISTER_SHEET(ACT_MUX_FORCE, "analog_out", declare_ACT_MUX_FORCE);
