#include "blocks/Rat_lim.h"

#include <cmath>
#include <limits>

#include "blocks/Rat_lim_limits.h"
#include "platform/numeric.h"

namespace {

// A demand tracks its reference when the whole-number part of the difference is
// strictly within the threshold. The magnitude is taken in 64 bits so that a
// saturated difference (not a number, or beyond the int32 range) stays huge and
// never counts as tracking.
bool tracks(float demand, float reference, float thresh)
{
    const std::int64_t d = sat_f2i(demand - reference);
    const std::int64_t mag = d < 0 ? -d : d;
    return static_cast<float>(mag) < thresh;
}

bool finite(float x)
{
    return std::isfinite(static_cast<double>(x));
}

}  // namespace

void ratiolim(std::int32_t MODE_SEL, std::int32_t MODE_XFER_REQ, std::int32_t INH_MODE_XFER,
              std::int32_t FORCE_MODE_0, std::int32_t MINFLOW_ENBLED, std::int32_t LP_MAX_PRIO,
              std::int32_t LP_MIN_PRIO, std::int32_t HP_MAX_PRIO, float K1, float K2, float K3,
              float K4, float K5, float K6, float S, float P, float Q, float R, float S_MAX,
              float MODE_XFER_THRESH, float HP_MAX, float LP_MAX, float HP_MIN_LIFT, float LP_MIN,
              float S0, float S100, float HPfb, float LPfb, float /*unused1*/,
              float /*unused2*/, float /*unused3*/, std::int32_t HP_MIN_PRIO,
              std::int32_t P_MAX_PRIO, std::int32_t P_MIN_PRIO, std::int32_t S_MAX_PRIO,
              ratiolim_rp* rp)
{
    // Outputs of the previous pass.
    const float HP_DMD_prev = *rp->HP_DMD;
    const float LP_DMD_prev = *rp->LP_DMD;
    const float S_FDBK_prev = *rp->S_FDBK;
    const float P_FDBK_prev = *rp->P_FDBK;
    std::int32_t MODE = *rp->MODE;
    std::int32_t ALT_MODE_ACT = *rp->ALT_MODE_ACT;

    // Sign test of the steam map; it only reports (a coefficient that is not a
    // number fails every comparison).
    const bool legal = static_cast<double>(K1) >= 0.001 && static_cast<double>(K2) >= 0.001 &&
                       static_cast<double>(K4) >= 0.001 && static_cast<double>(K5) <= -0.001;
    *rp->K_ILLEGAL = legal ? 0 : 1;

    // Minimum-flow line HP = a*S + b in percent of S_MAX.
    const float a = 1.0f / ((S100 - S0) / S_MAX);
    const float b = (S0 * a * -100.0f) / S_MAX;

    // Tracking test of the requested mode against the present operating point.
    bool ready = false;
    if (MODE_SEL >= 0 && MODE_SEL <= 5) {
        const bool p_ok = tracks(P, P_FDBK_prev, MODE_XFER_THRESH);
        const bool s_ok = tracks(S, S_FDBK_prev, MODE_XFER_THRESH);
        const bool q_ok = tracks(Q, HP_DMD_prev, MODE_XFER_THRESH);
        const bool r_ok = tracks(R, LP_DMD_prev, MODE_XFER_THRESH);
        switch (MODE_SEL) {
        case 0: ready = p_ok && s_ok; break;
        case 1: ready = s_ok && q_ok; break;
        case 2: ready = p_ok && q_ok; break;
        case 3: ready = s_ok && r_ok; break;
        case 4: ready = p_ok && r_ok; break;
        default: ready = q_ok && r_ok; break;
        }
    }
    const bool permitted = ready && INH_MODE_XFER == 0;
    const std::int32_t MODE_XFER_INH = permitted ? 0 : 1;

    if (FORCE_MODE_0 != 0) {
        MODE = 0;
        ALT_MODE_ACT = 0;
    } else if (permitted && MODE_XFER_REQ != 0) {
        MODE = MODE_SEL;
        ALT_MODE_ACT = MODE_SEL == 0 ? 0 : 1;
    }

    // Products shared by the mode coefficients, the limits and the feedbacks.
    const float K1K5 = K1 * K5;
    const float K3K5 = K3 * K5;
    const float K2K4 = K2 * K4;
    const float K3K4 = K3 * K4;
    const float K2K6 = K2 * K6;
    const float K1K6 = K1 * K6;
    const float det = K1K5 - K2K4;

    // Coefficients of the active mode: the map rewritten in the mode's two inputs.
    // The mode pin only ever holds 0 to 5; anything else is worked as mode 0.
    const std::int32_t mode = (MODE >= 1 && MODE <= 5) ? MODE : 0;
    float D1 = K1, D2 = K2, D3 = K3, D4 = K4, D5 = K5, D6 = K6;
    switch (mode) {
    case 1:
        D1 = 0.0f; D2 = 1.0f; D3 = 0.0f;
        D4 = K4 - K1K5 / K2; D5 = K5 / K2; D6 = K6 - K3K5 / K2;
        break;
    case 2:
        D1 = 1.0f; D2 = 0.0f; D3 = 0.0f;
        D4 = K4 / K1; D5 = K5 - K2K4 / K1; D6 = K6 - K3K4 / K1;
        break;
    case 3:
        D1 = K1 - K2K4 / K5; D2 = K2 / K5; D3 = K3 - K2K6 / K5;
        D4 = 0.0f; D5 = 1.0f; D6 = 0.0f;
        break;
    case 4:
        D1 = K1 / K4; D2 = K2 - K1K5 / K4; D3 = K3 - K1K6 / K4;
        D4 = 1.0f; D5 = 0.0f; D6 = 0.0f;
        break;
    case 5:
        D1 = 1.0f; D2 = 0.0f; D3 = 0.0f;
        D4 = 0.0f; D5 = 1.0f; D6 = 0.0f;
        break;
    default:
        break;
    }

    // The HP demand never asks for less than the minimum lift.
    if (!(Q > HP_MIN_LIFT)) {
        Q = HP_MIN_LIFT;
    }
    float X1 = S;
    float X2 = P;
    switch (mode) {
    case 1: X1 = S; X2 = Q; break;
    case 2: X1 = Q; X2 = P; break;
    case 3: X1 = S; X2 = R; break;
    case 4: X1 = R; X2 = P; break;
    case 5: X1 = Q; X2 = R; break;
    default: break;
    }
    if (X1 < 0.0f) {
        X1 = 0.0f;
    }
    if (X1 > 100.0f) {
        X1 = 100.0f;
    }
    if (X2 < 0.0f) {
        X2 = 0.0f;
    }
    if (X2 > 100.0f) {
        X2 = 100.0f;
    }

    ratiolim_lim_in lim{};
    lim.mode = mode;
    lim.K1 = K1; lim.K2 = K2; lim.K3 = K3; lim.K4 = K4; lim.K5 = K5; lim.K6 = K6;
    lim.D1 = D1; lim.D2 = D2; lim.D3 = D3; lim.D4 = D4; lim.D5 = D5; lim.D6 = D6;
    lim.K1K5 = K1K5; lim.K3K5 = K3K5; lim.K2K4 = K2K4;
    lim.K3K4 = K3K4; lim.K2K6 = K2K6; lim.K1K6 = K1K6;
    lim.det = det;
    lim.a = a;
    lim.b = b;
    lim.HP_MAX = HP_MAX;
    lim.LP_MAX = LP_MAX;
    lim.HP_MIN_LIFT = HP_MIN_LIFT;
    lim.LP_MIN = LP_MIN;
    lim.MINFLOW_ENBLED = MINFLOW_ENBLED != 0;
    lim.LP_MAX_PRIO = LP_MAX_PRIO != 0;
    lim.LP_MIN_PRIO = LP_MIN_PRIO != 0;
    lim.HP_MAX_PRIO = HP_MAX_PRIO != 0;
    lim.HP_MIN_PRIO = HP_MIN_PRIO != 0;
    lim.P_MAX_PRIO = P_MAX_PRIO != 0;
    lim.P_MIN_PRIO = P_MIN_PRIO != 0;
    lim.S_MAX_PRIO = S_MAX_PRIO != 0;
    const ratiolim_lim_out out = ratiolim_limits(lim, X1, X2);

    // Valve demands of the limited operating point. The LP demand has no lower clamp:
    // the LP minimum is one of the operating-point limits.
    float HP_DMD = D1 * out.X1f + D2 * out.X2f + D3;
    if (HP_DMD < 0.0f) {
        HP_DMD = 0.0f;
    }
    if (HP_DMD > HP_MAX) {
        HP_DMD = HP_MAX;
    }
    float LP_DMD = D4 * out.X1f + D5 * out.X2f + D6;
    if (LP_DMD > 100.0f) {
        LP_DMD = 100.0f;
    }

    // S and P that the driver feedbacks correspond to, always on the mode-0 map.
    float S_FDBK = (K5 * HPfb - K2 * LPfb + K2K6 - K3K5) / det;
    float P_FDBK = (K4 * HPfb - K1 * LPfb + K1K6 - K3K4) / (K2K4 - K1K5);
    if (!finite(S_FDBK)) {
        S_FDBK = 0.0f;
    }
    if (!finite(P_FDBK)) {
        P_FDBK = 0.0f;
    }

    const std::uint32_t f = out.flags;
    *rp->MODE_XFER_INH = MODE_XFER_INH;
    *rp->MAP_LIMITD = f != 0 ? 1 : 0;
    *rp->MAX_P_LMT = (f & RL_MAX_P) != 0 ? 1 : 0;
    *rp->MIN_P_LMT = (f & RL_MIN_P) != 0 ? 1 : 0;
    *rp->MAX_S_LMT = (f & RL_MAX_S) != 0 ? 1 : 0;
    *rp->MAX_LP_LMT = (f & RL_MAX_LP) != 0 ? 1 : 0;
    *rp->MIN_LP_LMT = (f & RL_MIN_LP) != 0 ? 1 : 0;
    *rp->MAX_HP_LMT = (f & RL_MAX_HP) != 0 ? 1 : 0;
    *rp->MIN_HP_LMT = (f & RL_MIN_HP) != 0 ? 1 : 0;
    *rp->MIN_FLW_LMT = (f & RL_MIN_FLW) != 0 ? 1 : 0;
    *rp->D1 = D1;
    *rp->D2 = D2;
    *rp->D3 = D3;
    *rp->D4 = D4;
    *rp->D5 = D5;
    *rp->D6 = D6;
    *rp->HP_DMD = HP_DMD;
    *rp->LP_DMD = LP_DMD;
    *rp->S_FDBK = S_FDBK;
    *rp->P_FDBK = P_FDBK;
    *rp->R_FDBK = LPfb;
    *rp->MODE = MODE;
    *rp->ALT_MODE_ACT = ALT_MODE_ACT;
}
