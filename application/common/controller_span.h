// The input span of a process-type controller (the auxiliary controller and
// the process controllers), from which its process value, setpoint and droop
// are scaled to percent, and the values that follow the controller's action.
// The declarations record the place of the call.
#pragma once
#include <string>

#include "blocks/arith.h"
#include "blocks/enabled_group.h"
#include "blocks/select.h"
#include "executive/declare.h"

namespace controller_span {

struct Names {
  std::string group;   // the enabled group of the span's blocks
  std::string span;    // half the input span: (maximum - negative offset) / 2
  std::string scale;   // 50 / span, the factor to percent of span
  std::string failed;  // the substitute for a failed input
};

// While `use` holds: MAXSP_DIV2 and MINSP_DIV2 (the halves of the input
// maximum `ai_max` and of the negative offset `neg_offset`), the span, NEG_MAX
// (-2 x span) and the scale. Then the failed-input substitute, 50 % of span
// for a reverse-acting controller (`invert`) and -100 % otherwise, and
// INVERT_DRP, the droop's sign per percent.
inline void declare(SheetDecl& s, PassSeq& q, const Names& n, Src use, Src invert, Src ai_max, Src neg_offset,
                    SrcLoc loc = SrcLoc::current()) {
  const std::string span = n.span + ".SUBTRACT";
  auto& on = s.add<EnabledGroup>(n.group, q, {use}, loc);
  s.add<Divide>("MAXSP_DIV2", on.members, {ai_max, 2}, loc);
  s.add<Divide>("MINSP_DIV2", on.members, {neg_offset, 2}, loc);
  s.add<Subtract>(n.span, on.members, {"MAXSP_DIV2.DIVIDE", "MINSP_DIV2.DIVIDE"}, loc);
  s.add<Multiply<2>>("NEG_MAX", on.members, {span, -2}, loc);
  s.add<Divide>(n.scale, on.members, {50, span}, loc);
  s.add<ASw>(n.failed, q, {invert, span, "NEG_MAX.MULTIPLY"}, loc);
  s.add<ASw>("INVERT_DRP", q, {invert, -0.01, 0.01}, loc);
}

}  // namespace controller_span
