// Sheet CNFG_AUX: configuration of the auxiliary controller: setpoint range,
// use, input-fault shutdown, action, enable, breaker options, remote setpoint
// and input selection through the lists; droop and rates as plain tunables.
#include "application/common/family_cnfg_process.h"
#include "executive/registry.h"

namespace {

using family_cnfg_process::Value;

void declare_CNFG_AUX(AppDecl& app) {
  family_cnfg_process::declare(
      app, {.sheet = "CNFG_AUX",
            .x = "AUX",
            .inverse = false,
            .input = {"QT_INPUT", 1, 1, 2, 3},
            .ctrl_en = "CONFIG_B.LIST_4",
            .lists = {RateGroup::R160, 25, 170},  // at its start
            .lists_with_values = false,
            .remote = {RateGroup::R160, 69, 300},
            .values = {RateGroup::R160, 68, 800},
            .remote_first = false,
            .order = {Value::Range, Value::FaultSd, Value::Inverse, Value::CtrlEn, Value::TieOpen, Value::GenOpen,
                      Value::Input, Value::Droop, Value::RmtRate, Value::SpRate}});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_AUX, "config", declare_CNFG_AUX);
