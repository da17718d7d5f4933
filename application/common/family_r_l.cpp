/*
 * Builds one sheet in two sequences: the range arithmetic and the negated control flag, then the
 * commands, the step test and the limited setpoint. The blocks refer to each other by pin name, so
 * renaming one here means changing the strings that read it, also in step_amount, which expects
 * the enable latch and both step limits on its sheet.
 */
#include "application/common/family_r_l.h"

#include <string>

#include "application/common/action_q.h"
#include "application/common/settings.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/tunables.h"

namespace family_r_l {

void declare(AppDecl& app, const Instance& i) {
  SheetDecl& s = app.sheet(i.sheet);

  PassSeq q = i.q160;
  s.add<Subtract>("RANGE", q, {i.max, i.min});
  auto& lim = s.add<Multiply<2>>("STEP_LIMIT", q, {"RANGE.SUBTRACT"});
  // The factor is a fraction of max minus min: a range of 200 to 1000 at 0.25 gives a limit of
  // 200, and INV_LMT then gives -200.
  s.tunable(lim.IN[1], 0.25, 0, 1);
  s.add<Multiply<2>>("INV_LMT", q, {"STEP_LIMIT.MULTIPLY", -1});
  s.add<Not>(i.not_ctrl, q, {i.ctrl});

  q = i.q80;
  i.commands(s, q);

  // The step test.
  step_commands(s, q);
  if (i.step_reset) i.step_reset(s, q);
  auto& ena = s.add<BAction>("IFENA_STEPTEST", q);
  s.tunable(ena.ACT_Q, action_q::kStored, 1, 8);
  s.wire(ena.D_TIME, 0.5);
  s.wire(ena.IN_1, "GO_STEP_SP.OUT_2");
  s.wire(ena.RST_1, i.resets[0]);
  s.wire(ena.RST_2, i.resets[1]);
  s.wire(ena.RST_3, i.resets[2]);
  // The step amount, entered while the step test is enabled and reset to 0
  // when it is enabled again.
  step_amount(s, q);
  s.add<Add<2>>("ADD_STEP", q, {i.setpoint_z, "SP_STEP.SAMP_TUNE"});
  s.add<ALimiter>("STEP_SP_LMT", q, {"ADD_STEP.ADD", i.min, i.max});
}

void step_commands(SheetDecl& s, PassSeq& q, SrcLoc loc) {
  auto& go = s.add<HmiVal<3, 1>>("GO_STEP_SP", q, {}, loc);
  const char* items[] = {"QT_STEP", "QT_ENABLE_STEP", "QT_DISABLE_STEP"};
  // Input k is served under item k, so reordering `items` changes which input a command drives.
  for (int k = 0; k < 3; ++k) {
    s.named(go.IN[k]);
    s.service(go.IN[k], {.item = items[k]});
  }
}

void step_amount(SheetDecl& s, PassSeq& q, SrcLoc loc) {
  settings::sampled(s, q, "SP_STEP", 0, -100, 100, {.item = "QT_STEP_AMOUNT", .write_level = 2},
                    {.enter = "IFENA_STEPTEST.B_ACTION",
                     .lo = "INV_LMT.MULTIPLY",
                     .hi = "STEP_LIMIT.MULTIPLY",
                     .load = "IFENA_STEPTEST.B_ACTION",
                     .value = 0},
                    loc);
}

}  // namespace family_r_l
