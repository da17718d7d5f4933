// Sampled tunables and configuration lists.
#pragma once
#include <array>
#include <cstdint>
#include <limits>

#include "blocks/block_support.h"
#include "executive/symbol_table.h"

namespace tunable_detail {

// The declared limits of a tunable (its descriptor's minimum and maximum), found
// once, at block initialisation; the widest range when it has none.
inline void declared_limits(const float* value, float& lo, float& hi) {
  lo = -3.4e38f;
  hi = 3.4e38f;
  for (std::int32_t k = 1; _samp_tunes && k <= num_samp_tunes; ++k)
    if (const AnTune* t = _samp_tunes[k].tunable; t && t->value == value && t->min <= t->max) {
      lo = t->min;
      hi = t->max;
      return;
    }
}
inline void declared_limits(const std::int32_t* value, std::int32_t& lo, std::int32_t& hi) {
  lo = std::numeric_limits<std::int32_t>::min();
  hi = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t k = 0; _int_tune && k < NUM_int_tune; ++k)
    if (_int_tune[k].value == value && _int_tune[k].min <= _int_tune[k].max) {
      lo = _int_tune[k].min;
      hi = _int_tune[k].max;
      return;
    }
}

template <class V> V clamp_to(V v, V lo, V hi) { return v > hi ? hi : (v < lo ? lo : v); }

}  // namespace tunable_detail

// Sampled tunable of a real (SAMP_TUNE) or an integer (SAMP_ITUNE): a saved
// tunable TUNE that the block loads and holds within running limits.
//
// - ENABLE (1 unless wired) gates the whole pass: while it is not 1 nothing
//   runs, neither the load with its edge memory nor the limit stage, and every
//   output keeps its value; the channel blocks wire it to the configuration
//   enable.
// - On a rising edge of LOAD, TUNE takes LOAD_VAL limited to the tunable's own
//   (declared) minimum and maximum, whatever the running limits.
// - Then, only once every rate group has run (AllRgExecutedwMMM), a TUNE at or
//   above HI_LIM becomes HI_LIM and then a TUNE at or below LO_LIM becomes
//   LO_LIM: the lower limit is applied last, so crossed limits give LO_LIM.
//   LIMITED tells whether a limit acted in this pass.
// - OUT (SAMP_TUNE / SAMP_ITUNE) = the limited value, EN_ENT_OUT =
//   ENBL_ENTER, LO_LIM_OUT = LO_LIM, HI_LIM_OUT = the greater of the two limits.
// - TUNE takes the limited value itself, so the tunable, its saved value and
//   its service item show the value in force, even where a running limit lies
//   beyond the tunable's own limits (a fast rate raised to a slow rate above
//   its declared maximum holds that rate); when a running limit relaxes, TUNE
//   keeps the last limited value. The service tool's writes stay held to the
//   own limits. A saved value outside them is clamped when the block is
//   initialised, after the saved values are loaded; the first limited pass
//   then applies the running limits again.
//
// LO_LIM and HI_LIM are unbounded unless wired. It registers as a sampled
// tunable, so its initialisation runs before every other block's.
template <VarType K> struct SampledTunable {
  static constexpr bool real = K == VarType::Real;
  static constexpr const char* type_name = real ? "SAMP_TUNE" : "SAMP_ITUNE";
  using V = typename Pin<K>::value_type;
  Pin<K> OUT;
  PinB LIMITED, EN_ENT_OUT;
  Pin<K> LO_LIM_OUT, HI_LIM_OUT;
  Pin<K> TUNE;
  PinB ENBL_ENTER;
  Pin<K> LO_LIM, HI_LIM;
  PinB LOAD;
  Pin<K> LOAD_VAL;
  PinB ENABLE;
  PinB PREV_LOAD;
  V own_lo{}, own_hi{};  // the tunable's declared limits, found at initialisation

  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.out(TC_PINS(LIMITED, EN_ENT_OUT, LO_LIM_OUT, HI_LIM_OUT));
    p.in(TC_PINS(TUNE, ENBL_ENTER, LO_LIM, HI_LIM, LOAD, LOAD_VAL, ENABLE));
    p.preset(ENABLE, 1);
    p.preset(LO_LIM, real ? -3.4e38 : -2147483648.0);
    p.preset(HI_LIM, real ? 3.4e38 : 2147483647.0);
    p.hidden(PREV_LOAD, "PREV_LOAD");
    if constexpr (real)
      p.sampled_tune(TUNE, EN_ENT_OUT);
    else
      p.sampled_itune(TUNE);
  }
  void init() {
    tunable_detail::declared_limits(TUNE.get(), own_lo, own_hi);
    *TUNE = tunable_detail::clamp_to(*TUNE, own_lo, own_hi);
    *OUT = *TUNE;
  }
  void pass() {
    if (*ENABLE != 1) return;
    if (load_edge()) take(*LOAD_VAL);
    limit();
  }

  // The pieces of a pass, for the variants below.
  // Whether LOAD rose; the edge memory takes LOAD.
  bool load_edge() {
    const bool edge = on(*LOAD) && !on(*PREV_LOAD);
    *PREV_LOAD = bit(on(*LOAD));
    return edge;
  }
  // Loads a value, limited to the tunable's own limits.
  void take(V v) { *TUNE = tunable_detail::clamp_to(v, own_lo, own_hi); }
  // The limit stage and the outputs.
  void limit() {
    const V lo = *LO_LIM, hi = *HI_LIM;
    V v = *TUNE;
    std::int32_t limited = 0;
    if (on(AllRgExecutedwMMM)) {
      if (v >= hi) {
        v = hi;
        limited = 1;
      }
      if (v <= lo) {
        v = lo;
        limited = 1;
      }
      *TUNE = v;
    }
    *LIMITED = limited;
    *OUT = v;
    *EN_ENT_OUT = *ENBL_ENTER;
    *LO_LIM_OUT = lo;
    *HI_LIM_OUT = lo > hi ? lo : hi;
  }
};

using SampledTune = SampledTunable<VarType::Real>;
using SampledITune = SampledTunable<VarType::Int>;

// Configuration list: while LOCK (the outputs-locked-or-power-up flag of the
// master sheet) is 1, LIST_k = IN_k; otherwise every LIST_k keeps its value, so
// configuration tunables take effect only in configuration mode.
template <VarType K, int N> struct ConfigList {
  static constexpr const char* type_name = "LIST";
  std::array<Pin<K>, N> IN, LIST;
  PinB LOCK;
  void pins(PinList& p) {
    in_list(p, IN, "IN_");
    out_list(p, LIST, "LIST_");
    p.in(LOCK, "LOCK");
  }
  void pass() {
    if (!on(*LOCK)) return;
    for (int k = 0; k < N; ++k) *LIST[k] = *IN[k];
  }
};
