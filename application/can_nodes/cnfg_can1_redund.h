// Sheet CNFG_CAN1, 160 ms: a valve has redundant positioners while either
// positioner is configured as the other's backup on it (HP, HP2 and LP). In
// _R160_TASK_64 after network C's settings and baud search (keys 300 ...).
// Registered at the end of the sheet's file.
#pragma once
#include "blocks/logic.h"
#include "executive/declare.h"

inline void declare_CNFG_CAN1_REDUND(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CAN1");
  PassSeq q{RateGroup::R160, 64, 300};
  s.add<Or<2>>("REDUND_HP", q, {"HP_REDUND1.AND", "HP_REDUND2.AND"});
  s.add<Or<2>>("REDUND_HP2", q, {"HP2_REDUND1.AND", "HP2_REDUND2.AND"});
  s.add<Or<2>>("REDUND_LP", q, {"LP_REDUND1.AND", "LP_REDUND2.AND"});
}
