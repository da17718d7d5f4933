// Sheet MOD_MSG: values for the input registers of Modbus link 1; here four
// integer unit settings as reals.
#include "blocks/int_to_an.h"
#include "executive/registry.h"

TC_SHEET(MOD_MSG, "links") {
  // _R160_TASK_123, after the unit selections of UNITS.
  PassSeq q{RateGroup::R160, 123, 400};
  s.add<IToAnN<4>>("UNITS", q,
                   {"UNITS.UNIT_AUX.I_NAME", "UNITS.UNIT_CASC.I_NAME", "C_DRIVER.C4B.I_NAME",
                    "CNFG_DRIVER.IHB_UNITS.I_NAME"});
}
