// The block type I_TO_B32: an integer word split into the 32 flags OUT_1_1
// ... OUT_32_1, OUT_k_1 being bit k-1 (bit 0 the least significant).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "blocks/block_support.h"
#include "executive/declare.h"

struct WordBits32 {
  static constexpr const char* type_name = "I_TO_B32";
  std::array<PinB, 32> OUT;
  PinI IN;
  void pins(PinList& p) {
    for (std::size_t k = 0; k < 32; ++k)
      p.out(OUT[k], numbered(("OUT_" + std::to_string(k + 1) + "_").c_str(), 1));
    p.in(IN, "IN");
  }
  void pass() {
    const auto word = static_cast<std::uint32_t>(*IN);
    for (std::size_t k = 0; k < 32; ++k) *OUT[k] = bit((word >> k) & 1u);
  }
};
