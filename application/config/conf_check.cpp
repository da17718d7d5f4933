// Sheet CONF_CHECK: the remote cascade setpoint needs its analog input; the
// configured maximum generator load must lie within the range of the analog
// input that measures the load (checked only where that input is used for kW
// droop on a generator set); and load source 5 (the analog input backing up
// the plant link's load) is flagged for the link's 40 ms sheet.
#include "application/config/config_lists.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(CONF_CHECK, "config_checks") {
  // _R160_TASK_43, after the readout checks of CNFG_CHECK_ACT: the maximum
  // load against the load input's range maximum. A value that is not a number
  // leaves the comparison as it was.
  PassSeq q{RateGroup::R160, 43, 2000};
  s.add<ACompare>("KW_SCL_CHK", q, {"AI_MUX.KW_UNIT_LOAD_MAX.A_NAME", "CNFG_OPERATE.CONFIG_A.LIST_1", 0});
  s.add<Not>("KW_SCL_ERR", q, {"KW_SCL_CHK.A_COMPARE"});
  s.add<And<4>>("KW_TOO_HI", q,
                {"CNFG_OPERATE.USE_KW_DROOP.B_NAME", "KW_SCL_ERR.NOT", "CNFG_CHECK.GEN_SET.B_NAME",
                 "AI_MUX.KW_LOAD_USED.B_NAME"});

  // _R160_TASK_53, after the cascade controller's checks.
  q = {RateGroup::R160, 53, 3500};
  s.add<Not>("NO_RMT_CASC_AI", q, {"AI_MUX.RMT_CASC_USED.B_NAME"});
  s.add<And<2>>("RMT_CASC_NO_AI", q, {"IFACE_IN_CASC.CAS_RMT.B_NAME", "NO_RMT_CASC_AI.NOT"});

  // _R160_TASK_74: load source 5 selected.
  q = {RateGroup::R160, 74, 9000};
  s.add<ICompare>("REDUND_KW", q, {"CNFG_OPERATE.KW_SRC1.I_NAME", 5});
  s.add<BName>("TRAX2_AI_BKUP", q, {"REDUND_KW.EQ"});
}
