// Sheet CNFG_CAN2, network B (port 1, the five distributed I/O nodes): the
// node-start permissive GO_OPER (10 ms), the 20 ms port supervision (reset
// pulse, link supervision, the network block CAN2_NTW1 and the summary flags)
// and the five node status blocks; in the 160 ms pass the network's use and
// its operational-state timers.
#include <string>

#include "application/can_nodes/ko_node_status.h"
#include "application/can_nodes/network1.h"
#include "blocks/compare.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* kEnable[5] = {"KO1_ENABLED.B_NAME", "KO2_ENA.B_NAME", "KO3_ENA.B_NAME", "KO4_ENA.B_NAME",
                                    "KO5_ENA.B_NAME"};
constexpr const char* kNodeBlock[5] = {"KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI",
                                       "KO_NODE5_BO"};

template <int N> void node_status(SheetDecl& s, PassSeq& q) {
  auto& b = s.add<KoNodeStatus<N>>(kNodeBlock[N - 1], q);
  s.tunable(b.NODE_ID, N, 1, 127);
  s.tunable(b.HT_SCAN_RT, 100, 100, 1000);
  s.tunable(b.INIT_PERM, true);
  if constexpr (KoNodeStatus<N>::kind.temperature) s.tunable(b.NODE_T_EN, false);
  s.wire(b.KO_RST, "KO_RST.OR");
  s.wire(b.INIT_OS, "KO" + std::to_string(N) + "_INIT_OS.ONE_SHOT");
  s.wire(b.ENABLE, kEnable[N - 1]);
  s.wire(b.NTW_USED, "CAN2_NTW1.NTW_USED");
  if constexpr (N == 1 || N == 2) {
    const std::string sheet = "KO" + std::to_string(N) + "_AIO.";
    s.wire(b.AO_1, sheet + "AO_1.NODE_OUT");
    s.wire(b.AO_2, sheet + "AO_2.NODE_OUT");
  }
  // The node's relay states are read as they stand, without a transfer slot.
  if constexpr (N == 5)
    for (int i = 0; i < 16; ++i) s.wire_direct(b.BOUT[i], std::string("KO5_BO.") + kKoBoutPins[i] + ".DISPLAY");
  for (PinBase* p : std::initializer_list<PinBase*>{&b.CFG_FAULT, &b.ID_FAULT, &b.VENDOR_ID, &b.PART_NUM, &b.REV_NUM,
                                                    &b.SERIAL_NUM, &b.NODE_FUNC, &b.DEVICE_NM, &b.SW_VER})
    s.named(*p);
}

// Node k's initialisation pulse KOk_INIT_OS: the service tool's command for
// the node or for all nodes, or a spare setting (off as shipped).
void init_pulse(SheetDecl& s, PassSeq& q, int k) {
  const std::string node = "KO" + std::to_string(k);
  auto& init = s.add<Or<3>>(node + "_INIT", q, {"INIT_NODES.OUT_" + std::to_string(k), "INIT_ALL.B_NAME", 0});
  s.tunable(init.IN[2], false);
  s.add<OneShot>(node + "_INIT_OS", q, {node + "_INIT.OR", 1.0, 0});
}

