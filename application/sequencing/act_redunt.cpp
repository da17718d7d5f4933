// Sheet ACT_REDUNT: the fault contacts of the two redundant I/H actuators,
// alarmed while the contact's function is in use and the valve drivers'
// redundancy delay has run out.
//
// Placement: _R40_TASK_2, before the input-fault terms and the alarm latches
// that read the two alarms.
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(ACT_REDUNT, "sequencing") {
  PassSeq q{RateGroup::R40, 2, 50};
  s.add<And<3>>("USE_DIFLTA", q,
                {"BI_MUX.IH_A_FLT_USED.B_NAME", "BI_MUX.IH_ACT1_FLT.B_NAME", "DRVR_REDUN.NO_SD.DELAY"});
  s.add<BName>("IHA_FLT_AL", q, {"USE_DIFLTA.AND"});
  s.add<And<3>>("USE_DIFLTB", q,
                {"BI_MUX.IH_B_FLT_USED.B_NAME", "BI_MUX.IH_ACT2_FLT.B_NAME", "DRVR_REDUN.NO_SD.DELAY"});
  s.add<BName>("IHB_FLT_AL", q, {"USE_DIFLTB.AND"});
}
