// The pieces the process controllers' input sheets (IFACE_IN_EXT, _INL,
// _EXH) share: the tuner's commands and the process value's fault, the
// process value itself, the demand feedback given to the PID, the other
// controllers' enable pulses on a single-valve turbine, the table rows with
// the remote-setpoint flag and the Modbus entered setpoint placed apart, and
// the gauge tick with the momentary commands. Each takes the placement and
// the names its sheet gives; the blocks stand at the calling sheet's line.
#pragma once
#include <string>

#include "application/ratio/process_iface.h"
#include "blocks/hmi.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/declare.h"

namespace process_iface {

// The input sheet IFACE_IN_<x>: the service tool's start, stop and accept
// commands of the controller's tuner (1 s each) at `cmd_key` of
// _R40_TASK_11, and the process value's fault `fault` (from `fault_source`)
// at `fault_key` of _R20_TASK_11.
inline SheetDecl& declare_in(AppDecl& app, const std::string& x, int cmd_key, const char* fault, int fault_key,
                             const char* fault_source, SrcLoc loc = SrcLoc::current()) {
  SheetDecl& s = app.sheet("IFACE_IN_" + x);
  PassSeq q{RateGroup::R40, 11, cmd_key};
  auto& cmd = s.add<HmiVal<3, 1>>("ANLYZ", q, {}, loc);
  for (auto& in : cmd.IN) s.named(in);
  PassSeq flt{RateGroup::R20, 11, fault_key};
  s.add<BName>(fault, flt, {fault_source}, loc);
  return s;
}

// Each of the pieces below takes its sequence by value: a sheet passes a new
// one, or one it has used so far, whose next key the piece goes on from.

// The process value `name`: the simulator's `simulated` while the simulator
// runs, else the measured input.
inline void process_value(SheetDecl& s, PassSeq q, const char* name, Src simulated, Src measured,
                          SrcLoc loc = SrcLoc::current()) {
  s.add<ASw>("SIM_SW", q, {"SPEED_SIM.ENA__SIM.B_NAME", simulated, measured}, loc);
  s.add<AName>(name, q, {"SIM_SW.A_SW"}, loc);
}

// The demand feedback FEEDBACK given to the PID: `on` while `select` holds,
// else `off`, through the switch `sw`.
inline void feedback(SheetDecl& s, PassSeq q, const char* sw, Src select, Src on, Src off,
                     SrcLoc loc = SrcLoc::current()) {
  s.add<ASw>(sw, q, {select, on, off}, loc);
  s.add<AName>("FEEDBACK", q, {std::string(sw) + ".A_SW"}, loc);
}

// The enable pulses of the speed, cascade and auxiliary controllers and of
// `other` (the other pressure controller, "INL" or "EXH"), each passed on only
// on a single-valve turbine (SINGLE_VLV).
inline void single_valve_pulses(SheetDecl& s, PassSeq q, const std::string& other, SrcLoc loc = SrcLoc::current()) {
  const std::string from[4][2] = {{"FROM_SPD", "RMT_ENBL.PLS_ENABL.B_ACTION"},
                                  {"FROM_CASC", "CASC_ENBL.PLS_ENABL.B_ACTION"},
                                  {"FROM_AUX", "AUX_ENBL.PLS_ENABL.B_ACTION"},
                                  {"FROM_" + other, other + "_ENBL.PLS_ENABL.B_ACTION"}};
  for (const auto& f : from) {
    auto& sw = s.add<BSw>(f[0], q, {"SINGLE_VLV.B_NAME", f[1]}, loc);
    s.constant(sw.NC, 0);
  }
}

// The rows of IFACE_IN_<x> in the family's tables; the remote-setpoint flag
// <x>_RMT at `rmt_key` of _R160_TASK_38, right after the configuration derives
// it, and the Modbus entered setpoint at `mod_key` of _R160_TASK_94, right
// after the Modbus scaling.
inline void declare_in_table(SheetDecl& s, const std::string& x, iface::Placer& placer, int rmt_key, int mod_key,
                             SrcLoc loc = SrcLoc::current()) {
  PassSeq rmt{RateGroup::R160, 38, rmt_key};
  PassSeq mod{RateGroup::R160, 94, mod_key};
  iface::declare_table(s, kFamily, "IFACE_IN_" + x, placer,
                       {{x + "_RMT", {.seq = &rmt}}, {"MOD_" + x + "_ENTRD_SCALE", {.seq = &mod}}}, loc);
}

// After the copies of the saved inputs: the gauge tick, the raise (IN_1) and
// lower (IN_2) of the setpoint (60 s at most) and the tuner's response
// adjustment down (IN_1) and up (IN_2) (100 s at most).
inline void gauge_and_commands(SheetDecl& s, PassSeq q, const std::string& x, SrcLoc loc = SrcLoc::current()) {
  s.add<AMuxN1<6>>("TICK_CONFIG", q, {"GAUGE_TICK_CONFIG.I_NAME", 0.01, 0.1, 1, 10, 100, 1000}, loc);
  auto& rse_lwr = s.add<HmiVal<2, 60>>("RSE_LWR", q, {}, loc);
  const std::string raise = "QT_" + x + "_RSE", lower = "QT_" + x + "_LWR";
  iface::momentary(s, rse_lwr.IN, {raise.c_str(), lower.c_str()});
  auto& fast_slow = s.add<HmiVal<2, 100>>("ADJ_FAST_SLOW", q, {}, loc);
  iface::momentary(s, fast_slow.IN, {"QT_FS_LWR", "QT_FS_RSE"});
}

}  // namespace process_iface
