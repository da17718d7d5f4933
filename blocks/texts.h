// Text selectors: the chosen text is copied into the 40-byte output with at
// most 39 characters, the rest zero-filled. The texts are constants of the
// instance, set by the sheet that declares it.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/message_select.h"
#include "blocks/value_list.h"

// Message select with constant texts: the first of IN_1 ... IN_N that is 1
// selects its text and MSG_SEL = its number; with none, the default text and
// MSG_SEL = 0 (blocks/message_select.h).
template <int N> using BToStr = MsgSelect<N>;

// Integer to text: IN = n in 1 ... N selects text n, any other value the default.
template <int N> struct IToStr {
  static constexpr const char* type_name = "I_TO_STR";
  PinC I_TO_STR;
  PinI IN;
  std::array<const char*, N> text{};
  const char* dflt = "";
  void pins(PinList& p) {
    p.out(I_TO_STR, "I_TO_STR");
    p.in(IN, "IN");
  }
  void pass() {
    const char* t = *IN >= 1 && *IN <= N ? text[*IN - 1] : dflt;
    copy_text_39(*I_TO_STR, t != nullptr ? t : "");
  }
};

// Text list: LIST_k = IN_k, each a text copy up to and including its
// terminating zero.
template <int N> using TextList = ValueList<VarType::Text, N>;
