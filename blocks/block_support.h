// Helpers shared by the block library: the period of a block's rate group,
// numbered pin names, pin lists of numbered pins, text copies, the finiteness
// replacement, wrapping integer arithmetic and the delayed range latch.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "executive/app_types.h"
#include "executive/app_memory.h"  // AllRgExecutedwMMM
#include "executive/declare.h"
#include "executive/pin.h"
#include "platform/numeric.h"


// Period in seconds of the rate group that runs `block` (a block object of the
// loaded application). Blocks read it once, in their initialisation.
// Throws std::logic_error for an object that is not a block of the loaded
// application.
float block_period(const void* block);

// "IN_3" for ("IN_", 3): a name with static lifetime, as pin lists keep it.
const char* numbered(const char* prefix, int k);

// Numbered pins IN_1 ... IN_N (prefix "IN_") in one go.
template <VarType K, std::size_t N>
void in_list(PinList& p, std::array<Pin<K>, N>& pins, const char* prefix, unsigned opts = PIN_NONE) {
  for (std::size_t k = 0; k < N; ++k) p.in(pins[k], numbered(prefix, static_cast<int>(k + 1)), opts);
}
template <VarType K, std::size_t N>
void out_list(PinList& p, std::array<Pin<K>, N>& pins, const char* prefix, unsigned opts = PIN_NONE) {
  for (std::size_t k = 0; k < N; ++k) p.out(pins[k], numbered(prefix, static_cast<int>(k + 1)), opts);
}
template <VarType K, std::size_t N>
void hidden_list(PinList& p, std::array<Pin<K>, N>& pins, const char* prefix, double init = 0.0) {
  for (std::size_t k = 0; k < N; ++k) p.hidden(pins[k], numbered(prefix, static_cast<int>(k + 1)), init);
}

// A boolean word counts as true when nonzero.
inline bool on(std::int32_t word) { return word != 0; }
inline std::int32_t bit(bool b) { return b ? 1 : 0; }

// Integer block arithmetic wraps around like the 32-bit hardware.
inline std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// A range latch with a delay (the current and range latches of the input
// blocks): while `condition` stands, the latch is set on the first pass on
// which `timer` (ms, compared before it grows by step_ms) has reached
// delay_ms; without the condition the timer restarts and `reset` clears the
// latch.
inline void delayed_latch(bool condition, float delay_ms, float step_ms, float& timer, std::int32_t& latch,
                          bool reset) {
  if (condition) {
    if (timer >= delay_ms)
      latch = 1;
    else
      timer = timer + step_ms;
  } else {
    timer = 0.0f;
    if (reset) latch = 0;
  }
}

// Remaining time of a timer block in whole seconds: truncated toward zero and
// never below 0.
inline std::int32_t whole_seconds_left(float left) {
  const std::int32_t s = sat_f2i(left);
  return s < 0 ? 0 : s;
}

// Text selector copy: at most 39 characters of `src`, the rest of the element
// zero-filled.
[[gnu::hot]] void copy_text_39(Text40& dst, const char* src);
// Plain text copy (named texts, text switches): the characters and the
// terminator; the bytes after the terminator keep what they held.
[[gnu::hot]] void copy_text_plain(Text40& dst, const Text40& src);
