// Sheet CNFG_CAN1, the valve positioners' pieces beside their channel blocks:
// network A's link supervision, the simulation switches and shutdown-position
// gates, the device blocks QKT1 and QKT2 with their communication faults, the
// fault lists (10 ms), the status flags and alarm lists (40 ms) and the reset
// requests and reset pulse (80 ms).
#pragma once
#include <string>

#include "application/can_nodes/can_network.h"
#include "application/can_nodes/qkt_node.h"
#include "blocks/alarms.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "executive/declare.h"

namespace qkt_sheet {

// Network A's link supervision: alarm and error latches when no frame arrives
// for A_TIMEOUT and E_TIMEOUT ms, cleared by the reset; the link fault while
// network A is used.
inline void link_supervision(SheetDecl& s, PassSeq& q) {
  auto& rst = s.add<Or<3>>("CAN1_RST", q, {"RESET.RESET.B_NAME", "CAN1_RST_OS.ONE_SHOT", 0});
  s.tunable(rst.IN[2], false);
  port_status(s, q, "P_STAT", 0, "CAN1_RST.OR", 40, 20);
  s.add<And<2>>("CAN1_FLT", q, {"CAN1_USE.B_NAME", "P_STAT.LNK_ERR"});
}

// The channel's demand handed to device block n, 0 while the simulator runs
// the actuators.
inline void sim_switch(SheetDecl& s, PassSeq& q, int k) {
  const std::string n = std::to_string(k);
  s.add<ASw>("SIM_MODE" + n, q, {"SPEED_SIM.SIM_MODE_ACTS.B_NAME", 0, "CNFG_CAN1.QKT_DEVICE_" + n + ".DEMAND.A_NAME"});
}

// The shutdown-position bit of positioner k's demand message, enabled by IN_2.
inline void shutdown_gate(SheetDecl& s, PassSeq& q, int k) {
  const std::string n = std::to_string(k);
  auto& g = s.add<And<2>>("SD_POS" + n, q, {"CNFG_CAN1.QKT_DEVICE_" + n + ".SD.B_NAME", 0});
  s.tunable(g.IN[1], false);
}

// Device block QKT<k>: received messages 1-8 in slots 8(k-1) ... 8(k-1)+7 of
// network A, the demand in TPDO 8(k-1)+1; then its communication fault (only
// message 1's time-out makes one).
inline void device(SheetDecl& s, PassSeq& q, int k) {
  const std::string n = std::to_string(k);
  auto& d = s.block<QktNode>("QKT" + n, q);
  d.first_slot = 8 * (k - 1);
  d.demand_pdo = 8 * (k - 1) + 1;
  s.tunable(d.TIMEOUT1, 40, 10, 1000);
  s.tunable(d.TIMEOUT2, 4000, 10, 10000);
  s.tunable(d.RES_ER_MD, 0, 0, 2);
  s.tunable(d.AUTODET_RQ, false);
  s.tunable(d.TRK_ALM_LM, 5, 0.5, 101);
  s.tunable(d.TRK_ALM_TM, 60, 0, 1000);
  s.tunable(d.TRK_SD_LIM, 10, 0.5, 101);
  s.tunable(d.TRK_SD_TM, 60, 0, 1000);
  s.tunable(d.RES_MX_DF1, 1, 0.1, 5);
  s.tunable(d.RES_MX_DF2, 2, 0.1, 5);
  s.tunable(d.RD_ID_TRG, false);
  for (PinI& id : d.MSG_ID) s.named(id);
  for (PinI* p : {&d.RD_ID_STAT, &d.VENDOR_ID, &d.QKT_PRODCD, &d.QKT_REV, &d.QKT_SER, &d.VLV_PRODCD, &d.VLV_REV,
                  &d.VLV_SER})
    s.named(*p);
  s.wire(d.NTW_USED, "NETWORK1.NTW_USED");
  s.wire(d.NTW_EN, "NETWORK1.CAN_NTW_EN");
  s.wire(d.DEMAND, "SIM_MODE" + n + ".A_SW");
  s.wire(d.SD_POS, "SD_POS" + n + ".AND");
  s.wire(d.RESET, "QKT" + n + "_RST.OR");
  s.wire(d.A_PRIM, "QKT" + n + "_A_PRIM.B_NAME");
  s.wire(d.USE_ABKUP, "QKT" + n + "_USE_ABKUP.B_NAME");
  s.add<And<3>>("QKT" + n + "_COMMFLT", q, {"QKT" + n + "_USED.B_NAME", "QKT" + n + ".MSG_TO1", "CAN1_USE.B_NAME"});
}

// First-out list of three wired inputs and the spare tunable input 4, reset by
// the common reset.
inline void first_out(SheetDecl& s, PassSeq& q, const std::string& name, const std::string& in1,
                      const std::string& in2, const std::string& in3, const std::string& inhibit) {
  auto& l = s.add<FirstOut<4>>(name, q);
  s.wire(l.IN[0], in1);
  s.wire(l.IN[1], in2);
  s.wire(l.IN[2], in3);
  s.tunable(l.IN[3], false);
  s.wire(l.RST, "RESET.RESET.B_NAME");
  s.wire(l.INHIBIT, inhibit);
}

// Positioner k's fault list (10 ms): link error, internal shutdown bit,
// message 1 time-out; nothing latches while the positioner or network A is
// not used or the simulator drives the actuators.
inline void fault_list(SheetDecl& s, PassSeq& q, int k) {
  const std::string p = "QKT" + std::to_string(k);
  first_out(s, q, p + "_FLT_LAT", "CAN1_FLT.AND", p + ".QKT_SD_INT", p + "_COMMFLT.AND", k == 1 ? "OVRD.OR" : "OVRD2.OR");
  s.add<BName>(p + "_FLT", q, {p + "_FLT_LAT.LATCH1"});
}

// Positioner k's alarm list (40 ms): the latched fault enters it only with an
// analog demand path, as do the analog input's faults (bits 2 and 3 of
// status-error word 2).
inline void alarm_list(SheetDecl& s, PassSeq& q, int k) {
  const std::string p = "QKT" + std::to_string(k);
  auto& sw = s.add<BSw>(p + "_FLT_ALM", q, {p + "_AI_BKUP.OR", p + "_FLT_LAT.LATCH1", 0});
  s.tunable(sw.NC, false);
  auto& flags = s.add<WordBits32>(p + "_STATUS_FLAG2", q);
  s.wire(flags.IN, p + ".STERR2");
  s.add<Or<2>>(p + "_AI_FLT", q, {p + "_STATUS_FLAG2.OUT_3_1", p + "_STATUS_FLAG2.OUT_4_1"});
  s.add<And<2>>(p + "_AIFLT_ENA", q, {p + "_AI_FLT.OR", p + "_AI_BKUP.OR"});
  first_out(s, q, p + "_ALM_LAT", p + "_FLT_ALM.B_SW", p + ".QKT_AL", p + "_AIFLT_ENA.AND", p + "_NOT_USED.NOT");
}

inline void alarm_output(SheetDecl& s, PassSeq& q, int k) {
  const std::string p = "QKT" + std::to_string(k);
  s.add<BName>(p + "_ALM", q, {p + "_ALM_LAT.LATCH1"});
}

// 80 ms: the positioners' reset requests (bit 2 of the demand message) follow
// the common reset; network A's reset pulse, which makes the network check
// close and reopen the port, follows a reset while the link has failed.
inline void resets(SheetDecl& s, PassSeq& q) {
  for (const char* qkt : {"QKT1_RST", "QKT2_RST"}) {
    auto& r = s.add<Or<2>>(qkt, q, {"RESET.RESET.B_NAME", 0});
    s.tunable(r.IN[1], false);
  }
  s.add<And<2>>("RST_CAN1", q, {"RESET.RESET.B_NAME", "CAN1_FLT.AND"});
  auto& rst_or = s.add<Or<2>>("RST_OR", q, {"RST_CAN1.AND", 0});
  s.tunable(rst_or.IN[1], false);
  auto& os = s.add<OneShot>("CAN1_RST_OS", q, {"RST_OR.OR", 1.0, 0});
  s.tunable(os.RST, false);
}

}  // namespace qkt_sheet
