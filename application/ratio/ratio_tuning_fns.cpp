// Bodies of opti_ratio, ratio_lim_fdbk and rev_map (see ratio_tuning_fns.h).
//
// opti_ratio keeps its run state per instance in a small fixed table; the
// instance's state word holds its slot (0: not yet assigned, so a restart of
// the application, which clears the state word, starts from a zero state).
#include "application/ratio/ratio_tuning_fns.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "blocks/block_support.h"  // the number helpers
#include "blocks/custom_fn.h"

namespace ratio_tuning {
namespace {

struct OptiState {
  int Start_not_empty = 0;
  double lastSSamplex = 0, lastPSamplex = 0, lastSSampley = 0, lastPSampley = 0;
  double LatchedSampleS = 0, LatchedSampleP = 0;
  int Status = 0, Fault = 0, Alm = 0;
  int LatchedSen = 0, LatchedPen = 0;
  double LatchedSRespTm = 0, LatchedPRespTm = 0;
};

// Room for more instances than the application has; a slot is taken on an
// instance's first call after a start and reused round the table.
std::array<OptiState, 4> g_states{};
std::uint32_t g_next_slot = 0;

OptiState& state_of(std::uint32_t* rpt) {
  if (*rpt == 0 || *rpt > g_states.size()) {
    *rpt = g_next_slot % g_states.size() + 1;
    ++g_next_slot;
    g_states[*rpt - 1] = OptiState{};
  }
  return g_states[*rpt - 1];
}

}  // namespace

void opti_ratio(const char*, std::uint32_t* rpt, const double* ai, const std::int32_t* ii, const std::int32_t* bi,
                float* const* ao, std::int32_t* const* io, std::int32_t* const* bo, double) {
  OptiState& st = state_of(rpt);
  const double S = ai[2], P = ai[4];
  const double D1 = ai[6], D2 = ai[7], D3 = ai[8], D4 = ai[9], D5 = ai[10], D6 = ai[11];
  const std::int32_t s_tuner = ii[0], s_fault = ii[1], p_tuner = ii[2], p_fault = ii[3];
  const std::int32_t s_type = ii[4], p_type = ii[5];
  const bool enable = bi[0] != 0, s_en = bi[1] != 0, p_en = bi[2] != 0;

  // Sample filter of S and P.
  if (st.Start_not_empty == 0) {
    st.Start_not_empty = 1;
    st.lastSSamplex = st.lastSSampley = st.LatchedSampleS = S;
    st.lastPSamplex = st.lastPSampley = st.LatchedSampleP = P;
  }
  st.lastSSampley += 0.3 * ((S + st.lastSSamplex) * 0.5 - st.lastSSampley);
  st.lastSSamplex = S;
  st.lastPSampley += 0.3 * ((P + st.lastPSamplex) * 0.5 - st.lastPSampley);
  st.lastPSamplex = P;

  // Defaults of the call: the limiter's demands pass through, the allowed
  // movements converted from valve percent into S and P units.
  bool en_s = false, en_p = false;
  double act_s = ai[12], act_p = ai[14];
  if (s_type == 3 || s_type == 4) act_s /= std::max(D1, D4);
  if (p_type == 3 || p_type == 4) act_p /= std::max(D2, D5);
  double resp_s = ai[13], resp_p = ai[15];
  double hp = ai[0], lp = ai[1];

  if (!enable) {
    if (st.Status != 1) {
      st.Alm = 0;
      st.Fault = 0;
      st.Status = 1;
    }
  } else if (st.Fault != 0) {
    st.Status = 17;
  } else {
    const bool running = st.Status > 1;
    if (s_type <= 2)
      st.Fault = 61;
    else if (p_type <= 2)
      st.Fault = 62;
    else if (!s_en && !p_en)
      st.Fault = 63;
    else if (running && s_en != (st.LatchedSen != 0))
      st.Fault = 64;
    else if (running && p_en != (st.LatchedPen != 0))
      st.Fault = 65;
    else if (running && ai[13] != st.LatchedSRespTm)
      st.Fault = 66;
    else if (running && ai[15] != st.LatchedPRespTm)
      st.Fault = 67;
    else if (s_fault > 0)
      st.Fault = s_fault;
    else if (p_fault > 0)
      st.Fault = p_fault + 30;

    if (st.Fault != 0) {
      st.Status = 17;
    } else {
      en_s = en_p = true;
      if (!s_en)
        resp_s = kHoldResponseTime;
      else if (!p_en)
        resp_p = kHoldResponseTime;

      switch (st.Status) {
        case 1:
          st.Status = 11;
          st.LatchedSen = s_en;
          st.LatchedPen = p_en;
          st.LatchedSRespTm = ai[13];
          st.LatchedPRespTm = ai[15];
          st.LatchedSampleS = st.lastSSampley;
          st.LatchedSampleP = st.lastPSampley;
          break;
        case 11:  // speed loop test, P held
          if (p_tuner == 2) resp_p = kHoldResponseTime;
          hp = D1 * S + D2 * st.LatchedSampleP + D3;
          lp = D4 * S + D5 * st.LatchedSampleP + D6;
          if (s_tuner > 11 || !s_en) {
            en_p = false;
            resp_s = kHoldResponseTime;
            if (p_tuner <= 1 || !p_en) st.Status = 13;
          }
          break;
        case 13:  // extraction loop test, S held
          resp_s = kHoldResponseTime;
          hp = D1 * st.LatchedSampleS + D2 * P + D3;
          lp = D4 * st.LatchedSampleS + D5 * P + D6;
          if (p_tuner > 11 || !p_en) st.Status = 15;
          break;
        case 15:
          resp_p = kHoldResponseTime;
          if (s_tuner == 16 || !s_en) st.Status = 16;
          break;
        case 16:
          if (p_tuner == 16 || !p_en) st.Status = 18;
          break;
        default:
          break;
      }
    }
  }

  // Off ratio control a single loop's tuner runs on its own; both at once is
  // refused.
  if (st.Fault == 0) {
    if (s_type <= 2 && p_type <= 2) {
      if (s_en && p_en)
        st.Fault = 68;
      else if (s_en)
        en_s = true;
      else if (p_en)
        en_p = true;
    } else if (s_type <= 2) {
      en_s = s_en;
    } else if (p_type <= 2) {
      en_p = p_en;
    }
  }

  *ao[0] = static_cast<float>(hp);
  *ao[1] = static_cast<float>(lp);
  *ao[2] = static_cast<float>(act_s);
  *ao[3] = static_cast<float>(resp_s);
  *ao[4] = 0.0f;
  *ao[5] = static_cast<float>(act_p);
  *ao[6] = static_cast<float>(resp_p);
  *ao[7] = 0.0f;
  *ao[8] = static_cast<float>(st.Status);
  *io[1] = st.Status;
  *io[2] = st.Fault;
  *io[3] = st.Alm;
  *bo[0] = 1;
  *bo[1] = en_s ? 1 : 0;
  *bo[2] = en_p ? 1 : 0;
}

void ratio_lim_fdbk(const char*, std::uint32_t*, const double* ai, const std::int32_t* ii, const std::int32_t*,
                    float* const* ao, std::int32_t* const*, std::int32_t* const* bo, double) {
  const double K1 = ai[0], K2 = ai[1], K3 = ai[2], K4 = ai[3], K5 = ai[4], K6 = ai[5];
  const double HP = ai[6], LP = ai[7], X = ai[8], P = ai[9];
  const double D = K1 * K5 - K2 * K4;
  // The LP demand of the map at this HP and the demanded P.
  const double LP0 = (K4 * (HP - K3) + D * P + K1 * K6) / K1;
  double s;
  if (ii[0] == 2 || ii[0] == 3) {
    s = X == 0.0 ? HP
                 : (HP - K3 * X - K2 * LP / K5 + K2 * LP0 * (1.0 - X) / K5 + K2 * K6 * X / K5) /
                       (K1 * X - K2 * K4 * X / K5 + 1.0 - X);
  } else {
    s = (X * K2 * (LP - K6) - K5 * (HP - X * K3)) / (X * (K2 * K4 - K1 * K5) - K5 * (1.0 - X));
  }
  const double p = (K4 * (HP - K3) - K1 * (LP - K6)) / (K2 * K4 - K1 * K5);
  *ao[0] = static_cast<float>(finite_or_zero(s));
  *ao[1] = static_cast<float>(finite_or_zero(p));
  *bo[0] = 1;
}

void rev_map(const char*, std::uint32_t*, const double* ai, const std::int32_t*, const std::int32_t*,
             float* const* ao, std::int32_t* const*, std::int32_t* const* bo, double) {
  const double K1 = ai[0], K2 = ai[1], K3 = ai[2], K4 = ai[3], K5 = ai[4], K6 = ai[5];
  const double HP = ai[6], LP = ai[7];
  const double s = (K5 * (HP - K3) - K2 * (LP - K6)) / (K1 * K5 - K2 * K4);
  const double p = (K4 * (HP - K3) - K1 * (LP - K6)) / (K2 * K4 - K1 * K5);
  const bool singular = !std::isfinite(s) || !std::isfinite(p);
  *ao[0] = static_cast<float>(finite_or_zero(s));
  *ao[1] = static_cast<float>(finite_or_zero(p));
  // The LP pass-through is dropped with a singular map as well.
  *ao[2] = static_cast<float>(singular ? 0.0 : finite_or_zero(LP));
  *ao[3] = static_cast<float>(100.0 - HP);
  *bo[0] = 1;
}

namespace {
[[maybe_unused]] const bool installed_opti = custom_fn_install("opti_ratio", opti_ratio);
[[maybe_unused]] const bool installed_fdbk = custom_fn_install("ratio_lim_fdbk", ratio_lim_fdbk);
[[maybe_unused]] const bool installed_rev = custom_fn_install("rev_map", rev_map);
}  // namespace

}  // namespace ratio_tuning
