#include "blocks/Rat_lim_limits.h"

namespace {

// How a bound acts on the input of its stage and which value its flag test sees.
enum rl_group : std::uint8_t {
    PRE_LOWER,    // raises the raw input; flag when the raw input was at or below it
    UPPER,        // lowers; flag when the intermediate value is at or above it
    UPPER_FINAL,  // lowers like UPPER; flag when the final value is at or above it
    LOWER,        // raises after the first clamp; flag when the final value is at or below it
    CORNER,       // lowers last of all; flag when the final value is at or above it
};

struct rl_bound {
    float v;
    rl_group g;
    std::uint32_t flags;
};

// The bounds of one stage that apply in this pass. A bound that does not apply is
// left out; one whose value is not a number compares false everywhere and so takes
// no effect and raises no flag.
struct rl_stage {
    rl_bound b[12];
    int n = 0;
};

void add(rl_stage& st, bool applies, rl_group g, float v, std::uint32_t flags)
{
    if (applies) {
        st.b[st.n++] = rl_bound{v, g, flags};
    }
}

float clamp_0_100(float x)
{
    if (x < 0.0f) {
        x = 0.0f;
    }
    if (x > 100.0f) {
        x = 100.0f;
    }
    return x;
}

// Pre-lower, upper, clamp, lower, corner, clamp: corner bounds win over everything,
// lower bounds over upper ones and the pre-lower bounds give way to all of them.
float run_stage(const rl_stage& st, float x_in, std::uint32_t* flags)
{
    float x = x_in;
    for (int i = 0; i < st.n; ++i) {
        if (st.b[i].g == PRE_LOWER && x < st.b[i].v) {
            x = st.b[i].v;
        }
    }
    for (int i = 0; i < st.n; ++i) {
        if ((st.b[i].g == UPPER || st.b[i].g == UPPER_FINAL) && x > st.b[i].v) {
            x = st.b[i].v;
        }
    }
    const float xu = clamp_0_100(x);
    x = xu;
    for (int i = 0; i < st.n; ++i) {
        if (st.b[i].g == LOWER && x < st.b[i].v) {
            x = st.b[i].v;
        }
    }
    for (int i = 0; i < st.n; ++i) {
        if (st.b[i].g == CORNER && x > st.b[i].v) {
            x = st.b[i].v;
        }
    }
    const float xf = clamp_0_100(x);

    for (int i = 0; i < st.n; ++i) {
        const rl_bound& b = st.b[i];
        bool hit = false;
        switch (b.g) {
        case PRE_LOWER: hit = x_in <= b.v; break;
        case UPPER: hit = xu >= b.v; break;
        case UPPER_FINAL: hit = xf >= b.v; break;
        case LOWER: hit = xf <= b.v; break;
        case CORNER: hit = xf >= b.v; break;
        }
        if (hit) {
            *flags |= b.flags;
        }
    }
    return xf;
}

// Second input lowered to the upper limit when above it, but the lower limit whenever
// it lies below that (the valve-demand inputs Q and R, and P in mode 4).
float hold_within(float x, float lo, float hi)
{
    float e = x;
    if (e > hi) {
        e = hi;
    }
    if (x < lo) {
        e = lo;
    }
    return e;
}

// Second input raised to lo when below it, then lowered to hi when above it.
float raise_then_lower(float x, float lo, float hi)
{
    if (x < lo) {
        x = lo;
    }
    if (x > hi) {
        x = hi;
    }
    return x;
}

}  // namespace

