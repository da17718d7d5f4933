// IFACE_IN_EXH, the pins of its tables: the exhaust-pressure controller's
// feedback winner flag and in-control flag, the remote setpoint's fault (held
// off while the simulator runs), the other controllers' enable pulses on a
// single-valve turbine, the copies of the configuration, contacts, Modbus
// commands and other sheets' states it reads, its display settings and
// momentary commands, the Modbus entered setpoint and the gauge tick.
#include "application/ratio/process_iface_in.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// Declared apart from the sheet's other pieces, so that a bench of the
// controller's own sheets keeps driving these pins itself.
void declare_IFACE_IN_EXH_TABLES(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_EXH");
  // The winner flag of the feedback's source and the in-control flag: the
  // PID's own under the steam map, the valve select's otherwise.
  PassSeq fb1{RateGroup::R10, 27, 680};
  s.add<BSw>("B_PID_FDBK", fb1,
             {"EXH_CTRL.ENA_SPDLSS.OR", "HP_DRIVER.S_LSS.SEL_4", "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME"});
  s.add<BName>("FEEDBACK1", fb1, {"B_PID_FDBK.B_SW"});
  s.add<BSw>("INL_CNTL_SW", fb1,
             {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "IN_CNTL_PID.EXH_PID_CTRL.B_NAME",
              "IFACE_OUT_VLV.ACT_LSS_SEL_4.B_NAME"});
  s.add<BName>("EXH_INCTRL", fb1, {"INL_CNTL_SW.B_SW"});

  iface::Placer placer(12100);
  // The remote setpoint's fault: the saved input (false) while the simulator
  // runs (20 ms, before its copy).
  PassSeq flt2{RateGroup::R20, 13, 12000};
  auto& sim_flt = s.add<BSw>("SIM_FLT_SW", flt2, {"SPEED_SIM.ENA__SIM.B_NAME"});
  s.constant(sim_flt.NO, 0);
  s.wire(sim_flt.NC, "AI_MUX.RMT_EXH_PRES_SP_FLT.B_NAME");
  // Valve arrangement and the other controllers' enable pulses, counted only
  // on a single-valve turbine.
  PassSeq vlv{RateGroup::R10, 32, 12000};
  s.add<BName>("SINGLE_VLV", vlv, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME"});
  process_iface::single_valve_pulses(s, {RateGroup::R80, 9, 12000}, "INL");
  process_iface::declare_in_table(s, "EXH", placer, 612, 8020);

  process_iface::gauge_and_commands(s, {RateGroup::R160, 87, 12600}, "EXH");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXH_TABLES, "ratio", declare_IFACE_IN_EXH_TABLES);
