// Bench of the analog-input routing: the function multiplexer with its named
// signals and source selections (AI_MUX), the PV selection (AI_EVENT), the
// compare points and latch resets (ANIM_LOGIC, ANIN_LOGIC) and the output-side
// pieces (AO_MUX, BO_MUX), with stubs for every neighbour (the board channels,
// the node lists, the device links, the configuration), on the manual clock.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> lio2_sheets() {
  return sheets_named({"AI_MUX", "AI_EVENT", "ANIM_LOGIC", "ANIN_LOGIC", "AO_MUX", "BO_MUX"});
}

inline std::string lio2_nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// A pin of board analog-input channel n (a stub here).
inline std::string lio2_ch(int n, const char* pin) { return "CNFG_AI.AI_" + lio2_nn(n) + "." + pin; }

class Lio2Bench : public SheetBench {
 public:
  Lio2Bench() : SheetBench(lio2_sheets()) {}

  // Board channel n serves function f.
  void function(int n, int f) { set(lio2_ch(n, "FORCE_NOT_CONFIG.I_SW"), f); }
  // Node list entry k serves function f with value v.
  void node(int k, int f, double v) {
    set("KORV_OUTS.KO_AI_FUNCT.LIST_" + std::to_string(k), f);
    set("KORV_OUTS.KO_AINS.LIST_" + std::to_string(k), v);
  }
  // Long enough for every group to have passed after a change of any input.
  void settle() { bench_.run_passes(RateGroup::R160, 2); }
};
