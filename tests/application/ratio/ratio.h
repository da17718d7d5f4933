// The fixtures the tests of the ratio sheets share.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "application/speed/speed_pieces.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "executive/transfers.h"
#include "support/sheet_bench.h"

// Bench of the feed-forward and extraction simulator sheets on the manual
// clock (see support/app_bench.h for the frame stepping). Pins of sheets not on the
// bench are stubs the tests set.
class Tc13Bench : public SheetBench {
 public:
  explicit Tc13Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc13Bench(const Tc13Bench&) = delete;
  Tc13Bench& operator=(const Tc13Bench&) = delete;

  static std::vector<SheetFn> forward_sheets() { return sheets_named({"FORWARD", "FORWARD_EN", "IFACE_IN_LOAD"}); }
  static std::vector<SheetFn> simulator_sheets() { return sheets_named({"EXTRACT_SIM"}); }
};

// Bench of the process status texts, the steam-map display points and the
// turbine simulator on the manual clock (see support/app_bench.h for the frame
// stepping). Pins of sheets not on the bench are stubs the tests set.
class Tc14Bench : public SheetBench {
 public:
  explicit Tc14Bench(std::vector<SheetFn> sheets) : SheetBench(sheets, Start::later) {
    bench_.start();
    AllRgExecutedwMMM = 1;
  }
  Tc14Bench(const Tc14Bench&) = delete;
  Tc14Bench& operator=(const Tc14Bench&) = delete;

  static std::vector<SheetFn> text_sheets() { return sheets_named({"EXT_MESS", "INL_MESS", "EXH_MESS"}); }
  static std::vector<SheetFn> display_sheets() { return sheets_named({"MAP_DISPLAY_POINTS"}); }
  static std::vector<SheetFn> simulator_sheets() { return sheets_named({"SPEED_SIM", "SIM"}); }

  // The whole 40-byte slot of a text pin.
  std::string slot(std::string_view name) const {
    const char* p = static_cast<const char*>(bench_.address(name));
    return std::string(p, 40);
  }
};

// Bench of the ratio limiter sheets (RATIO_LIM, RATIO_CALC, IFACE_IN_RATIO,
// IFACE_OUT_RATIO) with every neighbour a stub, on the manual clock.
inline std::vector<SheetFn> ratio_sheets() {
  return sheets_named({"RATIO_LIM", "RATIO_CALC", "IFACE_IN_RATIO", "IFACE_OUT_RATIO"});
}

// Bench of the process controllers, their enable and activation sheets and
// the ratio-mode sheets: links them alone (every neighbour a stub the tests
// drive) and runs them on the manual clock in whole 5 ms scheduler ticks.
inline std::vector<SheetFn> tc5_sheets() {
  return sheets_named({"EXT_CTRL", "INL_CTRL", "EXH_CTRL", "EXT_ENBL", "EXT_ACTIVE", "INL_ENBL", "INL_ACTIVE",
                       "EXH_ENBL", "EXH_ACTIVE", "RATIO_MODE", "RATIO_MODE_REQ", "IFACE_IN_EXT", "IFACE_IN_INL",
                       "IFACE_IN_EXH"});
}

class Tc5Bench : public SheetBench {
 public:
  Tc5Bench() : SheetBench(tc5_sheets()) {}
};

// Bench of the ratio enable and transfer, priority, in-control, steam-map and
// K-value sheets, with the ratio interface sheets they publish through and
// every other neighbour a stub the tests drive; on the manual clock in whole
// 5 ms scheduler ticks.
inline std::vector<SheetFn> tc6_sheets() {
  return sheets_named({"RATIO_ENBL", "RATIO_XFER", "RATIO_LIM_PRIORITY", "IN_CNTL_PID", "MAP", "MAP_CONV", "K_VALS",
                       "IFACE_IN_RATIO", "IFACE_OUT_RATIO"});
}

