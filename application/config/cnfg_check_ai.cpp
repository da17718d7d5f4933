// Sheet CNFG_CHECK_AI: function checks of the board's eight analog inputs. A
// channel's function is valid only while the feature it serves is configured:
// its effective function number selects that feature's flag from one table,
// and a channel whose flag is 0 reports a configuration error. The sheet also
// hands the analog inputs' duplicate-function result to the error list, and
// decides whether the remote manual extraction/admission demand counts.
//
// All of it runs in _R160_TASK_38, between the pieces of the configuration
// sheets that compute the flags it reads:
//   20    the duplicate-function test (CNFG_DUP_CHK_AI)
//   100   its error copy, then the HP2 flag of CNFG_DRIVER (110)
//   310   .. 710  the remote-setpoint flags of the controllers and the demand
//         list (CNFG_EXTRACT, CNFG_EXT_DMD, CNFG_EXHAUST, CNFG_INLET); the
//         remote manual demand at 450, after the demand list
//   1000  the channel checks
#include <string>

#include "application/config/config_check_io.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(CNFG_CHECK_AI, "config_io_checks") {
  PassSeq q{RateGroup::R160, 38, 100};
  s.add<BName>("DUPLICATE_AI", q, {"CNFG_DUP_CHK_AI.DUP_AI.NOT"});

  // The remote manual demand is an input only on a steam-map turbine.
  q = {RateGroup::R160, 38, 450};
  s.add<And<2>>("USE_RMT_P", q, {cfg::kSteamMap, "CNFG_EXT_DMD.CONFIG_B.LIST_7"});

  q = {RateGroup::R160, 38, 1000};
  for (int n = 1; n <= 8; ++n) {
    const std::string ch = "AI_" + cfg::two_digits(n);
    cfg::function_check<cfg::kAiFunctions>(s, ch + "_FUNC_CHK", q,
                                           "CNFG_AI." + ch + ".FORCE_NOT_CONFIG.I_SW", cfg::ai_function_flags());
    s.add<Not>(ch + "_CNFG_ERR", q, {ch + "_FUNC_CHK.B_MUX_N_1"});
    s.add<BName>(ch + "_CFG_ER", q, {ch + "_CNFG_ERR.NOT"});
  }
}
