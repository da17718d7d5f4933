// The fixtures the tests of the speed sheets share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "support/sheet_bench.h"

// Bench of the speed sheets: links them with stubs for every neighbour and runs
// them on the manual clock in whole 5 ms scheduler ticks, as the controller
// does. Each group runs at its own frame starts (10 ms at 0, 20, 30 ... ms;
// 40 ms at 0, 50, 90 ...; 80 ms at 0, 90, 170 ...; 160 ms at 0, 170, 330 ...),
// and a pin of another group reaches it only through the transfer at the start
// of the slower group's frame. Stubs (pins of sheets not built here) belong to
// no group and are read directly by every group.

// The speed sensing, critical-speed and acceleration-limiter sheets.
inline std::vector<SheetFn> speed_pilot_sheets() {
  return sheets_named({"MPU", "MPU_OVRD", "S_MPU_OVRD", "ACCEL", "CRIT_SPD", "ACCEL_CTRL", "ACCEL_SETPT",
                       "IFACE_IN_ACCEL", "IFACE_OUT_ACCEL"});
}

class SpeedBench : public SheetBench {
 public:
  SpeedBench() : SheetBench(speed_pilot_sheets()) {}
};

// Bench of the overspeed, self-powered actuator and valve-control status
// sheets on the manual clock (see speed_bench.h for the frame stepping). The
// HP driver runs with them because the trip ramp's switch follows its
// linearised demand. Pins of sheets not on the bench are stubs the tests set.
class Tc10Bench : public SheetBench {
 public:
  explicit Tc10Bench(std::vector<SheetFn> sheets = own_sheets()) : SheetBench(sheets) {}

  static std::vector<SheetFn> own_sheets() { return sheets_named({"DRVR_SCALE", "HP_DRIVER", "OSPD", "VLV_CNTRL"}); }

  int ms() const { return bench_.ticks() * 5; }
};

// Bench of the speed-PID, valve-driver and driver-configuration sheets, with
// stubs for every neighbour, run on the manual clock in whole scheduler ticks
// (see speed_bench.h). neutral() sets the neighbours' stubs to a plant where
// nothing but the speed PID takes part in the selects.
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

// Bench of the speed-reference sheets on the manual clock (see speed_bench.h
// for the frame stepping). With `chart_step` the start chart is put straight
// into that step (no other step active) before the first pass; its
// transitions then find their stubbed conditions false and it stays there.
class Tc3Bench : public SheetBench {
 public:
  explicit Tc3Bench(std::vector<SheetFn> sheets) : SheetBench(sheets) {}

  // Makes `step` the chart's only active step (names as "A08_STEP").
  void chart_step(const std::string& step) {
    for (const char* st : kSteps) set(std::string("SPDC.") + st + ".SFC_STEP", st == step);
  }
  static constexpr const char* kSteps[] = {"Z00_STEP", "A00_STEP", "A00ASTEP", "A01_STEP", "A02_STEP", "A02ASTEP",
                                           "A03_STEP", "A04_STEP", "A05_STEP", "A06_STEP", "A07_STEP", "A08_STEP",
                                           "A09_STEP", "A10_STEP", "A11_STEP", "A12_STEP", "Z01_STEP"};
};

// Bench of the gain, droop and control-mode sheets on the manual clock (see
// speed_bench.h for the frame stepping). Pins of sheets not on the bench are
// stubs the tests set. Sampled tunables hold their limits from the first pass,
// as on a controller whose rate groups have all run.
class Tc4Bench : public SheetBench {
 public:
  explicit Tc4Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc4Bench(const Tc4Bench&) = delete;
  Tc4Bench& operator=(const Tc4Bench&) = delete;

  // Makes `step` ("B03_STEP") the control-mode chart's only active step.
  void mode_step(const std::string& step) {
    for (int k = 0; k < 10; ++k) {
      const std::string st = "B0" + std::to_string(k) + "_STEP";
      set("SPDC." + st + ".SFC_STEP", st == step);
    }
  }
  // The active step of the control-mode chart, "" when none or several.
  std::string active_mode() const {
    std::string found;
    for (int k = 0; k < 10; ++k) {
      const std::string st = "B0" + std::to_string(k) + "_STEP";
      if (get("SPDC." + st + ".SFC_STEP") != 0) {
        if (!found.empty()) return "";
        found = st;
      }
    }
    return found;
  }
};

// Bench of the droop-source, entered-load, manual valve-demand and speed
// tuning sheets on the manual clock (see speed_bench.h for the frame
// stepping). Pins of sheets not on the bench are stubs the tests set. Sampled
// tunables hold their limits from the first pass, as on a controller whose
// rate groups have all run.
class Tc9Bench : public SheetBench {
 public:
  explicit Tc9Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc9Bench(const Tc9Bench&) = delete;
  Tc9Bench& operator=(const Tc9Bench&) = delete;

  static std::vector<SheetFn> droop_sheets() {
    return sheets_named({"CONF_LATCH", "DROOP_CMD", "DROOP_SEL", "ENTR_LOAD_SP", "RMT_SETPT"});
  }
  static std::vector<SheetFn> manual_sheets() {
    return sheets_named({"HP_MAN_RAMP", "IFACE_IN_HP_MAN", "IFACE_IN_LP_MAN", "IFACE_OUT_LOAD", "IFACE_OUT_MAN",
                         "LP_MAN_RAMP", "MAN_ENBL"});
  }
  static std::vector<SheetFn> tuning_sheets() { return sheets_named({"IFACE_IN_SPEED", "SPD_CTRL"}); }
};
