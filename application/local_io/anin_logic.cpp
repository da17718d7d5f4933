// Sheet ANIN_LOGIC: the breaker and kW-fault timing (160 ms) and the latch
// resets of the eight board analog inputs (80 ms).
//
// When the breaker contacts come into agreement (ANIM_LOGIC.BRKERS, held by
// BRKER_CLO) a 1 s pulse opens a window; a generator-load fault inside it
// starts a 3 s kW-fault reset pulse, which the gates of ANIM_LOGIC hand to the
// board inputs configured for the generator load. Each input's latch reset is
// the common reset or its gate.
//
// Placement: BRKER_CLO ... RST_KWF between ANIM_LOGIC's breaker agreement and
// input 1's gate (_R160_TASK_12, keys 1020 ...); DLY_GEN_ON ... FLT_KW after
// input 8's gate (_R160_TASK_13, keys 1500 ...); the resets after the common
// reset's sheets (_R80_TASK_1, keys 2300 ...).
#include <string>

#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

constexpr const char* kKwFault = "AI_MUX.KWLOAD_PV_FLT.B_NAME";

TC_SHEET(ANIN_LOGIC, "local_io") {
  PassSeq q{RateGroup::R160, 12, 1020};
  auto& closed = s.add<Delay>("BRKER_CLO", q, {"ANIM_LOGIC.BRKERS.XNOR"});
  s.tunable(closed.DLY_TIME, 0.5, 0, 10);
  s.wire(closed.NEG_DTIME, 1.0);
  s.add<OneShot>("SH_BREAKER", q, {"BRKER_CLO.DELAY", 1.0, 0});
  s.add<And<2>>("PLS_RSTKW", q, {kKwFault, "SH_BREAKER.ONE_SHOT"});
  s.add<OneShot>("RST_KWF", q, {"PLS_RSTKW.AND", 3.0, 0});

  q = {RateGroup::R160, 13, 1500};
  auto& gen_on = s.add<Delay>("DLY_GEN_ON", q, {"ANIM_LOGIC.BRKERS.XNOR"});
  s.tunable(gen_on.DLY_TIME, 3, 0, 10);
  s.wire(gen_on.NEG_DTIME, 1.0);
  s.add<OneShot>("SH_FLT", q, {kKwFault, 1.0, 0});
  s.add<Or<2>>("OR_AUTH", q, {"SH_FLT.ONE_SHOT", "DLY_GEN_ON.DELAY"});
  s.add<And<2>>("FLT_KW", q, {kKwFault, "OR_AUTH.OR"});

  q = {RateGroup::R80, 1, 2300};
  for (int n = 1; n <= 8; ++n) {
    const std::string ch = "0" + std::to_string(n);
    s.add<Or<2>>("RST_AI" + ch, q, {"RESET.RST.ONE_SHOT", "ANIM_LOGIC.AND_AI" + ch + ".AND"});
  }
}

}  // namespace
