// Sheet CNFG_CHECK_BO: function checks of the board relays 2 to 8. A relay's
// function, and the level-switch function of a relay that works as a level
// switch, are valid only while the feature they serve is configured; each
// number selects that feature's flag from its table. The relay-function error
// counts only for an ordinary relay and the level-switch error only for a level
// switch. Relay 1 has no function to check: its error slot copies a tunable.
//
// Placement: each relay's check follows the configuration half of its channel
// block (CNFG_BO.RELAY_nn samples the function numbers in configuration mode)
// in the same task function, so it reads the numbers sampled in this pass.
//   _R160_TASK_39  relay 1's slot (100), relay 2 (2000), relay 3 (3000)
//   _R160_TASK_40  relay 4 (4000), relay 5 (5000)
//   _R160_TASK_41  relay 6 (6000), relay 7 (7000)
//   _R160_TASK_42  relay 8 (8000), before the analog-output checks
#include <string>

#include "application/config/config_check_io.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

struct RelayAt {
  int relay;
  int task;
};
constexpr RelayAt kRelays[] = {{2, 39}, {3, 39}, {4, 40}, {5, 40}, {6, 41}, {7, 41}, {8, 42}};

void relay(SheetDecl& s, const RelayAt& at) {
  const std::string nn = cfg::two_digits(at.relay);
  const std::string bo = "BO_" + nn;
  const std::string ch = "CNFG_BO.RELAY_" + nn + ".";
  // Relay 2's negation and relay 6's gate carry names of their own.
  const std::string lvl_not = at.relay == 2 ? "BO_02LVL_SW_NOT" : bo + "_LVL_SW_NOT";
  const std::string err_and = at.relay == 6 ? "BO_06_NOT_LVL" : bo + "_CNFG_ERR_AND";

  PassSeq q{RateGroup::R160, at.task, at.relay * 1000};
  s.add<Not>(lvl_not, q, {ch + "USE_LVL_SW.B_NAME"});
  cfg::function_check<cfg::kRelayFunctions>(s, bo + "_FUNC_CHK", q, ch + "FUNCT_INT.I_NAME",
                                            cfg::relay_function_flags());
  s.add<Not>(bo + "_CNFG_ERR", q, {bo + "_FUNC_CHK.B_MUX_N_1"});
  s.add<And<2>>(err_and, q, {lvl_not + ".NOT", bo + "_CNFG_ERR.NOT"});
  cfg::function_check<cfg::kLevelFunctions>(s, bo + "_LVL_FUNC_CHK", q, ch + "OUT_LVL_SW_FUNCT.I_NAME",
                                            cfg::level_function_flags());
  s.add<Not>(bo + "_LVL_CNFG_ERR", q, {bo + "_LVL_FUNC_CHK.B_MUX_N_1"});
  s.add<And<2>>(bo + "_LVL_SW", q, {ch + "OUT_USE_LVL_SW.B_NAME", bo + "_LVL_CNFG_ERR.NOT"});
  s.add<Or<2>>(bo + "_ERR", q, {err_and + ".AND", bo + "_LVL_SW.AND"});
  s.add<BName>("RLY" + std::to_string(at.relay) + "ER", q, {bo + "_ERR.OR"});
}

TC_SHEET(CNFG_CHECK_BO, "config_io_checks") {
  PassSeq q{RateGroup::R160, 39, 100};
  auto& rly1 = s.block<BName>("RLY1ER", q);
  s.tunable(rly1.IN, false);

  for (const RelayAt& at : kRelays) relay(s, at);
}

}  // namespace
