// Sheet ANIM_LOGIC (160 ms): the compare points of the eight board analog
// inputs and the gates of the kW-fault reset. A board input configured for
// the generator load (function 5) gets the kW-fault reset pulse of ANIN_LOGIC
// as an extra latch reset; BRKERS tells when the generator-breaker and
// utility-tie contacts agree.
//
// The pieces interleave with ANIN_LOGIC's breaker chain: input 1's compare,
// the breaker agreement, ANIN_LOGIC's timers and pulses, input 1's gate, then
// inputs 2 and 3 (_R160_TASK_12, keys 1000 ...) and inputs 4 to 8
// (_R160_TASK_13, keys 1000 ...). The compare blocks are not numbered in input
// order for inputs 4 to 6: CP06 serves input 4, CP04 input 5, CP05 input 6.
#include <array>
#include <string>

#include "blocks/compare.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

constexpr bool even(int on_count, int) { return on_count % 2 == 0; }
// 1 when both inputs are in the same state.
using Xnor = Gate<"XNOR", even, 2>;

constexpr std::array<const char*, 8> kCompare = {"CP01", "CP02", "CP03", "CP06", "CP04", "CP05", "CP07", "CP08"};

// Compare point and gate of board input n at key `key`.
void input_pieces(SheetDecl& s, int n, int task_fn, int key) {
  const std::string ch = "0" + std::to_string(n);
  PassSeq q{RateGroup::R160, task_fn, key};
  s.add<ICompare>(kCompare[n - 1], q, {"CNFG_AI.AI_" + ch + ".FORCE_NOT_CONFIG.I_SW", 5});
  if (n == 1) {
    // The breaker agreement runs before ANIN_LOGIC's chain (keys 1020 ...),
    // input 1's gate after it.
    s.add<Xnor>("BRKERS", q, {"BI_MUX.GEN_BRKR_CONT.B_NAME", "IFACE_IN_SPEED.UTIL_TIE.B_NAME"});
    q.position = key + 60;
  }
  s.add<And<2>>("AND_AI" + ch, q, {std::string(kCompare[n - 1]) + ".EQ", "ANIN_LOGIC.RST_KWF.ONE_SHOT"});
}

TC_SHEET(ANIM_LOGIC, "local_io") {
  input_pieces(s, 1, 12, 1000);
  input_pieces(s, 2, 12, 1100);
  input_pieces(s, 3, 12, 1200);
  for (int n = 4; n <= 8; ++n) input_pieces(s, n, 13, 1000 + 100 * (n - 4));
}

}  // namespace
