// The fixtures the tests of the aux control sheets share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the auxiliary controller's sheets: links them alone (every
// neighbour a stub the tests drive) and runs them on the manual clock in whole
// 5 ms scheduler ticks, as the controller does (see AppBench: each group runs
// at its own frame starts and reads the other groups through the transfers).
inline std::vector<SheetFn> aux_sheets() { return sheets_in_area({"aux_control"}); }

class AuxBench : public SheetBench {
 public:
  AuxBench() : SheetBench(aux_sheets()) {}

  // The configuration lists as the configuration sheet leaves them.
  void configure(bool controller_mode, double min_sp = 0, double max_sp = 100) {
    set("CNFG_AUX.CONFIG_B.LIST_1", 1);
    set("CNFG_AUX.CONFIG_B.LIST_4", controller_mode);
    set("CNFG_AUX.CONFIG_A.LIST_1", min_sp);
    set("CNFG_AUX.CONFIG_A.LIST_2", max_sp);
    set("CNFG_AUX.SP_RATE.A_NAME", 5);
    set("CNFG_AUX.RMT_MAX_RATE.A_NAME", 5);
    set("AI_MUX.AUX_MAX.A_NAME", max_sp);
  }
};

// Bench of the cascade and isolated controllers' sheets: links them alone
// (every neighbour a stub the tests drive) and runs them on the manual clock
// in whole 5 ms scheduler ticks, as the controller does.
inline std::vector<SheetFn> ctrl2_sheets() {
  return sheets_named({"AO_MUX", "CASC_CTRL", "CASC_ENBL", "CASC_ENTRD", "CASC_MESS", "CASC_RATE", "CASC_R_L",
                       "CASC_SETPT", "IFACE_IN_CASC", "IFACE_IN_ISOL", "IFACE_OUT_CASC", "ISOL_CNTRL", "ISOL_RSE_LWR",
                       "ISOL_SP"});
}

class Ctrl2Bench : public SheetBench {
 public:
  Ctrl2Bench() : SheetBench(ctrl2_sheets()) {}

  // The cascade configured as the configuration sheet leaves it: setpoint
  // range, speed range and the input span.
  void configure_cascade(double min_sp = 0, double max_sp = 100, double spd_min = 3000, double spd_max = 3600) {
    set("CNFG_CASC.CONFIG_B.LIST_1", 1);
    set("CNFG_CASC.MIN_SP.A_NAME", min_sp);
    set("CNFG_CASC.MAX_SP.A_NAME", max_sp);
    set("CNFG_CASC.SPD_SP_MIN.A_NAME", spd_min);
    set("CNFG_CASC.SPD_SP_MAX.A_NAME", spd_max);
    set("CNFG_CASC.SP_RATE.A_NAME", 5);
    set("CNFG_CASC.RMT_MAX_RATE.A_NAME", 5);
    set("CNFG_CASC.P.A_NAME", 1);
    set("CNFG_CASC.I.A_NAME", 0.3);
    set("CNFG_CASC.SDR.A_NAME", 100);
    set("CNFG_SETPT.MIN_GOV.A_NAME", 0);
    set("CNFG_SETPT.MAX_GOV.A_NAME", 20000);
    set("AI_MUX.CASC_MIN.A_NAME", min_sp);
    set("AI_MUX.CASC_MAX.A_NAME", max_sp);
  }
  // The isolated controller's lists as configuration mode leaves them.
  void configure_isolated(bool manual_available = true, bool hold_last = true, bool to_max = false) {
    set("IFACE_IN_ISOL.CONFIG_B.LIST_1", 1);
    set("IFACE_IN_ISOL.CONFIG_B.LIST_2", hold_last);
    set("IFACE_IN_ISOL.CONFIG_B.LIST_3", to_max);
    set("IFACE_IN_ISOL.CONFIG_B.LIST_5", manual_available);
    set("IFACE_IN_ISOL.CONFIG_A.LIST_1", 40);
    set("IFACE_IN_ISOL.CONFIG_A.LIST_2", 0);
    set("IFACE_IN_ISOL.CONFIG_A.LIST_3", 100);
    set("AI_MUX.AI_MIN.OUT_22", 0);
    set("AI_MUX.AI_MAX.OUT_22", 100);
  }
};

// Bench of the remote setpoints and the control-mode transition conditions:
// links the sheets named (every neighbour a stub the tests drive) and runs
// them on the manual clock in whole 5 ms scheduler ticks.

// The sheets of the remote setpoints.
inline std::vector<SheetFn> remote_sheets() {
  return sheets_named({"REMOTE", "REMOTE_AUX", "REMOTE_EXH", "REMOTE_EXT", "REMOTE_EXT_DMD", "REMOTE_INL",
                       "RMT_AUX_EN", "RMT_CAS", "RMT_CAS_EN", "RMT_ENBL", "RMT_EXH_EN", "RMT_EXT_DMD_EN",
                       "RMT_EXT_EN", "RMT_INL_EN", "RMT_SETPT"});
}

class Ctrl3Bench : public SheetBench {
 public:
  explicit Ctrl3Bench(const std::vector<SheetFn>& sheets = remote_sheets()) : SheetBench(sheets) {}
};