TC_SHEET(CNFG_CAN2, "can_nodes") {
  // _R10_TASK_25, right after network A's block: node-start permissive of
  // network B (power-up delay over, no start pulse of the sheet running).
  PassSeq q{RateGroup::R10, 25, kNetwork1Key + 10};
  auto& go = s.add<And<3>>("GO_OPER", q, {0, "MPU.PWR_UP_DLY.DELAY", "NOT.NOT"});
  s.tunable(go.IN[0], true);

  // _R20_TASK_11: the reset pulse, the link supervision, the network block,
  // the node status blocks of nodes 3 and 4, and the summary flags.
  q = {RateGroup::R20, 11, 10};
  auto& rst_or = s.add<Or<2>>("RST_OR", q, {"RST_CAN2.ONE_SHOT", 0});
  s.tunable(rst_or.IN[1], false);
  auto& rst_os = s.add<OneShot>("CAN2_RST_OS", q, {"RST_OR.OR", 0, 0});
  s.tunable(rst_os.DLY_TIME, 1.0, 0.1, 5.0);
  s.tunable(rst_os.RST, false);
  auto& rst = s.add<Or<4>>("CAN2_RST", q, {"RESET.RESET.B_NAME", "CAN2_RST_OS.ONE_SHOT", "GO_OPER_RST.ONE_SHOT", 0});
  s.tunable(rst.IN[3], false);
  port_status(s, q, "CAN2_P_STAT", 1, "CAN2_RST.OR", 400, 300);
  s.add<And<2>>("CAN2_FLT", q, {"CAN2_P_STAT.LNK_ERR", "ENA_KO.OR"});

  auto& n = s.block<CanNetwork>("CAN2_NTW1", q);
  n.port = 1;
  n.go_interval = 50;
  s.tunable(n.CAN_BAUD, 2, 0, 3);
  s.tunable(n.NODE_ID, 100, 1, 127);
  s.wire(n.HB_PDCR_RT, 0);
  s.tunable(n.NMT_MSTR, 1, 1, 10);
  s.wire(n.SYNC_RATE, 0);
  s.wire(n.CAN_NTW_EN, 1);
  s.tunable(n.AUTOGO2OP, false);
  s.wire(n.NODE_OP, "GO_OPER.AND");
  s.named(n.STATE);
  s.named(n.NMT_STATUS);
  s.named(n.RCV_MASK);
  s.add<Or<2>>("COPEN_ERRS", q, {"CAN2_NTW1.RX_ERR", "CAN2_NTW1.TX_ERR"});

  // Node 3's status block, after the RTD set-up words that its
  // (re)initialisation hands the node (KO3_RTD, key 20), then node 4's.
  q = {RateGroup::R20, 11, 30};
  node_status<3>(s, q);
  node_status<4>(s, q);

  s.add<And<2>>("PULS", q, {"NONE_ACTIV.NOR", "NO_OPERDLY.DELAY"});
  s.add<OneShot>("PULSE_OS", q, {"PULS.AND", 1.0, 0});
  s.add<Not>("NOT", q, {"PULSE_OS.ONE_SHOT"});
  s.add<IName>("NTW1_NMT_STATUS", q, {"CAN2_NTW1.NMT_STATUS"});
  s.add<ICompare>("STAT_5", q, {"CAN2_NTW1.NMT_STATUS", 5});
  s.add<Or<2>>("NOT_OPER", q, {"STAT_5.LT", "STAT_5.GT"});
  s.add<IName>("NTW1_STATE", q, {"CAN2_NTW1.STATE"});

  auto& port = s.block<CanPort>("CAN2_PORT", RateGroup::R20);
  s.named(port.VERSION);

  // _R80_TASK_19: initialisation pulses of nodes 3, 4 and 5 (a command of the
  // service tool per node, or all nodes at once), the enables of nodes 4 and 5,
  // the node reset, the network's delayed power-up reset and the settings the
  // node blocks and the RTD channels read; first in the task.
  q = {RateGroup::R80, 19, 10};
  for (int k = 3; k <= 5; ++k) init_pulse(s, q, k);
  auto& ko4 = s.add<BName>("KO4_ENA", q);
  s.tunable(ko4.IN, false);
  s.add<Not>("KO4_NOT_ENBL", q, {"KO4_ENA.B_NAME"});
  auto& ko5 = s.add<BName>("KO5_ENA", q);
  s.tunable(ko5.IN, false);
  auto& ko_rst = s.add<Or<2>>("KO_RST", q, {"CAN2_RST.OR", 0});
  s.tunable(ko_rst.IN[1], false);
  auto& rst_can2 = s.add<OneShot>("RST_CAN2", q, {"ALL_PWRUP.AND"});
  s.tunable(rst_can2.DLY_TIME, 60.0, 10.0, 600.0);
  s.add<IName>("RXTXERRS", q, {0});
  auto& deg_f = s.add<BName>("USE_DEG_F", q);
  s.tunable(deg_f.IN, true, {.item = "QT_USE_DEG_F"});
  auto& use_ko = s.add<BName>("USE_KO", q);
  s.tunable(use_ko.IN, false);

  // _R20_TASK_30: the node status blocks of nodes 1, 2 and 5.
  q = {RateGroup::R20, 30, 100};
  node_status<1>(s, q);
  node_status<2>(s, q);
  node_status<5>(s, q);

  // _R160_TASK_64, after network C's settings and baud search: whether network
  // B is in use (some node enabled, or the vibration wizard on), the reset
  // pulse when the network has just become operational, and the delay after
  // which a network that is not operational lets the node-start pulse run.
  q = {RateGroup::R160, 64, 400};
  s.add<Or<2>>("ENA_KO", q, {"USE_KO.B_NAME", "KORV_VIB.WIZ_VIB.B_NAME"});
  s.add<OneShot>("GO_OPER_RST", q, {"STAT_5.EQ", 1.0, 0});
  s.add<Delay>("NO_OPERDLY", q, {"NOT_OPER.OR", 2.0, 0.0});
}

