// Steam-map conversion blocks: turn the three map points A, B and C (load and
// HP flow in plant units) into the six coefficients of HP = K1*S + K2*P + K3
// and LP = K4*S + K5*P + K6, one block per turbine type. Each checks the map's
// plausibility first; a map that fails a check leaves K1 ... K6 and the zero-
// flow load as they were. Everything is single precision.
//
// Inputs, in this order: A_IN_1 ... A_IN_6 = S_A, H_A, S_B, H_B, S_C, H_C;
// A_IN_7 = S_MAX (load at 100 % S); A_IN_8 = HP_MAX_FLOW; A_IN_9 = S0% (the
// load at zero HP flow in percent of S_MAX, from the previous pass); the
// extraction-and-admission block also A_IN_10 = the maximum admission flow.
//
// Outputs: A_OUT_1 ... A_OUT_6 = K1 ... K6, A_OUT_7 = the zero-flow load in
// percent of S_MAX; the other real outputs carry the percent points for
// inspection. B_OUT_2 ... are the failed checks, B_OUT_1 any of them. After the
// block every non-finite real output becomes 0 and ALM latches (it is cleared
// only by a new start).
#pragma once
#include <array>

#include "blocks/block_support.h"

enum class SteamMapKind { Extraction, Admission, ExtractionAdmission };

template <SteamMapKind Kind> struct SteamMapBlock {
  static constexpr bool kEA = Kind == SteamMapKind::ExtractionAdmission;
  static constexpr int NAI = kEA ? 10 : 9;
  static constexpr int NAO = kEA ? 18 : 15;
  static constexpr int NBO = kEA ? 7 : 6;
  static constexpr const char* type_name = "STEAM_MAP";
  std::array<PinR, NAO> A_OUT;
  std::array<PinB, NBO> B_OUT;
  PinB ALM;
  std::array<PinR, NAI> A_IN;

  void pins(PinList& p) {
    out_list(p, A_OUT, "A_OUT_");
    out_list(p, B_OUT, "B_OUT_");
    p.out(ALM, "ALM");
    in_list(p, A_IN, "A_IN_");
  }

  void pass() {
    const float sa = *A_IN[0], ha = *A_IN[1], sb = *A_IN[2], hb = *A_IN[3], sc = *A_IN[4], hc = *A_IN[5];
    const float s_max = *A_IN[6], h_max = *A_IN[7], s0 = *A_IN[8];
    // Plausibility in plant units: C below A and B for an extraction map,
    // above them for an admission map, and the slope order of the lines.
    const float slope_diff = (hb - hc) / (sb - sc) - (ha - hc) / (sa - sc);
    bool flags[6];
    if constexpr (Kind == SteamMapKind::Admission) {
      flags[0] = sa >= sc;
      flags[1] = sb >= sc;
      flags[2] = ha >= hc;
      flags[3] = hb >= hc;
      flags[4] = slope_diff >= 0.0f;
    } else {
      flags[0] = sa <= sc;
      flags[1] = sb <= sc;
      flags[2] = ha <= hc;
      flags[3] = hb <= hc;
      flags[4] = slope_diff <= 0.0f;
    }
    flags[5] = false;
    if constexpr (kEA) flags[5] = *A_IN[9] >= ha;
    bool any = false;
    for (int k = 0; k < NBO - 1; ++k) {
      *B_OUT[k + 1] = bit(flags[k]);
      any = any || flags[k];
    }
    *B_OUT[0] = bit(any);

    // Percent points, and the loads measured from S0.
    const float spa = 100.0f * sa / s_max, spb = 100.0f * sb / s_max, spc = 100.0f * sc / s_max;
    const float hpa = 100.0f * ha / h_max, hpb = 100.0f * hb / h_max, hpc = 100.0f * hc / h_max;
    const float span = 100.0f - s0;
    const float xa = 100.0f * (spa - s0) / span, xb = 100.0f * (spb - s0) / span, xc = 100.0f * (spc - s0) / span;
    const int first = kEA ? 11 : 8;  // index of the first inspection output (A_OUT_12 or A_OUT_9)
    *A_OUT[first] = xa;
    *A_OUT[first + 1] = hpa;
    *A_OUT[first + 2] = xb;
    *A_OUT[first + 3] = hpb;
    *A_OUT[first + 4] = xc;
    *A_OUT[first + 5] = hpc;

    if constexpr (Kind == SteamMapKind::Extraction) {
      *A_OUT[14] = slope_diff;
      if (!any) {
        const float m_ca = (hpa - hpc) / (spa - spc);
        const float k1 = span * m_ca / 100.0f;
        const float k4 = 100.0f / (xa - xc);
        const float k6 = 100.0f - k4 * xa;
        set_k(k1, (hpb - k1 * xb) / 100.0f, 0.0f, k4, (-k4 * xb - k6) / 100.0f, k6);
        *A_OUT[6] = (spc * hpa - hpc * spa) / (hpa - hpc);
      }
    } else if constexpr (Kind == SteamMapKind::Admission) {
      *A_OUT[14] = slope_diff;
      if (!any) {
        const float m_cb = (hpb - hpc) / (spb - spc);
        const float k1 = span * m_cb / 100.0f;
        const float k2 = ((xa - xc) * k1 - hpa + hpc) / 100.0f;
        const float k4 = 100.0f / (xc - xb);
        const float k6 = 100.0f - k4 * xa;
        set_k(k1, k2, -100.0f * k2, k4, (-k4 * xb - k6) / 100.0f, k6);
        *A_OUT[6] = spc - hpc / m_cb;
      }
    } else {
      const float adm = 100.0f * *A_IN[9] / h_max;
      *A_OUT[17] = adm;
      if (any) {
        *A_OUT[9] = slope_diff;
      } else {
        const float e = 100.0f / ((hpb - hpc) / adm + 1.0f);
        *A_OUT[9] = e;
        const float m_ca = (hpa - hpc) / (spa - spc);
        const float k2 = (hpb - hpa - (spb - spa) * m_ca) / (100.0f - e);
        const float k1 = span * m_ca / 100.0f;
        const float k4 = 100.0f / (xa - xc);
        const float k5 = (100.0f - (xa - xb) * k4) / (e - 100.0f);
        set_k(k1, k2, -k2 * e, k4, k5, -100.0f * k5 - k4 * xb);
        *A_OUT[6] = spa - hpa / m_ca;
      }
    }

    bool bad = false;
    for (PinR& out : A_OUT) {
      if (!is_finite_real(*out)) {
        *out = 0.0f;
        bad = true;
      }
    }
    if (bad) *ALM = 1;
  }

 private:
  void set_k(float k1, float k2, float k3, float k4, float k5, float k6) {
    *A_OUT[0] = k1;
    *A_OUT[1] = k2;
    *A_OUT[2] = k3;
    *A_OUT[3] = k4;
    *A_OUT[4] = k5;
    *A_OUT[5] = k6;
  }
};

using SteamMapExtraction = SteamMapBlock<SteamMapKind::Extraction>;
using SteamMapAdmission = SteamMapBlock<SteamMapKind::Admission>;
using SteamMapExtAdm = SteamMapBlock<SteamMapKind::ExtractionAdmission>;