ratiolim_lim_out ratiolim_limits(const ratiolim_lim_in& in, float X1, float X2)
{
    const float K1 = in.K1, K2 = in.K2, K3 = in.K3, K4 = in.K4, K5 = in.K5, K6 = in.K6;
    const float D1 = in.D1, D2 = in.D2, D3 = in.D3, D4 = in.D4, D5 = in.D5, D6 = in.D6;
    const float K1K5 = in.K1K5, K3K5 = in.K3K5, K2K4 = in.K2K4, K3K4 = in.K3K4;
    const float K2K6 = in.K2K6, K1K6 = in.K1K6, det = in.det;
    const float a = in.a, b = in.b;
    const float HP_MAX = in.HP_MAX, LP_MAX = in.LP_MAX;
    const float HP_MIN_LIFT = in.HP_MIN_LIFT, LP_MIN = in.LP_MIN;
    const bool MF = in.MINFLOW_ENBLED;
    const bool lpmax = in.LP_MAX_PRIO, lpmin = in.LP_MIN_PRIO, hpmax = in.HP_MAX_PRIO;
    const bool hpmin = in.HP_MIN_PRIO, pmax = in.P_MAX_PRIO, pmin = in.P_MIN_PRIO;
    const bool smax = in.S_MAX_PRIO;

    std::uint32_t flags = 0;
    rl_stage s1;
    rl_stage s2;
    float X1f = 0.0f;
    float X2f = 0.0f;

    switch (in.mode) {
    case 1: {  // X1 = S, X2 = Q (the HP demand)
        const float Hc = (K3 + (K1 / D4) * (LP_MAX - D6) + 100.0f * K2) / (K1 * D5 / D4 + 1.0f);
        const float H100 = K3 + 100.0f * K1 + 100.0f * K2;
        float X2e = hold_within(X2, HP_MIN_LIFT, HP_MAX);
        if (X2e > Hc) {
            X2e = Hc;
        }
        if (X2e > H100) {
            X2e = H100;
        }
        add(s1, !lpmax, UPPER, (LP_MAX - D5 * X2e - D6) / D4, RL_MAX_LP);
        add(s1, !pmin, UPPER, (X2e - K3) / K1, RL_MIN_P);
        add(s1, !lpmin, LOWER, (LP_MIN - D5 * X2e - D6) / D4, RL_MIN_LP);
        add(s1, !lpmin && MF, LOWER, (X2e - b) / a, RL_MIN_FLW);
        add(s1, lpmin && MF, LOWER, (K3 - b) / (a - K1), RL_MIN_P | RL_MIN_FLW);
        add(s1, !pmax, LOWER, (X2e - K3 - 100.0f * K2) / K1, RL_MAX_P);
        add(s1, true, CORNER, ((LP_MAX - D6) / D5 - 100.0f * K2 - K3) / (K1 + D4 / D5),
            RL_MAX_P | RL_MAX_LP);
        add(s1, true, CORNER, (LP_MAX - D5 * HP_MAX - D6) / D4, RL_MAX_LP | RL_MAX_HP);
        X1f = run_stage(s1, X1, &flags);

        add(s2, lpmin, UPPER, (LP_MIN - D4 * X1f - D6) / D5, RL_MIN_LP);
        add(s2, true, UPPER_FINAL, HP_MAX, RL_MAX_HP);
        add(s2, lpmin && MF, UPPER, a * X1f + b, RL_MIN_FLW);
        add(s2, pmax, UPPER, K1 * X1f + 100.0f * K2 + K3, RL_MAX_P);
        add(s2, lpmax, LOWER, (LP_MAX - D4 * X1f - D6) / D5, RL_MAX_LP);
        add(s2, true, LOWER, HP_MIN_LIFT, RL_MIN_HP);
        add(s2, true, LOWER, pmin ? K1 * X1f + K3 : K3, RL_MIN_P);
        add(s2, true, CORNER, Hc, RL_MAX_P | RL_MAX_LP);
        add(s2, true, CORNER, H100, RL_MAX_P | RL_MAX_S);
        X2f = run_stage(s2, X2, &flags);
        break;
    }
    case 2: {  // X1 = Q (the HP demand), X2 = P
        const float Pc = (LP_MAX - D4 * HP_MIN_LIFT - D6) / D5;
        const float Pd = (LP_MIN - D4 * HP_MAX - D6) / D5;
        const float X2e = raise_then_lower(X2, Pc, Pd);
        add(s1, !lpmax, UPPER, (LP_MAX - D5 * X2e - D6) / D4, RL_MAX_LP);
        add(s1, !smax, UPPER, K3 + K2 * X2e + 100.0f * K1, RL_MAX_S);
        add(s1, true, UPPER_FINAL, HP_MAX, RL_MAX_HP);
        add(s1, !lpmin, LOWER, (LP_MIN - D5 * X2e - D6) / D4, RL_MIN_LP);
        add(s1, !lpmin && MF, LOWER, (a * K2 * X2e + a * K3 - K1 * b) / (a - K1), RL_MIN_FLW);
        add(s1, lpmin && MF, LOWER, (K3 - K1 * b / a) / (1.0f - K1 / a), RL_MIN_P | RL_MIN_FLW);
        add(s1, true, LOWER, HP_MIN_LIFT, RL_MIN_HP);
        add(s1, true, CORNER, (LP_MAX - 100.0f * D5 - D6) / D4, RL_MAX_P | RL_MAX_LP);
        add(s1, true, CORNER, K3 + 100.0f * K1 + 100.0f * K2, RL_MAX_P | RL_MAX_S);
        X1f = run_stage(s1, X1, &flags);

        add(s2, lpmin, UPPER, (LP_MIN - D4 * X1f - D6) / D5, RL_MIN_LP);
        add(s2, lpmin && MF, UPPER, (X1f - K1 * X1f / a + K1 * b / a - K3) / K2, RL_MIN_FLW);
        add(s2, lpmax, LOWER, (LP_MAX - D4 * X1f - D6) / D5, RL_MAX_LP);
        add(s2, smax, LOWER, (X1f - 100.0f * K1 - K3) / K2, RL_MAX_S);
        add(s2, true, LOWER, Pc, RL_MAX_LP | RL_MIN_HP);
        add(s2, true, CORNER, Pd, RL_MIN_LP | RL_MAX_HP);
        X2f = run_stage(s2, X2, &flags);
        break;
    }
    case 3: {  // X1 = S, X2 = R (the LP demand)
        const float X2e = hold_within(X2, LP_MIN, LP_MAX);
        add(s1, !lpmin && MF, PRE_LOWER, (K5 * b - K2 * X2e + K2K6 - K3K5) / (det - K5 * a),
            RL_MIN_FLW);
        add(s1, !hpmax, UPPER, (HP_MAX - D2 * X2e - D3) / D1, RL_MAX_HP);
        add(s1, !pmax, UPPER, (X2e - 100.0f * K5 - K6) / K4, RL_MAX_P);
        add(s1, !hpmin, LOWER, (HP_MIN_LIFT - D2 * X2e - D3) / D1, RL_MIN_HP);
        add(s1, !pmin, LOWER, (X2e - K6) / K4, RL_MIN_P);
        add(s1, true, CORNER, (HP_MAX - D2 * LP_MAX - D3) / D1, RL_MAX_HP | RL_MAX_LP);
        add(s1, true, CORNER, (LP_MAX - 100.0f * K5 - K6) / K4, RL_MAX_P | RL_MAX_LP);
        X1f = run_stage(s1, X1, &flags);

        add(s2, lpmin && MF, PRE_LOWER, (a * X1f + b - D1 * X1f - D3) / D2, RL_MIN_FLW);
        add(s2, hpmin, UPPER, (HP_MIN_LIFT - D1 * X1f - D3) / D2, RL_MIN_HP);
        add(s2, true, UPPER, LP_MAX, RL_MAX_LP);
        add(s2, pmin, UPPER, K4 * X1f + K6, RL_MIN_P);
        add(s2, hpmax, LOWER, (HP_MAX - D1 * X1f - D3) / D2, RL_MAX_HP);
        add(s2, true, LOWER, LP_MIN, RL_MIN_LP);
        add(s2, pmax, LOWER, K4 * X1f + 100.0f * K5 + K6, RL_MAX_P);
        X2f = run_stage(s2, X2, &flags);
        break;
    }
    case 4: {  // X1 = R (the LP demand), X2 = P; no corner bounds
        const float X2e = hold_within(X2, LP_MIN, LP_MAX);
        add(s1, !hpmax, UPPER, (HP_MAX - D2 * X2e - D3) / D1, RL_MAX_HP);
        add(s1, !smax, UPPER, 100.0f * K4 + K5 * X2e + K6, RL_MAX_S);
        add(s1, true, UPPER, LP_MAX, RL_MAX_LP);
        add(s1, !hpmin, LOWER, (HP_MIN_LIFT - D2 * X2e - D3) / D1, RL_MIN_HP);
        add(s1, !lpmin && MF, LOWER,
            (X2e * (K5 * a / K4 + D2) + D3 + K6 * a / K4 - b) / (a / K4 - D1), RL_MIN_FLW);
        add(s1, true, LOWER, LP_MIN, RL_MIN_LP);
        X1f = run_stage(s1, X1, &flags);

        const float aK1 = a - K1;
        add(s2, hpmax, UPPER, (HP_MAX - D1 * X1f - D3) / D2, RL_MAX_HP);
        add(s2, smax, UPPER, (X1f - 100.0f * K4 - K6) / K5, RL_MAX_S);
        add(s2, hpmin, LOWER, (HP_MIN_LIFT - D1 * X1f - D3) / D2, RL_MIN_HP);
        add(s2, lpmin && MF, LOWER,
            (X1f - K3K4 / aK1 - K6 + K4 * b / aK1) / (K5 + K2K4 / aK1), RL_MIN_FLW);
        X2f = run_stage(s2, X2, &flags);
        break;
    }
    case 5: {  // X1 = Q (the HP demand), X2 = R (the LP demand)
        const float X2e = hold_within(X2, LP_MIN, LP_MAX);
        const float g = K1 * X2e + K3K4 - K1K6;
        add(s1, !pmax, UPPER, (g - 100.0f * det) / K4, RL_MAX_P);
        add(s1, !smax, UPPER, (100.0f * det + K2 * X2e + K3K5 - K2K6) / K5, RL_MAX_S);
        add(s1, true, UPPER_FINAL, HP_MAX, RL_MAX_HP);
        add(s1, !pmin, LOWER, g / K4, RL_MIN_P);
        add(s1, !lpmin && MF, LOWER,
            (b * det + a * K2K6 - a * K3K5 - a * K2 * X2e) / (det - K5 * a), RL_MIN_FLW);
        add(s1, true, LOWER, HP_MIN_LIFT, RL_MIN_HP);
        add(s1, true, LOWER, K3 + (K1 / K4) * (LP_MIN - K6), RL_MIN_LP | RL_MIN_P);
        add(s1, lpmin && MF, LOWER, (K3 - K1 * b / a) / (1.0f - K1 / a), RL_MIN_P | RL_MIN_FLW);
        add(s1, true, CORNER, K3 + 100.0f * (K2 - K1K5 / K4) + (K1 / K4) * (LP_MAX - K6),
            RL_MAX_P | RL_MAX_LP);
        add(s1, true, CORNER, K3 + 100.0f * K1 + 100.0f * K2, RL_MAX_P | RL_MAX_S);
        X1f = run_stage(s1, X1, &flags);

        add(s2, true, UPPER, LP_MAX, RL_MAX_LP);
        add(s2, pmin, UPPER, (K4 * X1f + K1K6 - K3K4) / K1, RL_MIN_P);
        add(s2, smax, UPPER, (K5 * X1f - K3K5 + K2K6 - 100.0f * det) / K2, RL_MAX_S);
        add(s2, true, LOWER, LP_MIN, RL_MIN_LP);
        add(s2, lpmin && MF, LOWER,
            (b * det + X1f * (K5 * a - det) + a * K2K6 - a * K3K5) / (K2 * a), RL_MIN_FLW);
        add(s2, pmax, LOWER, (100.0f * det + K4 * X1f + K1K6 - K3K4) / K1, RL_MAX_P);
        X2f = run_stage(s2, X2, &flags);
        break;
    }
    default: {  // mode 0: X1 = S, X2 = P
        const float den = K1K5 / K4 - K2;
        const float Pa = (K3 + (K1 / K4) * (LP_MAX - K6) - HP_MIN_LIFT) / den;
        const float Pb = (K3 + (K1 / K4) * (LP_MIN - K6) - HP_MAX) / den;
        const float X2e = raise_then_lower(X2, Pa, Pb);
        add(s1, !lpmax, UPPER, (LP_MAX - D5 * X2e - D6) / D4, RL_MAX_LP);
        add(s1, !hpmax, UPPER, (HP_MAX - D2 * X2e - D3) / D1, RL_MAX_HP);
        add(s1, !lpmin, LOWER, (LP_MIN - D5 * X2e - D6) / D4, RL_MIN_LP);
        add(s1, !hpmin, LOWER, (HP_MIN_LIFT - D2 * X2e - D3) / D1, RL_MIN_HP);
        add(s1, !lpmin && MF, LOWER, (b - D2 * X2e - D3) / (D1 - a), RL_MIN_FLW);
        add(s1, lpmin && MF, LOWER, (K3 - b) / (a - K1), RL_MIN_P | RL_MIN_FLW);
        add(s1, true, CORNER, (LP_MAX - 100.0f * K5 - K6) / K4, RL_MAX_P | RL_MAX_LP);
        add(s1, true, CORNER, (K6 + (K5 / K2) * (HP_MAX - K3) - LP_MAX) / (K1K5 / K2 - K4),
            RL_MAX_LP | RL_MAX_HP);
        X1f = run_stage(s1, X1, &flags);

        add(s2, lpmin, UPPER, (LP_MIN - D4 * X1f - D6) / D5, RL_MIN_LP);
        add(s2, hpmax, UPPER, (HP_MAX - D1 * X1f - D3) / D2, RL_MAX_HP);
        add(s2, lpmin && MF, UPPER, (a * X1f + b - K1 * X1f - K3) / K2, RL_MIN_FLW);
        add(s2, lpmax, LOWER, (LP_MAX - D4 * X1f - D6) / D5, RL_MAX_LP);
        add(s2, hpmin, LOWER, (HP_MIN_LIFT - D1 * X1f - D3) / D2, RL_MIN_HP);
        add(s2, true, LOWER, Pa, RL_MAX_LP | RL_MIN_HP);
        add(s2, true, CORNER, Pb, RL_MIN_LP | RL_MAX_HP);
        X2f = run_stage(s2, X2, &flags);
        break;
    }
    }

    // Range-end flags of the inputs that are S or P themselves.
    const int mode = in.mode;
    if (mode == 0 || mode == 1 || mode == 3) {
        if (static_cast<double>(X1f) > 99.9) {
            flags |= RL_MAX_S;
        }
    }
    if (mode == 0 || mode == 2 || mode == 4) {
        if (static_cast<double>(X2f) > 99.9) {
            flags |= RL_MAX_P;
        }
        if (static_cast<double>(X2f) < 0.1) {
            flags |= RL_MIN_P;
        }
    }
    return ratiolim_lim_out{X1f, X2f, flags};
}
