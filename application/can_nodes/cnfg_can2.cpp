// Sheet CNFG_CAN2, network B (port 1, the five distributed I/O nodes): the
// network block CAN2_NTW1 and the node-start permissive GO_OPER it takes.
#include "application/can_nodes/network1.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_CNFG_CAN2(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN2");

  // _R10_TASK_25, right after network A's block: node-start permissive of
  // network B (power-up delay over, no start pulse of the sheet running).
  PassSeq q{RateGroup::R10, 25, kNetwork1Key + 10};
  auto& go = s.add<And<3>>("GO_OPER", q, {0, "MPU.PWR_UP_DLY.DELAY", "NOT.NOT"});
  s.tunable(go.IN[0], true);

  // _R20_TASK_11, first: the network block, whose node start follows the
  // permissive.
  q = {RateGroup::R20, 11, 10};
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
}

}  // namespace

TC_REGISTER_SHEET(CNFG_CAN2, "can_nodes", declare_CNFG_CAN2);
