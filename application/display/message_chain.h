// Message chains written as data: each row a condition pin and its text (or a
// text slot that the row copies instead), wired into a message select in row
// order, so that row k is message number k.
#pragma once
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "blocks/message_select.h"
#include "executive/declare.h"

namespace display {

struct MessageRow {
  const char* when;        // condition pin
  const char* text;        // constant text, or null when the row copies `slot`
  const char* slot = nullptr;  // text pin copied by the row
};

// Declares the message select `name` of sheet `s` at the sequence's next key
// from `rows` (N of them) and the default text `dflt`. Rows that copy a slot
// take the text inputs TXT_1, TXT_2 ... in row order; M is their count.
template <int N, int M>
MsgSelect<N, M>& message_chain(SheetDecl& s, const std::string& name, PassSeq& q,
                               std::span<const MessageRow, N> rows, const char* dflt,
                               SrcLoc loc = SrcLoc::current()) {
  auto& sel = s.block<MsgSelect<N, M>>(name, q, loc);
  int slot = 0;
  for (int k = 0; k < N; ++k) {
    s.wire(sel.IN[k], rows[k].when, loc);
    sel.text[k] = rows[k].text;
    if (rows[k].slot != nullptr) {
      s.wire(sel.TXT[slot], rows[k].slot, loc);
      sel.source[k] = ++slot;
    }
  }
  if (slot != M) throw std::logic_error("message chain " + name + ": text slots do not match their count");
  sel.dflt = dflt;
  return sel;
}

}  // namespace display
