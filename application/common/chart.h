// The chart idioms of the sheets: transition conditions (action blocks whose
// activation is any of their set terms and whose reset is any of their reset
// terms) and chart steps (transitions taken in priority order).
//
// A term is a pin name, or prev("X.Y"); a number is an input the chart leaves
// unwired: a saved constant of that value (0: false) that the service tool
// may set to force the condition. A step's transition given as a number is a
// fixed constant (0: a transition that never fires). Every block records the
// calling sheet's file and line.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "executive/declare.h"

namespace chart {

using Terms = std::initializer_list<Src>;

// The action qualifier and time of a condition block: qualifier 1 is true
// while activated and not reset.
struct Action {
  int qualifier = 1;
  Src time = 0;
};

// A condition block `name` placed at the sequence's next key, or run by a
// group block (only while its enable is on, keeping its value otherwise).
void condition(SheetDecl &s, std::string_view name, PassSeq &at, Terms set, Terms reset = {}, Action act = {},
               SrcLoc loc = SrcLoc::current());
void condition(SheetDecl &s, std::string_view name, BlockGroup &at, Terms set, Terms reset = {}, Action act = {},
               SrcLoc loc = SrcLoc::current());

// A condition that never holds: its activation is the fixed constant false,
// which the service tool cannot set. Placed at the sequence's next key it may
// keep one reset term.
void never(SheetDecl &s, std::string_view name, BlockGroup &at, SrcLoc loc = SrcLoc::current());
void never(SheetDecl &s, std::string_view name, PassSeq &at, Terms reset = {}, SrcLoc loc = SrcLoc::current());

// A chart step: transition k takes transitions[k] and enters enters[k] (a
// step on this sheet, or "SHEET.BLOCK"); `initial` marks the chart's first
// step.
void step(SheetDecl &s, std::string_view name, PassSeq &at, Terms transitions, std::vector<std::string> enters,
          bool initial = false, SrcLoc loc = SrcLoc::current());
void step(SheetDecl &s, std::string_view name, PassSeq &at, const std::vector<Src> &transitions,
          std::vector<std::string> enters, bool initial = false, SrcLoc loc = SrcLoc::current());

// A term's block output: "X" -> "X.B_ACTION", a condition's result.
std::string action(std::string_view block);

}  // namespace chart
