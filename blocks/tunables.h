// Sampled tunables and configuration lists.
#pragma once
#include <array>

#include "blocks/block_support.h"

namespace tunable_detail {

// One pass of a sampled tunable over its working value v (the tunable behind
// TUNE): loaded from load_val on a rising edge of load, then limited once every
// rate group has run.
template <class V>
void sampled_pass(V& v, std::int32_t& limited, std::int32_t& prev_load, std::int32_t load, V load_val, V lo,
                  V hi) {
  if (on(load) && !on(prev_load)) {
    v = load_val;
    if (v > hi) v = hi;
    if (v < lo) v = lo;
  }
  prev_load = bit(on(load));
  limited = 0;
  if (on(AllRgExecutedwMMM)) {
    if (v >= hi) {
      v = hi;
      limited = 1;
    } else if (v <= lo) {
      v = lo;
      limited = 1;
    }
  }
}

}  // namespace tunable_detail

// Sampled tunable of a real (SAMP_TUNE) or an integer (SAMP_ITUNE). LO_LIM and
// HI_LIM are the running limits (unbounded unless set); LOAD/LOAD_VAL load the
// tunable from a value, e.g. on an accept command or a sample pulse, first
// limited to the sample range LOAD_LO ... LOAD_HI (unbounded unless set).
// ENABLE (1 unless wired) gates the whole pass: while it is not 1 nothing runs,
// neither the load with its edge memory nor the limit stage, and every output
// keeps its value; the channel blocks wire it to the configuration enable. It
// registers as a sampled tunable, so its initialisation runs before every other
// block's. An instance that sets `hi_follows_lo` never lets its high limit fall
// below its low limit: a low limit above the high one becomes the high limit too.
template <VarType K> struct SampledTunable {
  static constexpr bool real = K == VarType::Real;
  static constexpr const char* type_name = real ? "SAMP_TUNE" : "SAMP_ITUNE";
  Pin<K> OUT;
  PinB LIMITED, EN_ENT_OUT;
  Pin<K> LO_LIM_OUT, HI_LIM_OUT;
  Pin<K> TUNE;
  PinB ENBL_ENTER;
  Pin<K> LO_LIM, HI_LIM;
  PinB LOAD;
  Pin<K> LOAD_VAL;
  PinB ENABLE;
  Pin<K> LOAD_LO, LOAD_HI;
  PinB PREV_LOAD;
  bool hi_follows_lo = false;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.out(LIMITED, "LIMITED");
    p.out(EN_ENT_OUT, "EN_ENT_OUT");
    p.out(LO_LIM_OUT, "LO_LIM_OUT");
    p.out(HI_LIM_OUT, "HI_LIM_OUT");
    p.in(TUNE, "TUNE");
    p.in(ENBL_ENTER, "ENBL_ENTER");
    p.in(LO_LIM, "LO_LIM");
    p.in(HI_LIM, "HI_LIM");
    p.in(LOAD, "LOAD");
    p.in(LOAD_VAL, "LOAD_VAL");
    p.in(ENABLE, "ENABLE");
    p.preset(ENABLE, 1);
    p.in(LOAD_LO, "LOAD_LO");
    p.in(LOAD_HI, "LOAD_HI");
    p.preset(LOAD_LO, real ? -3.4e38 : -2147483648.0);
    p.preset(LOAD_HI, real ? 3.4e38 : 2147483647.0);
    p.preset(LO_LIM, real ? -3.4e38 : -2147483648.0);
    p.preset(HI_LIM, real ? 3.4e38 : 2147483647.0);
    p.hidden(PREV_LOAD, "PREV_LOAD");
    if constexpr (real)
      p.sampled_tune(TUNE, EN_ENT_OUT);
    else
      p.sampled_itune(TUNE);
  }
  void init() { *OUT = *TUNE; }
  void pass() {
    if (*ENABLE != 1) return;
    auto v = *LOAD_VAL;
    if (v > *LOAD_HI) v = *LOAD_HI;
    if (v < *LOAD_LO) v = *LOAD_LO;
    auto hi = *HI_LIM;
    if (hi_follows_lo && *LO_LIM > hi) hi = *LO_LIM;
    tunable_detail::sampled_pass(*TUNE, *LIMITED, *PREV_LOAD, *LOAD, v, *LO_LIM, hi);
    *OUT = *TUNE;
    *EN_ENT_OUT = *ENBL_ENTER;
    *LO_LIM_OUT = *LO_LIM;
    *HI_LIM_OUT = hi;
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
