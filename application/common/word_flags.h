// The block that unpacks a 32-bit status word into 32 flags, as the device
// links read their status words.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "blocks/block_support.h"

// The bits of a word as flags OUT_1_1 (bit 0) ... OUT_32_1 (bit 31).
struct WordFlags32 {
  static constexpr const char* type_name = "I_TO_B32";
  std::array<PinB, 32> OUT;
  PinI IN;
  void pins(PinList& p) {
    for (int k = 0; k < 32; ++k)
      p.out(OUT[static_cast<std::size_t>(k)], numbered(("OUT_" + std::to_string(k + 1) + "_").c_str(), 1));
    p.in(IN, "IN");
  }
  void pass() {
    const auto w = static_cast<std::uint32_t>(*IN);
    for (std::size_t k = 0; k < 32; ++k) *OUT[k] = bit(((w >> k) & 1u) != 0);
  }
};
