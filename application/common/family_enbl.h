// The inhibit list of the controllers' enable sheets (AUX_ENBL, CASC_ENBL,
// RMT_ENBL, the remote setpoints): a first-out list re-evaluated every pass
// while its saved reset stands (true), and the text that tells the operator
// why the controller cannot become active. The declarations record the place
// of the call.
#pragma once
#include <array>
#include <initializer_list>
#include <string_view>

#include "blocks/alarms.h"
#include "blocks/texts.h"
#include "executive/declare.h"

namespace family_enbl {

// The list of causes, in priority order.
template <int N>
FirstOut<N>& inhibit_list(SheetDecl& s, PassSeq& q, std::string_view name, std::initializer_list<Src> causes,
                          SrcLoc loc = SrcLoc::current()) {
  auto& l = s.add<FirstOut<N>>(name, q, causes, loc);
  s.tunable(l.RST, true, {}, loc);
  s.wire(l.INHIBIT, 0, loc);
  return l;
}

// WHY_INHIBIT: the text of the first cause of list INHIBITED, "Not Inhibited"
// while none holds.
template <int N>
void why_inhibited(SheetDecl& s, PassSeq& q, const std::array<const char*, N>& texts, SrcLoc loc = SrcLoc::current()) {
  auto& why = s.add<IToStr<N>>("WHY_INHIBIT", q, {"INHIBITED.FIRST_ALM"}, loc);
  why.text = texts;
  why.dflt = "Not Inhibited";
}

}  // namespace family_enbl
