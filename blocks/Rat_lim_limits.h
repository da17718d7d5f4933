// Operating-point limits of the ratio limiter: keeps the operating point of the
// active mode inside the valve limits, S at most 100 %, P within 0 to 100 % and the
// minimum-flow line, and decides by each limit's priority flag which of the two
// demands in control gives way.
#pragma once
#include <cstdint>

// Limit flag bits, one per limit output of the block.
enum : std::uint32_t {
    RL_MAX_P = 1u << 0,
    RL_MIN_P = 1u << 1,
    RL_MAX_S = 1u << 2,
    RL_MAX_LP = 1u << 3,
    RL_MIN_LP = 1u << 4,
    RL_MAX_HP = 1u << 5,
    RL_MIN_HP = 1u << 6,
    RL_MIN_FLW = 1u << 7,
};

// Everything the limits depend on besides the two inputs. The products and det are
// those the block forms once per pass; a and b give the minimum-flow line HP = a*S + b.
struct ratiolim_lim_in {
    std::int32_t mode;
    float K1, K2, K3, K4, K5, K6;
    float D1, D2, D3, D4, D5, D6;
    float K1K5, K3K5, K2K4, K3K4, K2K6, K1K6;
    float det;  // K1*K5 - K2*K4
    float a, b;
    float HP_MAX, LP_MAX, HP_MIN_LIFT, LP_MIN;
    bool MINFLOW_ENBLED;
    bool LP_MAX_PRIO, LP_MIN_PRIO, HP_MAX_PRIO, HP_MIN_PRIO;
    bool P_MAX_PRIO, P_MIN_PRIO, S_MAX_PRIO;
};

struct ratiolim_lim_out {
    float X1f;
    float X2f;
    std::uint32_t flags;  // RL_ bits
};

// Limits the clamped inputs X1 and X2 of the active mode (first input in stage 1,
// second in stage 2) and works out the limit flags from scratch.
[[gnu::hot]] ratiolim_lim_out ratiolim_limits(const ratiolim_lim_in& in, float X1, float X2);
