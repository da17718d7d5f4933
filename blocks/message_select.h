// Message selects: the one rule by which every message sheet numbers its
// messages and fills its text slot.
//
// A select has conditions 1 ... N in priority order, each with its text, and a
// default text. A condition counts only when its word is exactly 1 (a word
// holding anything else selects nothing). The first condition that counts
// gives its position as the message number and its text; with none the number
// is 0 and the default text is used. The text is copied into the 40-byte slot
// with at most 39 characters and zero bytes after them (copy_text_39).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "blocks/block_support.h"

// Whether a condition word of a message select counts.
inline bool message_condition(std::int32_t word) { return word == 1; }

// Message number of conditions IN_1 ... IN_N: the position of the first that
// counts, 0 when none does.
template <std::size_t N> std::int32_t message_number(const std::array<PinB, N>& in) {
  for (std::size_t k = 0; k < N; ++k)
    if (message_condition(*in[k])) return static_cast<std::int32_t>(k + 1);
  return 0;
}

// Message select whose texts are constants of the instance or, for chosen
// positions, the text of another slot (a text computed earlier in the pass or
// received through a transfer slot): `source[k] = j` makes condition k + 1
// copy the text wired to TXT_j; 0 keeps the constant text[k].
template <int N, int M = 0> struct MsgSelect {
  static constexpr const char* type_name = "B_TO_STR";
  PinC B_TO_STR;
  PinI MSG_SEL;
  std::array<PinB, N> IN;
  std::array<PinC, M> TXT;
  std::array<const char*, N> text{};
  std::array<int, N> source{};
  const char* dflt = "";
  void pins(PinList& p) {
    p.out(TC_PINS(B_TO_STR, MSG_SEL));
    in_list(p, IN, "IN_");
    in_list(p, TXT, "TXT_");
  }
  void pass() {
    const std::int32_t n = message_number(IN);
    *MSG_SEL = n;
    if (n == 0) {
      copy_text_39(*B_TO_STR, dflt != nullptr ? dflt : "");
    } else if (const int j = source[n - 1]; j >= 1 && j <= M) {
      copy_text_39(*B_TO_STR, (*TXT[j - 1]).c);
    } else {
      const char* t = text[n - 1];
      copy_text_39(*B_TO_STR, t != nullptr ? t : "");
    }
  }
};
