// Sheet CNFG_CAN1: network A's block NETWORK1 (first in _R10_TASK_25) and the
// two valve positioners on it.
//
// 10 ms pass: the link supervision P_STAT and the channel block QKT_DEVICE_1
// (_R10_TASK_18); QKT_DEVICE_1's shutdown select, the device block QKT1 with
// its communication fault and fault list, QKT_DEVICE_2 and QKT2
// (_R10_TASK_19); positioner 2's fault list opening _R10_TASK_20, before the
// fault routing of ACT_MUX (declared here with the lists it routes); the
// function texts and copies late in the pass (_R10_TASK_37).
//
// 80 ms pass (_R80_TASK_18): the positioner reset requests and network A's
// reset pulse. 40 ms pass: the positioners' status flags and alarm lists.
//
// In the 160 ms pass, beside the valve-driver checks: whether network A and
// each positioner are used (configuration lists, so they change only in
// configuration mode), and whether a used positioner on a used network drives
// the LP valve.
#include <string>

#include "application/analog_out/act_mux_faults.h"
#include "application/can_nodes/network1.h"
#include "application/can_nodes/qkt_channel.h"
#include "application/can_nodes/qkt_sheet.h"
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using cfg::Entry;

// A positioner's node id (level 2) and demand function (1 not used, 2 HP,
// 3 HP2, 4 LP).
const Entry kQkt1Ints[2] = {{"QT_QKT1_ID", 1, 1, 31, 2}, {"QT_FUNCT_QKT1", 1, 1, 4}};
const Entry kQkt2Ints[2] = {{"QT_QKT2_ID", 2, 1, 31, 2}, {"QT_FUNCT_QKT2", 1, 1, 4}};

const Entry kCan1Used[1] = {{"QT_CAN1", 0}};
const Entry kQkt1Used[3] = {{"QT_QKT1", 0}, {"QT_QKT1_A_BKUP", 0}, {"QT_QKT1_A_PRIM", 0}};
const Entry kQkt2Used[3] = {{"QT_QKT2", 0}, {"QT_QKT2_A_BKUP", 1}, {"QT_QKT2_A_PRIM", 1}};

// A positioner's use flags: used, not used, and not usable (itself or network
// A not used).
void positioner_use(SheetDecl& s, PassSeq& q, const std::string& qkt, const Entry (&rows)[3]) {
  cfg::list<VarType::Bool>(s, ("CNFG_B_" + qkt).c_str(), q, rows);
  s.add<BName>(qkt + "_USED", q, {"CNFG_B_" + qkt + ".LIST_1"});
  s.add<Not>(qkt + "_NOT_USED", q, {qkt + "_USED.B_NAME"});
  s.add<Or<2>>("CAN1_" + qkt + "_NOT_USED", q, {"CAN1_NOT_USED.NOT", qkt + "_NOT_USED.NOT"});
}

// A positioner drives the LP valve (function 4) while it and network A are used.
void positioner_lp(SheetDecl& s, PassSeq& q, const std::string& qkt) {
  s.add<BDecode<4>>("FUNCT_" + qkt, q, {qkt + "_FUNCT_INT.I_NAME"});
  s.add<BName>(qkt + "_LP", q, {"FUNCT_" + qkt + ".OUT_4"});
  s.add<And<3>>("LP_" + qkt, q, {qkt + "_USED.B_NAME", qkt + "_LP.B_NAME", "CAN1_USE.B_NAME"});
}

// A positioner's settings handed on: the analog demand as primary or as
// backup, either of them, its node id and whether it drives HP or HP2.
void positioner_settings(SheetDecl& s, PassSeq& q, const std::string& qkt) {
  s.add<BName>(qkt + "_A_PRIM", q, {"CNFG_B_" + qkt + ".LIST_3"});
  s.add<BName>(qkt + "_USE_ABKUP", q, {"CNFG_B_" + qkt + ".LIST_2"});
  s.add<Or<2>>(qkt + "_AI_BKUP", q, {qkt + "_A_PRIM.B_NAME", qkt + "_USE_ABKUP.B_NAME"});
  s.add<IName>(qkt + "_NOD_ID", q, {"CNFG_I_" + qkt + ".LIST_1"});
  s.add<BName>(qkt + "_HP", q, {"FUNCT_" + qkt + ".OUT_2"});
  s.add<BName>(qkt + "_HP2", q, {"FUNCT_" + qkt + ".OUT_3"});
}

