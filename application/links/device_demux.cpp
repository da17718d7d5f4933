// The demultiplexers of the network C devices' multiplexed PDOs: each call
// writes the 16-bit word (bytes 1-2) and the 32-bit word (bytes 3-6) of the
// message to the outputs of its index; outputs of other indices keep the last
// word of their own. The reset input (the message's time-out) clears every
// demultiplexed output instead. Neither keeps state of its own.
#include <cstdint>

#include "blocks/custom_fn.h"

namespace {

constexpr int kNone = 0;

// Output numbers (I_OUT_n, from 1) of one index: for the 16-bit and the 32-bit
// word, 0 where the word goes nowhere.
struct Route {
  int word16, word32;
};

template <std::size_t N>
void demux(const Route (&table)[N], int first, int last, const std::int32_t* ii, const std::int32_t* bi,
           std::int32_t* const* io, std::int32_t* const* bo) {
  if (bi[0] != 0) {
    for (int n = first; n <= last; ++n) *io[n - 1] = 0;
  } else {
    const auto index = static_cast<std::uint32_t>(ii[0]);
    if (index < N) {
      const Route& r = table[index];
      if (r.word16 != kNone) *io[r.word16 - 1] = ii[1];
      if (r.word32 != kNone) *io[r.word32 - 1] = ii[2];
    }
  }
  *bo[0] = 1;
}

// The relay's message 3, indices 0-13 (index 4 carries nothing used).
constexpr Route kVqr[] = {
    {kNone, 6}, {5, 7},  {kNone, 2}, {kNone, 3}, {kNone, kNone}, {kNone, 8}, {kNone, 9},
    {kNone, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14},   {21, 15}, {4, 16},
};

// The breaker-control device's message, indices 0-27.
constexpr Route kKb7[] = {
    {kNone, 2},     {3, 5},         {4, 6},         {kNone, 7},     {kNone, 8},     {kNone, kNone}, {kNone, kNone},
    {kNone, kNone}, {kNone, 9},     {kNone, kNone}, {kNone, 10},    {kNone, kNone}, {kNone, 11},    {kNone, kNone},
    {kNone, kNone}, {kNone, 14},    {12, 13},       {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone},
    {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {15, 16},
};

void vqr3000_demux(const char*, std::uint32_t*, const double*, const std::int32_t* ii, const std::int32_t* bi,
                   float* const*, std::int32_t* const* io, std::int32_t* const* bo, double) {
  demux(kVqr, 2, 21, ii, bi, io, bo);
}

void kb7_demux(const char*, std::uint32_t*, const double*, const std::int32_t* ii, const std::int32_t* bi,
               float* const*, std::int32_t* const* io, std::int32_t* const* bo, double) {
  demux(kKb7, 2, 16, ii, bi, io, bo);
}

[[maybe_unused]] const bool vqr_installed = custom_fn_install("vqr3000_demux", vqr3000_demux, custom_fn_empty_hook);
[[maybe_unused]] const bool kb7_installed = custom_fn_install("kb7_demux", kb7_demux, custom_fn_empty_hook);

}  // namespace
