// Sheet CNFG_CHECK_TEMP: a start mode that needs start temperature 1 or 2
// (turbine temperatures with a start sequence, start temperatures with the
// automatic sequence) while no analog input carries it (configuration error).
#include "application/config/config_lists.h"
#include "application/config/speed_checks.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

TC_SHEET(CNFG_CHECK_TEMP, "config_checks") {
  // _R160_TASK_54, before the configuration-error list.
  PassSeq q{RateGroup::R160, 54, 1000};
  s.add<Not>("IR_AUTO_SEQ", q, {"CNFG_START.NO_START_SEQ.B_NAME"});
  s.add<And<2>>("CNFG_TURB_TEMP", q, {"CNFG_START.USE_TURB_TEMP.B_NAME", "IR_AUTO_SEQ.NOT"});
  s.add<And<2>>("CNFG_START_TEMP", q, {"CNFG_START.USE_START_TEMP.B_NAME", kAutoSeqx});
  s.add<Or<2>>("CNFG_TEMP1", q, {"CNFG_TURB_TEMP.AND", "CNFG_START_TEMP.AND"});
  cfg::needs_input_sw(s, q, "TEMP1_AI_NOT", "AI_MUX.START_TEMP_1_USED.B_NAME", "TEMP1_CNFG_ERR", "CNFG_TEMP1.OR",
                      "TEMP1_CFG");
  s.add<And<2>>("CNFG_TT2", q, {"CNFG_START.USE_TT2.B_NAME", "CNFG_TURB_TEMP.AND"});
  s.add<And<2>>("CNFG_ST2", q, {"CNFG_START.USE_ST2.B_NAME", "CNFG_START_TEMP.AND"});
  s.add<Or<2>>("CNFG_TEMP2", q, {"CNFG_TT2.AND", "CNFG_ST2.AND"});
  cfg::needs_input_sw(s, q, "TEMP2_AI_NOT", "AI_MUX.START_TEMP_2_USED.B_NAME", "TEMP2_CNFG_ERR", "CNFG_TEMP2.OR",
                      "TEMP2_CFG");
  s.add<Or<2>>("TEMP_CFG", q, {"TEMP1_CFG.B_NAME", "TEMP2_CFG.B_NAME"});
}

}  // namespace
