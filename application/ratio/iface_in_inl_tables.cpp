// IFACE_IN_INL, the pins of its tables: the inlet-pressure controller's
// process value (simulated while the simulator runs), the PID feedback and
// in-control flag by valve arrangement, the other controllers' enable pulses
// on a single-valve turbine, the copies of the configuration, contacts, Modbus
// commands and other sheets' states it reads, its display settings and
// momentary commands, the Modbus entered setpoint and the gauge tick.
#include "application/ratio/process_iface_in.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

// Declared apart from the sheet's other pieces, so that a bench of the
// controller's own sheets keeps driving these pins itself.
void declare_IFACE_IN_INL_TABLES(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_IN_INL");
  iface::Placer placer(11100);
  // The process value, before its copy (20 ms).
  PassSeq pv{RateGroup::R20, 13, 11000};
  s.add<ASw>("SIM_SW", pv, {"SPEED_SIM.ENA__SIM.B_NAME", "EXTRACT_SIM.SIM_INL.A_NAME", "AI_MUX.INLET_PRES.A_NAME"});
  // Feedback and in-control flag: the valve select's on a single-valve
  // turbine, the HP demand's under the steam map (10 ms).
  PassSeq fb{RateGroup::R10, 32, 11000};
  s.add<BName>("SINGLE_VLV", fb, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME"});
  s.add<ASw>("A_PID_FDBK", fb, {"SINGLE_VLV.B_NAME", "IFACE_OUT_VLV.LSS_OUT.A_NAME", "IFACE_OUT_RATIO.HP_DMD.A_NAME"});
  s.add<BSw>("B_PID_FDBK", fb,
             {"SINGLE_VLV.B_NAME", "IFACE_OUT_VLV.ACT_LSS_SEL_3.B_NAME", "IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME"});
  s.add<BSw>("INL_CNTL_SW", fb,
             {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "IN_CNTL_PID.INL_PID_CTRL.B_NAME",
              "IFACE_OUT_VLV.ACT_LSS_SEL_3.B_NAME"});
  // The other controllers' enable pulses count only on a single-valve
  // turbine (80 ms).
  process_iface::single_valve_pulses(s, {RateGroup::R80, 9, 11000}, "EXH");
  process_iface::declare_in_table(s, "INL", placer, 712, 8010);

  // After the copies of the saved inputs (160 ms): the gauge tick and the
  // momentary commands.
  process_iface::gauge_and_commands(s, {RateGroup::R160, 87, 11600}, "INL");
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_INL_TABLES, "ratio", declare_IFACE_IN_INL_TABLES);
