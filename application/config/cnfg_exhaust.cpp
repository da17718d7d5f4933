// Sheet CNFG_EXHAUST: configuration of the exhaust-pressure controller:
// setpoint range, use, input-fault shutdown, action, breaker options and
// remote setpoint through the lists; droop, rates and deadband as plain
// tunables. The controller is enabled only on turbine types that use the
// steam map.
#include "application/common/family_cnfg_process.h"
#include "executive/registry.h"

namespace {

using family_cnfg_process::Value;

void declare_CNFG_EXHAUST(AppDecl& app) {
  family_cnfg_process::declare(
      app, {.sheet = "CNFG_EXHAUST",
            .x = "EXH",
            .inverse = false,
            .input = {"IN_1", 1, 1, 4, 0},
            .ctrl_en = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME",
            .lists = {RateGroup::R160, 25, 160},  // at its start: the boolean list
            .lists_with_values = true,
            .remote = {RateGroup::R160, 38, 610},  // after the extraction/admission demand
            .values = {RateGroup::R160, 66, 300},  // after the driver settings
            .remote_first = true,
            .order = {Value::Range, Value::Droop, Value::FaultSd, Value::CtrlEn, Value::Deadband, Value::RmtRate,
                      Value::SpRate, Value::Inverse, Value::TieOpen, Value::GenOpen}});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_EXHAUST, "config", declare_CNFG_EXHAUST);