// Positioner n (1, 2) drives valve v on a used network A, and does so as the
// backup of a valve that has exactly one other drive configured.
void positioner_valves(SheetDecl& s, PassSeq& q, int n) {
  const std::string qkt = "QKT" + std::to_string(n);
  const std::string k = std::to_string(n);
  s.add<And<3>>("HP_" + qkt, q, {qkt + "_USED.B_NAME", qkt + "_HP.B_NAME", "CAN1_USE.B_NAME"});
  s.add<And<3>>("HP2_" + qkt, q, {qkt + "_USED.B_NAME", qkt + "_HP2.B_NAME", "CAN1_USE.B_NAME"});
  for (const char* v : {"HP", "HP2", "LP"}) {
    const std::string valve = v;
    s.add<And<3>>(valve + "_REDUND" + k, q,
                  {valve + "_" + qkt + ".AND", qkt + "_USE_ABKUP.B_NAME", "CNFG_CHECK_ACT." + valve + "_SUM_CHK.EQ"});
  }
}

TC_SHEET(CNFG_CAN1, "can_nodes") {
  declare_NETWORK1(s);
  SheetDecl& dev1 = s.instance("QKT_DEVICE_1");
  SheetDecl& dev2 = s.instance("QKT_DEVICE_2");

  // _R10_TASK_18, after the actuator fault routing of ACT_MUX: network A's
  // link supervision, then positioner 1's channel.
  PassSeq q{RateGroup::R10, 18, 2000};
  qkt_sheet::link_supervision(s, q);
  q = {RateGroup::R10, 18, 3000};
  qkt_channel_demand(dev1, q, "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME");
  qkt_sheet::sim_switch(s, q, 1);

  // _R10_TASK_19: positioner 1's shutdown select, device block and fault
  // list; positioner 2's channel and device block.
  q = {RateGroup::R10, 19, 100};
  qkt_channel_shutdown(dev1, q);
  qkt_sheet::shutdown_gate(s, q, 1);
  qkt_sheet::device(s, q, 1);
  qkt_sheet::fault_list(s, q, 1);
  q = {RateGroup::R10, 19, 1000};
  qkt_channel_demand(dev2, q, "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME");
  qkt_sheet::sim_switch(s, q, 2);
  qkt_channel_shutdown(dev2, q);
  qkt_sheet::shutdown_gate(s, q, 2);
  qkt_sheet::device(s, q, 2);

  // Start of _R10_TASK_20: positioner 2's fault list, before the positioner
  // fault routing of ACT_MUX.
  q = {RateGroup::R10, 20, 10};
  qkt_sheet::fault_list(s, q, 2);

  q = {RateGroup::R10, 37, 200};
  qkt_channel_texts(dev1, q, "QKT 1");
  qkt_channel_texts(dev2, q, "QKT 2");

  // _R40_TASK_6, after the analog alarm of PV 3: positioner 1's flags and
  // alarm list before the alarm latch ALARMS.ALM_087 reads it, positioner 2's
  // after the latches; positioner 2's alarm output opens the next 40 ms task
  // function, before ALARMS.ALM_088.
  q = {RateGroup::R40, 6, 300};
  qkt_sheet::alarm_list(s, q, 1);
  qkt_sheet::alarm_output(s, q, 1);
  q = {RateGroup::R40, 6, 600};
  qkt_sheet::alarm_list(s, q, 2);
  q = {RateGroup::R40, 7, 50};
  qkt_sheet::alarm_output(s, q, 2);

  // _R80_TASK_18, before the auxiliary-control pieces: the positioners' reset
  // requests and network A's reset pulse.
  q = {RateGroup::R80, 18, 100};
  qkt_sheet::resets(s, q);

  // _R160_TASK_42, after the analog-output checks and before the HP-driver
  // check of CNFG_CHECK_ACT: the use flags.
  q = {RateGroup::R160, 42, 10000};
  cfg::list<VarType::Bool>(s, "CAN1_USED", q, kCan1Used);
  s.add<BName>("CAN1_USE", q, {"CAN1_USED.LIST_1"});
  s.add<Not>("CAN1_NOT_USED", q, {"CAN1_USE.B_NAME"});
  positioner_use(s, q, "QKT1", kQkt1Used);
  positioner_use(s, q, "QKT2", kQkt2Used);

  // _R160_TASK_43, after the load-source checks of CNFG_CHECK: the LP drivers
  // among the positioners.
  q = {RateGroup::R160, 43, 5000};
  positioner_lp(s, q, "QKT1");
  positioner_lp(s, q, "QKT2");
  s.add<Or<2>>("LP_CAN", q, {"LP_QKT1.AND", "LP_QKT2.AND"});

  declare_act_mux_fault_routing(app);
}

