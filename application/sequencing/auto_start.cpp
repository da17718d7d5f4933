// Sheet AUTO_START: the time left at the current idle step. The idle timer of
// the step being waited in wins (idle 3 over idle 2 over idle 1); outside the
// idle steps the signed hold time of AUTOSTART is shown. The values hold while
// the timer enable is off.
#include "application/sequencing/sequence_signals.h"
#include "blocks/arith.h"
#include "blocks/enabled_group.h"
#include "blocks/select.h"
#include "executive/registry.h"

namespace {

using seq_signals::TIMER_ON;

TC_SHEET(AUTO_START, "sequencing") {
  // _R80_TASK_19, after the waiting flags of RATE_TIME.
  PassSeq q{RateGroup::R80, 19, 2700};
  auto& en80 = s.add<EnabledGroup>("TIMER:MUX_T_LEFT", q, {TIMER_ON});
  s.add<AMuxHss<3>>("MUX_T_LEFT", en80.members,
                    {"AUTOSTART.SW_RVTIME.A_SW", "RATE_TIME.A02_STEP_OR.OR", "RATE_TIME.A04_STEP_OR.OR",
                     "RATE_TIME.A06_STEP_OR.OR", "IFACE_OUT_SPEED.A02_TMR.A_NAME", "IFACE_OUT_SPEED.A04_TMR.A_NAME",
                     "IFACE_OUT_SPEED.A06_TMR.A_NAME"});

  // _R160_TASK_73, after AUTOSTART: the time left in minutes.
  q = {RateGroup::R160, 73, 2300};
  auto& en160 = s.add<EnabledGroup>("TIMER:HOLD_TIMEX", q, {TIMER_ON});
  s.add<Multiply<2>>("HOLD_TIMEX", en160.members, {"MUX_T_LEFT.A_MUX_HSS", 0.0166667});
}

}  // namespace
