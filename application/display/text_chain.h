// Message selects and code multiplexers written as tables. Row k of a message
// table is message number k; a row without a condition is a position that no
// input drives (its input is the constant 0), so the numbering keeps its gaps.
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "blocks/select.h"
#include "blocks/texts.h"
#include "executive/declare.h"

namespace display {

struct TextRow {
  const char* when;  // condition pin, or null for a position never driven
  const char* text;
};

// The message select `name` of sheet `s` at the sequence's next key.
template <std::size_t N>
BToStr<static_cast<int>(N)>& text_chain(SheetDecl& s, const std::string& name, PassSeq& q,
                                        const std::array<TextRow, N>& rows, const char* dflt,
                                        SrcLoc loc = SrcLoc::current()) {
  auto& sel = s.block<BToStr<static_cast<int>(N)>>(name, q, loc);
  for (std::size_t k = 0; k < N; ++k) {
    if (rows[k].when != nullptr)
      s.wire(sel.IN[k], rows[k].when, loc);
    else
      s.wire(sel.IN[k], 0, loc);
    sel.text[k] = rows[k].text;
  }
  sel.dflt = dflt;
  return sel;
}

// A code multiplexer over constants: index k in 1 ... N gives codes[k - 1];
// any other index leaves the code as it stood.
template <std::size_t N>
AMuxN1<static_cast<int>(N)>& code_mux(SheetDecl& s, const std::string& name, PassSeq& q, const char* index,
                                      const std::array<int, N>& codes, SrcLoc loc = SrcLoc::current()) {
  auto& mux = s.block<AMuxN1<static_cast<int>(N)>>(name, q, loc);
  s.wire(mux.SEL, index, loc);
  for (std::size_t k = 0; k < N; ++k) s.wire(mux.IN[k], codes[k], loc);
  return mux;
}

}  // namespace display
