// Network A's block NETWORK1 of sheet CNFG_CAN1 (port 0, the two valve
// positioners), first in _R10_TASK_25; the network-B node-start permissive
// CNFG_CAN2.GO_OPER follows it right after (sheet CNFG_CAN2).
#pragma once
#include "application/can_nodes/can_network.h"

// Key of NETWORK1 in _R10_TASK_25.
inline constexpr int kNetwork1Key = 6000;

inline void declare_NETWORK1(SheetDecl& s) {
  PassSeq q{RateGroup::R10, 25, kNetwork1Key};
  auto& n = s.block<CanNetwork>("NETWORK1", q);
  n.port = 0;
  n.go_interval = 100;
  s.tunable(n.CAN_BAUD, 2, 0, 3);
  s.tunable(n.NODE_ID, 31, 1, 127);
  s.tunable(n.HB_PDCR_RT, 1000, 0, 1000);
  s.tunable(n.NMT_MSTR, 2, 1, 10);
  s.wire(n.SYNC_RATE, 10);
  s.tunable(n.CAN_NTW_EN, true);
  s.tunable(n.AUTOGO2OP, true);
  s.tunable(n.NODE_OP, false);
  s.named(n.STATE);
  s.named(n.NMT_STATUS);
  s.named(n.RCV_MASK);
}