// The sheet's configuration side, registered apart from the positioners'
// pass logic above: the node-id and function lists, the settings handed to
// the device blocks and fault lists, the valves driven over network A, and the
// port block.
void declare_CNFG_CAN1_SETTINGS(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN1");
  // _R160_TASK_25, with the configuration lists: the positioners' node ids
  // and demand functions, which the driver and actuator checks read.
  PassSeq q{RateGroup::R160, 25, 60};
  cfg::list<VarType::Int>(s, "CNFG_I_QKT1", q, kQkt1Ints);
  cfg::list<VarType::Int>(s, "CNFG_I_QKT2", q, kQkt2Ints);
  s.add<IName>("QKT1_FUNCT_INT", q, {"CNFG_I_QKT1.LIST_2"});
  s.add<IName>("QKT2_FUNCT_INT", q, {"CNFG_I_QKT2.LIST_2"});

  // _R160_TASK_63: the positioners' settings, the fault-list overrides (the
  // positioner or network A not used, or the simulator driving the
  // actuators), the valves driven over network A and the redundancy flags.
  q = {RateGroup::R160, 63, 5000};
  positioner_settings(s, q, "QKT1");
  positioner_settings(s, q, "QKT2");
  s.add<Or<3>>("OVRD", q, {"QKT1_NOT_USED.NOT", "SPEED_SIM.SIM_MODE_ACTS.B_NAME", "CAN1_NOT_USED.NOT"});
  s.add<Or<3>>("OVRD2", q, {"QKT2_NOT_USED.NOT", "SPEED_SIM.SIM_MODE_ACTS.B_NAME", "CAN1_NOT_USED.NOT"});
  positioner_valves(s, q, 1);
  positioner_valves(s, q, 2);
  s.add<Or<2>>("HP_CAN", q, {"HP_QKT1.AND", "HP_QKT2.AND"});
  s.add<Or<2>>("HP2_CAN", q, {"HP2_QKT1.AND", "HP2_QKT2.AND"});

  // Network A's port block: the stack version, written at start.
  auto& port = s.block<CanPort>("CAN1_PORT", RateGroup::R10);
  s.named(port.VERSION);
}

}  // namespace

TC_REGISTER_SHEET(CNFG_CAN1_SETTINGS, "can_nodes", declare_CNFG_CAN1_SETTINGS);

// The positioners' redundancy flags of the 160 ms pass, declared into this
// sheet by the header beside this file.
#include "application/can_nodes/cnfg_can1_redund.h"
TC_REGISTER_SHEET(CNFG_CAN1_REDUND, "can_nodes", declare_CNFG_CAN1_REDUND);
