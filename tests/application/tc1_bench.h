// Bench of the speed-PID, valve-driver and driver-configuration sheets, with
// stubs for every neighbour, run on the manual clock in whole scheduler ticks
// (see speed_bench.h). neutral() sets the neighbours' stubs to a plant where
// nothing but the speed PID takes part in the selects.
#pragma once
#include <string>
#include <string_view>

#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> tc1_sheets() {
  return sheets_named({"SPD_CTRL", "SPD_CLTR", "FREQ", "HP_DRIVER", "HP2_DRIVER", "LP_DRIVER", "DRVR_SCALE",
                       "ACT1ADJUST", "ACT2ADJUST", "ACTLPADJUST", "C_DRIVER", "ACT_MUX"});
}

class Tc1Bench : public SheetBench {
 public:
  Tc1Bench() : SheetBench(tc1_sheets()) {}
  // With stand-ins for neighbour pins that must come from their own rate
  // group (a stub is read at once by every group).
  explicit Tc1Bench(std::initializer_list<SheetFn> stand_ins) : SheetBench(with(stand_ins)) {}

  // The other controllers, the limiters, manual demand and load rejection
  // take no part; full lift; LP limits 0 .. 100 with rates of 10 %/s.
  void neutral() {
    for (const char* in : {"IFACE_IN_VLV.AUX_USE.A_NAME", "IFACE_IN_VLV.INL_USE.A_NAME", "IFACE_IN_VLV.EXH_USE.A_NAME",
                           "ACCEL_CTRL.ACCEL_DIS_SW.A_SW", "IFACE_OUT_VLV.V1LMTR_VAL.A_NAME",
                           "IFACE_OUT_MAN.HP_MAN_OUT.A_NAME", "IFACE_OUT_SPEED.LD_REJCT_LSS.A_NAME",
                           "IFACE_OUT_MAN.LP_MAN_OUT.A_NAME", "LOAD_REJECT.LD_REJECT_LP.A_SW"})
      set(in, 101);
    set("IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME", 0);
    set("IFACE_IN_VLV.HP_MAX_LIFT.A_NAME", 100);
    set("IFACE_IN_RATIO.LP_MAX_LIFT.A_NAME", 100);
    set("IFACE_IN_VLV.LP_LIM_MAX.A_NAME", 100);
    set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 0);
    set("IFACE_IN_VLV.LP_FST_RATE.A_NAME", 10);
    set("IFACE_IN_VLV.LP_SLOW_RATE.A_NAME", 1);
    set("IFACE_IN_VLV.LP_USED.B_NAME", 1);
  }

 private:
  static std::vector<SheetFn> with(std::initializer_list<SheetFn> more) {
    std::vector<SheetFn> s = tc1_sheets();
    s.insert(s.end(), more);
    return s;
  }
};
