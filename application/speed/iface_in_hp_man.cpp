// IFACE_IN_HP_MAN: the commands and settings of manual valve demand (enable,
// disable, configured, time without commands, the HP rate and raise/lower)
// and the copies of the plant signals the enable logic uses. The manual-demand
// flag and the select output of the HP side are published by HP_MAN_RAMP.
#include "application/speed/man_ramp.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_HP_MAN, "speed") {
  // _R10_TASK_11, before the enable logic.
  PassSeq q{RateGroup::R10, 11, 800};
  s.add<BName>("ANY_SD", q, {"SHUTDOWNS.ANY_SD.B_NAME"});
  s.add<AName>("TURB_SPD", q, {"MPU.TURB_SPD.A_NAME"});
  s.add<BName>("BOTH_BRKRS", q, {"BRKR_LOGIC.BOTH_BRKRS.AND"});

  // _R80_TASK_47: start complete.
  q = {RateGroup::R80, 47, 500};
  s.add<BName>("START_COMP", q, {"SPDC.A08_STEP.SFC_STEP"});

  // _R160_TASK_94: the stored commands and settings, the governor range and
  // the generator flag.
  q = {RateGroup::R160, 94, 3000};
  for (const char* name : {"DISABLE", "ENABLE", "USE_MAN_DMD"}) s.tunable(s.add<BName>(name, q).IN, false);
  s.add<AName>("MAX_GOV", q, {"CNFG_SETPT.MAX_GOV.A_NAME"});
  s.add<AName>("MIN_GOV", q, {"CNFG_SETPT.MIN_GOV.A_NAME"});
  s.tunable(s.add<AName>("NOMOV_DLY", q).IN, 300, 10, 1200);
  s.add<BName>("USE_GENSET", q, {"CNFG_CHECK.USE_GEN.B_NAME"});
  man_ramp::declare_commands(s, q);  // of the HP manual demand
}