// The nodes' enables, initialisation commands and configuration enable,
// registered apart from the network's pass logic above.
void declare_CNFG_CAN2_NODES(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN2");

  // _R80_TASK_18, the first 80 ms task of the auxiliary control: the enables
  // of nodes 1 to 3 (node 1 also while the vibration wizard is on), the
  // not-enabled flags of nodes 1 and 2, and whether no node is active.
  PassSeq q{RateGroup::R80, 18, 300};
  auto& ko1 = s.add<BName>("KO1_ENA", q);
  s.tunable(ko1.IN, false, {.item = "QT_KO1_ENA"});
  s.add<Or<2>>("QT_OR_WIZ", q, {"KO1_ENA.B_NAME", "KORV_VIB.WIZ_VIB.B_NAME"});
  s.add<BName>("KO1_ENABLED", q, {"QT_OR_WIZ.OR"});
  auto& ko2 = s.add<BName>("KO2_ENA", q);
  s.tunable(ko2.IN, false, {.item = "QT_KO2_ENA"});
  auto& ko3 = s.add<BName>("KO3_ENA", q);
  s.tunable(ko3.IN, false);
  s.add<Not>("KO1_NOT_ENBL", q, {"KO1_ENABLED.B_NAME"});
  s.add<Not>("KO2_NOT_ENBL", q, {"KO2_ENA.B_NAME"});
  s.add<Nor<5>>("NONE_ACTIV", q,
                {"KO_NODE1_AIO.ACTIVE", "KO_NODE2_AIO.ACTIVE", "KO_NODE3_RTD_8C.ACTIVE", "KO_NODE4_BI.ACTIVE",
                 "KO_NODE5_BO.ACTIVE"});

  // _R160_TASK_26, before the node channels sample their configuration: the
  // node configuration enable (live configuration or configuration mode) and
  // the sample pulse, 1 on every second pass while the enable is on.
  q = {RateGroup::R160, 26, 10};
  auto& live = s.add<BName>("CNFG_LIVE", q);
  s.tunable(live.IN, false);
  s.add<Or<2>>("CNFG_IO", q, {"CNFG_LIVE.B_NAME", "MASTER.IO_LOCK_OR_PWR.B_NAME"});
  s.add<BName>("CNFG_KORV", q, {"CNFG_IO.OR"});
  s.add<Not>("PULSER", q, {"PULSER.NOT"});
  s.add<And<2>>("SAMPL_LIVE", q, {"CNFG_KORV.B_NAME", "PULSER.NOT"});

  // _R80_TASK_19, ahead of the nodes' initialisation pulses: the service
  // tool's initialisation commands (per node, and all nodes at once), the
  // pulses of nodes 1 and 2, and the network's delayed power-up reset, whose
  // conditions are two spare settings, both off as shipped.
  q = {RateGroup::R80, 19, 1};
  auto& init_nodes = s.add<HmiVal<5, 1>>("INIT_NODES", q);
  for (auto& in : init_nodes.IN) s.named(in);
  auto& init_all = s.add<BName>("INIT_ALL", q);
  s.tunable(init_all.IN, false);
  for (int k = 1; k <= 2; ++k) init_pulse(s, q, k);
  auto& pwrup = s.add<And<2>>("ALL_PWRUP", q);
  s.tunable(pwrup.IN[0], false);
  s.tunable(pwrup.IN[1], false);
}

}  // namespace

TC_REGISTER_SHEET(CNFG_CAN2_NODES, "can_nodes", declare_CNFG_CAN2_NODES);
