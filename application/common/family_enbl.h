// The inhibit list of the controllers' enable sheets (AUX_ENBL, CASC_ENBL,
// RMT_ENBL, the remote setpoints): a first-out list re-evaluated every pass
// while its saved reset stands (true), and the text that tells the operator
// why the controller cannot become active; and the edges of an enable
// contact, which enable sheets of several areas share. The declarations
// record the place of the call.
#pragma once
#include <array>
#include <initializer_list>
#include <string_view>

#include "application/common/action_q.h"
#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/enabled_group.h"
#include "blocks/logic.h"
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

// An enable contact and where its edges count.
struct ContactEdges {
  std::string_view group;  // the group that runs the edges ("EXT_CTRL_EN:BI")
  Src enable;              // the group's enable
  Src contact;
  Src remote;              // no edge while this holds
  bool off_first = false;  // BI_OFF passes before BI_ON
};

// BI_ON and BI_OFF at `at` (a place of the pass or a group's members): the
// one-pass pulses on the contact's closing and on its opening (CI_NOT, the
// contact negated, declared before), neither while `remote` holds.
template <class At>
void edge_pulses(SheetDecl& s, At& at, Src contact, Src remote, bool off_first, SrcLoc loc) {
  const auto on = [&] { s.add<BAction>("BI_ON", at, {action_q::kPulse, 0, contact, remote, 0, 0}, loc); };
  const auto off = [&] { s.add<BAction>("BI_OFF", at, {action_q::kPulse, 0, "CI_NOT.NOT", remote, 0, 0}, loc); };
  if (off_first) {
    off();
    on();
  } else {
    on();
    off();
  }
}

// CI_NOT (the contact negated) and, in group `e.group` while `e.enable`
// holds, the one-pass pulses BI_ON on the contact's closing and BI_OFF on its
// opening, neither while `e.remote` holds.
inline void contact_edges(SheetDecl& s, PassSeq& q, const ContactEdges& e, SrcLoc loc = SrcLoc::current()) {
  s.add<Not>("CI_NOT", q, {e.contact}, loc);
  auto& edges = s.add<EnabledGroup>(e.group, q, {e.enable}, loc);
  edge_pulses(s, edges.members, e.contact, e.remote, e.off_first, loc);
}

// An enable contact whose edges count on every pass.
struct PassEdges {
  Src contact;
  Src remote;              // no edge while this holds
  bool off_first = false;  // BI_OFF passes before BI_ON
};

// CI_NOT, BI_ON and BI_OFF as contact_edges declares them, placed at q with
// no group.
inline void pass_edges(SheetDecl& s, PassSeq& q, const PassEdges& e, SrcLoc loc = SrcLoc::current()) {
  s.add<Not>("CI_NOT", q, {e.contact}, loc);
  edge_pulses(s, q, e.contact, e.remote, e.off_first, loc);
}

}  // namespace family_enbl
