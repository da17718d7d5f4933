// Sheet CNFG_INLET: configuration of the inlet-pressure controller: setpoint
// range, use, input-fault shutdown, action, breaker options and remote
// setpoint through the lists; droop, rates and deadband as plain tunables. The
// controller is enabled only on turbine types that use the steam map.
#include "application/common/family_cnfg_process.h"
#include "executive/registry.h"

namespace {

using family_cnfg_process::Value;

void declare_CNFG_INLET(AppDecl& app) {
  family_cnfg_process::declare(
      app, {.sheet = "CNFG_INLET",
            .x = "INL",
            .inverse = true,
            .input = {"IN_1", 1, 1, 4, 0},
            .ctrl_en = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME",
            .lists = {RateGroup::R160, 25, 150},  // at its start
            .lists_with_values = false,
            .remote = {RateGroup::R160, 38, 710},  // after the exhaust pressure
            .values = {RateGroup::R160, 68, 600},
            .remote_first = true,
            .order = {Value::Range, Value::FaultSd, Value::Inverse, Value::TieOpen, Value::GenOpen, Value::CtrlEn,
                      Value::Droop, Value::RmtRate, Value::SpRate, Value::Deadband}});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_INLET, "config", declare_CNFG_INLET);
