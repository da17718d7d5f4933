// Bench of the tuning task pieces: links them with stubs for every neighbour
// and runs rate-group passes; each pass ends with its group's end of pass.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "application/speed/speed_pieces.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"
#include "executive/rederive.h"
#include "executive/transfers.h"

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
