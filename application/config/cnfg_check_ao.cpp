// Sheet CNFG_CHECK_AO: function checks of the board's six analog outputs. An
// output's function is valid only while the feature it shows is configured;
// its function number selects that feature's flag from the output-function
// table (the actuator readouts share it), and an output whose flag is 0
// reports a configuration error.
//
// _R160_TASK_42, after the relay-8 check and before the valve-driver checks.
#include <string>

#include "application/config/config_check_io.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(CNFG_CHECK_AO, "config_io_checks") {
  PassSeq q{RateGroup::R160, 42, 9000};
  for (int n = 1; n <= 6; ++n) {
    const std::string nn = cfg::two_digits(n);
    const std::string ao = "AO_" + nn;
    cfg::function_check<cfg::kOutFunctions>(s, ao + "_FUNC_CHK", q, "CNFG_AO." + ao + ".FUNCT_INT.I_NAME",
                                            cfg::out_function_flags());
    s.add<Not>(ao + "_CNFG_ERR", q, {ao + "_FUNC_CHK.B_MUX_N_1"});
    s.add<BName>("AO" + nn + "CFG_ER", q, {ao + "_CNFG_ERR.NOT"});
  }
}
