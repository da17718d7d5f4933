// Sheet AI_MUX, 160 ms pieces placed with the board analog-input channels:
// the input-filter mask of each board input, and the control-input check of
// board input 4, whose spike mask is forced on while it serves a control
// input.
#include <string>

#include "blocks/analog_in.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

std::string mask(int n) { return "AI0" + std::to_string(n) + "_FLTR_MASK"; }

// The mask of input n: its request parameter, and for input 4 the check.
void mask_block(SheetDecl& s, PassSeq& q, int n) {
  if (n == 4) {
    auto& m = s.add<Or<2>>(mask(n), q);
    s.tunable(m.IN[0], false);
    s.wire(m.IN[1], "CNTRL_AI_CHK.B_OUT_1");
  } else {
    auto& m = s.add<Or<1>>(mask(n), q);
    s.tunable(m.IN[0], false);
  }
}

void declare_AI_MUX(AppDecl& app) {
  SheetDecl& s = app.sheet("AI_MUX");
  // _R160_TASK_2, at its end: inputs 1 and 2, before every text half.
  PassSeq q{RateGroup::R160, 2, 990};
  mask_block(s, q, 1);
  mask_block(s, q, 2);
  // _R160_TASK_3 opens with input 3's mask ...
  q = {RateGroup::R160, 3, 10};
  mask_block(s, q, 3);
  // ... and after input 4's function number (CNFG_AI keys below 500) checks
  // it for a control input, then the masks of inputs 4 to 8.
  q = {RateGroup::R160, 3, 500};
  s.add<AiControlCheck>("CNTRL_AI_CHK", q, {"CNFG_AI.AI_04.FORCE_NOT_CONFIG.I_SW"});
  for (int n = 4; n <= 8; ++n) mask_block(s, q, n);
}

}  // namespace

TC_REGISTER_SHEET(AI_MUX, "local_io", declare_AI_MUX);