class Tc6Bench : public SheetBench {
 public:
  explicit Tc6Bench(std::vector<SheetFn> sheets = tc6_sheets()) : SheetBench(sheets) {}

  // Ratio control on: extraction enabled and in control, the LP driver in its
  // raise/lower state, instant transfer. Needs a steam-map turbine type.
  bool go_on_ratio() {
    set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 1);
    set("IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", 1);
    set("IFACE_IN_VLV.USE_INST_XFER.B_NAME", 1);
    run_ms(1500);
    return get("IFACE_OUT_RATIO.ON_RATIO.B_NAME") == 1;
  }
  // 10 ms passes until `pin` reads `value` (at most `limit`), or -1.
  int passes_until(std::string_view pin, double value, int limit) {
    for (int n = 1; n <= limit; ++n) {
      run_passes(RateGroup::R10, 1);
      if (get(pin) == value) return n;
    }
    return -1;
  }

  // Takes the configuration lists with turbine type `type` (configuration
  // mode for one 160 ms pass), then leaves configuration mode.
  void configure(int type) {
    set("IFACE_IN_RATIO.CONFIG_I.IN_1", type);
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    run_passes(RateGroup::R160, 2);
    set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
    run_passes(RateGroup::R160, 1);
  }
};

// Bench of the manual extraction/admission demand and the HP and LP valve
// limiters with their charts: links these sheets alone (every neighbour a
// stub the tests drive) and runs them on the manual clock in whole 5 ms
// scheduler ticks.
inline std::vector<SheetFn> tc7_sheets() {
  return sheets_named({"EXT_DMD_ENBL", "EXT_DMD_ACTIVE", "EXT_DMD_R_L", "EXT_DMD_RAMP", "HP_LIMTER", "HPLM",
                       "VLMOTEC", "LP_LIMTER", "LPLM"});
}

class Tc7Bench : public SheetBench {
 public:
  Tc7Bench() : SheetBench(tc7_sheets()) {}
};

// Bench of the tuning task pieces: links them with stubs for every neighbour
// and runs rate-group passes; each pass ends with its group's end of pass.
class TuningBench : public SheetBench {
 public:
  TuningBench() : SheetBench(tuning_sheets()) {}

  // The sheets whose pieces run in the tuning task functions.
  static std::vector<SheetFn> tuning_sheets() {
    // The speed controller and the HP driver only with their tuning pieces.
    std::vector<SheetFn> sheets = sheets_named({"AI_EVENT",     "AUX_CTRL",     "CNFG_AO",      "CNFG_CAN1",
                         "ENTR_LOAD_SP", "ENTR_SETPT",   "EXH_CTRL",       "EXT_CTRL",
                         "FORWARD",      "FORWARD_EN",   "HP_LIMTER",      "IFACE_IN_AUX",
                         "IFACE_IN_EXH", "IFACE_IN_EXT", "IFACE_IN_INL", "IFACE_IN_RATIO", "IFACE_IN_SPEED",
                         "IFACE_KB7",    "IFACE_OUT_AUX", "IFACE_VQR",   "INL_CTRL",       "KO3_RTD",
                         "KO5_BO",       "LOAD_SHARE",   "LP_LIMTER",    "OPTI_RATIO",     "OSPD",
                         "SPDC",         "SPEED_SIM"});
    sheets.push_back(declare_SPD_CTRL_autotune);
    sheets.push_back(declare_HP_DRIVER_comp_ramp);
    return sheets;
  }

  // One 40 ms frame of a fast domain in pass order: the 40 ms pass, then the
  // fast passes of the frame (four of 10 ms, or one of 80 ms every other
  // frame when `fast` is R80).
  void frame40(RateGroup fast, int n = 1) {
    for (int k = 0; k < n; ++k) {
      pass(RateGroup::R40);
      if (fast == RateGroup::R10)
        pass(RateGroup::R10, 4);
      else if (frames_++ % 2 == 0)
        pass(RateGroup::R80);
    }
  }

 private:
  int frames_ = 0;
};
