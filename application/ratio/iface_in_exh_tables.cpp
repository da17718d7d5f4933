// IFACE_IN_EXH, the pins of its tables: the exhaust-pressure controller's
// feedback winner flag and in-control flag, the remote setpoint's fault (held
// off while the simulator runs), the other controllers' enable pulses on a
// single-valve turbine, the copies of the configuration, contacts, Modbus
// commands and other sheets' states it reads, its display settings and
// momentary commands, the Modbus entered setpoint and the gauge tick.
#include "application/ratio/process_iface.h"
#include "blocks/hmi.h"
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
  PassSeq pulses{RateGroup::R80, 9, 12000};
  const char* from[4][2] = {{"FROM_SPD", "RMT_ENBL.PLS_ENABL.B_ACTION"},
                            {"FROM_CASC", "CASC_ENBL.PLS_ENABL.B_ACTION"},
                            {"FROM_AUX", "AUX_ENBL.PLS_ENABL.B_ACTION"},
                            {"FROM_INL", "INL_ENBL.PLS_ENABL.B_ACTION"}};
  for (const auto& f : from) {
    auto& sw = s.add<BSw>(f[0], pulses, {"SINGLE_VLV.B_NAME", f[1]});
    s.constant(sw.NC, 0);
  }
  PassSeq rmt{RateGroup::R160, 38, 612};
  PassSeq mod{RateGroup::R160, 94, 8020};
  iface::declare_table(s, process_iface::kFamily, "IFACE_IN_EXH", placer,
                       {{"EXH_RMT", {.seq = &rmt}}, {"MOD_EXH_ENTRD_SCALE", {.seq = &mod}}});

  PassSeq late{RateGroup::R160, 87, 12600};
  s.add<AMuxN1<6>>("TICK_CONFIG", late, {"GAUGE_TICK_CONFIG.I_NAME", 0.01, 0.1, 1, 10, 100, 1000});
  auto& rse_lwr = s.add<HmiVal<2, 60>>("RSE_LWR", late);
  iface::momentary(s, rse_lwr.IN, {"QT_EXH_RSE", "QT_EXH_LWR"});
  auto& fast_slow = s.add<HmiVal<2, 100>>("ADJ_FAST_SLOW", late);
  iface::momentary(s, fast_slow.IN, {"QT_FS_LWR", "QT_FS_RSE"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_IN_EXH_TABLES, "ratio", declare_IFACE_IN_EXH_TABLES);
